#include "labelelider.h"

#include "n2cprotocol.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QTextDocument>
#include <QToolTip>

namespace {

constexpr int tipLineChars = 80; // of average width: a tooltip line is no wider

} // namespace

LabelElider::LabelElider(QLabel *label)
    : QObject(label)
    , label(label)
    , line(label->text())
    , tip(wholeLineTip(line))
{
    label->setTextFormat(Qt::PlainText); // markup from the wire is shown, not followed
    // Ignored: the layout sets the width, the text's width does not count.
    QSizePolicy policy = label->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    label->setSizePolicy(policy);
    label->installEventFilter(this);
}

void LabelElider::setText(const QString &text)
{
    line = N2cProtocol::oneLineText(text);
    tip = wholeLineTip(line);
    elide();
}

bool LabelElider::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)
        elide();
    return QObject::eventFilter(watched, event);
}

void LabelElider::elide()
{
    const QString shown
        = label->fontMetrics().elidedText(line, Qt::ElideRight, label->contentsRect().width());
    label->setText(shown);
    label->setToolTip(shown == line ? QString() : tip);
}

QString wholeLineTip(const QString &line)
{
    const QFontMetrics metrics(QToolTip::font());
    const int lineWidth = tipLineChars * metrics.averageCharWidth();
    QString lines;
    int width = 0;
    for (int i = 0; i < line.size();) {
        // A surrogate pair is one character.
        const bool pair = line.at(i).isHighSurrogate() && i + 1 < line.size()
            && line.at(i + 1).isLowSurrogate();
        const int units = pair ? 2 : 1;
        const int advance = pair ? metrics.horizontalAdvance(line.mid(i, units))
                                 : metrics.horizontalAdvance(line.at(i));
        if (width > 0 && width + advance > lineWidth) {
            lines += QLatin1Char('\n');
            width = 0;
        }
        lines.append(line.constData() + i, units);
        width += advance;
        i += units;
    }
    return Qt::convertFromPlainText(lines, Qt::WhiteSpacePre);
}
