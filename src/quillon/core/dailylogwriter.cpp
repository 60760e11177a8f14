// Hands the log's entries to the daily file's thread, holding them back while a report batch is
// open.
#include "dailylogwriter.h"

#include "settings.h"
#include "trace.h"

DailyLogWriter::DailyLogWriter(QObject *parent)
    : DailyLogWriter(defaultBound, parent)
{
}

DailyLogWriter::DailyLogWriter(FileThreadBase::Bound bound, QObject *parent)
    : QObject(parent)
    , m_file(this, bound, flushMs, lcLogFile())
{
    connect(&m_file.thread(), &FileThreadBase::message, this, &DailyLogWriter::message);
    connect(&m_file.thread(), &FileThreadBase::dumpsLost, this, &DailyLogWriter::dumpsLost);
}

// The file's hand-over writes what waits first, for flushMs at most.
DailyLogWriter::~DailyLogWriter() = default;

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
    m_file.add({entry, day, folderPath(), false});
}

void DailyLogWriter::writeNotice(const LogEntry &entry, const QDate &day)
{
    m_file.add({entry, day, folderPath(), true});
}

bool DailyLogWriter::flush(int msecs)
{
    return m_file.flush(msecs);
}

bool DailyLogWriter::flushAndTell(int msecs)
{
    return m_file.flushAndTell(msecs);
}

// Read here, not on the file's thread: the settings are this thread's. The file asks for it only
// to rebuild its cached folder, and then gets what it was when the entry was made.
QString DailyLogWriter::folderPath()
{
    if (m_folderPath.isNull())
        m_folderPath = settingsDir() + QLatin1Char('/') + m_folder;
    return m_folderPath;
}
