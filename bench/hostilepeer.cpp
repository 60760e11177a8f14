// The hostile peer of bench/hostile: a device or converter that sends what no well-behaved one
// would. Run it only on the peer host of tools/isolated.
//
//   hostilepeer random (--answer PORT | --to HOST:PORT)... --rate N --seconds S [--seed N] [--go]
//   hostilepeer uuids (--answer PORT | --to HOST:PORT) --count N --rate N [--prefix TEXT] [--go]
//   hostilepeer oversized --answer PORT [--go]
//   hostilepeer acks --answer PORT --count N --rate N
//   hostilepeer twin --answer PORT --from ADDRESS... --rate N --seconds S [--go]
//   hostilepeer reset --listen PORT --bytes N
//   hostilepeer sink --listen PORT
//
// --answer binds PORT on every IPv4 address and waits for one datagram, such as a search; what
// follows goes back from PORT to where it came from. --to sends to HOST:PORT from the same port
// on this host, so that what the receiver sends there lands on a socket. --go waits, once the
// receivers are known, for a line on standard input.
//   random     datagrams of a size drawn evenly from 0 to 65,507 bytes of random bytes, at an
//              even pace, taking turns among the targets
//   uuids      n2c.info answers of distinct UUIDs PREFIX-00000000, PREFIX-00000001, ...
//   oversized  two n2c.info answers: a UUID of 30,000 "W" and 15,000 line feeds (60,036 bytes in
//              all), then a UUID of 65,000 "W" on one line
//   acks       answers the search with one converter, waits for the call it then gets and
//              acknowledges it COUNT times, taking turns among the four acknowledged calls
//   twin       one converter UUID answering from each ADDRESS (this host's) in turn, at PORT on
//              each, for S seconds: the search's answer, over and over; then, for each line on
//              standard input, how many calls came to each ADDRESS so far, until the line "end"
//   reset      streams BYTES to whoever connects as fast as it takes them, then resets the
//              connection (SO_LINGER 0) right away, whatever is still on its way
//   sink       takes a connection and never reads from it until a line comes on standard input;
//              then reads what comes until nothing has come for a while, and closes
//
// On standard output, one line each, flushed:
//   listening udp PORT / listening tcp PORT, then probe from IP:PORT / connected from IP:PORT
//   seed N                                             (random: the datagrams' seed)
//   call TEXT                                          (acks: the call that came)
//   sent datagrams=N bytes=B seconds=T behind_ms=L     (random, uuids, oversized, acks, twin)
//   calls N ADDRESS=C ADDRESS=C                        (twin: the Nth count asked for)
//   reset written=W unacked=U                          (U of the W bytes not acknowledged yet)
//   read bytes=N                                       (sink)
// where behind_ms is the most the sending lagged behind its pace.

#include "isolatednetwork.h"
#include "peerio.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTextStream>
#include <QThread>
#include <QUdpSocket>

#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <sys/socket.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int largestDatagram = 65507; // bytes: the most one IPv4 UDP datagram carries
constexpr int waitMs = 30000; // for a datagram to answer, a connection or a call
constexpr unsigned long refusedPauseUs = 100; // before offering a refused datagram again
constexpr double oversizedRate = 5; // answers a second: the receiver meets each on its own
constexpr int streamChunk = 64 * 1024; // bytes handed to a TCP socket at a time
constexpr int quietMs = 3000; // a sink that got nothing for this long has read all
constexpr int closeMs = 1000;

constexpr int multiLineW = 30000;
constexpr int multiLineFeeds = 15000;
constexpr int oneLineW = 65000;

const QString twinUuid = QStringLiteral("hostile-twin");

const QStringList acknowledgedCalls = {QStringLiteral("n2c.set"), QStringLiteral("n2c.uploadLog"),
                                       QStringLiteral("n2c.update"), QStringLiteral("n2c.factory")};

// A count: the option's value, a positive whole number.
qint64 number(const QCommandLineParser &options, const QString &name)
{
    return static_cast<qint64>(positiveNumber(options, name));
}

quint16 portNumber(const QString &text, const QString &what)
{
    bool ok = false;
    const quint16 port = text.toUShort(&ok);
    if (!ok)
        fail(what + QStringLiteral(" needs a port number: ") + text);
    return port;
}

// A socket and where what it sends goes.
struct Target
{
    std::unique_ptr<QUdpSocket> socket;
    QHostAddress address;
    quint16 port = 0;
};

