#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>
#include <QStringList>

#include <functional>

// The daily log file: one "yyyyMMdd.log" per day in a cached folder, appended to one entry, or
// one run of entries that come together, at a time and closed in between, so that it can be read,
// moved or deleted meanwhile. Failures are silent: a lost entry must never disturb the log pane.
class DailyLogFile
{
public:
    using Clock = std::function<QDateTime()>;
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

    // The time of an entry, which also picks its day's file; local time unless a test sets
    // another clock.
    QDateTime now();
    void setClock(const Clock &clock);

    // One entry, in the file of its day, as UTF-8 text with the platform's line ends.
    void append(const QString &text, const QDate &day);
    // The same for an entry given in pieces, which the file gets as their joined text without
    // their being joined: a big entry's text is not copied once more. No piece may end inside a
    // surrogate pair.
    void append(const QStringList &pieces, const QDate &day);
    // The folder, the native separator and the day's file name; makes the folder when missing.
    QString path(const QDate &day);

private:
    QDateTime localNow();
    bool open(const QDate &day);
    bool writeAll(const QByteArray &bytes);

    FolderSource m_folderSource;
    QString m_folder; // cached; rebuilt only when empty, or missing and not to be made again
    QFile m_file; // open only while one entry, or a Run's entries of one day, are appended
    QDate m_fileDay; // of the open file
    int m_runs = 0; // Runs alive; they nest
    qint64 m_offsetSecond = -1; // the second since the epoch for which m_utcOffset holds
    int m_utcOffset = 0; // seconds
    Clock m_clock;
};
