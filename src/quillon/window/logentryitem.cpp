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
        return head();
    default:
        return QTreeWidgetItem::data(column, role);
    }
}

// The view asks for a row's head each time it sizes or paints it; the entry never changes.
QString LogEntryItem::head() const
{
    if (m_head.isNull()) {
        m_head = m_part == Text ? m_entry.textHead(headLength) : m_entry.payloadHead(headLength);
        if (m_head.isNull())
            m_head = QLatin1String(""); // an empty payload: empty, but asked for
    }
    return m_head;
}
