#pragma once

#include "dailylogfile.h"
#include "logentry.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <vector>

// Feeds the log's entries to the daily file in the settings folder, or in a folder below it.
// Inside a report batch the entries wait for the batch to close and their appends are made in
// one go; outside one each entry is appended at once.
class DailyLogWriter : public QObject
{
    Q_OBJECT

public:
    explicit DailyLogWriter(QObject *parent = nullptr);

    // Relative to the settings folder; empty for the settings folder itself. Read when the
    // file's cached folder is (re)built, so normally before the first entry.
    void setFolder(const QString &folder);
    QString folder() const { return m_folder; }

    // Time stamps and file names read this clock; local time unless a test sets another.
    QDateTime now();
    void setClock(const DailyLogFile::Clock &clock);

    // Appends the entry to the file of its day.
    void write(const LogEntry &entry, const QDate &day);

private:
    struct FileEntry
    {
        LogEntry entry;
        QDate day;
    };

    void writeWaiting();

    QString m_folder;
    DailyLogFile m_file;
    std::vector<FileEntry> m_waiting; // of the open batch
};
