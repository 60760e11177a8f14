// Paints and sizes the log list's rows from the start of each entry's text.
#include "entrydelegate.h"

#include "logentryitem.h"

namespace {

// Characters of an entry handed to its row; an item's head is one longer, to tell a cut text.
constexpr int rowTextLimit = LogEntryItem::headLength - 1;

} // namespace

// A row shows one elided line of its entry, but eliding lays out the whole text first: for a
// 64 KiB dump that takes seconds per paint. A row gets at most rowTextLimit characters, more than
// fit in a row on a wide screen.
void EntryDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    const QVariant head = index.data(LogEntryItem::HeadRole);
    if (head.isValid()) {
        // The log's items hold nothing but their text, of which only the head is asked for: the
        // base would ask for the whole text, rendering a whole dump at every paint.
        option->index = index;
        option->features |= QStyleOptionViewItem::HasDisplay;
        option->text = head.toString();
        option->styleObject = nullptr; // as the base does: no style animations in item views
    } else {
        QStyledItemDelegate::initStyleOption(option, index);
    }
    if (option->text.size() > rowTextLimit) {
        option->text.truncate(rowTextLimit);
        option->text += QChar(0x2026); // horizontal ellipsis
    }
}
