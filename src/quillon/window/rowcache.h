#pragma once

#include "rowlayout.h"

#include <QCache>
#include <QFont>
#include <QSize>
#include <QStyleOptionViewItem>

#include <memory>

class QStyle;

// What a list's rows cost to shape, kept by their text: a row's size hint for the width it was
// asked for, and its text laid out for the box it was painted in. A row whose text changes is
// another row; one asked for at another width or box is shaped again. Whatever shapes every row
// alike (font, screen resolution, style, direction, alignment, eliding, wrapping) is the cache's
// look: a new look empties it. Rows not asked for lately make way past maxRows.
class RowCache
{
public:
    static constexpr int maxRows = 512; // more than a tall window shows with their children

    struct Row
    {
        int hintWidth = 0; // the option's width the hint was made for
        QSize hint; // invalid until made
        std::unique_ptr<RowLayout> layout;
    };

    // The row of option's text, in option's look.
    Row &row(const QStyleOptionViewItem &option, const QStyle *style);
    // Its text laid out in a box of that size, made now if need be.
    const RowLayout &layout(const QStyleOptionViewItem &option, const QStyle *style, QSize box);

private:
    struct Look
    {
        QFont font;
        int dpi = 0;
        const QStyle *style = nullptr;
        Qt::LayoutDirection direction = Qt::LeftToRight;
        Qt::Alignment alignment;
        Qt::TextElideMode elideMode = Qt::ElideNone;
        QStyleOptionViewItem::ViewItemFeatures features;

        bool operator==(const Look &other) const;
    };
    static Look lookOf(const QStyleOptionViewItem &option, const QStyle *style);

    Look m_look;
    QCache<QString, Row> m_rows {maxRows};
};