// Bound to one address, or to every IPv4 address of this host. Each socket may share its port
// with one bound to another address: the most specific one gets a datagram.
Target silentlyBound(quint16 port,
                     const QHostAddress &address = QHostAddress(QHostAddress::AnyIPv4))
{
    Target target {std::make_unique<QUdpSocket>(), {}, 0};
    if (!target.socket->bind(address, port, QUdpSocket::ShareAddress))
        fail(target.socket->errorString());
    return target;
}

Target boundTarget(quint16 port)
{
    Target target = silentlyBound(port);
    report(QStringLiteral("listening udp ") + QString::number(port));
    return target;
}

void awaitProbe(Target &target)
{
    if (!target.socket->waitForReadyRead(waitMs))
        fail(QStringLiteral("no datagram came to answer"));
    const QNetworkDatagram probe = target.socket->receiveDatagram();
    target.address = probe.senderAddress();
    target.port = static_cast<quint16>(probe.senderPort());
    report(QStringLiteral("probe from ") + endpointText(target.address, target.port));
}

Target toTarget(const QString &text)
{
    const int colon = text.lastIndexOf(QLatin1Char(':'));
    const QHostAddress address(text.left(colon));
    if (colon < 0 || address.isNull())
        fail(QStringLiteral("not HOST:PORT: ") + text);
    const quint16 port = portNumber(text.mid(colon + 1), QStringLiteral("--to"));
    Target target = boundTarget(port);
    target.address = address;
    target.port = port;
    return target;
}

// Every socket is bound before the first probe is awaited: the receiver may send to any of them
// as soon as it is started.
std::vector<Target> targets(const QCommandLineParser &options)
{
    std::vector<Target> all;
    for (const QString &to : options.values(QStringLiteral("to")))
        all.push_back(toTarget(to));
    const auto answering = static_cast<std::ptrdiff_t>(all.size());
    for (const QString &port : options.values(QStringLiteral("answer")))
        all.push_back(boundTarget(portNumber(port, QStringLiteral("--answer"))));
    if (all.empty())
        fail(QStringLiteral("--answer or --to is needed"));
    std::for_each(all.begin() + answering, all.end(), awaitProbe);
    if (options.isSet(QStringLiteral("go")))
        QTextStream(stdin).readLine();
    return all;
}

void sendWhole(Target &target, const QByteArray &datagram)
{
    while (target.socket->writeDatagram(datagram, target.address, target.port) != datagram.size())
        QThread::usleep(refusedPauseUs);
}

// Sends count datagrams made by make(i) at rate a second, taking turns among the targets.
void paced(std::vector<Target> &all, qint64 count, double rate,
           const std::function<QByteArray(qint64)> &make)
{
    Pace pace(rate);
    qint64 bytes = 0;
    for (qint64 i = 0; i < count; ++i) {
        pace.awaitItem(i);
        const QByteArray datagram = make(i);
        sendWhole(all[static_cast<size_t>(i) % all.size()], datagram);
        bytes += datagram.size();
    }
    report(QStringLiteral("sent datagrams=%1 bytes=%2 seconds=%3 behind_ms=%4")
               .arg(count)
               .arg(bytes)
               .arg(pace.seconds(), 0, 'f', 3)
               .arg(pace.behindMs(), 0, 'f', 1));
}

int randomDatagrams(const QCommandLineParser &options)
{
    const qint64 rate = number(options, QStringLiteral("rate"));
    const qint64 seconds = number(options, QStringLiteral("seconds"));
    const auto seed = options.isSet(QStringLiteral("seed"))
        ? static_cast<std::mt19937::result_type>(number(options, QStringLiteral("seed")))
        : std::random_device()();
    std::vector<Target> all = targets(options);
    report(QStringLiteral("seed ") + QString::number(seed));
    std::mt19937 generator(seed);
    std::uniform_int_distribution<int> size(0, largestDatagram);
    std::uniform_int_distribution<int> byte(0, 255);
    paced(all, rate * seconds, static_cast<double>(rate), [&](qint64) {
        QByteArray datagram(size(generator), Qt::Uninitialized);
        std::generate(datagram.begin(), datagram.end(),
                      [&] { return static_cast<char>(byte(generator)); });
        return datagram;
    });
    return 0;
}

