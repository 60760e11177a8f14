// Reading one UDP socket: each datagram and its record, drop reports, stopping with datagrams
// queued or in a flood, reading without a thread; against peers on 127.0.0.1.
#include "reportbatch.h"
#include "udpreceiver.h"

#include <QRegularExpression>
#include <QScopeGuard>
#include <QThread>
#include <QUdpSocket>
#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <memory>
#include <vector>

namespace {

const QHostAddress loopback(QHostAddress::LocalHost);
constexpr int smallDatagram = 64; // bytes
constexpr qint64 tenSmallDatagrams = 10 * (smallDatagram + DatagramReader::datagramOverhead);
const QRegularExpression
    dropMessage(QStringLiteral("^message UDP receive queue full, (\\d+) datagrams dropped!$"));

// A receiver on a socket bound to 127.0.0.1, its reports as lines, and a peer that sends to it.
class Receiving
{
public:
    explicit Receiving(qint64 queueLimit = DatagramReader::defaultQueueLimit)
    {
        bind();
        peer.bind(loopback, 0);
        start(queueLimit);
    }

    bool bind() { return socket.bind(loopback, 0, QAbstractSocket::DontShareAddress); }
    bool bound() const
    {
        return socket.state() == QAbstractSocket::BoundState
            && peer.state() == QAbstractSocket::BoundState;
    }

    void start(qint64 queueLimit = DatagramReader::defaultQueueLimit)
    {
        receiver = std::make_unique<UdpReceiver>(socket, queueLimit);
        QObject::connect(receiver.get(), &UdpReceiver::received, &context,
                         [this](const QHostAddress &, quint16, const char *data, qint32 len) {
                             outsideRuns += ReportBatch::isOpen() ? 0 : 1;
                             events << "datagram " + QString::fromLatin1(data, len);
                         });
        QObject::connect(receiver.get(), &UdpReceiver::message, &context,
                         [this](const QString &msg) { events << "message " + msg; });
        QObject::connect(receiver.get(), &UdpReceiver::dropped, &context,
                         [this](quint64 datagrams) { droppedSignalled += datagrams; });
        // Each record beside the report it came after.
        QObject::connect(
            receiver.get(), &UdpReceiver::traffic, &context, [this](const WireTraffic &report) {
                records << QStringLiteral("%1 from %2 at %3 after %4")
                               .arg(recordText(report), endText(report.peer), endText(report.local),
                                    events.value(events.size() - 1));
            });
    }

    static QString endText(const CaptureEndpoint &end)
    {
        return end.address.toString() + ':' + QString::number(end.port);
    }
    static QString recordText(const WireTraffic &report)
    {
        const bool received
            = report.kind == WireTraffic::Udp && report.direction == CaptureDirection::Received;
        return (received ? QStringLiteral("received ") : QStringLiteral("other "))
            + QString::fromLatin1(report.data, report.len);
    }

    // Sends small datagrams "0", "1", ... from first on, and returns their report lines.
    QStringList send(int first, int count)
    {
        QStringList reports;
        for (int i = first; i < first + count; ++i) {
            QByteArray datagram = QByteArray::number(i);
            datagram.append(QByteArray(smallDatagram - datagram.size(), ' '));
            if (peer.writeDatagram(datagram, loopback, socket.localPort()) != datagram.size())
                return {};
            reports << "datagram " + QString::fromLatin1(datagram);
        }
        return reports;
    }

    int reported() const { return events.filter(QStringLiteral("datagram ")).size(); }

    // The sum of the drop messages' counts.
    int dropped() const
    {
        int sum = 0;
        for (const QString &event : events.filter(QStringLiteral("message ")))
            sum += dropMessage.match(event).captured(1).toInt();
        return sum;
    }

    // True once the reader's thread has taken everything from the socket.
    bool drained() const
    {
        QDeadlineTimer deadline(10000);
        while (socket.hasPendingDatagrams() && !deadline.hasExpired())
            QThread::msleep(1);
        return !socket.hasPendingDatagrams();
    }

    QUdpSocket socket;
    QUdpSocket peer;
    QObject context;
    std::unique_ptr<UdpReceiver> receiver;
    QStringList events;
    QStringList records;
    int outsideRuns = 0;
    quint64 droppedSignalled = 0;
};

// Floods a port on 127.0.0.1 from a thread of its own, until told to stop. It gives up after a
// great many datagrams, so that a receiver that never lets go does not hold the test for good.
class Flood : public QThread
{
public:
    explicit Flood(quint16 port)
        : m_port(port)
    {
    }
    ~Flood() override
    {
        m_stop = true;
        wait();
    }

protected:
    void run() override
    {
        QUdpSocket sender;
        const QByteArray datagram(smallDatagram, 'f');
        for (int i = 0; i < 1'000'000 && !m_stop; ++i)
            sender.writeDatagram(datagram, loopback, m_port);
    }

private:
    const quint16 m_port;
    std::atomic<bool> m_stop {false};
};

// Starts the receiver anew where no thread can have the socket: no descriptor is left for a
// duplicate.
bool startWithoutThread(Receiving &receiving)
{
    receiving.receiver.reset();
    rlimit limit {};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return false;
    const auto restore = qScopeGuard([limit] { setrlimit(RLIMIT_NOFILE, &limit); });
    const int lowestFree = ::open("/dev/null", O_RDONLY);
    if (lowestFree < 0)
        return false;
    ::close(lowestFree);
    rlimit none = limit;
    none.rlim_cur = static_cast<rlim_t>(lowestFree);
    if (setrlimit(RLIMIT_NOFILE, &none) != 0)
        return false;
    receiving.start();
    return true;
}

} // namespace

