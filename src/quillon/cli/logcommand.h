#pragma once

#include "command.h"
#include "dailylogreader.h"
#include "logfilter.h"
#include "slicedloop.h"

#include <QDate>
#include <QFile>
#include <QStringList>

#include <memory>

class CommandLine;
class LogCapture;

// log: daily files read back and printed as listen prints what it hears (or as JSON Lines, or
// CSV rows), filtered, and recorded into a capture when asked. The files are read in turn, a
// block at a time, in slices of the event loop, so that output is written as it goes.
class LogCommand : public Command
{
    Q_OBJECT

public:
    struct Settings
    {
        QStringList files; // absolute
        LogFilter filter;
        QString pcapFile; // absolute; empty: no capture
    };

    LogCommand(const Settings &settings, LineOutput &output);
    ~LogCommand() override;

    static void declare(CommandLine &line);
    static std::unique_ptr<Command> make(CommandLine &line, LineOutput &output);

    void start() override;

private:
    static bool readFiles(CommandLine &line, QStringList &files);
    static bool readCapture(CommandLine &line, Settings &settings);

    void readOn();
    bool step();
    bool openNext();
    void take(const DailyLogReader::Entry &entry);
    QDateTime timeOf(const DailyLogReader::Entry &entry) const;
    QString timeText(const DailyLogReader::Entry &entry) const;
    void print(const DailyLogReader::Entry &entry);
    void printPeople(const DailyLogReader::Entry &entry);
    void printJson(const DailyLogReader::Entry &entry);
    void printCsv(const DailyLogReader::Entry &entry);
    static QString payloadText(const DailyLogReader::Entry &entry);
    void end();

    const Settings m_settings;
    SlicedLoop m_loop;
    std::unique_ptr<LogCapture> m_capture;
    int m_next = 0; // the file to open next
    QFile m_file;
    QDate m_day; // of the open file; invalid when its name gives none
    std::unique_ptr<DailyLogReader> m_reader; // of the open file
    DailyLogReader::Entry m_entry; // reused: its bytes keep their room
};
