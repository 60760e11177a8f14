#pragma once

#include <QPointF>
#include <QSize>
#include <QTextLayout>

class QPainter;

// A row's text laid out for painting the way Qt's common style paints an item view's text:
// wrapped in the row's text box, a line too wide for the box cut with an ellipsis, and the last
// line that fits cut with one when more follows. Made once, it paints any number of times
// without shaping the text again.
class RowLayout
{
public:
    // box: the size of the text box, the item's rectangle less the style's text margins.
    RowLayout(const QString &text, const QFont &font, const QTextOption &option, QSize box,
              Qt::Alignment alignment, Qt::TextElideMode elideMode);
    Q_DISABLE_COPY_MOVE(RowLayout)

    QSize box() const { return m_box; }
    void draw(QPainter *painter, const QPoint &boxTopLeft) const;

private:
    QSize m_box;
    QPointF m_offset; // of the first line shown, from the box's top left
    QTextLayout m_layout;
};
