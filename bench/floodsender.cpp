// The flooding device of the flood benchmark (bench/flood): UDP datagrams at an even pace, or a
// TCP stream as fast as the receiver takes it. Run it only inside tools/isolated.
//
//   floodsender udp (--to HOST:PORT | --answer PORT) --rate N --size BYTES --seconds S [--go]
//   floodsender tcp (--to HOST:PORT | --listen PORT) --bytes N [--seconds S]
//
// --answer binds PORT on every IPv4 address and waits for one datagram, such as a search
// probe; the flood then goes back from PORT to where that datagram came from, as a device
// answers. --go waits, once the receiver is known, for a line on standard input, so that the
// receiver's side can get ready. The flood keeps to its rate in 1 ms ticks: lateness is made up
// at twice the rate at most, never more than one tick's share in one burst; a flood still short
// one second after its planned end stops there. A TCP stream stops after S seconds (default 60)
// even when not all bytes went.
//
// On standard output, one line each, flushed:
//   listening udp PORT                        (--answer) then: probe from IP:PORT
//   listening tcp PORT                        (--listen) then: connected from IP:PORT
//   sent datagrams=N bytes=B seconds=T refused=R behind_ms=L
//   sent bytes=B seconds=T
// where refused counts datagrams the system did not take at once (sent again later) and behind_ms
// is the most the flood lagged behind its schedule.

#include "isolatednetwork.h"
#include "peerio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>
#include <QUdpSocket>

#include <algorithm>
#include <memory>

