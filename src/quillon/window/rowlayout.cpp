// Lays out a list row's text once, as the common style would at every paint, and paints it.
#include "rowlayout.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStyle>

namespace {

constexpr QChar ellipsis(0x2026);

// Makes lines width wide until the text runs out or, with room > 0, until the line after the
// next would not fit in room: lastShown is then the last line that does, or -1 when the text
// ended there.
void layOut(QTextLayout &layout, int width, int room = -1, int *lastShown = nullptr)
{
    if (lastShown)
        *lastShown = -1;
    qreal height = 0;
    layout.beginLayout();
    for (int i = 0;; ++i) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        line.setPosition(QPointF(0, height));
        height += line.height();
        if (room > 0 && lastShown && height + line.height() > room) {
            *lastShown = layout.createLine().isValid() ? i : -1;
            break;
        }
    }
    layout.endLayout();
}

// The part of text that the box shows, with its cuts; offset is where its first line goes.
// Lines above the box are skipped, and the text stops at the first line that reaches the bottom.
QString shownText(const QString &text, const QFont &font, const QTextOption &option, QSize box,
                  Qt::Alignment alignment, Qt::TextElideMode elideMode, QPointF *offset)
{
    QTextLayout layout(text, font);
    layout.setTextOption(option);
    int lastShown = -1;
    // A vertically centred text starts with its first line rather than a middle one.
    layOut(layout, box.width(), alignment & Qt::AlignVCenter ? box.height() : -1, &lastShown);
    const QRect used
        = QStyle::alignedRect(Qt::LayoutDirectionAuto, alignment,
                              layout.boundingRect().size().toSize(), QRect(QPoint(0, 0), box));
    *offset = QPointF(0, used.top());

    const QFontMetrics metrics(font);
    const int lines = layout.lineCount();
    QString shown;
    qreal height = 0;
    for (int i = 0; i < lines; ++i) {
        const QTextLine line = layout.lineAt(i);
        height += line.height();
        if (height + used.top() <= 0) {
            offset->ry() += line.height();
            continue;
        }
        const bool tooWide = line.naturalTextWidth() > box.width();
        bool cutAfter = i == lastShown;
        if (!tooWide && i + 1 < lines) {
            // Cut when less than half of the next line would show; whole pixels, as the style.
            const int nextHalf = static_cast<int>(height + layout.lineAt(i + 1).height() / 2);
            cutAfter = cutAfter || nextHalf + used.top() > box.height();
        }
        QString part = text.mid(line.textStart(), line.textLength());
        if (tooWide || cutAfter) {
            if (cutAfter) {
                if (part.endsWith(QChar::LineSeparator))
                    part.chop(1);
                part += ellipsis;
            }
            // The longest variant: a U+009C in a payload is text here, not a variant mark.
            shown += metrics.elidedText(part, elideMode, box.width(), Qt::TextLongestVariant);
            if (i < lines - 1 && !shown.endsWith(QChar::LineSeparator))
                shown += QChar::LineSeparator;
        } else {
            shown += part;
        }
        if (height + used.top() >= box.height() - 1 || i == lastShown)
            break;
    }
    return shown;
}

} // namespace

RowLayout::RowLayout(const QString &text, const QFont &font, const QTextOption &option, QSize box,
                     Qt::Alignment alignment, Qt::TextElideMode elideMode)
    : m_box(box)
    , m_layout(shownText(text, font, option, box, alignment, elideMode, &m_offset), font)
{
    m_layout.setTextOption(option);
    // Without it the glyphs go when the layout ends, and every paint shapes the text again.
    m_layout.setCacheEnabled(true);
    layOut(m_layout, box.width());
}

void RowLayout::draw(QPainter *painter, const QPoint &boxTopLeft) const
{
    m_layout.draw(painter, boxTopLeft + m_offset);
}
