// The serve command: ports listened on, clients and datagrams logged and answered by rule.
#include "servecommand.h"

#include "codec.h"
#include "commandline.h"
#include "lineoutput.h"
#include "serveclient.h"
#include "serveserialport.h"
#include "serveudpport.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>

#include <algorithm>
#include <utility>

namespace {
// Builds the serve command from its options and runs it. make() checks the whole command line and
// the rules before anything is opened; start() then opens either the serial port or the TCP and
// UDP ports. TCP clients, UDP ports and the serial port share one ServeAnswers, and what they
// receive is reported to counted(). TCP and UDP traffic also goes to record(), while a serial port
// has no capture. A port that cannot be opened ends the start through fail().
constexpr qint64 maxRulesFile = 1024 * 1024; // bytes: a rules file is a few lines
} // namespace

// m_answers is handed by reference to every client and port made here, so it must outlive their
// use of it.
ServeCommand::ServeCommand(const Settings &settings, ReplyRules rules, LineOutput &output)
    : RecordingCommand(settings.recording, output)
    , m_settings(settings)
    , m_answers(std::move(rules), settings.answers)
{
}

// The clients still connected are closed as a connection is when the user disconnects, so
// that the log and the capture show their end; the readers' threads stop before their sockets.
ServeCommand::~ServeCommand()
{
    // close() emits closed, whose handler erases the client from m_clients. Taking the list out
    // first keeps that erase from invalidating this loop; it then finds an empty list and does
    // nothing.
    for (ServeClient *client : std::exchange(m_clients, {}))
        client->close();
    m_udpPorts.clear();
    if (m_serialPort)
        m_serialPort->close();
}

void ServeCommand::declare(CommandLine &line)
{
    line.addOption({QStringLiteral("tcp"),
                    QStringLiteral("Take TCP clients on this port (repeatable)."),
                    QStringLiteral("PORT")});
    line.addOption({QStringLiteral("udp"),
                    QStringLiteral("Take datagrams on this UDP port (repeatable)."),
                    QStringLiteral("PORT")});
    line.addOption({QStringLiteral("bind"),
                    QStringLiteral("Listen on this address only; every IPv4 card by default."),
                    QStringLiteral("ADDRESS")});
    SerialSettings::declare(line);
    line.addOption({QStringLiteral("raw"),
                    QStringLiteral("TCP: no length prefix; each read is matched as it comes, "
                                   "and replies go as they are.")});
    line.addOption({QStringLiteral("frame"),
                    QStringLiteral("Wrap every reply in the device frame for this channel "
                                   "(0-255)."),
                    QStringLiteral("CHANNEL")});
    line.addOption({QStringLiteral("reply"),
                    QStringLiteral("A rule 'MATCH => REPLY [after MS]' (repeatable); see the "
                                   "manual page."),
                    QStringLiteral("RULE")});
    line.addOption({QStringLiteral("rules"),
                    QStringLiteral("Rules from this file, one a line, after those of --reply; "
                                   "# starts a comment line."),
                    QStringLiteral("FILE")});
    declareRecording(line,
                     QStringLiteral("Also record what goes over the wire into this pcap file: "
                                    "every datagram, every connection as a stream. An existing "
                                    "file is appended to."));
}

std::unique_ptr<Command> ServeCommand::make(CommandLine &line, LineOutput &output)
{
    Settings settings;
    // The serial settings come first, because the checks after them and the test for a missing
    // port rely on them. The chain stops at the first failure, with that one error set on the
    // line.
    if (!SerialSettings::read(line, settings.serial)
        || !SerialSettings::refuseBeside(
            line, {QStringLiteral("tcp"), QStringLiteral("udp"), QStringLiteral("bind")})
        || !SerialSettings::refuseCapture(line)
        || !readPorts(line, QStringLiteral("tcp"), settings.tcpPorts)
        || !readPorts(line, QStringLiteral("udp"), settings.udpPorts))
        return nullptr;
    if (settings.tcpPorts.empty() && settings.udpPorts.empty() && !settings.serial.isSet()) {
        line.setError(
            QStringLiteral("give at least one --tcp PORT or --udp PORT, or --serial DEVICE"));
        return nullptr;
    }
    // -1 means that replies go unframed, the same value ServeAnswers uses. Channel 0 is a real
    // channel, so it cannot stand for "not given".
    qint64 channel = -1;
    if (!line.atMostOneOf({QStringLiteral("raw"), QStringLiteral("frame")})
        || !line.number(QStringLiteral("frame"), 0, 255, -1, channel)
        || !readRecording(line, settings.recording))
        return nullptr;
    settings.answers.raw = line.isSet(QStringLiteral("raw"));
    settings.answers.frameChannel = static_cast<int>(channel);
    if (!readBind(line, settings.address))
        return nullptr;
    ReplyRules rules;
    if (!readRules(line, rules))
        return nullptr;
    // Nothing is listened on yet; that waits for start().
    return std::make_unique<ServeCommand>(settings, std::move(rules), output);
}

