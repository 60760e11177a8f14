#include "entrydelegate.h"

namespace {

constexpr int rowTextLimit = 512; // characters of an entry handed to its row

} // namespace

// A row shows one elided line of its entry, but eliding lays out the whole text first: for a
// 64 KiB dump that takes seconds per paint. A row gets at most rowTextLimit characters, more than
// fit in a row on a wide screen.
void EntryDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->text.size() > rowTextLimit) {
        option->text.truncate(rowTextLimit);
        option->text += QChar(0x2026); // horizontal ellipsis
    }
}
