// The converter link without a window: it finds and configures the simulated converter, and
// reports every answer that comes to its socket, a whole burst before it says it is drained.
#include "converterlink.h"
#include "converterpeer.h"

#include <QJsonDocument>
#include <QThread>
#include <QtTest>

#include <functional>

namespace {

const QByteArray infoQuery = R"({"call":"n2c.info"})";
const QString converterAddress = "198.51.100.2"; // the peer host of tools/isolated
const QString firstUuid = "00-11-22-33-44-55"; // the simulated converter's default
const QString routedAddress = "192.0.2.2"; // behind the peer, in tools/isolated --routed

using Command = std::function<void(ConverterLink &, const QHostAddress &)>;
using Signals = QList<QVariantList>; // what a QSignalSpy holds

QByteArray infoAnswer(const QJsonObject &arg)
{
    return QJsonDocument(QJsonObject {{"ack", "n2c.info"}, {"arg", arg}})
        .toJson(QJsonDocument::Compact);
}

// A converter on 127.0.0.1 that the test speaks for; the link is bound by a first send to it.
class LoopbackConverter
{
public:
    explicit LoopbackConverter(ConverterLink &link)
        : m_link(link)
    {
        QVERIFY2(m_socket.bind(QHostAddress::LocalHost), qPrintable(m_socket.errorString()));
        m_link.sendData("hello", QHostAddress::LocalHost, m_socket.localPort());
        QCOMPARE(m_link.socket().state(), QAbstractSocket::BoundState);
    }

    void send(const QByteArray &datagram)
    {
        QCOMPARE(
            m_socket.writeDatagram(datagram, QHostAddress::LocalHost, m_link.socket().localPort()),
            qint64(datagram.size()));
    }

private:
    ConverterLink &m_link;
    QUdpSocket m_socket;
};

} // namespace

Q_DECLARE_METATYPE(Command)

class TestConverterLink : public QObject
{
    Q_OBJECT

private slots:
    void searchFindsConverter();
    void commands_data();
    void commands();
    void answers_data();
    void answers();
    void busyOwnerGetsWholeBurst();
    void queryByAddress_data();
    void queryByAddress();
    void routedConverterByAddress();

private:
    static bool startConverter(Converter &converter);
};

bool TestConverterLink::startConverter(Converter &converter)
{
    return QTest::qWaitFor([&converter] { return converter.ready(); });
}

// The search reaches the converter, whose answer comes back as its record, with the address it
// came from.
void TestConverterLink::searchFindsConverter()
{
    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    Converter converter({"--baud", "19200", "--mode", "Net485"});
    QVERIFY(startConverter(converter));
    ConverterLink link;
    QSignalSpy found(&link, &ConverterLink::converterAnswered);
    QVERIFY(found.isValid());
    QSignalSpy drained(&link, &ConverterLink::drained);
    link.search();

    QTRY_COMPARE(found.size(), 1);
    QCOMPARE(found[0][0].toString(), firstUuid);
    const QJsonObject record {{"uuid", firstUuid},      {"romVersion", "V2.0"},
                              {"appVersion", 1.5},      {"baud", 19200},
                              {"pluginName", "Net485"}, {"ip", converterAddress}};
    QCOMPARE(found[0][1].toJsonObject(), record);
    QTRY_VERIFY(!drained.isEmpty());

    const Received query = converter.received().first();
    QCOMPARE(query.bytes, infoQuery);
    QCOMPARE(query.destination, "255.255.255.255");
    QCOMPARE(query.port, link.socket().localPort());
}

void TestConverterLink::commands_data()
{
    QTest::addColumn<Command>("command");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("call");

    QTest::newRow("set, byte mode") << Command([](ConverterLink &link, const QHostAddress &to) {
        link.set(to, 115200, "OvUdp485");
    }) << QByteArray(R"({"arg":{"baud":115200,"pluginName":"OvUdp485"},"call":"n2c.set"})")
                                    << "n2c.set";
    QTest::newRow("set, other mode")
        << Command([](ConverterLink &link, const QHostAddress &to) { link.set(to, 38400, ""); })
        << QByteArray(R"({"arg":{"baud":38400,"pluginName":""},"call":"n2c.set"})") << "n2c.set";
    QTest::newRow("uploadLog") << Command(&ConverterLink::uploadLog)
                               << QByteArray(R"({"call":"n2c.uploadLog"})") << "n2c.uploadLog";
    QTest::newRow("update") << Command(&ConverterLink::update)
                            << QByteArray(R"({"call":"n2c.update"})") << "n2c.update";
    QTest::newRow("factory") << Command(&ConverterLink::factory)
                             << QByteArray(R"({"call":"n2c.factory"})") << "n2c.factory";
}

