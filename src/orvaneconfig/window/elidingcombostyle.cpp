// A combo box style that elides the box's current text as its list elides the items.
#include "elidingcombostyle.h"

#include <QAbstractItemView>
#include <QComboBox>

ElidingComboStyle::ElidingComboStyle(const QString &baseKey)
    : QProxyStyle(baseKey)
{
}

void ElidingComboStyle::install(QComboBox *box)
{
    // The box's own style by name: a proxy would delete a base style handed to it.
    auto *style = new ElidingComboStyle(box->style()->objectName());
    style->setParent(box);
    box->setStyle(style);
}

void ElidingComboStyle::drawControl(ControlElement element, const QStyleOption *option,
                                    QPainter *painter, const QWidget *widget) const
{
    const auto *box = qobject_cast<const QComboBox *>(widget);
    const auto *label = qstyleoption_cast<const QStyleOptionComboBox *>(option);
    if (element != CE_ComboBoxLabel || !box || !label) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    QStyleOptionComboBox elided = *label;
    // The label style draws the text one pixel in from each side of the field.
    const int width = subControlRect(CC_ComboBox, label, SC_ComboBoxEditField, widget).width() - 2;
    elided.currentText
        = label->fontMetrics.elidedText(label->currentText, box->view()->textElideMode(), width);
    QProxyStyle::drawControl(element, &elided, painter, widget);
}
