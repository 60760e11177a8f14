// Floods the configurator's window with converter answers and prints how it keeps up. Not a
// test: it prints figures and judges nothing. It broadcasts the window's search and floods the
// answers back, so it runs only inside tools/isolated.
//
//   bench_converters [--count N] [--rate PER_SECOND] [--sizes N,N,...]
//
// 1. Flood: a converter on the peer host (this program again, with --flood) answers the window's
//    search with N answers of distinct UUIDs at an even pace (default 10000 at 1000/s). Prints
//    the converters listed, the datagrams the kernel dropped for want of buffer space, and how
//    late a 10 ms timer in the window's event loop ran from the first answer until the window
//    had taken them all (p50, p95, max).
// 2. Cost: after a new search, the list is filled to each size (default 10, 1000, 10000 and
//    100000) from 127.0.0.1, then batches of answers are timed from their send until the window
//    has handled them: answers of new UUIDs, and answers of UUIDs already listed (each batch of
//    these ends with one new UUID, whose listing marks the batch handled). A cost per answer that
//    grows with the list shows here.
//
//   bench_converters --flood N --rate PER_SECOND
//    is the flooding converter: binds UDP 12166 on every address, waits for one datagram (the
//    search) and answers it N times. Prints "ready", "search from port P", then "sent
//    datagrams=N seconds=T behind_ms=L" where L is the most the flood lagged behind its pace.

#include "isolatednetwork.h"
#include "n2cform.h"
#include "peerio.h"

#include <QApplication>
#include <QComboBox>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr quint16 converterPort = 12166; // UDP, where the window's search goes
constexpr qint64 tickNs = 10 * 1000 * 1000; // the timer whose lateness is measured
constexpr double nsPerMs = 1e6;
constexpr int startMs = 30000; // for the peer to start and for the search to reach it
constexpr int quietMs = 2000; // a list that stopped growing this long after the flood is done
constexpr int drainMs = 120000; // at most, for the window to take a flood it fell behind on
constexpr int pollMs = 5;
constexpr int batchSize = 100; // answers sent at once: well below what the socket buffer holds
constexpr int timedBatches = 5; // per size and kind of answer
constexpr int batchMs = 60000; // at most, for one batch
constexpr unsigned long refusedPauseUs = 100; // before the peer offers a refused datagram again

