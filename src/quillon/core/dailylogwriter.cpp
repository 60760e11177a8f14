// Writes the log's entries to the daily file, holding them back while a report batch is open.
#include "dailylogwriter.h"

#include "reportbatch.h"
#include "settings.h"

#include <utility>

DailyLogWriter::DailyLogWriter(QObject *parent)
    : QObject(parent)
    // A QString: a string builder returned here would refer to temporaries already gone.
    , m_file([this]() -> QString { return settingsDir() + QLatin1Char('/') + m_folder; })
{
}

void DailyLogWriter::setFolder(const QString &folder)
{
    m_folder = folder;
}

QDateTime DailyLogWriter::now()
{
    return m_file.now();
}

void DailyLogWriter::setClock(const DailyLogFile::Clock &clock)
{
    m_file.setClock(clock);
}

void DailyLogWriter::write(const LogEntry &entry, const QDate &day)
{
    m_waiting.push_back({entry, day});
    ReportBatch::defer(this, [this] { writeWaiting(); });
}

// A day's run of the batch's entries costs one open-append-close.
void DailyLogWriter::writeWaiting()
{
    const std::vector<FileEntry> entries = std::exchange(m_waiting, {});
    const DailyLogFile::Run run(m_file);
    for (const FileEntry &entry : entries)
        m_file.append(entry.entry.filePieces(), entry.day);
}
