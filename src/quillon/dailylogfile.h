#pragma once

#include <QDateTime>
#include <QFile>
#include <QString>

#include <functional>

// The daily log file: one "yyyyMMdd.log" per day in a cached folder, appended to one entry at a
// time and closed between entries, so that it can be read, moved or deleted meanwhile. Failures
// are silent: a lost entry must never disturb the log pane.
class DailyLogFile
{
public:
    using Clock = std::function<QDateTime()>;
    using FolderSource = std::function<QString()>; // read again only when the cache is rebuilt

    explicit DailyLogFile(FolderSource folder);
    Q_DISABLE_COPY_MOVE(DailyLogFile)

    // The time of an entry, which also picks its day's file; local time unless a test sets
    // another clock.
    QDateTime now();
    void setClock(const Clock &clock);

    // One entry, in the file of its day, as UTF-8 text with the platform's line ends.
    void append(const QString &text, const QDate &day);
    // The folder, the native separator and the day's file name; makes the folder when missing.
    QString path(const QDate &day);

private:
    QDateTime localNow();
    void writeAll(const QByteArray &bytes);

    FolderSource m_folderSource;
    QString m_folder; // cached; rebuilt only when empty, or missing and not to be made again
    QFile m_file; // open only while one entry is appended
    qint64 m_offsetSecond = -1; // the second since the epoch for which m_utcOffset holds
    int m_utcOffset = 0; // seconds
    Clock m_clock;
};