QByteArray infoAnswer(const QString &uuid)
{
    const QJsonObject arg {
        {QStringLiteral("uuid"), uuid},
        {QStringLiteral("romVersion"), QStringLiteral("V2.0")},
        {QStringLiteral("appVersion"), 1.5},
        {QStringLiteral("baud"), 9600},
        {QStringLiteral("pluginName"), QStringLiteral("OvTcp485")},
    };
    const QJsonObject answer {{QStringLiteral("ack"), QStringLiteral("n2c.info")},
                              {QStringLiteral("arg"), arg}};
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

QString uuidText(const char *kind, qint64 number)
{
    return QStringLiteral("%1-%2").arg(QLatin1String(kind)).arg(number, 8, 10, QLatin1Char('0'));
}

// The flooding converter, on the peer host.
int flood(qint64 count, double rate)
{
    refuseOutsideIsolatedNetwork("bench_converters --flood");
    QUdpSocket socket;
    if (!socket.bind(QHostAddress::AnyIPv4, converterPort, QUdpSocket::DontShareAddress))
        fail(socket.errorString());
    report(QStringLiteral("ready"));
    if (!socket.waitForReadyRead(startMs))
        fail(QStringLiteral("no search came"));
    const QNetworkDatagram search = socket.receiveDatagram();
    const auto port = static_cast<quint16>(search.senderPort());
    report(QStringLiteral("search from port %1").arg(port));

    Pace pace(rate);
    for (qint64 i = 0; i < count; ++i) {
        pace.awaitItem(i);
        const QByteArray answer = infoAnswer(uuidText("flood", i));
        while (socket.writeDatagram(answer, search.senderAddress(), port) != answer.size())
            QThread::usleep(refusedPauseUs);
    }
    report(QStringLiteral("sent datagrams=%1 seconds=%2 behind_ms=%3")
               .arg(count)
               .arg(pace.seconds(), 0, 'f', 3)
               .arg(pace.behindMs(), 0, 'f', 1));
    return 0;
}

// How late the event loop runs a 10 ms timer, against the time Qt meant to fire it: a late
// timer keeps its beat, and after a whole missed period starts a new beat from the late tick.
class LoopMeter
{
public:
    LoopMeter()
    {
        ticker.setTimerType(Qt::PreciseTimer);
        ticker.setInterval(static_cast<int>(tickNs / nsPerMs));
        QObject::connect(&ticker, &QTimer::timeout, [this] { tick(); });
    }

    void start()
    {
        lateNs.clear();
        clock.start();
        dueNs = tickNs;
        ticker.start();
    }

    void stop() { ticker.stop(); }

    QString summary() const
    {
        const qint64 maxNs = lateNs.empty() ? 0 : *std::max_element(lateNs.cbegin(), lateNs.cend());
        return QStringLiteral("%1 ticks, p50 %2 ms, p95 %3 ms, max %4 ms")
            .arg(lateNs.size())
            .arg(percentileMs(0.5), 0, 'f', 1)
            .arg(percentileMs(0.95), 0, 'f', 1)
            .arg(maxNs / nsPerMs, 0, 'f', 1);
    }

private:
    void tick()
    {
        const qint64 now = clock.nsecsElapsed();
        lateNs.push_back(std::max<qint64>(0, now - dueNs));
        dueNs += tickNs;
        if (dueNs < now)
            dueNs = now + tickNs;
    }

    double percentileMs(double fraction) const
    {
        if (lateNs.empty())
            return 0;
        std::vector<qint64> sorted = lateNs;
        const auto rank = static_cast<size_t>(std::ceil(fraction * sorted.size()));
        const auto at = sorted.begin() + static_cast<std::ptrdiff_t>(std::max<size_t>(rank, 1) - 1);
        std::nth_element(sorted.begin(), at, sorted.end());
        return *at / nsPerMs;
    }

    QTimer ticker;
    QElapsedTimer clock;
    qint64 dueNs = 0;
    std::vector<qint64> lateNs;
};

// Runs the event loop until done() holds, checked every few milliseconds; false on timeout.
bool runUntil(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (done() || clock.hasExpired(timeoutMs))
            loop.quit();
    });
    poll.start(pollMs);
    if (!done())
        loop.exec();
    return done();
}

// Datagrams the kernel of this network dropped because a socket's receive buffer was full.
qint64 receiveBufferErrors()
{
    QFile snmp(QStringLiteral("/proc/net/snmp"));
    if (!snmp.open(QIODevice::ReadOnly))
        return -1;
    QList<QByteArray> names;
    // Read whole: a file of /proc has no size, so QFile finds it at its end from the start.
    for (const QByteArray &line : snmp.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.value(0) != "Udp:")
            continue;
        if (names.isEmpty()) {
            names = fields;
            continue;
        }
        return fields.value(names.indexOf("RcvbufErrors")).toLongLong();
    }
    return -1;
}

// The flooding converter on the peer host, while this lives.
class Flooder
{
public:
    Flooder(qint64 count, double rate)
    {
        QObject::connect(&process, &QProcess::readyReadStandardOutput, [this] {
            while (process.canReadLine())
                lines << QString::fromLatin1(process.readLine().trimmed());
        });
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QStringLiteral(ISOLATED_TOOL),
                      {QStringLiteral("--peer"), QCoreApplication::applicationFilePath(),
                       QStringLiteral("--flood"), QString::number(count), QStringLiteral("--rate"),
                       QString::number(rate)});
    }
    ~Flooder()
    {
        process.kill();
        process.waitForFinished();
    }
    Flooder(const Flooder &) = delete;
    Flooder &operator=(const Flooder &) = delete;

    bool ready() const { return lines.contains(QStringLiteral("ready")); }
    // The window's socket, which its search bound.
    quint16 searchPort() const { return line("search from port ").toUShort(); }
    QString report() const { return line("sent "); }

