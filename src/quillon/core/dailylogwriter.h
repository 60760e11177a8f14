#pragma once

#include "dailylogthread.h"
#include "entryclock.h"
#include "logentry.h"

#include <QDate>
#include <QObject>
#include <QString>

// Feeds the log's entries to the daily file in the settings folder, or in a folder below it.
// The file is written on a thread of its own, in order; write() only hands the entry over.
// Inside a report batch the entries wait for the batch to close and are handed over in one go.
// What waits for the file is bounded (bound): entries beyond it are not written. Entries lost
// there or at the file are counted, and said once when the loss starts and once when writing
// works again.
class DailyLogWriter : public QObject
{
    Q_OBJECT

public:
    using Clock = EntryClock::Clock;

    static constexpr FileThreadBase::Bound defaultBound {32 * 1024 * 1024, 65536}; // bytes, entries
    static constexpr int flushMs = 10000; // waited at most for what waits, on destruction too

    explicit DailyLogWriter(QObject *parent = nullptr);
    explicit DailyLogWriter(FileThreadBase::Bound bound, QObject *parent = nullptr);
    // Writes what waits first, for flushMs at most.
    ~DailyLogWriter() override;

    // Relative to the settings folder; empty for the settings folder itself. Each entry takes it
    // along; the file uses it only when its cached folder is (re)built, so normally before the
    // first entry.
    void setFolder(const QString &folder);
    QString folder() const { return m_folder; }

    // Time stamps and file names read this clock; local time unless a test sets another. Asked
    // only on this writer's thread.
    QDateTime now();
    void setClock(const Clock &clock);

    // Appends the entry to the file of its day: it is there once flush() returns.
    void write(const LogEntry &entry, const QDate &day);
    // One of this writer's own messages, made an entry by the log: written when the file takes
    // it, but never counted as lost nor taken as a sign that writing works again.
    void writeNotice(const LogEntry &entry, const QDate &day);
    // Waits until every entry so far is written or lost; false when msecs passed first.
    bool flush(int msecs = flushMs);
    // The same, and a loss among them is emitted (message()) before it returns.
    bool flushAndTell(int msecs = flushMs);

    // The settings folder and the folder below it that the file goes in: the log folder.
    QString folderPath();

signals:
    // For the log: entries are being lost, and why; or they are written again, and how many were
    // lost. Emitted from the event loop.
    void message(const QString &text);
    // Dumps among the lost entries.
    void dumpsLost(quint64 count);

private:
    QString m_folder;
    QString m_folderPath; // the settings folder and m_folder, made when first needed
    EntryClock m_clock;
    FileHandOver<DailyLogSink> m_file;
};
