// Tests of the TCP and UDP channels against real sockets and the simulated music device.
#include "clientskt.h"
#include "codec.h"
#include "loopbackpeer.h"
#include "playerpeer.h"
#include "reportbatch.h"

#include <QMutex>
#include <QNetworkDatagram>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTcpServer>
#include <QThread>
#include <QtTest>

#include <memory>

namespace {

const QHostAddress loopback(QHostAddress::LocalHost);

// Every signal of a channel as one line, in the order they came.
class Recorder : public QObject
{
public:
    // The recorder is the context object of each connection, so the connections end with it as
    // well as with the channel. Slots run inside the emit when both share a thread, so the one
    // list keeps the order across different signals and tests can compare it whole.
    explicit Recorder(ClientSkt *channel)
    {
        connect(channel, &ClientSkt::message, this,
                [this](const QString &msg) { events << "message " + msg; });
        connect(channel, &ClientSkt::dumpbin, this,
                [this](const QString &title, const char *data, quint32 len) {
                    events << "dump " + title + ' ' + hex(data, len);
                });
        connect(channel, &ClientSkt::countSend, this,
                [this](qint32 bytes) { events << "countSend " + QString::number(bytes); });
        connect(channel, &ClientSkt::countRecv, this,
                [this](qint32 bytes) { events << "countRecv " + QString::number(bytes); });
        connect(channel, &ClientSkt::unpluged, this, [this] { events << "unpluged"; });
        if (auto *udp = qobject_cast<ClientSktUdp *>(channel))
            connect(udp, &ClientSktUdp::newRecvData, this,
                    [this](const QString &ip, quint16 port, const char *data, qint32 len) {
                        events << "newRecvData " + ip + ' ' + QString::number(port) + ' '
                                + hex(data, static_cast<quint32>(len));
                    });
    }

    static QString hex(const char *data, quint32 len)
    {
        // The length comes from len and not from a terminator, so zero bytes show up: 00 and ff
        // give "00ff". The text is a copy and stays valid after the signal's pointer is gone.
        return QString::fromLatin1(QByteArray(data, static_cast<int>(len)).toHex());
    }

    // The events after the first n, which the test has already looked at.
    QStringList after(int n) const { return events.mid(n); }

    QStringList events;
};

// A peer that pushes a whole payload from its own thread, at the pace TCP allows, and keeps
// the connection until the channel ends it.
class BulkSender : public QThread
{
public:
    explicit BulkSender(const QByteArray &payload)
        : payload(payload)
    {
    }

    // Blocks the caller until run() has its server listening and has stored the port. run()
    // releases the semaphore once and this call takes that one permit, so a second call would wait
    // forever.
    quint16 port()
    {
        listening.acquire();
        return listenPort;
    }

protected:
    void run() override
    {
        // The server is made here and not as a member so that it belongs to the worker thread.
        // That thread runs no event loop, hence the blocking waitFor calls.
        QTcpServer server;
        server.listen(loopback);
        listenPort = server.serverPort();
        listening.release();
        if (!server.waitForNewConnection(30000))
            return;
        QTcpSocket *peer = server.nextPendingConnection();
        peer->write(payload);
        while (peer->bytesToWrite() > 0 && peer->waitForBytesWritten(30000)) { }
        // Returning would destroy the server and with it the peer socket, which is its child.
        // Waiting keeps the connection up until the channel closes it, for at most a minute.
        peer->waitForDisconnected(60000);
    }

private:
    const QByteArray payload;
    QSemaphore listening;
    quint16 listenPort = 0;
};

// A TCP channel plugged to a TcpPeer; open() returns once the channel reports it opened.
class TcpLink
{
public:
    bool open()
    {
        // Each step needs the one before it: the port exists only after listen(), and accept()
        // needs a connection under way. Any first event ends the wait, an error message too, so
        // tcpSendsBytesOfEachMode checks the text of that event.
        return peer.listen() && channel->plug(loopback, peer.port()) && peer.accept()
            && QTest::qWaitFor([this] { return !recorder.events.isEmpty(); });
    }
    QString endpoint() const { return QStringLiteral("127.0.0.1:%1").arg(peer.port()); }

    // The order of these members matters. The recorder is built from the channel, and destruction
    // runs in reverse, so the recorder is gone before the channel closes and teardown records
    // nothing.
    TcpPeer peer;
    std::unique_ptr<ClientSktTcp> channel = std::make_unique<ClientSktTcp>();
    Recorder recorder {channel.get()};
};

// A UDP channel plugged to a UdpPeer; the recorder starts after the opened message.
class UdpLink
{
public:
    bool open()
    {
        // plug() reports its opened message before it returns, so clearing the list afterwards
        // leaves nothing of the setup. Tests on this link compare from the first event, where
        // those on TcpLink skip one with after(1).
        if (!peer.bind() || !channel.plug(loopback, peer.port()))
            return false;
        recorder.events.clear();
        return true;
    }

    UdpPeer peer;
    ClientSktUdp channel;
    Recorder recorder {&channel};
};

const QHostAddress peerHost(QStringLiteral("198.51.100.2"));
constexpr quint16 devicePort = 20081; // TCP and UDP, away from the other tests' players
// The stand-in player's acknowledgement of every JSON call, framed on the call's channel.
QByteArray acknowledgement(int channel)
{
    return buildFrame(R"({"ack":"ok"})", channel);
}

} // namespace

