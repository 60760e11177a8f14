#pragma once

#include "clilog.h"
#include "command.h"
#include "interrupts.h"

#include <QTimer>

#include <memory>

class CaptureWriter;
class CommandLine;
struct WireTraffic;

// A command that takes in what comes until a count, a time or Ctrl+C (listen, serve): every entry
// logged, written to the daily file and recorded into a pcap file when asked. Done means in the
// files too, and a file that stops taking entries ends the command: the record would not be whole.
class RecordingCommand : public Command
{
    Q_OBJECT

public:
    static constexpr qint64 maxSeconds = 2000000; // the timer counts milliseconds in an int

    struct Recording
    {
        qint64 count = 0; // 0: no count
        qint64 seconds = 0; // 0: no time limit
        QString logDir; // absolute; empty: no daily file
        QString pcapFile; // absolute; empty: no capture
    };

    // --count, --seconds, --log-dir and --pcap, the last with what the command records.
    static void declareRecording(CommandLine &line, const QString &pcapHelp);
    static bool readRecording(CommandLine &line, Recording &recording);

protected:
    RecordingCommand(const Recording &recording, LineOutput &output);
    ~RecordingCommand() override;

    // The files tried at once, then Ctrl+C and the time heard; false when the command failed.
    bool startRecording();
    CliLog &log() { return m_log; }
    void record(const WireTraffic &report);
    // One more datagram or read; the count reached ends the command.
    void counted();

private:
    bool startDailyFile();
    bool startCapture();
    void succeedWhenWritten();
    void timeUp();
    void interrupted();

    const Recording m_recording;
    CliLog m_log;
    Interrupts m_interrupts;
    QTimer m_timer;
    // A base's members go after the command's own: the capture outlives what it records.
    std::unique_ptr<CaptureWriter> m_capture;
    qint64 m_got = 0;
};
