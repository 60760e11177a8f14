// The reader thread's hand-over and its bounded queue, against sockets on 127.0.0.1.
#include "datagramreader.h"

#include <QUdpSocket>
#include <QtTest>

namespace {

const QHostAddress loopback(QHostAddress::LocalHost);
constexpr int receiveBufferAsked = 8 * 1024 * 1024; // bytes, more than any system's default

} // namespace

class TestDatagramReader : public QObject
{
    Q_OBJECT

private slots:
    void unboundSocketIsNotTaken();
    void socketIsHeldWhenStartReturns();
    void queueHoldsAtMostItsLimit();
    void datagramsAreAsTheSocketReadsThem_data();
    void datagramsAreAsTheSocketReadsThem();
};

void TestDatagramReader::unboundSocketIsNotTaken()
{
    QUdpSocket socket;
    DatagramReader reader;
    QVERIFY(!reader.start(socket));
}

// The owner falls back to reading the socket itself only on start()'s word: when start() says
// true, the thread already reads.
void TestDatagramReader::socketIsHeldWhenStartReturns()
{
    QUdpSocket socket;
    QVERIFY2(socket.bind(loopback, 0), qPrintable(socket.errorString()));
    const QVariant before = socket.socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption);
    QUdpSocket probe;
    QVERIFY2(probe.bind(loopback, 0), qPrintable(probe.errorString()));
    probe.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, receiveBufferAsked);
    if (probe.socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt()
        <= before.toInt())
        QSKIP("this system keeps receive buffers at their default size");

    DatagramReader reader;
    QVERIFY(reader.start(socket));
    // The thread asks for the larger buffer as soon as it holds the socket, before it reads.
    QVERIFY2(socket.socketOption(QAbstractSocket::ReceiveBufferSizeSocketOption).toInt()
                 > before.toInt(),
             "start() returned before the thread held the socket");
}

// The owner does not take for a while: the queue keeps the oldest datagrams up to its limit,
// turns the rest away, and counts them.
void TestDatagramReader::queueHoldsAtMostItsLimit()
{
    constexpr int kept = 10;
    constexpr int sent = 30;
    const QByteArray payload(64, 'x');
    DatagramReader reader(kept * (payload.size() + DatagramReader::datagramOverhead));
    QUdpSocket socket;
    QVERIFY2(socket.bind(loopback, 0), qPrintable(socket.errorString()));
    QVERIFY(reader.start(socket));

    QUdpSocket peer;
    QVERIFY2(peer.bind(loopback, 0), qPrintable(peer.errorString()));
    for (int i = 0; i < sent; ++i) {
        QByteArray datagram = payload;
        datagram[0] = char(i);
        QCOMPARE(peer.writeDatagram(datagram, loopback, socket.localPort()),
                 qint64(datagram.size()));
    }
    quint64 dropped = 0;
    QTRY_COMPARE(dropped += reader.takeDropped(), quint64(sent - kept));
    QCOMPARE(reader.takeDropped(), quint64(0));

    DatagramReader::Datagram datagram;
    for (int i = 0; i < kept; ++i) {
        QVERIFY(reader.take(datagram));
        QCOMPARE(datagram.data.at(0), char(i));
        QCOMPARE(datagram.data.size(), payload.size());
        QCOMPARE(datagram.senderPort, peer.localPort());
        QVERIFY(datagram.sender.isEqual(loopback, QHostAddress::ConvertV4MappedToIPv4));
    }
    QVERIFY(!reader.take(datagram));
}

void TestDatagramReader::datagramsAreAsTheSocketReadsThem_data()
{
    QTest::addColumn<QString>("boundText"); // "any": both stacks
    QTest::addColumn<QString>("toText");

    QTest::newRow("IPv4") << "127.0.0.1"
                          << "127.0.0.1";
    QTest::newRow("IPv6") << "::1"
                          << "::1";
    QTest::newRow("IPv4 sender on both stacks") << "any"
                                                << "127.0.0.1";
}

// Senders, ports and bytes as a plain socket bound alike reads them, for datagrams of every
// size, the empty one and the largest among them.
void TestDatagramReader::datagramsAreAsTheSocketReadsThem()
{
    QFETCH(QString, boundText);
    QFETCH(QString, toText);
    const QHostAddress bound
        = boundText == "any" ? QHostAddress(QHostAddress::Any) : QHostAddress(boundText);
    const QHostAddress to(toText);
    QUdpSocket socket;
    QUdpSocket plain;
    QUdpSocket peer;
    if (!socket.bind(bound, 0) || !plain.bind(bound, 0))
        QSKIP("this system cannot bind the address");
    QVERIFY2(peer.bind(to, 0), qPrintable(peer.errorString()));
    DatagramReader reader;
    QVERIFY(reader.start(socket));

    QList<QByteArray> sent;
    for (const int size : {0, 1, 1400, 40000, 65507}) {
        sent << QByteArray::number(size).leftJustified(size, '.', true);
        QCOMPARE(peer.writeDatagram(sent.last(), to, socket.localPort()), qint64(size));
        QCOMPARE(peer.writeDatagram(sent.last(), to, plain.localPort()), qint64(size));
    }
    QByteArray buffer(65536, Qt::Uninitialized);

    for (const QByteArray &expected : qAsConst(sent)) {
        QVERIFY(plain.hasPendingDatagrams() || plain.waitForReadyRead(5000));
        QHostAddress sender;
        quint16 senderPort = 0;
        QCOMPARE(plain.readDatagram(buffer.data(), buffer.size(), &sender, &senderPort),
                 qint64(expected.size()));
        DatagramReader::Datagram datagram;
        bool taken = false; // the macro asks once more after the answer it waited for
        QTRY_VERIFY(taken || (taken = reader.take(datagram)));
        QCOMPARE(datagram.data, expected);
        QCOMPARE(datagram.sender.toString(), sender.toString());
        QCOMPARE(datagram.sender.protocol(), sender.protocol());
        QCOMPARE(datagram.senderPort, senderPort);
    }
}

QTEST_GUILESS_MAIN(TestDatagramReader)
#include "tst_datagramreader.moc"