// A program without a window finds the converter and sends it a call at the address its record
// gives: the request arrives byte for byte from the search's port, and the acknowledgement comes
// back by name.
void TestConverterLink::commands()
{
    QFETCH(Command, command);
    QFETCH(QByteArray, request);
    QFETCH(QString, call);

    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    Converter converter({});
    QVERIFY(startConverter(converter));
    ConverterLink link;
    QSignalSpy found(&link, &ConverterLink::converterAnswered);
    QSignalSpy acknowledged(&link, &ConverterLink::acknowledged);
    QVERIFY(acknowledged.isValid());
    link.search();
    QTRY_COMPARE(found.size(), 1);

    command(link, QHostAddress(found[0][1].toJsonObject().value("ip").toString()));
    QTRY_COMPARE(converter.received().size(), 2);
    const Received sent = converter.received()[1];
    QCOMPARE(sent.bytes, request);
    QCOMPARE(sent.destination, converterAddress);
    QCOMPARE(sent.port, converter.received()[0].port);

    QTRY_COMPARE(acknowledged.size(), 1);
    // Named with its sender, so that a program talking to several converters tells them apart.
    QCOMPARE(acknowledged[0], (QVariantList {call, converterAddress}));
    QCOMPARE(found.size(), 1);
}

void TestConverterLink::answers_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<Signals>("found"); // converterAnswered
    QTest::addColumn<Signals>("acknowledged");

    const QString loopback = "127.0.0.1";
    QTest::newRow("record, its own ip not believed")
        << infoAnswer({{"uuid", "a"}, {"ip", "10.1.2.3"}, {"baud", 4800}})
        << Signals {{"a", QJsonObject {{"uuid", "a"}, {"ip", loopback}, {"baud", 4800}}}}
        << Signals();
    QTest::newRow("record without uuid")
        << QByteArray(R"({"ack":"n2c.info"})") << Signals {{"", QJsonObject {{"ip", loopback}}}}
        << Signals();
    QTest::newRow("acknowledgement")
        << QByteArray(R"({"ack":"n2c.set"})") << Signals() << Signals {{"n2c.set", loopback}};
    QTest::newRow("acknowledgement of a call never sent")
        << QByteArray(R"({"ack":"n2c.reboot"})") << Signals() << Signals {{"n2c.reboot", loopback}};
    QTest::newRow("ack in capitals") << QByteArray(R"({"ack":"N2C.INFO","arg":{"uuid":"x"}})")
                                     << Signals() << Signals {{"N2C.INFO", loopback}};
    QTest::newRow("not JSON") << QByteArray("hello") << Signals() << Signals();
    QTest::newRow("empty") << QByteArray() << Signals() << Signals();
    QTest::newRow("65507 bytes") << QByteArray(65507, '{') << Signals() << Signals();
    QTest::newRow("a request") << QByteArray(R"({"call":"n2c.set"})") << Signals() << Signals();
}

// Each datagram is reported by the one signal its "ack" calls for, or by none; the link goes on
// reading after it.
void TestConverterLink::answers()
{
    QFETCH(QByteArray, datagram);
    QFETCH(Signals, found);
    QFETCH(Signals, acknowledged);

    ConverterLink link;
    LoopbackConverter converter(link);
    QSignalSpy foundSpy(&link, &ConverterLink::converterAnswered);
    QSignalSpy acknowledgedSpy(&link, &ConverterLink::acknowledged);
    converter.send(datagram);
    // Datagrams from one socket are read in the order sent: once this one is reported, the
    // first one is.
    converter.send(infoAnswer({{"uuid", "last"}}));
    QTRY_VERIFY(!foundSpy.isEmpty() && foundSpy.last().first() == "last");

    foundSpy.removeLast();
    QCOMPARE(Signals(foundSpy), found);
    QCOMPARE(Signals(acknowledgedSpy), acknowledged);
}