class TestClientSkt : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs the slots in declaration order. Where a slot has a partner of the same name
    // ending in _data, the partner fills a table first and the test runs once per row.
    void tcpSendsBytesOfEachMode_data();
    void tcpSendsBytesOfEachMode();
    void tcpSendsWhileConnecting();
    void tcpBadBufferSendsNothing();
    void tcpCountLimit_data();
    void tcpCountLimit();
    void tcpBacklogRefusesSends();
    void tcpReportsEachReadOnce();
    void tcpEnd_data();
    void tcpEnd();
    void tcpRefusedConnection();
    void tcpDeletedWhileConnected();
    void tcpLargeTransferWhileOwnerBusy_data();
    void tcpLargeTransferWhileOwnerBusy();

    void udpBindFallback_data();
    void udpBindFallback();
    void udpBothBindsFail();
    void udpInvalidEndpoint_data();
    void udpInvalidEndpoint();
    void udpSendsOneDatagram_data();
    void udpSendsOneDatagram();
    void udpReceivesFromIPv4Sender_data();
    void udpReceivesFromIPv4Sender();
    void udpBurstReportedInRuns_data();
    void udpBurstReportedInRuns();
    void udpBusyOwnerLosesNothing();
    void udpUnplug();
    void udpRefusedDatagram_data();
    void udpRefusedDatagram();

    void broadcastFindsDevice_data();
    void broadcastFindsDevice();
    void deviceAnswersCalls_data();
    void deviceAnswersCalls();
};

void TestClientSkt::tcpSendsBytesOfEachMode_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("wire");

    const QByteArray workedExample = R"({"call":"player.info","to":"192.168.1.23"})";
    // Expected frames are spelled out by hand, independent of the codec. The head is 0f, the
    // channel, then the length of the whole frame in 16 bits, high byte first; the tail is the XOR
    // of all bytes before it. In the worked example "to" ends in 23, so the channel is 17 in hex,
    // and 42 bytes of JSON plus 5 give 47, so the length is 002f.
    const auto frame
        = [](const char *head, const QByteArray &payload, const char *check) -> QByteArray {
        return QByteArray::fromHex(head) + payload + QByteArray::fromHex(check);
    };

    QTest::newRow("text with a hex group")
        << QByteArray("hello[0D 0A]") << 0 << QByteArray("hello\r\n");
    // A group that never closes still yields its full pairs: 41 goes out as A and the single 4 is
    // dropped. In a closed group a lone digit is an error, as tcpBadBufferSendsNothing shows.
    QTest::newRow("unclosed group, lone digit dropped")
        << QByteArray("[41 4") << 0 << QByteArray("A");
    // The explicit size of 5 keeps the zero byte and CD in the data. Sending stops at the zero
    // byte, so two bytes go out.
    QTest::newRow("text ends at a zero byte") << QByteArray("AB\0CD", 5) << 0 << QByteArray("AB");
    QTest::newRow("utf-8 text") << QByteArray("\xC3\xA9") << 0 << QByteArray("\xC3\xA9");
    QTest::newRow("empty") << QByteArray() << 0 << QByteArray();
    // 0xDE sets all bits except 0x01 and 0x20, the two that the other rows use.
    QTest::newRow("unknown mode bits ignored") << QByteArray("[41]") << 0xDE << QByteArray("A");
    // The prefix counts bytes after the groups are decoded: ten characters become three bytes,
    // hence 0003. A zero byte written inside a group does not end the text.
    QTest::newRow("prefix on text")
        << QByteArray("[ce 00 ce]") << 0x20 << QByteArray::fromHex("0003ce00ce");
    QTest::newRow("prefix on nothing") << QByteArray() << 0x20 << QByteArray::fromHex("0000");
    QTest::newRow("prefix on 300 bytes")
        << QByteArray(300, 'a') << 0x20 << QByteArray::fromHex("012c") + QByteArray(300, 'a');
    QTest::newRow("json worked example")
        << workedExample << 0x01 << frame("0f17002f", workedExample, "2c");
    // With both modes the prefix stands in front of the finished frame and counts all of it, so it
    // repeats the frame's own length, 002f.
    QTest::newRow("json worked example with prefix")
        << workedExample << 0x21 << frame("002f0f17002f", workedExample, "2c");
    // Without a usable string in "to" the frame goes out on channel 0. The same holds below for a
    // number and for an address with nothing after its last dot.
    QTest::newRow("json without to") << QByteArray(R"({"call":"player.pause"})") << 0x01
                                     << frame("0f00001c", R"({"call":"player.pause"})", "62");
    QTest::newRow("json with numeric to") << QByteArray(R"({"call":"x","to":5})") << 0x01
                                          << frame("0f000018", R"({"call":"x","to":5})", "69");
    // 300 is 0x12c and the channel byte keeps the low 8 bits, 2c. The 12 bytes of JSON plus 5 make
    // a frame of 17, so the length is 0011.
    QTest::newRow("json to cut to 8 bits")
        << QByteArray(R"({"to":"300"})") << 0x01 << frame("0f2c0011", R"({"to":"300"})", "26");
    QTest::newRow("json to ending with a dot") << QByteArray(R"({"to":"192.168.1."})") << 0x01
                                               << frame("0f000018", R"({"to":"192.168.1."})", "2a");
    // An empty object, an array and text that is not JSON go out in JSON mode unframed and
    // unchanged. Brackets are not read as hex groups there either.
    QTest::newRow("json empty object") << QByteArray("{}") << 0x01 << QByteArray("{}");
    QTest::newRow("json array") << QByteArray("[1,2]") << 0x01 << QByteArray("[1,2]");
    QTest::newRow("json mode, not json")
        << QByteArray("not json[") << 0x01 << QByteArray("not json[");
}

