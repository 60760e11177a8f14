#pragma once

#include "lossepisode.h"
#include "reportbatch.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLoggingCategory>
#include <QMutex>
#include <QStringList>
#include <QThread>
#include <QWaitCondition>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// What a file's own thread tells its owner, from the owner's event loop.
class FileThreadBase : public QThread
{
    Q_OBJECT

public:
    struct Bound
    {
        qint64 bytes; // the memory the waiting items hold
        int entries;
    };
    // A sink's word on the oldest item it has not yet settled: written, or lost.
    using Settle = std::function<void(bool written)>;

signals:
    void message(const QString &text);
    void dumpsLost(quint64 count);
    // A file found damaged when opened (a capture cut short by another writer) and mended.
    void mended(const QString &text);

protected:
    explicit FileThreadBase(QObject *parent)
        : QThread(parent)
    {
    }

    // What one pass over items found to tell the owner.
    struct Report
    {
        QStringList messages;
        quint64 dumpsLost = 0;
        QStringList mended;
    };
    void tell(const Report &report);
};

// Writes items to a file on a thread of its own, in the order they were handed in, so that a
// slow or failing disk never holds up the window. What waits is bounded: items beyond the bound
// are not written. Every item lost, there or at the file, is counted, and the owner hears once
// when items start being lost and once when they are written again. The thread alone owns the
// file (the sink); it starts with the first items handed in.
//
// A Sink, made by the thread, names its Item and the thread (threadName) and answers, for an
// item: cost (memory held), isNotice (one of the writer's own messages: never counted, never
// turned away), isDump (counted in dumpsLost) and pathIn (where it would go, asked on the owner's
// thread). On the thread: write (an item, at once or held back to go with later ones) and endRun
// (after each pass over what waited); both settle items, oldest first, and each item is settled
// by the end of its pass (fileName and error then say where and why one was lost); takeMended,
// after a pass, what its opens found damaged and mended. Its wording names the file and the items
// in the loss messages.
template <class Sink> class FileThread : public FileThreadBase
{
public:
    using Item = typename Sink::Item;

    explicit FileThread(Bound bound, QObject *parent = nullptr)
        : FileThreadBase(parent)
        , m_bound(bound)
    {
        setObjectName(QLatin1String(Sink::threadName)); // Qt names the system's thread by it
    }

    // From the owner's thread. Items over the bound are lost here; what is said about it is
    // queued, as the thread's own reports are, so the owner never hears of it inside its call.
    void hand(std::vector<Item> &&items)
    {
        Report report;
        {
            const QMutexLocker locker(&m_mutex);
            for (Item &item : items) {
                const quint64 sequence = ++m_handed;
                const qint64 cost = Sink::cost(item);
                if (!Sink::isNotice(item) && overBound(cost)) {
                    lose(item, sequence, Sink::pathIn(item), Sink::wording().fallingBehind, report);
                    continue;
                }
                m_queuedBytes += cost;
                m_queue.push_back({std::move(item), sequence, cost});
            }
            m_handedIn.wakeOne();
        }
        if (!std::exchange(m_started, true))
            start();
        tell(report);
    }

    // Waits until every item handed in is written or lost; false when the deadline came first.
    bool waitUntilWritten(QDeadlineTimer deadline)
    {
        const QMutexLocker locker(&m_mutex);
        while (!m_queue.empty() || m_writing) {
            if (!m_idle.wait(&m_mutex, deadline))
                return false;
        }
        return true;
    }

    // Writes what waits, then ends; false when the deadline came first and it still writes.
    bool finish(QDeadlineTimer deadline)
    {
        {
            const QMutexLocker locker(&m_mutex);
            m_finishing = true;
            m_handedIn.wakeOne();
        }
        return wait(deadline);
    }

protected:
    void run() override
    {
        for (;;) {
            std::deque<Waiting> batch;
            {
                const QMutexLocker locker(&m_mutex);
                m_writing = false;
                m_idle.wakeAll();
                while (m_queue.empty() && !m_finishing)
                    m_handedIn.wait(&m_mutex);
                if (m_queue.empty())
                    return;
                batch.swap(m_queue);
                m_writing = true;
            }
            writeAll(batch);
        }
    }

private:
    struct Waiting
    {
        Item item;
        quint64 sequence = 0; // in the order handed in
        qint64 cost = 0; // Sink::cost(item)
    };

    // An item larger than the bound itself still goes when nothing else is held.
    bool overBound(qint64 cost) const
    {
        return m_queue.size() >= static_cast<size_t>(m_bound.entries)
            || (m_queuedBytes > 0 && m_queuedBytes + cost > m_bound.bytes);
    }

    // With the mutex held.
    void lose(const Item &item, quint64 sequence, const QString &path, const QString &reason,
              Report &report)
    {
        if (Sink::isDump(item))
            ++report.dumpsLost;
        if (m_loss.lose(sequence))
            report.messages << LossEpisode::openingText(Sink::wording(), path, reason);
    }

    void writeAll(const std::deque<Waiting> &batch)
    {
        Report report;
        std::deque<const Waiting *> unsettled;
        const Settle settle = [&](bool written) {
            settled(*unsettled.front(), written, report);
            unsettled.pop_front();
        };
        for (const Waiting &waiting : batch) {
            unsettled.push_back(&waiting);
            m_sink.write(waiting.item, settle);
        }
        m_sink.endRun(settle);
        report.mended = m_sink.takeMended();
        tell(report);
    }

    void settled(const Waiting &waiting, bool written, Report &report)
    {
        const QMutexLocker locker(&m_mutex);
        m_queuedBytes -= waiting.cost; // the bound holds until an item is done with
        if (Sink::isNotice(waiting.item))
            return;
        if (!written) {
            lose(waiting.item, waiting.sequence, m_sink.fileName(), m_sink.error(), report);
        } else if (const std::optional<quint64> lost = m_loss.written(waiting.sequence)) {
            report.messages << LossEpisode::closingText(Sink::wording(), m_sink.fileName(), *lost);
        }
    }

    const Bound m_bound;
    bool m_started = false; // owner's thread only
    Sink m_sink; // the thread's
    QMutex m_mutex; // guards what follows
    QWaitCondition m_handedIn; // items wait, or the thread is to finish
    QWaitCondition m_idle; // nothing waits and nothing is being written
    std::deque<Waiting> m_queue;
    qint64 m_queuedBytes = 0; // of the items waiting and those being written
    quint64 m_handed = 0; // items handed in so far
    bool m_writing = false;
    bool m_finishing = false;
    LossEpisode m_loss;
};