QByteArray infoAnswer(const QJsonObject &arg)
{
    const QJsonObject answer {{QStringLiteral("ack"), QStringLiteral("n2c.info")},
                              {QStringLiteral("arg"), arg}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

QByteArray uuidAnswer(const QString &uuid)
{
    return infoAnswer({{QStringLiteral("uuid"), uuid}});
}

int uuids(const QCommandLineParser &options)
{
    const qint64 count = number(options, QStringLiteral("count"));
    const qint64 rate = number(options, QStringLiteral("rate"));
    const QString prefix = options.value(QStringLiteral("prefix"));
    std::vector<Target> all = targets(options);
    paced(all, count, static_cast<double>(rate), [&prefix](qint64 i) {
        return uuidAnswer(QStringLiteral("%1-%2").arg(prefix).arg(i, 8, 10, QLatin1Char('0')));
    });
    return 0;
}

int oversized(const QCommandLineParser &options)
{
    std::vector<Target> all = targets(options);
    const QList<QByteArray> answers = {
        uuidAnswer(QString(multiLineW, QLatin1Char('W'))
                   + QString(multiLineFeeds, QLatin1Char('\n'))),
        uuidAnswer(QString(oneLineW, QLatin1Char('W'))),
    };
    paced(all, answers.size(), oversizedRate,
          [&answers](qint64 i) { return answers.at(static_cast<int>(i)); });
    return 0;
}

int acks(const QCommandLineParser &options)
{
    const qint64 count = number(options, QStringLiteral("count"));
    const qint64 rate = number(options, QStringLiteral("rate"));
    std::vector<Target> all = targets(options);
    Target &target = all.front();
    sendWhole(target,
              infoAnswer({{QStringLiteral("uuid"), QStringLiteral("hostile-acks")},
                          {QStringLiteral("romVersion"), QStringLiteral("V2.0")},
                          {QStringLiteral("appVersion"), 1.5},
                          {QStringLiteral("baud"), 9600},
                          {QStringLiteral("pluginName"), QStringLiteral("OvTcp485")}}));
    if (!target.socket->waitForReadyRead(waitMs))
        fail(QStringLiteral("no call came"));
    const QNetworkDatagram call = target.socket->receiveDatagram();
    report(QStringLiteral("call ") + QString::fromUtf8(call.data()));
    target.address = call.senderAddress();
    target.port = static_cast<quint16>(call.senderPort());
    paced(all, count, static_cast<double>(rate), [](qint64 i) {
        const QString name = acknowledgedCalls.at(static_cast<int>(i % acknowledgedCalls.size()));
        return QJsonDocument(QJsonObject {{QStringLiteral("ack"), name}})
            .toJson(QJsonDocument::Compact);
    });
    return 0;
}

// The calls (any request but the search) that came to a unit's address.
qint64 callsTo(Target &unit)
{
    qint64 calls = 0;
    while (unit.socket->hasPendingDatagrams()) {
        const QString call = QJsonDocument::fromJson(unit.socket->receiveDatagram().data())
                                 .object()
                                 .value(QStringLiteral("call"))
                                 .toString();
        calls += !call.isEmpty() && call != QLatin1String("n2c.info");
    }
    return calls;
}

int twin(const QCommandLineParser &options)
{
    const qint64 rate = number(options, QStringLiteral("rate"));
    const qint64 seconds = number(options, QStringLiteral("seconds"));
    const quint16 port
        = portNumber(options.value(QStringLiteral("answer")), QStringLiteral("--answer"));
    // Each address has its own socket at the converter port, bound before the search can come.
    std::vector<Target> units;
    for (const QString &from : options.values(QStringLiteral("from"))) {
        const QHostAddress address(from);
        if (address.protocol() != QAbstractSocket::IPv4Protocol)
            fail(QStringLiteral("--from needs an IPv4 address: ") + from);
        units.push_back(silentlyBound(port, address));
    }
    if (units.empty())
        fail(QStringLiteral("--from is needed"));
    const std::vector<Target> searched = targets(options);
    for (Target &unit : units) {
        unit.address = searched.front().address;
        unit.port = searched.front().port;
    }
    paced(units, rate * seconds, static_cast<double>(rate),
          [](qint64) { return uuidAnswer(twinUuid); });
    std::vector<qint64> calls(units.size(), 0);
    QTextStream in(stdin);
    for (int asked = 1;; ++asked) {
        const QString told = in.readLine();
        if (told.isNull() || told == QLatin1String("end"))
            break;
        QString line = QStringLiteral("calls ") + QString::number(asked);
        for (size_t i = 0; i < units.size(); ++i) {
            calls[i] += callsTo(units[i]);
            line += QStringLiteral(" %1=%2")
                        .arg(units[i].socket->localAddress().toString())
                        .arg(calls[i]);
        }
        report(line);
    }
    return 0;
}

std::unique_ptr<QTcpSocket> accepted(const QCommandLineParser &options, QTcpServer &server)
{
    return acceptOne(
        server, portNumber(options.value(QStringLiteral("listen")), QStringLiteral("--listen")),
        waitMs);
}

// Bytes the system holds that the other side has not acknowledged yet.
int unacknowledged(const QTcpSocket &socket)
{
    int bytes = 0;
    if (::ioctl(static_cast<int>(socket.socketDescriptor()), SIOCOUTQ, &bytes) < 0)
        return -1;
    return bytes;
}

int reset(const QCommandLineParser &options)
{
    const qint64 total = number(options, QStringLiteral("bytes"));
    QTcpServer server;
    const std::unique_ptr<QTcpSocket> socket = accepted(options, server);
    const QByteArray chunk(streamChunk, 'r');
    const QDeadlineTimer deadline(waitMs);
    qint64 written = 0;
    while (written < total && !deadline.hasExpired()
           && socket->state() == QAbstractSocket::ConnectedState) {
        const qint64 step
            = socket->write(chunk.constData(), std::min<qint64>(chunk.size(), total - written));
        if (step < 0)
            break;
        written += step;
        while (socket->bytesToWrite() > 0 && socket->waitForBytesWritten(closeMs)) { }
    }
    written -= socket->bytesToWrite();
    const int unacked = unacknowledged(*socket);
    // Closing with a zero linger time sends a reset and drops what is still on its way.
    const linger abrupt {1, 0};
    ::setsockopt(static_cast<int>(socket->socketDescriptor()), SOL_SOCKET, SO_LINGER, &abrupt,
                 sizeof abrupt);
    socket->abort();
    report(QStringLiteral("reset written=%1 unacked=%2").arg(written).arg(unacked));
    return 0;
}

int sink(const QCommandLineParser &options)
{
    QTcpServer server;
    const std::unique_ptr<QTcpSocket> socket = accepted(options, server);
    // Without an event loop Qt reads nothing either: the bytes stay with the system.
    QTextStream(stdin).readLine();
    qint64 bytes = 0;
    while (socket->waitForReadyRead(quietMs))
        bytes += socket->readAll().size();
    bytes += socket->readAll().size();
    report(QStringLiteral("read bytes=%1").arg(bytes));
    socket->disconnectFromHost();
    if (socket->state() != QAbstractSocket::UnconnectedState)
        socket->waitForDisconnected(closeMs);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    options.addPositionalArgument(
        QStringLiteral("case"),
        QStringLiteral("random, uuids, oversized, acks, twin, reset or sink"));
    options.addOptions({
        {QStringLiteral("answer"), QStringLiteral("UDP: answer whoever sends to this port first."),
         QStringLiteral("port")},
        {QStringLiteral("to"), QStringLiteral("UDP: send to this receiver."),
         QStringLiteral("host:port")},
        {QStringLiteral("listen"), QStringLiteral("TCP: take a connection on this port."),
         QStringLiteral("port")},
        {QStringLiteral("from"), QStringLiteral("twin: answer from this address of this host."),
         QStringLiteral("address")},
        {QStringLiteral("go"), QStringLiteral("UDP: wait for a line on standard input first.")},
        {QStringLiteral("rate"), QStringLiteral("Datagrams per second."), QStringLiteral("n")},
        {QStringLiteral("seconds"), QStringLiteral("How long."), QStringLiteral("s")},
        {QStringLiteral("count"), QStringLiteral("Datagrams to send."), QStringLiteral("n")},
        {QStringLiteral("seed"), QStringLiteral("Random datagrams drawn from this seed."),
         QStringLiteral("n")},
        {QStringLiteral("prefix"), QStringLiteral("UUIDs start so."), QStringLiteral("text"),
         QStringLiteral("hostile")},
        {QStringLiteral("bytes"), QStringLiteral("TCP: bytes to send."), QStringLiteral("n")},
    });
    options.process(app);
    refuseOutsideIsolatedNetwork("hostilepeer");

    const QString kind = options.positionalArguments().value(0);
    const std::vector<std::pair<QString, std::function<int(const QCommandLineParser &)>>> cases
        = {{QStringLiteral("random"), randomDatagrams},
           {QStringLiteral("uuids"), uuids},
           {QStringLiteral("oversized"), oversized},
           {QStringLiteral("acks"), acks},
           {QStringLiteral("twin"), twin},
           {QStringLiteral("reset"), reset},
           {QStringLiteral("sink"), sink}};
    for (const auto &[name, run] : cases) {
        if (name == kind)
            return run(options);
    }
    options.showHelp(2);
}