void TestClientSkt::tcpSendsBytesOfEachMode()
{
    QFETCH(QByteArray, data);
    QFETCH(int, mode);
    QFETCH(QByteArray, wire);

    TcpLink link;
    QVERIFY(link.open());
    QCOMPARE(link.recorder.events,
             QStringList {"message TCP connection to " + link.endpoint() + " opened!"});

    // The rule lets through the debug line expected below. The guard removes it even when a
    // failing check returns early, so later rows and tests do not inherit it.
    QLoggingCategory::setFilterRules(QStringLiteral("quillon.channel.debug=true"));
    const auto quiet = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    // ignoreMessage() also demands the message: the row fails if this exact line never comes. It
    // holds the final bytes, after decoding, framing and prefix.
    QTest::ignoreMessage(QtDebugMsg, QByteArray("send: \"" + wire.toHex() + "\"").constData());
    link.channel->send(data, static_cast<quint8>(mode));

    // No event loop runs between the send and this check, so both reports must come from inside
    // send().
    QCOMPARE(link.recorder.after(1),
             QStringList({"countSend " + QString::number(wire.size()),
                          "dump [TCP]" + link.endpoint() + " <--- " + wire.toHex()}));
    QTRY_COMPARE(link.peer.received, wire);
}

// The form sends its probe right after plugging, before the connection is up.
void TestClientSkt::tcpSendsWhileConnecting()
{
    TcpLink link;
    QVERIFY2(link.peer.listen(), qPrintable(link.peer.server.errorString()));
    QVERIFY(link.channel->plug(loopback, link.peer.port()));
    // The event loop has not run since plug(), so the connection is still being made. send() must
    // accept data in this state and leave it to the socket to hold until the peer is there.
    QCOMPARE(link.channel->socket.state(), QAbstractSocket::ConnectingState);
    link.channel->send("[ce 00 ce]", 0x20);

    QCOMPARE(link.recorder.events,
             QStringList({"countSend 5", "dump [TCP]" + link.endpoint() + " <--- 0003ce00ce"}));
    QVERIFY(link.peer.accept());
    QTRY_COMPARE(link.peer.received, QByteArray::fromHex("0003ce00ce"));
    QCOMPARE(link.recorder.after(2),
             QStringList {"message TCP connection to " + link.endpoint() + " opened!"});
}

void TestClientSkt::tcpBadBufferSendsNothing()
{
    TcpLink link;
    QVERIFY(link.open());
    // A single digit in a closed group makes no byte, so the whole send is refused with a message
    // and without a countSend.
    link.channel->send("[1]", 0x20);
    QCOMPARE(link.recorder.after(1), QStringList {"message bad data format to send: ERROR[2]"});
    // This valid send shows what the refused one left behind: had even its length prefix gone out,
    // the peer would hold more than the single B.
    link.channel->send("[42]", 0);
    QTRY_COMPARE(link.peer.received, QByteArray("B"));
}

namespace {
// A JSON object of n bytes: {"a":"xx...x"}.
QByteArray jsonOfSize(int n)
{
    // The characters around the filler take 8 bytes, 6 before it and 2 after, so n must be at
    // least 8.
    return "{\"a\":\"" + QByteArray(n - 8, 'x') + "\"}";
}
} // namespace

// A frame's length field and the length prefix count 16 bits: what they cannot count is not
// sent at all, with a message; what they can goes out whole.
void TestClientSkt::tcpCountLimit_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("mode");
    QTest::addColumn<int>("wireSize"); // 0: refused

    const int json = ClientSkt::ModeJson;
    const int prefix = ClientSkt::ModeLengthPrefix;
    // A frame adds 5 bytes to its JSON: 65530 make 65535, the largest number 16 bits can hold, and
    // one byte more makes 65536.
    QTest::newRow("frame of 65535") << jsonOfSize(65530) << json << 65535;
    QTest::newRow("frame of 65536") << jsonOfSize(65531) << json << 0;
    // The prefix does not count itself, so a frame of 65535 bytes goes out as 65537.
    QTest::newRow("prefixed frame of 65535") << jsonOfSize(65530) << (json | prefix) << 65537;
    QTest::newRow("prefixed frame of 65536") << jsonOfSize(65531) << (json | prefix) << 0;
    QTest::newRow("prefixed 65535 bytes") << QByteArray(65535, 'A') << prefix << 65537;
    QTest::newRow("prefixed 65536 bytes") << QByteArray(65536, 'A') << prefix << 0;
    QTest::newRow("65536 bytes, no prefix") << QByteArray(65536, 'A') << 0 << 65536;
}

void TestClientSkt::tcpCountLimit()
{
    QFETCH(QByteArray, data);
    QFETCH(int, mode);
    QFETCH(int, wireSize);

    TcpLink link;
    QVERIFY(link.open());
    link.channel->send(data, quint8(mode));
    if (wireSize == 0) {
        // The message names the size that did not fit: for JSON the framed size, 65531 + 5 =
        // 65536, and otherwise the size of the data alone.
        const int size = data.size() + (mode & ClientSkt::ModeJson ? 5 : 0);
        QCOMPARE(link.recorder.after(1),
                 QStringList {QStringLiteral("message too long to send: %1 bytes, a frame or "
                                             "length prefix counts at most 65535")
                                  .arg(size)});
        link.channel->send("[42]", 0);
        QTRY_COMPARE(link.peer.received, QByteArray("B"));
        return;
    }
    QCOMPARE(link.recorder.after(1).first(), "countSend " + QString::number(wireSize));
    QTRY_COMPARE(link.peer.received.size(), wireSize);
    if (mode & ClientSkt::ModeLengthPrefix)
        QCOMPARE(link.peer.received.left(2), QByteArray::fromHex("ffff"));
}

