// The daily log file's folder, names and appends: opened per entry or run, closed in between.
#include "dailylogfile.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace {

constexpr int folderAttempts = 2; // rebuilds of the cached folder per entry
constexpr qint64 msPerSecond = 1000;

} // namespace

DailyLogFile::DailyLogFile(FolderSource folder)
    : m_folderSource(std::move(folder))
    , m_clock([this] { return localNow(); })
{
}

QDateTime DailyLogFile::now()
{
    return m_clock();
}

void DailyLogFile::setClock(const Clock &clock)
{
    m_clock = clock;
}

// Local time costs a look-up of the time zone per call, a good part of an entry's time; the
// offset from UTC changes only on a whole second, so it is looked up once a second.
QDateTime DailyLogFile::localNow()
{
    const qint64 msecs = QDateTime::currentMSecsSinceEpoch();
    const qint64 second = msecs / msPerSecond;
    if (second != m_offsetSecond) {
        m_offsetSecond = second;
        m_utcOffset = QDateTime::fromMSecsSinceEpoch(msecs, Qt::LocalTime).offsetFromUtc();
    }
    return QDateTime::fromMSecsSinceEpoch(msecs, Qt::OffsetFromUTC, m_utcOffset);
}

DailyLogFile::Run::Run(DailyLogFile &log)
    : m_log(log)
{
    ++m_log.m_runs;
}

DailyLogFile::Run::~Run()
{
    if (--m_log.m_runs == 0)
        m_log.m_file.close();
}

void DailyLogFile::append(const QString &text, const QDate &day)
{
    append(QStringList(text), day);
}

// A failed open or write loses the entry, or its rest; the next entry opens the file again.
void DailyLogFile::append(const QStringList &pieces, const QDate &day)
{
    if ((!m_file.isOpen() || day != m_fileDay) && !open(day))
        return;
    const bool written = std::all_of(pieces.cbegin(), pieces.cend(), [this](const QString &piece) {
        return writeAll(piece.toUtf8());
    });
    if (!written || m_runs == 0)
        m_file.close();
}

bool DailyLogFile::open(const QDate &day)
{
    m_file.close();
    m_file.setFileName(path(day));
    m_fileDay = day;
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text);
}

bool DailyLogFile::writeAll(const QByteArray &bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = m_file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

// The cached folder is rebuilt from its source only when it is missing and cannot be made
// again; after the second rebuild it is used as it is.
QString DailyLogFile::path(const QDate &day)
{
    for (int attempt = 0; attempt < folderAttempts; ++attempt) {
        if (!m_folder.isEmpty() && QDir().mkpath(m_folder))
            break;
        m_folder = m_folderSource();
    }
    return m_folder + QDir::separator() + day.toString(QStringLiteral("yyyyMMdd"))
        + QLatin1String(".log");
}
