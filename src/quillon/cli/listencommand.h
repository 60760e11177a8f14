#pragma once

#include "channelsession.h"
#include "clilog.h"
#include "command.h"
#include "interrupts.h"

#include <QTimer>
#include <QUdpSocket>

#include <memory>

class CaptureWriter;
class CommandLine;
class UdpReceiver;
struct WireTraffic;

// listen: every datagram that reaches a UDP port, or every read of a TCP connection, logged as
// the window logs it, written to the daily file and recorded into a pcap file when asked; ends
// after a count, a time, or Ctrl+C.
class ListenCommand : public Command
{
    Q_OBJECT

public:
    struct Settings
    {
        bool tcp = false;
        quint16 udpPort = 0;
        Endpoint tcpEndpoint;
        qint64 count = 0; // 0: no count
        qint64 seconds = 0; // 0: no time limit
        QString logDir; // absolute; empty: no daily file
        QString pcapFile; // absolute; empty: no capture
    };

    ListenCommand(const Settings &settings, LineOutput &output);
    ~ListenCommand() override;

    static void declare(CommandLine &line);
    static std::unique_ptr<Command> make(CommandLine &line, LineOutput &output);

    void start() override;

private:
    bool startDailyFile();
    bool startCapture();
    void listenUdp();
    void listenTcp();
    void record(const WireTraffic &report);
    void counted();
    void succeedWhenWritten();
    void timeUp();
    void interrupted();

    const Settings m_settings;
    CliLog m_log;
    Interrupts m_interrupts;
    QTimer m_timer;
    std::unique_ptr<CaptureWriter> m_capture; // declared before what it records: it goes last
    QUdpSocket m_socket;
    std::unique_ptr<UdpReceiver> m_receiver; // declared after the socket it reads
    std::unique_ptr<ChannelSession> m_session;
    qint64 m_got = 0;
};