// Sends go to Qt's buffer and leave from the event loop: with a peer that does not read (here,
// a loop that does not run) the buffer would grow without end. Past the limit sends are
// refused and not counted; every byte counted reaches the peer.
void TestClientSkt::tcpBacklogRefusesSends()
{
    TcpLink link;
    QVERIFY(link.open());
    const QByteArray row(64 * 1024, 'A');
    for (int i = 0; i < 80; ++i)
        link.channel->send(row, 0);
    const QStringList refusals = link.recorder.events.filter("message send refused: ");
    QVERIFY(!refusals.isEmpty());
    // The limit is checked against what already waits, not against what the new send would add.
    // With 64 rows waiting (4194304 bytes) the 65th is still taken; with 65 waiting (4259840
    // bytes) the 66th is the first to be refused.
    QCOMPARE(refusals.first(),
             QStringLiteral("message send refused: %1 bytes still wait to be sent")
                 .arg(65 * row.size()));
    const int counted = link.recorder.events.filter("countSend").size() * row.size();
    QCOMPARE(counted, 65 * row.size());
    // Nothing has left yet, so the socket must hold exactly what countSend reported. A difference
    // would mean that a refused row was queued or that a queued one was not counted.
    QCOMPARE(link.channel->socket.bytesToWrite(), qint64(counted));
    QTRY_COMPARE_WITH_TIMEOUT(link.peer.received.size(), counted, 20000);
}

void TestClientSkt::tcpReportsEachReadOnce()
{
    TcpLink link;
    QVERIFY(link.open());
    const QString dump = "dump [TCP]" + link.endpoint() + " ---> ";
    link.peer.connections.first()->write("hello");
    // Waiting for this report before the second write keeps TCP from merging both writes into one
    // read.
    QTRY_COMPARE(link.recorder.after(1), QStringList({"countRecv 5", dump + "68656c6c6f"}));
    link.peer.connections.first()->write(QByteArray::fromHex("00ff"));
    QTRY_COMPARE(link.recorder.after(3), QStringList({"countRecv 2", dump + "00ff"}));
}

void TestClientSkt::tcpEnd_data()
{
    QTest::addColumn<bool>("peerCloses");
    QTest::newRow("peer closes") << true;
    QTest::newRow("user unplugs") << false;
}

void TestClientSkt::tcpEnd()
{
    QFETCH(bool, peerCloses);

    TcpLink link;
    QSignalSpy unpluged(link.channel.get(), &ClientSkt::unpluged);
    QVERIFY(unpluged.isValid());
    QVERIFY(link.open());
    // A reference to the live list, so it also shows the events that come later in the test.
    const QStringList &events = link.recorder.events;
    QStringList expected;
    if (peerCloses) {
        link.peer.connections.first()->close();
        QVERIFY(unpluged.wait());
        // Error 1 is QAbstractSocket::RemoteHostClosedError. The text after the comma is not
        // checked; the line goes into the expected list as it was received.
        QVERIFY2(events.value(1).startsWith("message TCP socket error 1, "),
                 qPrintable(events.join('\n')));
        expected << events.value(1);
    } else {
        // No event loop runs before the comparison on this path, so unplug() itself must report
        // both the closed message and unpluged.
        link.channel->unplug();
    }
    expected << "message TCP connection closed!"
             << "unpluged";
    QCOMPARE(link.recorder.after(1), expected);

    // What is left of the channel until the form deletes it refuses to send.
    QTest::ignoreMessage(QtWarningMsg, "QIODevice::write (QTcpSocket): device not open");
    link.channel->send("[41]", 0);
    QCOMPARE(events.last(), "message failed to send data to " + link.endpoint() + " [0]");
}

void TestClientSkt::tcpRefusedConnection()
{
    QTcpServer closedServer;
    QVERIFY(closedServer.listen(loopback));
    // Listening and closing again yields a port number on which nothing listens, so the connection
    // attempt is refused.
    const quint16 port = closedServer.serverPort();
    closedServer.close();

    ClientSktTcp channel;
    Recorder recorder(&channel);
    QSignalSpy unpluged(&channel, &ClientSkt::unpluged);
    QVERIFY(unpluged.isValid());
    // plug() only starts the attempt, so it succeeds even here. The failure comes later, through
    // the signals.
    QVERIFY(channel.plug(loopback, port));
    QTRY_COMPARE(unpluged.count(), 1);
    QCOMPARE(recorder.events.size(), 2);
    // Error 0 is QAbstractSocket::ConnectionRefusedError. Unlike in tcpEnd, no closed message
    // precedes unpluged, as the connection was never open.
    QVERIFY2(recorder.events.first().startsWith("message TCP socket error 0, "),
             qPrintable(recorder.events.first()));
    QCOMPARE(recorder.events.last(), QString("unpluged"));
}

void TestClientSkt::tcpDeletedWhileConnected()
{
    TcpLink link;
    QVERIFY(link.open());
    link.channel.reset(); // its socket reports the disconnection while it goes
    // The recorder is still connected while the channel is destroyed, so a report from the dying
    // channel would show as a second event after the opened message.
    QCOMPARE(link.recorder.events.size(), 1);
}

