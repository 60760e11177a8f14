#pragma once

#include <QDateTime>

#include <functional>

// The time of a log entry, which also picks its day's file: local time unless a test sets
// another clock. Read only on the thread that stamps the entries; the file's own thread never
// asks it.
class EntryClock
{
public:
    using Clock = std::function<QDateTime()>;

    EntryClock();
    Q_DISABLE_COPY_MOVE(EntryClock)

    QDateTime now();
    void setClock(const Clock &clock);

private:
    QDateTime localNow();

    qint64 m_offsetSecond = -1; // the second since the epoch for which m_utcOffset holds
    int m_utcOffset = 0; // seconds
    Clock m_clock;
};
