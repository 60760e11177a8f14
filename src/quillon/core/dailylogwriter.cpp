// Hands the log's entries to the daily file's thread, holding them back while a report batch is
// open.
#include "dailylogwriter.h"

#include "reportbatch.h"
#include "settings.h"
#include "trace.h"

#include <utility>

DailyLogWriter::DailyLogWriter(QObject *parent)
    : DailyLogWriter(defaultBound, parent)
{
}

DailyLogWriter::DailyLogWriter(DailyLogThread::Bound bound, QObject *parent)
    : QObject(parent)
    , m_thread(std::make_unique<DailyLogThread>(bound))
{
    connect(m_thread.get(), &DailyLogThread::message, this, &DailyLogWriter::message);
    connect(m_thread.get(), &DailyLogThread::dumpsLost, this, &DailyLogWriter::dumpsLost);
}

// A disk that hangs must not hold the program's end for good: past the wait the thread is left
// to finish, or not, on its own.
DailyLogWriter::~DailyLogWriter()
{
    handOver();
    if (!m_thread->finish(QDeadlineTimer(flushMs))) {
        qCWarning(lcLogFile) << "daily log file still busy after" << flushMs << "ms; left behind";
        m_thread->disconnect(this);
        (void)m_thread.release();
    }
}

void DailyLogWriter::setFolder(const QString &folder)
{
    m_folder = folder;
    m_folderPath.clear();
}

QDateTime DailyLogWriter::now()
{
    return m_clock.now();
}

void DailyLogWriter::setClock(const Clock &clock)
{
    m_clock.setClock(clock);
}

void DailyLogWriter::write(const LogEntry &entry, const QDate &day)
{
    queue(entry, day, false);
}

void DailyLogWriter::writeNotice(const LogEntry &entry, const QDate &day)
{
    queue(entry, day, true);
}

bool DailyLogWriter::flush(int msecs)
{
    handOver();
    return m_thread->waitUntilWritten(QDeadlineTimer(msecs));
}

void DailyLogWriter::queue(const LogEntry &entry, const QDate &day, bool notice)
{
    m_waiting.push_back({entry, day, folderPath(), notice});
    ReportBatch::defer(this, [this] { handOver(); });
}

void DailyLogWriter::handOver()
{
    if (!m_waiting.empty())
        m_thread->hand(std::exchange(m_waiting, {}));
}

// Read here, not on the file's thread: the settings are this thread's. The file asks for it only
// to rebuild its cached folder, and then gets what it was when the entry was made.
QString DailyLogWriter::folderPath()
{
    if (m_folderPath.isNull())
        m_folderPath = settingsDir() + QLatin1Char('/') + m_folder;
    return m_folderPath;
}