void TestClientSkt::tcpLargeTransferWhileOwnerBusy_data()
{
    QTest::addColumn<bool>("nestedLoop");
    // The window does a long piece of work while data keeps coming.
    QTest::newRow("owner blocked") << false;
    // The window runs events inside a report: Qt keeps reading, but raises no readyRead.
    QTest::newRow("owner runs a nested loop") << true;
}

void TestClientSkt::tcpLargeTransferWhileOwnerBusy()
{
    QFETCH(bool, nestedLoop);

    QByteArray payload(8 * 1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < payload.size(); ++i)
        payload[i] = static_cast<char>(i % 251); // a prime period shows lost or reordered pieces
    BulkSender sender(payload);
    sender.start();
    // Declared before the channel so that it runs after the channel is destroyed. By then the
    // connection is closed and the sender can finish; in the other order wait() could hold until
    // the sender's own timeouts. Qt does not allow a QThread to be destroyed while it still runs.
    const auto stopSender = qScopeGuard([&sender] { sender.wait(); });

    ClientSktTcp channel;
    QByteArray received;
    qint64 counted = 0;
    int counts = 0;
    int dumps = 0;
    qint64 largestPiece = 0;
    connect(&channel, &ClientSkt::countRecv, this, [&](qint32 bytes) {
        // Only the first three reports are slow. The counter goes up before the wait, because a
        // nested loop may bring in further reports while this one is still waiting.
        counted += bytes;
        if (++counts > 3)
            return;
        if (nestedLoop)
            QTest::qWait(300);
        else
            QThread::msleep(300);
    });
    connect(&channel, &ClientSkt::dumpbin, this,
            [&](const QString &, const char *data, quint32 len) {
                received.append(data, static_cast<int>(len));
                largestPiece = qMax<qint64>(largestPiece, len);
                ++dumps;
            });
    QVERIFY(channel.plug(loopback, sender.port()));

    QTRY_COMPARE_WITH_TIMEOUT(received.size(), payload.size(), 20000);
    // Equality covers order as well: a report that overtook one still waiting between its
    // countRecv and its dumpbin would put bytes in the wrong place.
    QVERIFY(received == payload);
    QCOMPARE(counted, payload.size());
    QCOMPARE(counts, dumps);
    QVERIFY2(largestPiece <= receiveLimit, qPrintable(QString::number(largestPiece)));
    // receiveLimit bounds a single report and also the socket's buffer. Once that buffer is full
    // Qt stops reading and TCP slows the sender, so a busy owner does not make the buffer grow
    // without end.
    QCOMPARE(channel.socket.readBufferSize(), receiveLimit);
    channel.unplug();
}

void TestClientSkt::udpBindFallback_data()
{
    QTest::addColumn<quint16>("takenPort");
    QTest::newRow("next port up") << quint16(0);
    QTest::newRow("65535 wraps to a free port") << quint16(65535);
}

void TestClientSkt::udpBindFallback()
{
    QFETCH(quint16, takenPort);

    UdpPeer peer; // holds the channel's own port, as a device on this machine would
    QVERIFY2(peer.bind(takenPort), qPrintable(peer.socket.errorString()));
    ClientSktUdp channel;
    Recorder recorder(&channel);
    QVERIFY(channel.plug(loopback, peer.port()));

    const quint16 localPort = channel.channelSocket.localPort();
    // The channel first tries to bind the port number it sends to. When that is taken it moves to
    // the next: a peer on 40000 puts it on 40001. After 65535 the step wraps to 0 in 16 bits, and
    // binding to 0 gets whichever free port the system picks, so that row cannot expect a fixed
    // number.
    if (takenPort == 0)
        QCOMPARE(localPort, peer.port() + 1);
    else
        QVERIFY2(localPort != 0 && localPort != takenPort, qPrintable(QString::number(localPort)));
    QCOMPARE(recorder.events,
             QStringList {QStringLiteral("message UDP channel from %1 to 127.0.0.1:%2 opened!")
                              .arg(peerAddressText(firstLocalIPv4().ip()))
                              .arg(peer.port())});
    channel.send("[41]", 0);
    QTRY_COMPARE(peer.received.size(), 1);
    QCOMPARE(peer.received.first().data(), QByteArray("A"));
    QCOMPARE(peer.received.first().senderPort(), localPort);
}

void TestClientSkt::udpBothBindsFail()
{
    QUdpSocket first;
    QUdpSocket second;
    // Looks for two neighbouring ports: first takes any free port and second tries the one after
    // it. If that one is in use both start again, up to 20 times. DontShareAddress keeps the
    // channel from binding alongside them.
    for (int attempt = 0; attempt < 20 && second.state() != QAbstractSocket::BoundState;
         ++attempt) {
        first.close();
        QVERIFY(first.bind(QHostAddress::Any, 0, QAbstractSocket::DontShareAddress));
        second.bind(QHostAddress::Any, first.localPort() + 1, QAbstractSocket::DontShareAddress);
    }
    QCOMPARE(second.state(), QAbstractSocket::BoundState);

    ClientSktUdp channel;
    Recorder recorder(&channel);
    // Both the target's number and the next one are taken, so plug() gives up: it returns false
    // after one message and without unpluged.
    QVERIFY(!channel.plug(loopback, first.localPort()));
    QCOMPARE(recorder.events.size(), 1);
    // The words must match the channel's message letter for letter, spelling included. The reason
    // after the comma is not checked.
    const QString failure = QStringLiteral("message UDP channel to 127.0.0.1:%1 opened faile, ")
                                .arg(first.localPort());
    QVERIFY2(recorder.events.first().startsWith(failure) && recorder.events.first().endsWith('!'),
             qPrintable(recorder.events.first()));
}

