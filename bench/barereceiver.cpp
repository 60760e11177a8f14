// The floor of the flood benchmark (bench/flood): a plain QUdpSocket that reads every datagram
// waiting at each readyRead and only counts them. What quillon pays per datagram is set against
// what this pays. Run it only inside tools/isolated.
//
//   barereceiver [--probe PORT]
//
// Broadcasts the search probe CE 00 CE to PORT (default 10061) from a socket it never binds, as
// quillon's broadcast socket does, so the system binds it to a free port; a device answering the
// probe floods that port. On standard output, flushed:
//   ready udp PORT                              once the probe is out
//   received datagrams=N bytes=B cpu_us=U       at SIGTERM or SIGINT, then it ends
// where U is its processor time (user and system) from the first datagram on.

#include "isolatednetwork.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QSocketNotifier>
#include <QUdpSocket>

#include <csignal>
#include <cstdio>
#include <memory>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray probe = QByteArray::fromHex("ce00ce");
constexpr quint16 devicePort = 10061;
constexpr int datagramLimit = 65536; // bytes, above the largest UDP datagram
constexpr qint64 usPerSecond = 1000000;

int stopPipe[2] = {-1, -1}; // the signal handler writes to [0], the event loop hears [1]

void requestStop(int)
{
    const char byte = 0;
    [[maybe_unused]] const ssize_t written = ::write(stopPipe[0], &byte, 1);
}

qint64 cpuNowUs()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * usPerSecond + usage.ru_utime.tv_usec
        + usage.ru_stime.tv_usec;
}

struct Count
{
    qint64 datagrams = 0;
    qint64 bytes = 0;
    qint64 cpuAtFirstUs = 0;
};

// Reads every datagram waiting, as a receiver that keeps up with a flood must.
void drain(QUdpSocket &socket, QByteArray &buffer, Count &count)
{
    while (socket.hasPendingDatagrams()) {
        // With the sender, as any receiver that reports a datagram needs it.
        QHostAddress from;
        quint16 fromPort = 0;
        const qint64 got = socket.readDatagram(buffer.data(), buffer.size(), &from, &fromPort);
        if (got < 0)
            return;
        if (count.datagrams == 0)
            count.cpuAtFirstUs = cpuNowUs();
        ++count.datagrams;
        count.bytes += got;
    }
}

// SIGTERM and SIGINT end the event loop. Qt functions are not safe in a signal handler, so the
// handler only wakes the loop.
std::unique_ptr<QSocketNotifier> quitOnStopSignals()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, stopPipe) != 0)
        return nullptr;
    auto notifier = std::make_unique<QSocketNotifier>(stopPipe[1], QSocketNotifier::Read);
    QObject::connect(notifier.get(), &QSocketNotifier::activated, qApp, &QCoreApplication::quit);
    std::signal(SIGTERM, requestStop);
    std::signal(SIGINT, requestStop);
    return notifier;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCommandLineParser options;
    options.addHelpOption();
    options.addOption({QStringLiteral("probe"), QStringLiteral("Port to broadcast the probe to."),
                       QStringLiteral("port"), QString::number(devicePort)});
    options.process(app);
    refuseOutsideIsolatedNetwork("barereceiver");
    bool ok = false;
    const quint16 probePort = options.value(QStringLiteral("probe")).toUShort(&ok);
    if (!ok) {
        std::fprintf(stderr, "barereceiver: --probe needs a port number\n");
        return 2;
    }
    const std::unique_ptr<QSocketNotifier> stop = quitOnStopSignals();
    if (!stop)
        return 1;

    QUdpSocket socket;
    Count count;
    QByteArray buffer(datagramLimit, Qt::Uninitialized);
    QObject::connect(&socket, &QUdpSocket::readyRead, &socket,
                     [&] { drain(socket, buffer, count); });
    if (socket.writeDatagram(probe, QHostAddress::Broadcast, probePort) != probe.size()) {
        std::fprintf(stderr, "barereceiver: %s\n", qPrintable(socket.errorString()));
        return 1;
    }
    std::printf("ready udp %u\n", socket.localPort());
    std::fflush(stdout);

    app.exec();
    const qint64 cpuUs = count.datagrams > 0 ? cpuNowUs() - count.cpuAtFirstUs : 0;
    std::printf("received datagrams=%lld bytes=%lld cpu_us=%lld\n",
                static_cast<long long>(count.datagrams), static_cast<long long>(count.bytes),
                static_cast<long long>(cpuUs));
    return 0;
}
