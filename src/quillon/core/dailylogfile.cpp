// The daily log file's folder, names and appends: opened per entry or run, closed in between.
#include "dailylogfile.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace {

constexpr int folderAttempts = 2; // rebuilds of the cached folder per entry

} // namespace

DailyLogFile::DailyLogFile(FolderSource folder)
    : m_folderSource(std::move(folder))
{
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

bool DailyLogFile::append(const QString &text, const QDate &day)
{
    return appendUtf8(text.toUtf8(), day);
}

bool DailyLogFile::appendUtf8(const QByteArray &utf8, const QDate &day)
{
    return appendEntries(utf8, {utf8.size()}, day).front();
}

// A failed open loses the entries; the next append opens the file again.
std::vector<bool> DailyLogFile::appendEntries(const QByteArray &utf8, const std::vector<int> &ends,
                                              const QDate &day)
{
    if ((!m_file.isOpen() || day != m_fileDay) && !open(day)) {
        m_error = m_file.errorString();
        return std::vector<bool>(ends.size(), false);
    }
    std::vector<bool> written = writeEntries(utf8, ends);
    if (m_runs == 0 || std::find(written.begin(), written.end(), false) != written.end())
        m_file.close();
    return written;
}

// Unbuffered, so that what a write takes is in the file and what it refuses is nowhere.
bool DailyLogFile::open(const QDate &day)
{
    m_file.close();
    m_file.setFileName(path(day));
    m_fileDay = day;
    return m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text
                       | QIODevice::Unbuffered);
}

// The entries go in with one write; should that stop part-way, as on a full disk, the entry it
// stopped in is cut back out of the file (what the file holds less what of the entry went in)
// and the writes go on from the next entry. The size is asked only then, not before every
// write: the question is one more system call.
std::vector<bool> DailyLogFile::writeEntries(const QByteArray &bytes, const std::vector<int> &ends)
{
    std::vector<bool> written(ends.size(), true);
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 taken = m_file.write(bytes.constData() + done, bytes.size() - done);
        if (taken > 0) {
            done += taken;
            continue;
        }
        m_error = m_file.errorString();
        const auto entry = std::upper_bound(ends.begin(), ends.end(), done) - ends.begin();
        const qint64 begin = entry > 0 ? ends[entry - 1] : 0;
        cutBack(bytes.constData() + begin, done - begin);
        written[entry] = false;
        done = ends[entry];
    }
    return written;
}

// A file in text mode on Windows takes each line feed as two bytes.
void DailyLogFile::cutBack(const char *written, qint64 length)
{
    qint64 inFile = length;
#ifdef Q_OS_WIN
    if (m_file.openMode() & QIODevice::Text)
        inFile += std::count(written, written + length, '\n');
#else
    Q_UNUSED(written)
#endif
    m_file.resize(m_file.size() - inFile);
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
    return pathIn(m_folder, day);
}

QString DailyLogFile::pathIn(const QString &folder, const QDate &day)
{
    return folder + QDir::separator() + day.toString(QStringLiteral("yyyyMMdd"))
        + QLatin1String(".log");
}