void TestClientSkt::udpInvalidEndpoint_data()
{
    QTest::addColumn<bool>("plugged");
    QTest::addColumn<QString>("endpoint");
    // An address that was never set prints as empty text, so the message ends in a bare ":0".
    QTest::newRow("never plugged") << false << ":0";
    QTest::newRow("port 0") << true << "127.0.0.1:0";
}

void TestClientSkt::udpInvalidEndpoint()
{
    QFETCH(bool, plugged);
    QFETCH(QString, endpoint);

    ClientSktUdp channel;
    // plug() accepts port 0, and the endpoint is checked on sending. The recorder starts after it,
    // so the opened message is not in the list.
    if (plugged)
        QVERIFY(channel.plug(loopback, 0));
    Recorder recorder(&channel);
    channel.send("[41]", 0);
    QCOMPARE(recorder.events,
             QStringList {"message failed to send data, invalid ip or port " + endpoint});
}

void TestClientSkt::udpSendsOneDatagram_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("datagram");
    QTest::newRow("text") << QByteArray("hi[0d 0a]") << 0 << QByteArray("hi\r\n");
    // An empty send is visible to a UDP peer, unlike on a TCP stream: one datagram of zero bytes
    // arrives.
    QTest::newRow("empty") << QByteArray() << 0 << QByteArray();
    QTest::newRow("json call framed")
        << QByteArray(R"({"to":"300"})") << 0x01
        << QByteArray::fromHex("0f2c0011") + R"({"to":"300"})" + QByteArray::fromHex("26");
}

void TestClientSkt::udpSendsOneDatagram()
{
    QFETCH(QByteArray, data);
    QFETCH(int, mode);
    QFETCH(QByteArray, datagram);

    UdpLink link;
    QVERIFY(link.open());
    link.channel.send(data, static_cast<quint8>(mode));
    QCOMPARE(link.recorder.events,
             QStringList({"countSend " + QString::number(datagram.size()),
                          QStringLiteral("dump [UDP]127.0.0.1:%1 <--- ").arg(link.peer.port())
                              + datagram.toHex()}));
    QTRY_COMPARE(link.peer.received.size(), 1);
    QCOMPARE(link.peer.received.first().data(), datagram);
}

void TestClientSkt::udpReceivesFromIPv4Sender_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::newRow("bytes") << QByteArray("hi\0", 3);
    QTest::newRow("empty") << QByteArray();
}

void TestClientSkt::udpReceivesFromIPv4Sender()
{
    QFETCH(QByteArray, datagram);

    UdpLink link;
    QVERIFY(link.open());
    // Its record for a capture, with the ends as the capture takes them.
    QObject::connect(
        &link.channel, &ClientSkt::traffic, &link.recorder, [&link](const WireTraffic &report) {
            // toIPv4Address() gives an IPv4-mapped IPv6 address the same text as plain IPv4, so
            // this line cannot tell them apart. The dump and newRecvData lines do that check.
            const auto end = [](const CaptureEndpoint &at) -> QString {
                return QHostAddress(at.address.toIPv4Address()).toString() + ':'
                    + QString::number(at.port);
            };
            link.recorder.events << QStringLiteral("traffic %1 %2 from %3 at %4")
                                        .arg(report.direction == CaptureDirection::Received
                                                 ? QStringLiteral("received")
                                                 : QStringLiteral("sent"),
                                             Recorder::hex(report.data, quint32(report.len)),
                                             end(report.peer), end(report.local));
        });
    const qint64 sent = link.peer.socket.writeDatagram(datagram, loopback,
                                                       link.channel.channelSocket.localPort());
    QCOMPARE(sent, datagram.size());

    // The channel socket takes IPv4 and IPv6; an IPv4 sender still shows as plain IPv4.
    const QString port = QString::number(link.peer.port());
    // One datagram gives four reports in this fixed order, and an empty one gives them too. The
    // local address is all zeros because the socket is not bound to one particular interface.
    QTRY_COMPARE(
        link.recorder.events,
        QStringList({"countRecv " + QString::number(datagram.size()),
                     "dump [UDP]127.0.0.1:" + port + " ---> " + datagram.toHex(),
                     "traffic received " + datagram.toHex() + " from 127.0.0.1:" + port
                         + " at 0.0.0.0:" + QString::number(link.channel.channelSocket.localPort()),
                     "newRecvData 127.0.0.1 " + port + ' ' + datagram.toHex()}));
}

void TestClientSkt::udpBurstReportedInRuns_data()
{
    QTest::addColumn<bool>("broadcastSocket");
    QTest::addColumn<int>("count");

    QTest::newRow("channel socket, one") << false << 1;
    QTest::newRow("channel socket, burst") << false << 200;
    QTest::newRow("broadcast socket, burst") << true << 200;
}

