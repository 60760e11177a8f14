// The daily log file's folder, names and appends: opened per entry or run, closed in between.
#include "dailylogfile.h"

#include <QDir>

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

// A failed open or write loses the entry; the next entry opens the file again.
bool DailyLogFile::appendUtf8(const QByteArray &utf8, const QDate &day)
{
    if ((!m_file.isOpen() || day != m_fileDay) && !open(day)) {
        m_error = m_file.errorString();
        return false;
    }
    const bool written = writeEntry(utf8);
    if (!written || m_runs == 0)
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

// The entry goes in with one write; should that stop part-way, as on a full disk, the file is
// cut back to where the entry began: what it holds less what of the entry went in. That is asked
// only then, not before every entry: the question is one more system call an entry.
bool DailyLogFile::writeEntry(const QByteArray &bytes)
{
    for (qint64 done = 0; done < bytes.size();) {
        const qint64 written = m_file.write(bytes.constData() + done, bytes.size() - done);
        if (written <= 0) {
            m_error = m_file.errorString();
            m_file.resize(m_file.size() - bytesInFile(bytes.left(static_cast<int>(done))));
            return false;
        }
        done += written;
    }
    return true;
}

// A file in text mode on Windows takes each line feed as two bytes.
qint64 DailyLogFile::bytesInFile(const QByteArray &written) const
{
#ifdef Q_OS_WIN
    if (m_file.openMode() & QIODevice::Text)
        return written.size() + written.count('\n');
#endif
    return written.size();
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
