// A simulated music device for the tests. Run it only inside tools/isolated.
//
//   musicdevice --tcp PORT --udp PORT [--answer HEX] [--reply HEX]
//
// Listens on TCP port PORT and UDP port PORT, both on every IPv4 address (so it hears
// broadcasts); a port of 0 lets the system choose. On standard output, one line each, flushed:
//   ready tcp <port> udp <port>      once both are listening
//   tcp <ip>:<port> <hex>            every read of a TCP connection (lower-case hex, no blanks)
//   udp <ip>:<port> <hex>            every datagram (an empty one ends after the port)
// Answers:
//   - a datagram that is exactly the probe CE 00 CE gets --answer back (default EF 00 EF);
//   - with --reply, every read or datagram that holds a device frame (0F) or a JSON call ("{"),
//     at its start or after a two-byte length prefix, gets those bytes back as they are.
// It runs until it is killed, and refuses to start on a host with addresses outside the isolated
// network.

#include "isolatednetwork.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QUdpSocket>

#include <cstdio>
#include <cstdlib>

namespace {

const QByteArray probe = QByteArray::fromHex("ce00ce");
constexpr int lengthPrefixSize = 2; // bytes

void report(const QString &line)
{
    static QTextStream out(stdout);
    out << line.trimmed() << Qt::endl;
}

QString receivedLine(const char *kind, const QHostAddress &from, quint16 fromPort,
                     const QByteArray &bytes)
{
    return QStringLiteral("%1 %2:%3 %4")
        .arg(QLatin1String(kind), from.toString(), QString::number(fromPort),
             QString::fromLatin1(bytes.toHex()));
}

bool isCall(const QByteArray &bytes)
{
    const auto startsCall = [&bytes](int at) {
        return bytes.size() > at && (bytes.at(at) == '\x0F' || bytes.at(at) == '{');
    };
    return startsCall(0) || startsCall(lengthPrefixSize);
}

quint16 portOption(const QCommandLineParser &options, const QString &name)
{
    bool ok = false;
    const quint16 port = options.value(name).toUShort(&ok);
    if (!ok) {
        std::fprintf(stderr, "musicdevice: --%s needs a port number\n", qPrintable(name));
        std::exit(2);
    }
    return port;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    options.addOptions({
        {QStringLiteral("tcp"), QStringLiteral("TCP port to listen on."), QStringLiteral("port")},
        {QStringLiteral("udp"), QStringLiteral("UDP port to listen on."), QStringLiteral("port")},
        {QStringLiteral("answer"), QStringLiteral("Answer to the probe, in hex."),
         QStringLiteral("hex"), QStringLiteral("ef00ef")},
        {QStringLiteral("reply"), QStringLiteral("Reply to a frame or JSON call, in hex."),
         QStringLiteral("hex")},
    });
    options.process(app);
    refuseOutsideIsolatedNetwork("musicdevice");
    const QByteArray answer
        = QByteArray::fromHex(options.value(QStringLiteral("answer")).toLatin1());
    const QByteArray reply = QByteArray::fromHex(options.value(QStringLiteral("reply")).toLatin1());

    QTcpServer server;
    if (!server.listen(QHostAddress::AnyIPv4, portOption(options, QStringLiteral("tcp")))) {
        std::fprintf(stderr, "musicdevice: %s\n", qPrintable(server.errorString()));
        return 1;
    }
    QObject::connect(&server, &QTcpServer::newConnection, &server, [&server, &reply] {
        while (QTcpSocket *connection = server.nextPendingConnection()) {
            QObject::connect(connection, &QTcpSocket::disconnected, connection,
                             &QObject::deleteLater);
            QObject::connect(connection, &QTcpSocket::readyRead, connection, [connection, &reply] {
                const QByteArray bytes = connection->readAll();
                report(
                    receivedLine("tcp", connection->peerAddress(), connection->peerPort(), bytes));
                if (!reply.isEmpty() && isCall(bytes))
                    connection->write(reply);
            });
        }
    });

    QUdpSocket udp;
    if (!udp.bind(QHostAddress::AnyIPv4, portOption(options, QStringLiteral("udp")))) {
        std::fprintf(stderr, "musicdevice: %s\n", qPrintable(udp.errorString()));
        return 1;
    }
    QObject::connect(&udp, &QUdpSocket::readyRead, &udp, [&udp, &answer, &reply] {
        while (udp.hasPendingDatagrams()) {
            const QNetworkDatagram datagram = udp.receiveDatagram();
            const QByteArray bytes = datagram.data();
            report(receivedLine("udp", datagram.senderAddress(),
                                static_cast<quint16>(datagram.senderPort()), bytes));
            // Answered from this host's own address, also when the datagram was a broadcast.
            const QByteArray back = bytes == probe ? answer : isCall(bytes) ? reply : QByteArray();
            if (!back.isEmpty())
                udp.writeDatagram(back, datagram.senderAddress(),
                                  static_cast<quint16>(datagram.senderPort()));
        }
    });

    report(QStringLiteral("ready tcp %1 udp %2")
               .arg(QString::number(server.serverPort()), QString::number(udp.localPort())));
    return app.exec();
}
