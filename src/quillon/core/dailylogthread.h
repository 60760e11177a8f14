#pragma once

#include "dailylogfile.h"
#include "filethread.h"
#include "logentry.h"

#include <QDate>

#include <optional>
#include <vector>

// The daily file as its own thread writes it: the log's entries, each in the file of its day
// in the folder it was made for. The entries of one pass go in through one open of the file,
// and those for the same file with as few writes as their texts' size allows.
class DailyLogSink
{
public:
    struct Item
    {
        LogEntry entry;
        QDate day;
        QString folder; // the folder source's answer when the entry was made
        bool notice = false; // a message about lost entries
    };

    DailyLogSink();
    Q_DISABLE_COPY_MOVE(DailyLogSink)

    static qint64 cost(const Item &item) { return item.entry.memoryCost(); }
    static bool isNotice(const Item &item) { return item.notice; }
    static bool isDump(const Item &item) { return item.entry.isDump(); }
    static QString pathIn(const Item &item) { return DailyLogFile::pathIn(item.folder, item.day); }
    static const LossEpisode::Wording &wording() { return LossEpisode::dailyLog; }
    static constexpr const char *threadName = "daily log"; // as ps and top show the thread

    void write(const Item &item, const FileThreadBase::Settle &settle);
    void endRun(const FileThreadBase::Settle &settle);
    QString fileName() const { return m_file.fileName(); }
    QString error() const { return m_file.error(); }
    static QStringList takeMended() { return {}; } // an entry is cut back as it fails

private:
    void writeHeld(const FileThreadBase::Settle &settle);

    QString m_folder; // of the entries held
    QDate m_day; // of the entries held
    QByteArray m_held; // their texts, end to end
    std::vector<int> m_heldEnds; // where each ends in m_held
    DailyLogFile m_file;
    std::optional<DailyLogFile::Run> m_run; // while a pass lasts
};

using DailyLogThread = FileThread<DailyLogSink>;
