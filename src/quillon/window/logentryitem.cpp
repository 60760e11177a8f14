// A log list item that keeps its entry and renders the text on demand.
#include "logentryitem.h"

LogEntryItem::LogEntryItem(const LogEntry &entry, Part part)
    : QTreeWidgetItem(UserType)
    , m_entry(entry)
    , m_part(part)
{
}

QVariant LogEntryItem::data(int column, int role) const
{
    if (column != 0)
        return QTreeWidgetItem::data(column, role);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_part == Text ? m_entry.text() : m_entry.payload();
    case HeadRole:
        return m_part == Text ? m_entry.textHead(headLength) : m_entry.payloadHead(headLength);
    default:
        return QTreeWidgetItem::data(column, role);
    }
}