class TestUdpReceiver : public QObject
{
    Q_OBJECT

private slots:
    void eachDatagramIsFollowedByItsRecord_data();
    void eachDatagramIsFollowedByItsRecord();
    void fullQueueIsReported();
    void stopForgetsWhatWaits();
    void stopsWhileAPeerFloods_data();
    void stopsWhileAPeerFloods();
    void readsHereWhenNoThreadCanTakeTheSocket();
};

void TestUdpReceiver::eachDatagramIsFollowedByItsRecord_data()
{
    QTest::addColumn<bool>("threaded");
    QTest::newRow("read on the reader's thread") << true;
    QTest::newRow("read on the owner's") << false;
}

// Right after its report, each datagram comes again as a record of what was received, with the
// sender and the socket's own end.
void TestUdpReceiver::eachDatagramIsFollowedByItsRecord()
{
    QFETCH(bool, threaded);

    Receiving receiving;
    QVERIFY(receiving.bound());
    if (!threaded)
        QVERIFY(startWithoutThread(receiving));
    const QStringList sent = receiving.send(0, 3);
    QCOMPARE(sent.size(), 3);
    if (!threaded)
        QVERIFY(receiving.socket.hasPendingDatagrams()); // no thread takes them

    QStringList expected;
    for (const QString &report : sent)
        expected << QStringLiteral("received %1 from 127.0.0.1:%2 at 127.0.0.1:%3 after %4")
                        .arg(report.mid(QStringLiteral("datagram ").size()),
                             QString::number(receiving.peer.localPort()),
                             QString::number(receiving.socket.localPort()), report);
    QTRY_COMPARE(receiving.records, expected);
}

// While the window is busy the queue fills; what it turned away is said once it is read.
void TestUdpReceiver::fullQueueIsReported()
{
    Receiving receiving(tenSmallDatagrams);
    QVERIFY(receiving.bound());
    const QStringList sent = receiving.send(0, 30);
    QCOMPARE(sent.size(), 30);
    QVERIFY(receiving.drained());

    // How the count splits between the messages depends on when the window looks; the total
    // does not.
    QTRY_COMPARE(receiving.reported() + receiving.dropped(), 30);
    QVERIFY2(receiving.dropped() > 0, qPrintable(receiving.events.join('\n')));
    QCOMPARE(receiving.droppedSignalled, quint64(receiving.dropped())); // for the form's count
    QCOMPARE(receiving.events.filter(QStringLiteral("datagram ")).mid(0, 10), sent.mid(0, 10));
    for (const QString &event : receiving.events.filter("message "))
        QVERIFY2(dropMessage.match(event).hasMatch(), qPrintable(event));
    QCOMPARE(receiving.outsideRuns, 0);
}

// A closed socket's datagrams, and the count of those the queue turned away, go with it: the
// socket bound again reports only what comes after.
void TestUdpReceiver::stopForgetsWhatWaits()
{
    Receiving receiving(tenSmallDatagrams);
    QVERIFY(receiving.bound());
    QCOMPARE(receiving.send(0, 30).size(), 30);
    QVERIFY(receiving.drained());
    receiving.socket.close();
    QVERIFY2(receiving.bind(), qPrintable(receiving.socket.errorString()));

    const QStringList after = receiving.send(30, 1);
    QCOMPARE(after.size(), 1);
    // The lost datagrams' count would come in the same run as the report.
    QTRY_COMPARE(receiving.events, after);
}

void TestUdpReceiver::stopsWhileAPeerFloods_data()
{
    QTest::addColumn<bool>("destroyed");
    QTest::newRow("socket closed") << false;
    QTest::newRow("receiver destroyed, as when quitting") << true;
}

// A reader that never found the socket empty never came back to see that it should stop.
void TestUdpReceiver::stopsWhileAPeerFloods()
{
    QFETCH(bool, destroyed);

    Receiving receiving;
    QVERIFY(receiving.bound());
    // More senders than the reader has cores to keep up with.
    std::vector<std::unique_ptr<Flood>> floods;
    for (int i = 0; i < 3; ++i) {
        floods.push_back(std::make_unique<Flood>(receiving.socket.localPort()));
        floods.back()->start();
    }
    QTRY_VERIFY(receiving.events.size() > 1000);

    if (destroyed)
        receiving.receiver.reset();
    else
        receiving.socket.close();
    for (const auto &flood : floods)
        QVERIFY2(flood->isRunning(), "the flood had ended before the receiver let go");
}

// Where no thread can have the socket (here: no descriptor is left for a duplicate), the
// datagrams wait in the socket for the owner's loop, and are reported all the same.
void TestUdpReceiver::readsHereWhenNoThreadCanTakeTheSocket()
{
    Receiving receiving;
    QVERIFY(receiving.bound());
    QVERIFY(startWithoutThread(receiving));

    const QStringList sent = receiving.send(0, 200);
    QCOMPARE(sent.size(), 200);
    QVERIFY(receiving.socket.hasPendingDatagrams()); // no thread takes them
    QTRY_COMPARE(receiving.events, sent);
    QCOMPARE(receiving.outsideRuns, 0);
}

QTEST_GUILESS_MAIN(TestUdpReceiver)
#include "tst_udpreceiver.moc"
