#pragma once

#include "recordingcommand.h"
#include "serialsettings.h"
#include "serveanswers.h"

#include <QHostAddress>

#include <memory>
#include <vector>

class CommandLine;
class QTcpServer;
class ServeClient;
class ServeSerialPort;
class ServeUdpPort;

// serve: TCP and UDP ports listened on, or a serial port, every client, datagram and entry logged
// as listen logs them, each unit answered by the rules; written to the daily file and recorded
// into a pcap file when asked (not a serial port's); ends after a count, a time, or Ctrl+C.
class ServeCommand : public RecordingCommand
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
        SerialSettings serial; // set: served on this port instead of the network
        ServeAnswers::Settings answers;
        Recording recording;
    };

    ServeCommand(const Settings &settings, ReplyRules rules, LineOutput &output);
    ~ServeCommand() override;

    static void declare(CommandLine &line);
    static std::unique_ptr<Command> make(CommandLine &line, LineOutput &output);

    void start() override;

    // --bind ADDRESS, when given; false with the line's error set.
    static bool readBind(CommandLine &line, QHostAddress &address);
    // The rules of --reply, then of --rules FILE, after those already in rules; false with the
    // line's error set.
    static bool readRules(CommandLine &line, ReplyRules &rules);

private:
    static bool readRulesFile(CommandLine &line, ReplyRules &rules);
    static bool readPorts(CommandLine &line, const QString &option, std::vector<quint16> &ports);
    bool listenTcp(quint16 port);
    bool listenUdp(quint16 port);
    void listenSerial();
    void accept(QTcpServer &server);

    const Settings m_settings;
    ServeAnswers m_answers;
    std::vector<std::unique_ptr<QTcpServer>> m_servers;
    std::vector<std::unique_ptr<ServeUdpPort>> m_udpPorts;
    std::vector<ServeClient *> m_clients; // children of this command
    std::unique_ptr<ServeSerialPort> m_serialPort;
};
