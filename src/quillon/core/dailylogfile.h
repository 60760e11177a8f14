#pragma once

#include <QDate>
#include <QFile>
#include <QString>

#include <functional>
#include <vector>

// The daily log file: one "yyyyMMdd.log" per day in a cached folder, appended to one entry, or
// one run of entries that come together, at a time and closed in between, so that it can be read,
// moved or deleted meanwhile. An entry is in the file whole or not at all: one that fails part-way
// is cut off again, and the entries after it are still tried. Used by one thread at a time.
class DailyLogFile
{
public:
    using FolderSource = std::function<QString()>; // read again only when the cache is rebuilt

    // Entries that come together, appended while one lives: a run of them of the same day goes
    // into the file that the first one opened, which closes at the next day or with the Run.
    // The file gets the bytes that separate appends would have written.
    class Run
    {
    public:
        explicit Run(DailyLogFile &log);
        ~Run();
        Q_DISABLE_COPY_MOVE(Run)

    private:
        DailyLogFile &m_log;
    };

    explicit DailyLogFile(FolderSource folder);
    Q_DISABLE_COPY_MOVE(DailyLogFile)

    // One entry, in the file of its day, as UTF-8 text with the platform's line ends. False when
    // it could not be written; error() then says why.
    bool append(const QString &text, const QDate &day);
    // The same for an entry given as its UTF-8 text.
    bool appendUtf8(const QByteArray &utf8, const QDate &day);
    // Entries of one day given as their UTF-8 texts end to end, entry i ending at ends[i], with
    // as few writes as the system allows. Says for each entry whether it is in the file; error()
    // says why the last one that is not failed.
    std::vector<bool> appendEntries(const QByteArray &utf8, const std::vector<int> &ends,
                                    const QDate &day);
    // The folder, the native separator and the day's file name; makes the folder when missing.
    QString path(const QDate &day);
    // The same in a given folder, made or not.
    static QString pathIn(const QString &folder, const QDate &day);

    // The file last opened, or tried, and why the last append failed.
    QString fileName() const { return m_file.fileName(); }
    QString error() const { return m_error; }

private:
    bool open(const QDate &day);
    std::vector<bool> writeEntries(const QByteArray &bytes, const std::vector<int> &ends);
    void cutBack(const char *written, qint64 length);

    FolderSource m_folderSource;
    QString m_folder; // cached; rebuilt only when empty, or missing and not to be made again
    QFile m_file; // open only while one entry, or a Run's entries of one day, are appended
    QDate m_fileDay; // of the open file
    int m_runs = 0; // Runs alive; they nest
    QString m_error; // of the last failed append
};