// Datagrams that arrive between two turns are all reported, each as it would be alone and in
// arrival order, in runs of reports that let the window pay once per run.
void TestClientSkt::udpBurstReportedInRuns()
{
    QFETCH(bool, broadcastSocket);
    QFETCH(int, count);

    UdpLink link;
    QVERIFY(link.open());
    QUdpSocket &socket
        = broadcastSocket ? link.channel.broadcastSocket : link.channel.channelSocket;
    // plug() leaves this socket unbound, so the test binds it to get a port the peer can write to.
    if (broadcastSocket)
        QVERIFY2(socket.bind(loopback, 0), qPrintable(socket.errorString()));
    int outsideRuns = 0; // reports made outside a run of reports
    // Asks at each countRecv whether a run is open. A single one outside a run makes the last
    // check fail.
    connect(&link.channel, &ClientSkt::countRecv, &link.channel,
            [&outsideRuns] { outsideRuns += ReportBatch::isOpen() ? 0 : 1; });

    QStringList expected;
    const QString port = QString::number(link.peer.port());
    for (int i = 0; i < count; ++i) {
        // Sizes 0, 1, 2 ... so that each datagram shows in its own report.
        const QByteArray datagram(i % 64, char('a' + i % 26));
        QCOMPARE(link.peer.socket.writeDatagram(datagram, loopback, socket.localPort()),
                 qint64(datagram.size()));
        expected << "countRecv " + QString::number(datagram.size())
                 << "dump [UDP]127.0.0.1:" + port + " ---> " + datagram.toHex()
                 << "newRecvData 127.0.0.1 " + port + ' ' + datagram.toHex();
    }
    // The channel's reader takes them off the socket meanwhile, without this thread's loop.
    QDeadlineTimer deadline(10000);
    while (socket.hasPendingDatagrams() && !deadline.hasExpired())
        QThread::msleep(1);
    QVERIFY(!socket.hasPendingDatagrams());
    // The reader has emptied the socket, yet nothing may be reported so far: reports wait for the
    // owner's event loop, which the next check runs.
    QCOMPARE(link.recorder.events, QStringList());
    QTRY_COMPARE(link.recorder.events, expected);
    QCOMPARE(outsideRuns, 0);
}

// A window that does not come back to its loop for a while loses nothing: the datagrams wait
// for it, far more of them than the system would hold.
void TestClientSkt::udpBusyOwnerLosesNothing()
{
    UdpLink link;
    QVERIFY(link.open());
    constexpr int count = 3000;
    constexpr int perMillisecond = 10;
    const QByteArray datagram(64, 'x');
    for (int i = 0; i < count; ++i) {
        QCOMPARE(link.peer.socket.writeDatagram(datagram, loopback,
                                                link.channel.channelSocket.localPort()),
                 qint64(datagram.size()));
        // The pause after every tenth datagram gives the channel's reader time to empty the
        // socket. Running events here instead would mean the owner is no longer busy.
        if (i % perMillisecond == 0)
            QThread::msleep(1); // busy: no event is handled here
    }
    QTRY_COMPARE_WITH_TIMEOUT(link.recorder.events.filter("countRecv").size(), count, 20000);
    QCOMPARE(link.recorder.events.filter("message").size(), 0);
}

void TestClientSkt::udpUnplug()
{
    UdpLink link;
    QVERIFY(link.open());
    link.channel.unplug();
    // An unplug() by the owner reports both events before it returns, unlike the end that follows
    // a failed send in udpRefusedDatagram.
    QCOMPARE(link.recorder.events, QStringList({"message UDP channel closed!", "unpluged"}));
    QCOMPARE(link.channel.channelSocket.state(), QAbstractSocket::UnconnectedState);
}

void TestClientSkt::udpRefusedDatagram_data()
{
    QTest::addColumn<bool>("broadcast");
    QTest::newRow("channel socket unplugs") << false;
    QTest::newRow("broadcast socket stays") << true;
}

// A datagram larger than UDP allows is refused inside the send. The form holds a non-recursive
// lock around each send, so the channel's end must reach it after the send returns.
void TestClientSkt::udpRefusedDatagram()
{
    QFETCH(bool, broadcast);
    if (broadcast && !hasPeerHost())
        QSKIP(isolatedOnly);

    UdpLink link;
    // Broadcasting needs no plug, so in that case only the peer's port is set up and the event
    // list is empty from the start.
    QVERIFY(broadcast ? link.peer.bind() : link.open());
    ClientSktUdp &channel = link.channel;
    const QStringList &events = link.recorder.events;
    QMutex formLock;
    bool lockFreeAtUnplug = false;
    QObject *unplugSender = nullptr; // the form finds the channel to release this way
    connect(&channel, &ClientSkt::unpluged, this, [&] {
        // sender() gives the channel only while this slot runs, and only because the test object
        // is the connection's context.
        unplugSender = sender();
        // tryLock() does not block. If the signal came from inside the send, this thread would
        // still hold the lock, and the call would return false instead of hanging the test.
        lockFreeAtUnplug = formLock.tryLock();
        if (lockFreeAtUnplug)
            formLock.unlock();
    });

    // An IPv4 UDP datagram carries at most 65507 bytes of data, so the system refuses 70000.
    const QByteArray tooLarge(70000, 'a');
    formLock.lock();
    if (broadcast)
        channel.boardcastSend(link.peer.port(), QString::fromLatin1(tooLarge), 0);
    else
        channel.send(tooLarge, 0);
    formLock.unlock();

    const QString target
        = broadcast ? QStringLiteral("255.255.255.255") : QStringLiteral("127.0.0.1");
    const QString failure = QStringLiteral("message failed to send data to %1:%2 [0]")
                                .arg(target)
                                .arg(link.peer.port());
    if (broadcast) {
        // A failed broadcast leaves just its own message: no socket error is reported and the
        // channel is not closed.
        QCOMPARE(events, QStringList {failure});
        return;
    }
    // Three events exist when the send returns: the socket error, the closed message and the
    // failure. unpluged comes fourth, once QTRY_COMPARE runs the event loop, and by then the lock
    // has been released.
    QCOMPARE(events.size(), 3);
    QVERIFY2(events.first().startsWith("message UDP socket error "), qPrintable(events.first()));
    QCOMPARE(link.recorder.after(1), QStringList({"message UDP channel closed!", failure}));
    QTRY_COMPARE(events.size(), 4);
    QCOMPARE(events.last(), QString("unpluged"));
    QVERIFY(lockFreeAtUnplug);
    QCOMPARE(unplugSender, &channel);
}