namespace {

constexpr double nsPerSecond = 1e9;
constexpr double nsPerMs = 1e6;
constexpr double tickNs = 1e6; // one pacing tick
constexpr double catchUpFactor = 2; // lateness is made up at this multiple of the rate at most
constexpr double overrunNs = 1e9; // a sender slower than its rate gives up this long after plan
constexpr int waitMs = 30000; // for the probe or the connection
constexpr unsigned long refusedPauseUs = 100; // before offering a refused datagram again
constexpr int streamChunk = 64 * 1024; // bytes handed to the TCP socket at a time
constexpr qint64 streamQueue = 1024 * 1024; // bytes waiting in Qt's buffer on top of the kernel's
constexpr int closeMs = 1000;
constexpr double defaultStreamSeconds = 60;

// Printable, as a device's text would be, and ending in a line feed: quillon's daily file then
// holds one line per datagram. Never starts with EF, so quillon lists no device for it.
QByteArray payload(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>('a' + i % 26);
    if (size > 0)
        bytes[size - 1] = '\n';
    return bytes;
}

struct Endpoint
{
    QHostAddress address;
    quint16 port = 0;
};

Endpoint parseEndpoint(const QString &text)
{
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const Endpoint endpoint {QHostAddress(text.left(colon)), text.mid(colon + 1).toUShort(&ok)};
    if (colon < 0 || !ok || endpoint.address.isNull())
        fail(QStringLiteral("not HOST:PORT: ") + text);
    return endpoint;
}

quint16 port(const QCommandLineParser &options, const QString &name)
{
    bool ok = false;
    const quint16 value = options.value(name).toUShort(&ok);
    if (!ok)
        fail(QStringLiteral("--") + name + QStringLiteral(" needs a port number"));
    return value;
}

// Where a flood from this socket goes: the given endpoint, or whoever sends the first datagram
// to the port it binds.
Endpoint target(const QCommandLineParser &options, QUdpSocket &socket)
{
    if (options.isSet(QStringLiteral("to")))
        return parseEndpoint(options.value(QStringLiteral("to")));
    if (!socket.bind(QHostAddress::AnyIPv4, port(options, QStringLiteral("answer"))))
        fail(socket.errorString());
    report(QStringLiteral("listening udp ") + QString::number(socket.localPort()));
    if (!socket.waitForReadyRead(waitMs))
        fail(QStringLiteral("no datagram came to answer"));
    const QNetworkDatagram probe = socket.receiveDatagram();
    const Endpoint from {probe.senderAddress(), static_cast<quint16>(probe.senderPort())};
    report(QStringLiteral("probe from ") + endpointText(from.address, from.port));
    return from;
}

struct Flood
{
    qint64 sent = 0;
    qint64 refused = 0;
    double behindNs = 0;
};

void flood(QUdpSocket &socket, const Endpoint &to, const QByteArray &bytes, double rate,
           double seconds)
{
    const auto total = static_cast<qint64>(rate * seconds);
    const auto share = std::max<qint64>(1, static_cast<qint64>(rate * tickNs / nsPerSecond));
    const auto dueAt = [rate](qint64 datagram) { return datagram * nsPerSecond / rate; };
    const double giveUp = dueAt(total) + overrunNs;
    Flood run;
    double notBefore = 0;
    QElapsedTimer clock;
    clock.start();
    while (run.sent < total) {
        const auto now = static_cast<double>(clock.nsecsElapsed());
        if (now > giveUp)
            break;
        const double wake = std::max(dueAt(run.sent), notBefore);
        if (wake > now) {
            QThread::usleep(static_cast<unsigned long>((wake - now) / 1000) + 1);
            continue;
        }
        run.behindNs = std::max(run.behindNs, now - dueAt(run.sent));
        const qint64 due = std::min(total, static_cast<qint64>(now * rate / nsPerSecond) + 1);
        const qint64 burst = std::min(due - run.sent, share);
        notBefore = now + burst * nsPerSecond / (rate * catchUpFactor);
        for (qint64 i = 0; i < burst; ++i) {
            if (socket.writeDatagram(bytes, to.address, to.port) != bytes.size()) {
                ++run.refused;
                notBefore = now + refusedPauseUs * 1000.0;
                break;
            }
            ++run.sent;
        }
    }
    const double elapsed = clock.nsecsElapsed() / nsPerSecond;
    report(QStringLiteral("sent datagrams=%1 bytes=%2 seconds=%3 refused=%4 behind_ms=%5")
               .arg(run.sent)
               .arg(run.sent * bytes.size())
               .arg(elapsed, 0, 'f', 3)
               .arg(run.refused)
               .arg(run.behindNs / nsPerMs, 0, 'f', 1));
}

std::unique_ptr<QTcpSocket> connection(const QCommandLineParser &options, QTcpServer &server)
{
    if (options.isSet(QStringLiteral("to"))) {
        const Endpoint to = parseEndpoint(options.value(QStringLiteral("to")));
        auto socket = std::make_unique<QTcpSocket>();
        socket->connectToHost(to.address, to.port);
        if (!socket->waitForConnected(waitMs))
            fail(socket->errorString());
        return socket;
    }
    return acceptOne(server, port(options, QStringLiteral("listen")), waitMs);
}

void stream(QTcpSocket &socket, qint64 total, double seconds)
{
    const QByteArray chunk = payload(streamChunk);
    QElapsedTimer clock;
    clock.start();
    const QDeadlineTimer deadline(static_cast<qint64>(seconds * 1000));
    const auto connected = [&socket] { return socket.state() == QAbstractSocket::ConnectedState; };
    qint64 queued = 0;
    while (queued < total && !deadline.hasExpired() && connected()) {
        socket.readAll(); // what the receiver says does not matter here
        if (socket.bytesToWrite() < streamQueue) {
            const qint64 written
                = socket.write(chunk.constData(), std::min<qint64>(chunk.size(), total - queued));
            if (written < 0)
                break;
            queued += written;
        } else {
            socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
        }
    }
    while (socket.bytesToWrite() > 0 && !deadline.hasExpired() && connected()) {
        socket.readAll();
        socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
    }
    report(QStringLiteral("sent bytes=%1 seconds=%2")
               .arg(queued - socket.bytesToWrite())
               .arg(clock.nsecsElapsed() / nsPerSecond, 0, 'f', 3));
    socket.disconnectFromHost();
    if (socket.state() != QAbstractSocket::UnconnectedState)
        socket.waitForDisconnected(closeMs);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    options.addPositionalArgument(QStringLiteral("kind"), QStringLiteral("udp or tcp"));
    options.addOptions({
        {QStringLiteral("to"), QStringLiteral("Receiver to send to."), QStringLiteral("host:port")},
        {QStringLiteral("answer"), QStringLiteral("UDP: flood whoever sends to this port first."),
         QStringLiteral("port")},
        {QStringLiteral("listen"), QStringLiteral("TCP: stream to whoever connects to this port."),
         QStringLiteral("port")},
        {QStringLiteral("go"), QStringLiteral("UDP: wait for a line on standard input first.")},
        {QStringLiteral("rate"), QStringLiteral("UDP: datagrams per second."), QStringLiteral("n")},
        {QStringLiteral("size"), QStringLiteral("UDP: bytes per datagram."), QStringLiteral("n")},
        {QStringLiteral("bytes"), QStringLiteral("TCP: bytes to stream."), QStringLiteral("n")},
        {QStringLiteral("seconds"), QStringLiteral("How long."), QStringLiteral("s")},
    });
    options.process(app);
    refuseOutsideIsolatedNetwork("floodsender");
    const QString kind = options.positionalArguments().value(0);

    if (kind == QLatin1String("udp")) {
        const double rate = positiveNumber(options, QStringLiteral("rate"));
        const auto size = static_cast<int>(positiveNumber(options, QStringLiteral("size")));
        const double seconds = positiveNumber(options, QStringLiteral("seconds"));
        QUdpSocket socket;
        const Endpoint to = target(options, socket);
        if (options.isSet(QStringLiteral("go")))
            QTextStream(stdin).readLine();
        flood(socket, to, payload(size), rate, seconds);
        return 0;
    }
    if (kind == QLatin1String("tcp")) {
        const auto bytes = static_cast<qint64>(positiveNumber(options, QStringLiteral("bytes")));
        const double seconds = options.isSet(QStringLiteral("seconds"))
            ? positiveNumber(options, QStringLiteral("seconds"))
            : defaultStreamSeconds;
        QTcpServer server;
        const std::unique_ptr<QTcpSocket> socket = connection(options, server);
        stream(*socket, bytes, seconds);
        return 0;
    }
    options.showHelp(2);
}