// The owner's side of a FileThread: items made inside a report batch wait for it to close and
// are handed over in one go; on destruction what waits is written first, for a while at most.
template <class Sink> class FileHandOver
{
public:
    using Item = typename Sink::Item;
    using Thread = FileThread<Sink>;

    // context: the owner, which stays as long as this does.
    FileHandOver(QObject *context, FileThreadBase::Bound bound, int finishMs,
                 const QLoggingCategory &category)
        : m_context(context)
        , m_thread(std::make_unique<Thread>(bound))
        , m_finishMs(finishMs)
        , m_category(category)
    {
    }

    // A disk that hangs must not hold the program's end for good: past the wait the thread is
    // left to finish, or not, on its own.
    ~FileHandOver()
    {
        handOver();
        if (!m_thread->finish(QDeadlineTimer(m_finishMs))) {
            qCWarning(m_category) << "file still busy after" << m_finishMs << "ms; left behind";
            m_thread->disconnect();
            (void)m_thread.release();
        }
    }
    Q_DISABLE_COPY_MOVE(FileHandOver)

    Thread &thread() { return *m_thread; }

    void add(Item &&item)
    {
        m_waiting.push_back(std::move(item));
        ReportBatch::defer(m_context, [this] { handOver(); });
    }

    // Waits until every item so far is written or lost; false when msecs passed first.
    bool flush(int msecs)
    {
        handOver();
        return m_thread->waitUntilWritten(QDeadlineTimer(msecs));
    }

    // The same, and what the thread found is emitted before it returns rather than from the event
    // loop: for an owner whose status hangs on it.
    bool flushAndTell(int msecs)
    {
        const bool written = flush(msecs);
        QCoreApplication::sendPostedEvents(m_thread.get(), QEvent::MetaCall);
        return written;
    }

private:
    void handOver()
    {
        if (!m_waiting.empty())
            m_thread->hand(std::exchange(m_waiting, {}));
    }

    QObject *m_context;
    std::unique_ptr<Thread> m_thread;
    int m_finishMs;
    const QLoggingCategory &m_category;
    std::vector<Item> m_waiting; // of the open batch
};