void TestClientSkt::broadcastFindsDevice_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("datagram");
    QTest::newRow("probe") << "[ce 00 ce]" << 0 << QByteArray::fromHex("ce00ce");
    // A broadcast never takes the length prefix.
    QTest::newRow("json call with prefix flag") << R"({"call":"system.info"})" << 0x21
                                                << QByteArray::fromHex("0f00001b")
            + R"({"call":"system.info"})" + QByteArray::fromHex("0f");
}

void TestClientSkt::broadcastFindsDevice()
{
    QFETCH(QString, text);
    QFETCH(int, mode);
    QFETCH(QByteArray, datagram);
    if (!hasPeerHost())
        QSKIP(isolatedOnly);

    Player device(devicePort, {});
    QTRY_VERIFY_WITH_TIMEOUT(device.ready(), 10000);
    ClientSktUdp channel; // never plugged: broadcasting needs no endpoint
    Recorder recorder(&channel);
    QLoggingCategory::setFilterRules(QStringLiteral("quillon.channel.debug=true"));
    const auto quiet = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    QTest::ignoreMessage(QtDebugMsg,
                         QByteArray("boardcast: \"" + datagram.toHex() + "\"").constData());
    channel.boardcastSend(devicePort, text, static_cast<quint8>(mode));

    const QString hex = QString::fromLatin1(datagram.toHex());
    // The device answers the probe with ef00ef and a JSON call with the acknowledgement, here on
    // channel 0 because the call has no "to".
    const QByteArray answerBytes = datagram == QByteArray::fromHex("ce00ce")
        ? QByteArray::fromHex("ef00ef")
        : acknowledgement(0);
    const QString answer = QString::fromLatin1(answerBytes.toHex());
    const QString from = QStringLiteral("198.51.100.2 %1 ").arg(devicePort);
    // Two events come from the send and three from the answer. The send names the broadcast
    // address, but the answer carries the device's own, and that is how a device is found.
    QTRY_COMPARE(recorder.events.size(), 5);
    QCOMPARE(
        recorder.events,
        QStringList({"countSend " + QString::number(datagram.size()),
                     QStringLiteral("dump [UDP]255.255.255.255:%1 <--- ").arg(devicePort) + hex,
                     "countRecv " + QString::number(answerBytes.size()),
                     QStringLiteral("dump [UDP]198.51.100.2:%1 ---> ").arg(devicePort) + answer,
                     "newRecvData " + from + answer}));
    // Retried, because an answer at the channel does not mean that the device's record can already
    // be read.
    QTRY_VERIFY(!device.senderOf("udp", datagram).isEmpty());
    QVERIFY(device.senderOf("udp", datagram).startsWith("198.51.100.1:"));
}

void TestClientSkt::deviceAnswersCalls_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::newRow("tcp") << true;
    QTest::newRow("udp") << false;
}

void TestClientSkt::deviceAnswersCalls()
{
    QFETCH(bool, tcp);
    if (!hasPeerHost())
        QSKIP(isolatedOnly);

    Player device(devicePort, {});
    QTRY_VERIFY_WITH_TIMEOUT(device.ready(), 10000);
    std::unique_ptr<ClientSkt> channel;
    if (tcp)
        channel = std::make_unique<ClientSktTcp>();
    else
        channel = std::make_unique<ClientSktUdp>();
    QSignalSpy received(channel.get(), &ClientSkt::countRecv);
    QVERIFY(received.isValid());
    QVERIFY(channel->plug(peerHost, tcp ? devicePort : devicePort));
    const QByteArray call = R"({"call":"player.info","to":"192.168.1.23"})";
    // Over TCP this runs while the connection is still being made, as in tcpSendsWhileConnecting.
    // Mode 0x21 adds the length prefix, which the UDP call goes without.
    channel->send(call, tcp ? 0x21 : 0x01);

    // Framed on the channel that the call's "to" names, over TCP behind the length prefix.
    QVERIFY(received.wait(10000));
    // Only the size is compared, and the first report must hold the whole answer. Over TCP the
    // device puts a 2-byte prefix in front of its answer too.
    QCOMPARE(received.first().first().toInt(), acknowledgement(23).size() + (tcp ? 2 : 0));
    const QByteArray wire = (tcp ? QByteArray::fromHex("002f") : QByteArray())
        + QByteArray::fromHex("0f17002f") + call + QByteArray::fromHex("2c");
    const char *kind = tcp ? "tcp" : "udp";
    QTRY_VERIFY(!device.senderOf(kind, wire).isEmpty());
    const QString from = device.senderOf(kind, wire);
    // A UDP channel sends from the device's own port number when that is free here.
    if (tcp)
        QVERIFY2(from.startsWith("198.51.100.1:"), qPrintable(from));
    else
        QCOMPARE(from, QStringLiteral("198.51.100.1:%1").arg(devicePort));
}

// Supplies main() with a QCoreApplication, which is enough for sockets and the event loop without
// a GUI. The moc include after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestClientSkt)
#include "tst_clientskt.moc"