// Without --bind the address is left as the caller's default. QHostAddress parses numeric
// addresses only and looks up no names, so "localhost" is refused.
bool ServeCommand::readBind(CommandLine &line, QHostAddress &address)
{
    if (!line.isSet(QStringLiteral("bind"))
        || address.setAddress(line.value(QStringLiteral("bind")).trimmed()))
        return true;
    line.setError(QStringLiteral("--bind takes a numeric address, not \"%1\"")
                      .arg(line.value(QStringLiteral("bind"))));
    return false;
}

bool ServeCommand::readPorts(CommandLine &line, const QString &option, std::vector<quint16> &ports)
{
    for (const QString &text : line.values(option)) {
        bool ok = false;
        // Parsed wider than a port, so that 70000 is read as a number and refused by the range
        // check instead of being cut to 16 bits. Signs like "-1" and texts like "80x" fail the
        // parse itself.
        const uint port = text.trimmed().toUInt(&ok);
        if (!ok || port < 1 || port > 65535) {
            line.setError(
                QStringLiteral("--%1 takes a port from 1 to 65535, not \"%2\"").arg(option, text));
            return false;
        }
        // Caught here, as the second listen on the same port would fail later. Each option has its
        // own list, so the same number may be given to both --tcp and --udp.
        if (std::find(ports.begin(), ports.end(), port) != ports.end()) {
            line.setError(QStringLiteral("--%1 %2 is given twice").arg(option).arg(port));
            return false;
        }
        ports.push_back(static_cast<quint16>(port));
    }
    return true;
}

// A wrong rule is said before anything is listened on: where it is, and what is wrong.
bool ServeCommand::readRules(CommandLine &line, ReplyRules &rules)
{
    const QStringList replies = line.values(QStringLiteral("reply"));
    for (int i = 0; i < replies.size(); ++i) {
        QString error;
        if (!rules.add(replies.at(i), error)) {
            // Rules are counted from 1 for the user. The rule and its error go in with one arg()
            // call, so a "%3" within the rule text is not replaced.
            line.setError(
                QStringLiteral("--reply %1 (\"%2\"): %3").arg(i + 1).arg(replies.at(i), error));
            return false;
        }
    }
    // Added last, so the file's rules follow those of --reply, as the help for --rules promises.
    return readRulesFile(line, rules);
}

