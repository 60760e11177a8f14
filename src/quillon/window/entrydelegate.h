#pragma once

#include <QStyledItemDelegate>

// Paints the rows of the log pane's entry list, each with a bounded prefix of its entry's text;
// the item gives the whole text to the detail view, Copy and the notepad.
class EntryDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};
