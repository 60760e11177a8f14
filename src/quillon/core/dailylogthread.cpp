// The daily file's own thread: the entries waiting for it, their bound, and what was lost.
#include "dailylogthread.h"

#include <utility>

namespace {

const QString fallingBehind = QStringLiteral("entries come faster than they can be written");

} // namespace

DailyLogThread::DailyLogThread(Bound bound, QObject *parent)
    : QThread(parent)
    , m_bound(bound)
    , m_file([this] { return m_folder; })
{
}

// Entries over the bound are lost here, on the owner's thread; what is said about it is queued,
// as the thread's own reports are, so the owner never hears of it inside its own call.
void DailyLogThread::hand(std::vector<Entry> &&entries)
{
    Report report;
    {
        const QMutexLocker locker(&m_mutex);
        for (Entry &entry : entries) {
            const quint64 sequence = ++m_handed;
            const qint64 cost = entry.entry.memoryCost();
            if (!entry.notice && overBound(cost)) {
                lose(entry, sequence, DailyLogFile::pathIn(entry.folder, entry.day), fallingBehind,
                     report);
                continue;
            }
            m_queuedBytes += cost;
            m_queue.push_back({std::move(entry), sequence, cost});
        }
        m_handedIn.wakeOne();
    }
    if (!std::exchange(m_started, true))
        start();
    tell(report);
}

// An entry larger than the bound itself still goes when nothing else is held.
bool DailyLogThread::overBound(qint64 cost) const
{
    return m_queue.size() >= static_cast<size_t>(m_bound.entries)
        || (m_queuedBytes > 0 && m_queuedBytes + cost > m_bound.bytes);
}

// With the mutex held.
void DailyLogThread::lose(const Entry &entry, quint64 sequence, const QString &path,
                          const QString &reason, Report &report)
{
    if (entry.entry.isDump())
        ++report.dumpsLost;
    if (m_loss.lose(sequence))
        report.messages << LossEpisode::openingText(path, reason);
}

bool DailyLogThread::waitUntilWritten(QDeadlineTimer deadline)
{
    const QMutexLocker locker(&m_mutex);
    while (!m_queue.empty() || m_writing) {
        if (!m_idle.wait(&m_mutex, deadline))
            return false;
    }
    return true;
}

bool DailyLogThread::finish(QDeadlineTimer deadline)
{
    {
        const QMutexLocker locker(&m_mutex);
        m_finishing = true;
        m_handedIn.wakeOne();
    }
    return wait(deadline);
}

void DailyLogThread::run()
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

// A day's run of what waited costs one open and close of its file.
void DailyLogThread::writeAll(const std::deque<Waiting> &batch)
{
    Report report;
    {
        const DailyLogFile::Run run(m_file);
        for (const Waiting &waiting : batch) {
            const Entry &entry = waiting.entry;
            m_folder = entry.folder;
            const bool written = m_file.append(entry.entry.filePieces(), entry.day);
            const QMutexLocker locker(&m_mutex);
            m_queuedBytes -= waiting.cost; // the bound holds until an entry is done with
            if (entry.notice)
                continue;
            if (!written) {
                lose(entry, waiting.sequence, m_file.fileName(), m_file.error(), report);
            } else if (const std::optional<quint64> lost = m_loss.written(waiting.sequence)) {
                report.messages << LossEpisode::closingText(m_file.fileName(), *lost);
            }
        }
    }
    tell(report);
}

// Always from the owner's event loop, whichever thread found it.
void DailyLogThread::tell(const Report &report)
{
    for (const QString &text : report.messages)
        QMetaObject::invokeMethod(
            this, [this, text] { emit message(text); }, Qt::QueuedConnection);
    if (report.dumpsLost > 0) {
        const quint64 count = report.dumpsLost;
        QMetaObject::invokeMethod(
            this, [this, count] { emit dumpsLost(count); }, Qt::QueuedConnection);
    }
}
