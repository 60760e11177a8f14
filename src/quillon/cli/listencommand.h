#pragma once

#include "channelsession.h"
#include "recordingcommand.h"
#include "serialsettings.h"

#include <QUdpSocket>

#include <memory>

class CommandLine;
class SerialSession;
class UdpReceiver;

// listen: every datagram that reaches a UDP port, every read of a TCP connection, or every entry
// of a serial port, logged as the window logs it, written to the daily file and recorded into a
// pcap file when asked (not a serial port's); ends after a count, a time, or Ctrl+C.
class ListenCommand : public RecordingCommand
{
    Q_OBJECT

public:
    struct Settings
    {
        bool tcp = false;
        quint16 udpPort = 0;
        Endpoint tcpEndpoint;
        SerialSettings serial; // set: this port is listened to
        Recording recording;
    };

    ListenCommand(const Settings &settings, LineOutput &output);
    ~ListenCommand() override;

    static void declare(CommandLine &line);
    static std::unique_ptr<Command> make(CommandLine &line, LineOutput &output);

    void start() override;

private:
    void listenUdp();
    void listenTcp();
    void listenSerial();

    const Settings m_settings;
    QUdpSocket m_socket;
    std::unique_ptr<UdpReceiver> m_receiver; // declared after the socket it reads
    std::unique_ptr<ChannelSession> m_session;
    std::unique_ptr<SerialSession> m_serial;
};