private:
    // What follows the start of the first line that starts so.
    QString line(const char *start) const
    {
        const QLatin1String prefix(start);
        const auto found = std::find_if(lines.cbegin(), lines.cend(), [prefix](const QString &l) {
            return l.startsWith(prefix);
        });
        return found == lines.cend() ? QString() : found->mid(prefix.size());
    }

    QProcess process;
    QStringList lines;
};

struct Window
{
    Window()
        : list(form.findChild<QComboBox *>(QStringLiteral("uuidBox")))
    {
        form.show();
    }

    N2CForm form;
    QComboBox *const list;
};

// From the window's search until it has taken the whole flood, or stopped taking it.
void floodRun(Window &window, const Flooder &flooder, qint64 count, double rate)
{
    const qint64 dropsBefore = receiveBufferErrors();
    LoopMeter meter;
    QElapsedTimer sinceFirst;
    const auto connection
        = QObject::connect(window.list->model(), &QAbstractItemModel::rowsInserted, [&] {
              if (!sinceFirst.isValid()) {
                  sinceFirst.start();
                  meter.start();
              }
          });
    int lastCount = 0;
    QElapsedTimer sinceChange;
    sinceChange.start();
    const bool drained = runUntil(
        [&] {
            if (window.list->count() != lastCount) {
                lastCount = window.list->count();
                sinceChange.restart();
            }
            const bool sent = !flooder.report().isEmpty();
            return lastCount == count || (sent && sinceChange.hasExpired(quietMs));
        },
        drainMs);
    meter.stop();
    QObject::disconnect(connection);
    report(QStringLiteral("flood: %1 answers of distinct UUIDs at %2/s from the peer host")
               .arg(count)
               .arg(rate));
    report(QStringLiteral("  listed %1 of %2%3, dropped by the kernel %4, last listed %5 s after "
                          "the first")
               .arg(window.list->count())
               .arg(count)
               .arg(drained ? QString() : QStringLiteral(" (still growing)"))
               .arg(receiveBufferErrors() - dropsBefore)
               .arg(sinceFirst.isValid() ? sinceFirst.elapsed() / 1000.0 : 0, 0, 'f', 2));
    report(QStringLiteral("  event loop late: ") + meter.summary());
}

// Answers from 127.0.0.1 to the window's socket.
class Injector
{
public:
    explicit Injector(quint16 port)
        : port(port)
    {
    }

    void sendNew(int count)
    {
        for (int i = 0; i < count; ++i)
            send(uuidText("cost", next++));
    }

    // Of UUIDs spread over the list.
    void sendListed(const QComboBox *list, int count)
    {
        for (int i = 0; i < count; ++i)
            send(list->itemText(i * list->count() / count));
    }

private:
    void send(const QString &uuid)
    {
        const QByteArray answer = infoAnswer(uuid);
        if (socket.writeDatagram(answer, QHostAddress::LocalHost, port) != answer.size())
            fail(QStringLiteral("send: ") + socket.errorString());
    }

    QUdpSocket socket;
    const quint16 port;
    qint64 next = 0; // the number of the next new UUID
};

