#pragma once

#include "logentry.h"

#include <QTreeWidgetItem>

// An item of the log's entry list: a message, a dump's header, or a dump's payload (the header's
// child). It keeps the entry, not its text: text(0) renders the whole text each time it is asked,
// and HeadRole only the start that a row shows, rendered once, when the row is first sized or
// painted.
class LogEntryItem : public QTreeWidgetItem
{
public:
    enum Part { Text, Payload };

    // Under this role an item answers the first headLength characters of its text, or all of it
    // when shorter.
    static constexpr int HeadRole = Qt::UserRole;
    static constexpr int headLength = 513;

    LogEntryItem(const LogEntry &entry, Part part);

    QVariant data(int column, int role) const override;

private:
    QString head() const;

    LogEntry m_entry;
    Part m_part;
    mutable QString m_head; // null until asked for
};