// An owner slower with each answer than a slice of reading gets a burst in many slices, the event
// loop running in between: every answer in order, and drained() only once none waits. The link
// keeps listening afterwards.
void TestConverterLink::busyOwnerGetsWholeBurst()
{
    constexpr int burst = 10;
    constexpr unsigned long busyMs = 6; // per answer: longer than a slice of reading

    ConverterLink link;
    LoopbackConverter converter(link);
    QStringList uuids;
    QList<int> listedWhenDrained;
    connect(&link, &ConverterLink::converterAnswered, this, [&uuids](const QString &uuid) {
        uuids.append(uuid);
        QThread::msleep(busyMs);
    });
    connect(&link, &ConverterLink::drained, this,
            [&uuids, &listedWhenDrained] { listedWhenDrained.append(uuids.size()); });

    QStringList sent;
    for (int i = 0; i < burst; ++i) {
        sent.append(QString("answer %1").arg(i));
        converter.send(infoAnswer({{"uuid", sent.last()}}));
    }
    QTRY_COMPARE(uuids, sent);
    QTRY_VERIFY(!listedWhenDrained.isEmpty());
    QCOMPARE(listedWhenDrained.first(), burst);

    sent.append("after the burst");
    converter.send(infoAnswer({{"uuid", sent.last()}}));
    QTRY_COMPARE(uuids, sent);
    QTRY_COMPARE(listedWhenDrained.last(), burst + 1);
}

void TestConverterLink::queryByAddress_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("the converter's address") << converterAddress;
    QTest::newRow("its subnet's broadcast address") << "198.51.100.255";
}

// The query sent to one address finds the converter as the search does, from the same socket.
void TestConverterLink::queryByAddress()
{
    QFETCH(QString, address);

    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    Converter converter({});
    QVERIFY(startConverter(converter));
    ConverterLink link;
    QSignalSpy found(&link, &ConverterLink::converterAnswered);
    link.query(QHostAddress(address));

    QTRY_COMPARE(found.size(), 1);
    QCOMPARE(found[0][0].toString(), firstUuid);
    QCOMPARE(found[0][1].toJsonObject().value("ip").toString(), converterAddress);
    QTRY_COMPARE(converter.received().size(), 1); // its own report may come after its answer
    const Received query = converter.received().first();
    QCOMPARE(query.bytes, infoQuery);
    QCOMPARE(query.destination, address);
    QCOMPARE(query.port, link.socket().localPort());
}

// A converter behind a router hears no search, but answers the query sent to its address, and
// takes its commands there; the converter on this side of the router hears only the search.
void TestConverterLink::routedConverterByAddress()
{
    if (!hasRoutedPeer())
        QSKIP(routedOnly);
    Converter near({});
    Converter routed({"--uuid", "routed"}, PeerHost::Routed);
    QVERIFY(startConverter(near));
    QVERIFY(startConverter(routed));
    ConverterLink link;
    QSignalSpy found(&link, &ConverterLink::converterAnswered);
    QSignalSpy acknowledged(&link, &ConverterLink::acknowledged);
    link.search();
    QTRY_COMPARE(found.size(), 1);
    QCOMPARE(found[0][0].toString(), firstUuid);

    // Sent after the search by the same way: had the broadcast got through, it would be first.
    link.query(QHostAddress(routedAddress));
    QTRY_COMPARE(found.size(), 2);
    QCOMPARE(found[1][0].toString(), "routed");
    QCOMPARE(found[1][1].toJsonObject().value("ip").toString(), routedAddress);
    QTRY_COMPARE(routed.received().size(), 1); // its own report may come after its answer
    QCOMPARE(routed.received()[0].bytes, infoQuery);
    QCOMPARE(routed.received()[0].destination, routedAddress);

    link.uploadLog(QHostAddress(found[1][1].toJsonObject().value("ip").toString()));
    QTRY_COMPARE(acknowledged.size(), 1);
    QTRY_COMPARE(routed.received().size(), 2);
    QCOMPARE(routed.received()[1].bytes, QByteArray(R"({"call":"n2c.uploadLog"})"));
    QCOMPARE(routed.received()[1].destination, routedAddress);
    QCOMPARE(routed.received()[1].port, link.socket().localPort());
    QTRY_COMPARE(near.received().size(), 1); // the search alone
}

QTEST_GUILESS_MAIN(TestConverterLink)
#include "tst_converterlink.moc"
