#pragma once

#include "dailylogreader.h"

#include <QByteArray>
#include <QString>
#include <QTime>

class CommandLine;

// Which entries of a daily file log prints: those of a time of day (--from, --to), and dumps by
// their title's address (--address), direction (--received, --sent) and bytes (--contains).
// Any of the dumps' filters leaves the messages out.
class LogFilter
{
public:
    static void declare(CommandLine &line);
    // False, with the line's error set, for a filter that is wrongly given.
    bool read(CommandLine &line);

    bool passes(const DailyLogReader::Entry &entry) const;

private:
    bool inTime(const QTime &time) const;
    bool dumpPasses(const DailyLogReader::Entry &entry) const;
    static bool readTime(CommandLine &line, const QString &name, QTime &time);

    QTime m_from; // invalid: from midnight
    QTime m_to; // invalid: to midnight
    QString m_address; // empty: any
    bool m_receivedOnly = false;
    bool m_sentOnly = false;
    bool m_containing = false;
    QByteArray m_contains;
};
