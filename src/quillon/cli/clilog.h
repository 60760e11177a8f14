#pragma once

#include "dailylogwriter.h"

#include <QString>

class LineOutput;

// The log as the command line keeps it: every message and dump printed as the window's log
// shows it (or as one JSON object), and, once asked, also written to the daily file exactly as
// the window writes it.
class CliLog
{
public:
    explicit CliLog(LineOutput &output);
    Q_DISABLE_COPY_MOVE(CliLog)

    // From now on every entry also goes to the day's file in folder, an absolute path: made when
    // missing, and tried with a file of its own. Empty, or why the folder cannot take it (the
    // entries then go nowhere).
    QString writeDailyFile(const QString &folder);
    // What tells of entries lost at the file.
    DailyLogWriter &dailyFile() { return m_file; }

    void message(const QString &text);
    void dump(const QString &title, const char *data, quint32 len);

    // The log's clock, and the time stamp of the last dump: a capture takes the entries' times.
    QDateTime now() { return m_file.now(); }
    QDateTime lastDumpTime() const { return m_lastDumpTime; }

private:
    LineOutput &m_output;
    DailyLogWriter m_file;
    bool m_writing = false;
    QDateTime m_lastDumpTime;
};
