// Keeps a label that shows a converter's text to one elided line, whole in its tooltip.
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
    , m_label(label)
    , m_line(label->text())
    , m_tip(wholeLineTip(m_line))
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
    m_line = N2CProtocol::oneLineText(text);
    m_tip = wholeLineTip(m_line);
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
    const QString shown = m_label->fontMetrics().elidedText(m_line, Qt::ElideRight,
                                                            m_label->contentsRect().width());
    m_label->setText(shown);
    m_label->setToolTip(shown == m_line ? QString() : m_tip);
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