// Milliseconds from the first send until the list holds target items; what send() sends must
// end with the answer that makes it so.
double timedBatch(Window &window, int target, const std::function<void()> &send)
{
    QElapsedTimer clock;
    qint64 doneNs = -1;
    const auto connection
        = QObject::connect(window.list->model(), &QAbstractItemModel::rowsInserted, [&] {
              if (doneNs < 0 && window.list->count() >= target)
                  doneNs = clock.nsecsElapsed();
          });
    clock.start();
    send();
    if (!runUntil([&] { return doneNs >= 0; }, batchMs))
        fail(QStringLiteral("a batch was not handled: %1 listed of %2")
                 .arg(window.list->count())
                 .arg(target));
    QObject::disconnect(connection);
    return doneNs / nsPerMs;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Per answer, in microseconds: new UUIDs, then UUIDs already listed.
std::pair<double, double> answerCost(Window &window, Injector &injector)
{
    std::vector<double> newUs;
    std::vector<double> listedUs;
    for (int batch = 0; batch < timedBatches; ++batch) {
        const int count = window.list->count();
        newUs.push_back(timedBatch(window, count + batchSize, [&] { injector.sendNew(batchSize); })
                        * 1000 / batchSize);
        listedUs.push_back(timedBatch(window, count + batchSize + 1,
                                      [&] {
                                          injector.sendListed(window.list, batchSize - 1);
                                          injector.sendNew(1);
                                      })
                           * 1000 / batchSize);
    }
    return {median(newUs), median(listedUs)};
}

void costRun(Window &window, quint16 port, const QList<int> &sizes)
{
    Injector injector(port);
    report(QStringLiteral("cost of one answer from 127.0.0.1 (median of %1 batches of %2 each), by "
                          "list size:")
               .arg(timedBatches)
               .arg(batchSize));
    report(QStringLiteral("  %1 %2 %3 %4")
               .arg(QStringLiteral("size"), 8)
               .arg(QStringLiteral("new us"), 10)
               .arg(QStringLiteral("listed us"), 10)
               .arg(QStringLiteral("dropped"), 8));
    for (const int size : sizes) {
        window.form.search();
        const qint64 dropsBefore = receiveBufferErrors();
        while (window.list->count() < size) {
            const int count = std::min(batchSize, size - window.list->count());
            timedBatch(window, window.list->count() + count, [&] { injector.sendNew(count); });
        }
        const auto [newUs, listedUs] = answerCost(window, injector);
        report(QStringLiteral("  %1 %2 %3 %4")
                   .arg(size, 8)
                   .arg(newUs, 10, 'f', 1)
                   .arg(listedUs, 10, 'f', 1)
                   .arg(receiveBufferErrors() - dropsBefore, 8));
    }
}

QList<int> sizeList(const QString &text)
{
    QList<int> sizes;
    for (const QString &field : text.split(QLatin1Char(','))) {
        bool ok = false;
        sizes << field.toInt(&ok);
        if (!ok || sizes.last() < 0)
            fail(QStringLiteral("--sizes needs numbers: ") + text);
    }
    return sizes;
}

int measure(qint64 count, double rate, const QList<int> &sizes)
{
    refuseOutsideIsolatedNetwork("bench_converters");
    Flooder flooder(count, rate);
    if (!runUntil([&] { return flooder.ready(); }, startMs))
        fail(QStringLiteral("the flooding converter did not start"));
    Window window;
    floodRun(window, flooder, count, rate);
    if (!runUntil([&] { return !flooder.report().isEmpty(); }, drainMs))
        fail(QStringLiteral("the flood did not end"));
    report(QStringLiteral("  peer: sent ") + flooder.report());

    costRun(window, flooder.searchPort(), sizes);
    return 0;
}

// The offscreen platform notes every raise and keyboard grab of the drop-down: a line per
// converter would bury the figures.
void dropPlatformNotes(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (!message.startsWith(QLatin1String("This plugin does not support")))
        std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
}

} // namespace

int main(int argc, char *argv[])
{
    qInstallMessageHandler(dropPlatformNotes);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser options;
    options.addOptions({
        {QStringLiteral("count"), QStringLiteral("Answers of the flood."), QStringLiteral("n"),
         QStringLiteral("10000")},
        {QStringLiteral("rate"), QStringLiteral("Answers per second."), QStringLiteral("n"),
         QStringLiteral("1000")},
        {QStringLiteral("sizes"), QStringLiteral("List sizes for the cost figures."),
         QStringLiteral("n,n,..."), QStringLiteral("10,1000,10000,100000")},
        {QStringLiteral("flood"), QStringLiteral("Be the flooding converter: answer n times."),
         QStringLiteral("n")},
    });
    options.addHelpOption();
    options.process(app);
    const double rate = options.value(QStringLiteral("rate")).toDouble();
    if (rate <= 0)
        fail(QStringLiteral("--rate needs a positive number"));
    if (options.isSet(QStringLiteral("flood")))
        return flood(options.value(QStringLiteral("flood")).toLongLong(), rate);
    return measure(options.value(QStringLiteral("count")).toLongLong(), rate,
                   sizeList(options.value(QStringLiteral("sizes"))));
}
