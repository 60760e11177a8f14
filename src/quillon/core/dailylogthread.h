#pragma once

#include "dailylogfile.h"
#include "logentry.h"
#include "lossepisode.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QMutex>
#include <QThread>
#include <QWaitCondition>

#include <deque>
#include <vector>

// Writes the log's entries to the daily file on a thread of its own, in the order they were
// handed in, so that a slow or failing disk never holds up the window. What waits is bounded:
// entries beyond the bound are not written. Every entry lost, there or at the file, is counted,
// and the owner hears once when entries start being lost and once when they are written again.
// The thread alone owns the file; it starts with the first entries handed in.
class DailyLogThread : public QThread
{
    Q_OBJECT

public:
    struct Entry
    {
        LogEntry entry;
        QDate day;
        QString folder; // the folder source's answer when the entry was made
        bool notice = false; // a message about lost entries: never counted, never turned away
    };
    struct Bound
    {
        qint64 bytes; // the memory the waiting entries hold
        int entries;
    };

    explicit DailyLogThread(Bound bound, QObject *parent = nullptr);

    // From the owner's thread.
    void hand(std::vector<Entry> &&entries);
    // Waits until every entry handed in is written or lost; false when the deadline came first.
    bool waitUntilWritten(QDeadlineTimer deadline);
    // Writes what waits, then ends; false when the deadline came first and it still writes.
    bool finish(QDeadlineTimer deadline);

signals:
    // Emitted on the owner's thread, from its event loop.
    void message(const QString &text);
    void dumpsLost(quint64 count);

protected:
    void run() override;

private:
    struct Waiting
    {
        Entry entry;
        quint64 sequence = 0; // in the order handed in
        qint64 cost = 0; // LogEntry::memoryCost()
    };
    // What one pass over entries found to tell the owner.
    struct Report
    {
        QStringList messages;
        quint64 dumpsLost = 0;
    };

    bool overBound(qint64 cost) const;
    void lose(const Entry &entry, quint64 sequence, const QString &path, const QString &reason,
              Report &report);
    void writeAll(const std::deque<Waiting> &batch);
    void tell(const Report &report);

    const Bound m_bound;
    bool m_started = false; // owner's thread only
    QString m_folder; // the thread's: the folder of the entry being written
    DailyLogFile m_file; // the thread's
    QMutex m_mutex; // guards what follows
    QWaitCondition m_handedIn; // entries wait, or the thread is to finish
    QWaitCondition m_idle; // nothing waits and nothing is being written
    std::deque<Waiting> m_queue;
    qint64 m_queuedBytes = 0; // of the entries waiting and those being written
    quint64 m_handed = 0; // entries handed in so far
    bool m_writing = false;
    bool m_finishing = false;
    LossEpisode m_loss;
};
