// Any run of datagrams reaching the device finder's broadcast channel (each input byte run is
// "length, bytes", up to 32 datagrams), sent from a local socket: nothing crashes, and every
// datagram is reported once, in order, as one count, one dump and one newRecvData naming its
// sender; a device answer is exactly one that starts with 0xEF.
#include "clientskt.h"
#include "devicefinder.h"
#include "fuzzcheck.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUdpSocket>

#include <cstdint>

namespace {

constexpr int maxDatagrams = 32;
constexpr int receiveWait = 5000; // milliseconds

// Made once: the finder, whose channel hears the answers, and the socket that plays the devices.
DeviceFinder *finder = nullptr;
QUdpSocket *devices = nullptr;

// What the channel reported, one entry per signal.
struct Reports
{
    QList<qint32> counts;
    QList<quint32> dumps;
    QList<QByteArray> answers;
    bool sendersRight = true;
};
Reports reports;

void record()
{
    ClientSktUdp *channel = finder->channel();
    QObject::connect(channel, &ClientSkt::countRecv,
                     [](qint32 bytes) { reports.counts.append(bytes); });
    QObject::connect(channel, &ClientSkt::dumpbin,
                     [](const QString &, const char *, quint32 len) { reports.dumps.append(len); });
    QObject::connect(channel, &ClientSktUdp::newRecvData,
                     [](const QString &ip, quint16 port, const char *data, qint32 len) {
                         reports.answers.append(QByteArray(data, len));
                         reports.sendersRight = reports.sendersRight
                             && ip == QLatin1String("127.0.0.1") && port == devices->localPort();
                     });
}

QList<QByteArray> datagramsOf(const uint8_t *data, size_t size)
{
    QList<QByteArray> datagrams;
    size_t at = 0;
    while (at < size && datagrams.size() < maxDatagrams) {
        const size_t declared = data[at];
        ++at;
        const size_t length = qMin(declared, size - at);
        datagrams.append(QByteArray(reinterpret_cast<const char *>(data) + at, int(length)));
        at += length;
    }
    return datagrams;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    new QCoreApplication(*argc, *argv); // everything below lives as long as the process too
    finder = new DeviceFinder;
    devices = new QUdpSocket;
    require(finder->channel()->broadcastSocket.bind(QHostAddress::LocalHost, 0)
                && devices->bind(QHostAddress::LocalHost, 0),
            "the sockets bind on loopback");
    record();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    reports = Reports();
    const QList<QByteArray> datagrams = datagramsOf(data, size);
    for (const QByteArray &datagram : datagrams)
        devices->writeDatagram(datagram, QHostAddress::LocalHost,
                               finder->channel()->broadcastSocket.localPort());
    QElapsedTimer waited;
    waited.start();
    while (reports.answers.size() < datagrams.size() && waited.elapsed() < receiveWait)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);

    require(reports.answers == datagrams, "every datagram is reported once, in order");
    QList<qint32> sizes;
    QList<quint32> dumpSizes;
    for (const QByteArray &datagram : datagrams) {
        sizes.append(datagram.size());
        dumpSizes.append(quint32(datagram.size()));
        const bool startsWithEF = !datagram.isEmpty() && uchar(datagram.at(0)) == 0xEF;
        require(DeviceFinder::isDeviceAnswer(datagram.constData(), datagram.size()) == startsWithEF,
                "a device answer is one that starts with 0xEF");
    }
    require(reports.counts == sizes && reports.dumps == dumpSizes,
            "each datagram is counted and dumped once, at its size");
    require(reports.sendersRight, "newRecvData names the sender");
    return 0;
}
