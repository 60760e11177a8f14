// The listen command: a UDP port or a TCP connection logged until a count, a time or Ctrl+C.
#include "listencommand.h"

#include "commandline.h"
#include "endpointargument.h"
#include "lineoutput.h"
#include "serialsession.h"
#include "udpreceiver.h"

ListenCommand::ListenCommand(const Settings &settings, LineOutput &output)
    : RecordingCommand(settings.recording, output)
    , m_settings(settings)
{
}

// The reader's thread stops before the socket goes. A connection still open is closed as the
// page closes it when the user disconnects, so that the log and the capture show its end; not
// sooner, since the read that reached the count is still being reported when the count ends it.
ListenCommand::~ListenCommand()
{
    m_receiver.reset();
    if (m_session)
        m_session->close();
    if (m_serial)
        m_serial->close();
}

void ListenCommand::declare(CommandLine &line)
{
    line.addOption({QStringLiteral("udp"), QStringLiteral("Listen on this UDP port."),
                    QStringLiteral("PORT")});
    line.addOption({QStringLiteral("tcp"), QStringLiteral("Connect to a device and read."),
                    QStringLiteral("ADDRESS:PORT")});
    SerialSettings::declare(line);
    declareRecording(line,
                     QStringLiteral("Also record what goes over the wire into this pcap file, as "
                                    "the window's capture does: every datagram, or the connection "
                                    "with its reads, opening and closing. An existing file is "
                                    "appended to."));
}

std::unique_ptr<Command> ListenCommand::make(CommandLine &line, LineOutput &output)
{
    Settings settings;
    if (!SerialSettings::read(line, settings.serial)
        || !SerialSettings::refuseBeside(line, {QStringLiteral("tcp"), QStringLiteral("udp")})
        || !SerialSettings::refuseCapture(line))
        return nullptr;
    if (settings.serial.isSet())
        return readRecording(line, settings.recording)
            ? std::make_unique<ListenCommand>(settings, output)
            : nullptr;
    settings.tcp = line.isSet(QStringLiteral("tcp"));
    if (settings.tcp == line.isSet(QStringLiteral("udp"))) {
        line.setError(
            QStringLiteral("give one of --udp PORT, --tcp ADDRESS:PORT and --serial DEVICE"));
        return nullptr;
    }
    qint64 port = 0;
    if ((settings.tcp
         && !parseEndpointArgument(line.value(QStringLiteral("tcp")), -1, line,
                                   settings.tcpEndpoint))
        || !line.number(QStringLiteral("udp"), 1, 65535, 0, port)
        || !readRecording(line, settings.recording))
        return nullptr;
    settings.udpPort = static_cast<quint16>(port);
    return std::make_unique<ListenCommand>(settings, output);
}

void ListenCommand::start()
{
    if (!startRecording())
        return;
    if (m_settings.serial.isSet())
        listenSerial();
    else if (m_settings.tcp)
        listenTcp();
    else
        listenUdp();
}

void ListenCommand::listenUdp()
{
    if (!m_socket.bind(QHostAddress(QHostAddress::AnyIPv4), m_settings.udpPort,
                       QAbstractSocket::DontShareAddress)) {
        fail(QStringLiteral("cannot listen on UDP port %1: %2")
                 .arg(m_settings.udpPort)
                 .arg(m_socket.errorString()));
        return;
    }
    m_receiver = std::make_unique<UdpReceiver>(m_socket);
    // The rest of a run read together comes after the count was reached.
    connect(m_receiver.get(), &UdpReceiver::received, this,
            [this](const QHostAddress &from, quint16 fromPort, const char *data, qint32 len) {
                if (!isFinished())
                    log().dump(dumpTitle(from, fromPort, false, false), data,
                               static_cast<quint32>(len));
            });
    // A datagram's record follows its report at once: recorded at its entry's time, it counts.
    connect(m_receiver.get(), &UdpReceiver::traffic, this, [this](const WireTraffic &report) {
        if (isFinished())
            return;
        record(report);
        counted();
    });
    connect(m_receiver.get(), &UdpReceiver::message, this,
            [this](const QString &text) { log().message(text); });
    // Said on standard error, so that a script knows when to start sending.
    LineOutput::error(QStringLiteral("listening on UDP port %1").arg(m_settings.udpPort));
}

void ListenCommand::listenTcp()
{
    m_session = std::make_unique<ChannelSession>(&log(), true);
    connect(m_session.get(), &ChannelSession::received, this, &ListenCommand::counted);
    connect(m_session.get(), &ChannelSession::ended, this, &ListenCommand::fail);
    // Everything the connection logs is recorded, also what came with the read that ended it.
    connect(m_session.get(), &ChannelSession::traffic, this, &ListenCommand::record);
    m_session->open(m_settings.tcpEndpoint);
}

// The port is open at once, or the command fails; an entry counts as a datagram does.
void ListenCommand::listenSerial()
{
    m_serial = std::make_unique<SerialSession>(&log(), m_settings.serial);
    connect(m_serial.get(), &SerialSession::opened, this, [this] {
        // Said on standard error, so that a script knows when to start sending.
        LineOutput::error(QStringLiteral("listening on serial port %1").arg(m_serial->device()));
    });
    connect(m_serial.get(), &SerialSession::received, this, &ListenCommand::counted);
    connect(m_serial.get(), &SerialSession::ended, this, &ListenCommand::fail);
    m_serial->open();
}