bool ServeCommand::readRulesFile(CommandLine &line, ReplyRules &rules)
{
    if (!line.isSet(QStringLiteral("rules")))
        return true;
    const QString path = line.value(QStringLiteral("rules"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        line.setError(QStringLiteral("rules file %1 cannot be read: %2")
                          .arg(QDir::toNativeSeparators(path), file.errorString()));
        return false;
    }
    // One byte past the limit is enough to tell: a file of exactly 1048576 bytes passes, a longer
    // one gives 1048577 and is refused without being read whole.
    const QByteArray text = file.read(maxRulesFile + 1);
    if (text.size() > maxRulesFile) {
        line.setError(QStringLiteral("rules file %1 is longer than %2 bytes")
                          .arg(QDir::toNativeSeparators(path))
                          .arg(maxRulesFile));
        return false;
    }
    QString error;
    if (!rules.addLines(QString::fromUtf8(text), error)) {
        line.setError(
            QStringLiteral("rules file %1, %2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    return true;
}

void ServeCommand::start()
{
    if (!startRecording())
        return;
    // make() refuses --tcp and --udp beside --serial, so there are no network ports left to open
    // here.
    if (m_settings.serial.isSet()) {
        listenSerial();
        return;
    }
    // The first port that fails ends the start, its reason already given to fail(); the ports
    // after it are not tried.
    for (const quint16 port : m_settings.tcpPorts) {
        if (!listenTcp(port))
            return;
    }
    for (const quint16 port : m_settings.udpPorts) {
        if (!listenUdp(port))
            return;
    }
}

bool ServeCommand::listenTcp(quint16 port)
{
    // Held locally until it listens, so a server that failed is destroyed on return and never
    // enters m_servers.
    auto server = std::make_unique<QTcpServer>();
    if (!server->listen(m_settings.address, port)) {
        fail(QStringLiteral("cannot listen on TCP port %1: %2")
                 .arg(port)
                 .arg(server->errorString()));
        return false;
    }
    // Refers to the server itself, not to the pointer. It stays valid for the handler after the
    // pointer moves into m_servers, and when that vector grows.
    QTcpServer &listening = *server;
    connect(&listening, &QTcpServer::newConnection, this,
            [this, &listening] { accept(listening); });
    m_servers.push_back(std::move(server));
    LineOutput::error(QStringLiteral("listening on TCP port %1").arg(port));
    return true;
}

bool ServeCommand::listenUdp(quint16 port)
{
    auto udp = std::make_unique<ServeUdpPort>(log(), m_answers);
    // An empty text means that the port is listening; otherwise it is the full message for the
    // user.
    const QString error = udp->listen(m_settings.address, port);
    if (!error.isEmpty()) {
        fail(error);
        return false;
    }
    connect(udp.get(), &ServeUdpPort::traffic, this, &ServeCommand::record);
    connect(udp.get(), &ServeUdpPort::received, this, &ServeCommand::counted);
    m_udpPorts.push_back(std::move(udp));
    // Said on standard error, so that a script knows when to start sending.
    LineOutput::error(QStringLiteral("listening on UDP port %1").arg(port));
    return true;
}

// The port is open at once, or the command fails.
void ServeCommand::listenSerial()
{
    // Connected before open() is called, so that neither the opening nor an early end is missed.
    m_serialPort = std::make_unique<ServeSerialPort>(log(), m_answers, m_settings.serial);
    connect(m_serialPort.get(), &ServeSerialPort::opened, this, [this] {
        // Said on standard error, so that a script knows when to start sending.
        LineOutput::error(
            QStringLiteral("listening on serial port %1").arg(m_serialPort->device()));
    });
    connect(m_serialPort.get(), &ServeSerialPort::received, this, &ServeCommand::counted);
    // Any end the port reports goes to fail(), so losing the device later fails the command just
    // as a failed open does.
    connect(m_serialPort.get(), &ServeSerialPort::ended, this, &ServeCommand::fail);
    m_serialPort->open();
}

// Every client is served at once; one past the cap is closed as it comes.
void ServeCommand::accept(QTcpServer &server)
{
    // Takes connections until none is pending, since several may be waiting by the time this runs.
    while (QTcpSocket *socket = server.nextPendingConnection()) {
        // m_clients holds the clients of all listening ports, so the cap is for the command as a
        // whole. A finished command takes no new client either.
        if (isFinished() || static_cast<int>(m_clients.size()) >= maxClients) {
            log().message(QStringLiteral("TCP connection from %1:%2 refused: %3 clients are "
                                         "connected")
                              .arg(peerAddressText(socket->peerAddress()))
                              .arg(socket->peerPort())
                              .arg(m_clients.size()));
            socket->abort();
            // The socket is still a child of its server and would otherwise stay in memory until
            // the server goes.
            socket->deleteLater();
            continue;
        }
        // The client takes the socket over as its own child and is itself a child of this command.
        auto *client = new ServeClient(socket, log(), m_answers, this);
        // The opening is logged as the client is made: recorded before anything it reads.
        connect(client, &ServeClient::traffic, this, &ServeCommand::record);
        connect(client, &ServeClient::received, this, &ServeCommand::counted);
        // closed can come from deep inside the client's own read loop, for instance when a reply
        // passes its limit. The client is therefore deleted later, from the event loop, and not
        // under the running method.
        connect(client, &ServeClient::closed, this, [this, client] {
            m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), client),
                            m_clients.end());
            client->deleteLater();
        });
        // Listed before it starts, so that the destructor and the closed handler find it. start()
        // reports the opening at once and only queues the first read, which is why the signals are
        // connected by now.
        m_clients.push_back(client);
        client->start();
    }
}
