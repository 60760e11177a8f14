#pragma once

#include "clilog.h"
#include "command.h"
#include "interrupts.h"
#include "serveanswers.h"

#include <QHostAddress>
#include <QTimer>

#include <memory>
#include <vector>

class CaptureWriter;
class CommandLine;
class QTcpServer;
class ServeClient;
class ServeUdpPort;
struct WireTraffic;

// serve: TCP and UDP ports listened on, every client and datagram logged as listen logs them,
// each unit answered by the rules; written to the daily file and recorded into a pcap file when
// asked; ends after a count, a time, or Ctrl+C.
class ServeCommand : public Command
{
    Q_OBJECT

public:
    // Clients connected at once at most: one more is closed as it comes, and that is said.
    static constexpr int maxClients = 1000;

    struct Settings
    {
        std::vector<quint16> tcpPorts;
        std::vector<quint16> udpPorts;
        QHostAddress address {QHostAddress::AnyIPv4};
        ServeAnswers::Settings answers;
        qint64 count = 0; // 0: no count
        qint64 seconds = 0; // 0: no time limit
        QString logDir; // absolute; empty: no daily file
        QString pcapFile; // absolute; empty: no capture
    };

    ServeCommand(const Settings &settings, ReplyRules rules, LineOutput &output);
    ~ServeCommand() override;

    static void declare(CommandLine &line);
    static std::unique_ptr<Command> make(CommandLine &line, LineOutput &output);

    void start() override;

    // The rules of --rules FILE, after those already in rules; false with the line's error set.
    static bool readRulesFile(CommandLine &line, ReplyRules &rules);

private:
    static bool readRules(CommandLine &line, ReplyRules &rules);
    static bool readPorts(CommandLine &line, const QString &option, std::vector<quint16> &ports);
    bool startDailyFile();
    bool startCapture();
    bool listenTcp(quint16 port);
    void accept(QTcpServer &server);
    void record(const WireTraffic &report);
    void counted();
    void succeedWhenWritten();
    void timeUp();
    void interrupted();

    const Settings m_settings;
    CliLog m_log;
    ServeAnswers m_answers;
    Interrupts m_interrupts;
    QTimer m_timer;
    std::unique_ptr<CaptureWriter> m_capture; // declared before what it records: it goes last
    std::vector<std::unique_ptr<QTcpServer>> m_servers;
    std::vector<std::unique_ptr<ServeUdpPort>> m_udpPorts;
    std::vector<ServeClient *> m_clients; // children of this command
    qint64 m_got = 0;
};
