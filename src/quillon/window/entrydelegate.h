#pragma once

#include "rowcache.h"

#include <QStyledItemDelegate>

// Paints the rows of the log pane's entry list, each with a bounded prefix of its entry's text;
// the item gives the whole text to the detail view, Copy and the notepad. A row's size and text
// layout are made once and kept (RowCache), so sizing and painting a row that did not change
// shapes no text; what the row looks like is what the style alone would paint.
class EntryDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;

private:
    static QStyle *styleOf(const QStyleOptionViewItem &option);
    static bool paintsTextAsCommonStyle(const QStyleOptionViewItem &option, const QStyle *style);
    void drawText(QPainter *painter, const QStyleOptionViewItem &option, QStyle *style) const;
    static void drawFocus(QPainter *painter, const QStyleOptionViewItem &option, QStyle *style);

    mutable RowCache m_rows;
};
