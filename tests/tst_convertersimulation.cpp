// The stand-in converter's rules, without a socket: what each datagram gets back, and which
// settings n2c.set may leave in its record. Whatever comes off the wire is checked first.
#include "convertersimulation.h"

#include <QJsonDocument>
#include <QNetworkAddressEntry>
#include <QtTest>

namespace {

// Hands datagrams straight to ConverterSimulation::take() and checks the answers, the refusal and
// the record held afterwards. Each run builds its own converter from a starting record, a number
// of acknowledgements and a flag for keeping settings, so nothing carries over between table rows.
// Expected records and answers are derived from this one constant through with() and infoAnswer().
// Whether a sender may be answered at all is a separate static check, tried against network cards
// made up in the test.
const QJsonObject record {{"uuid", "u-1"},
                          {"appVersion", 1.5},
                          {"romVersion", "V2.0"},
                          {"baud", 9600},
                          {"pluginName", "OvTcp485"}};

// Builds the exact bytes expected. QJsonObject keeps its keys sorted, so the order they are
// written in here does not matter to the comparison.
QByteArray infoAnswer(const QJsonObject &arg)
{
    return QJsonDocument(QJsonObject {{"ack", "n2c.info"}, {"arg", arg}})
        .toJson(QJsonDocument::Compact);
}

// Takes the object by value, so the shared record stays unchanged and calls can be nested to
// change several keys.
QJsonObject with(QJsonObject object, const QString &key, const QJsonValue &value)
{
    object.insert(key, value);
    return object;
}

} // namespace

class TestConverterSimulation : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void setKeepsOnlyWhatAConverterTakes_data();
    void setKeepsOnlyWhatAConverterTakes();
    void setTakesBackTheModeItReports();
    void answersOneHostAlone_data();
    void answersOneHostAlone();
};

void TestConverterSimulation::answers_data()
{
    QTest::addColumn<QByteArray>("datagram");
    // How often a call other than n2c.info is acknowledged.
    QTest::addColumn<int>("acks");
    QTest::addColumn<QList<QByteArray>>("answers");

    const QList<QByteArray> none;
    QTest::newRow("n2c.info: the record")
        << QByteArray(R"({"call":"n2c.info"})") << 1 << QList<QByteArray> {infoAnswer(record)};
    // The number of acks does not apply to n2c.info: it gets one answer for 3, and also for 0 in
    // the next case.
    QTest::newRow("n2c.info once, whatever the acks")
        << QByteArray(R"({"call":"n2c.info"})") << 3 << QList<QByteArray> {infoAnswer(record)};
    QTest::newRow("n2c.info answered also with --acks 0")
        << QByteArray(R"({"call":"n2c.info"})") << 0 << QList<QByteArray> {infoAnswer(record)};
    QTest::newRow("n2c.uploadLog") << QByteArray(R"({"call":"n2c.uploadLog"})") << 1
                                   << QList<QByteArray> {R"({"ack":"n2c.uploadLog"})"};
    QTest::newRow("n2c.update twice")
        << QByteArray(R"({"call":"n2c.update"})") << 2
        << QList<QByteArray> {R"({"ack":"n2c.update"})", R"({"ack":"n2c.update"})"};
    // With no acks the call is known but unanswered, and answers() then expects a refusal text
    // just as for an unknown call.
    QTest::newRow("n2c.factory never") << QByteArray(R"({"call":"n2c.factory"})") << 0 << none;
    // The acknowledgement carries only the call's name, none of the settings sent.
    QTest::newRow("n2c.set") << QByteArray(R"({"arg":{"baud":4800,"pluginName":"Net485"},)"
                                           R"("call":"n2c.set"})")
                             << 1 << QList<QByteArray> {R"({"ack":"n2c.set"})"};
    QTest::newRow("a call no converter knows")
        << QByteArray(R"({"call":"n2c.reboot"})") << 1 << none;
    // Names are matched by exact case.
    QTest::newRow("a call in capitals") << QByteArray(R"({"call":"N2C.INFO"})") << 1 << none;
    QTest::newRow("a call that is no text") << QByteArray(R"({"call":["n2c.info"]})") << 1 << none;
    // It has an "ack" but no "call", so a converter that hears another's answer stays silent.
    QTest::newRow("an answer, not a call") << infoAnswer(record) << 1 << none;
    QTest::newRow("not JSON") << QByteArray("n2c.info") << 1 << none;
    QTest::newRow("empty") << QByteArray() << 1 << none;
    // Valid JSON, but the top level must be an object.
    QTest::newRow("a JSON array") << QByteArray(R"(["n2c.info"])") << 1 << none;
    // The largest payload of a UDP datagram over IPv4, 65535 less 20 and 8 bytes of headers. Each
    // byte opens an object that is never closed, so parsing has to fail cleanly at any depth.
    QTest::newRow("65507 bytes") << QByteArray(65507, '{') << 1 << none;
}

// Each n2c call gets its answer, n2c.info its record; nothing else gets anything, and nothing
// of the request is echoed.
void TestConverterSimulation::answers()
{
    QFETCH(QByteArray, datagram);
    QFETCH(int, acks);
    QFETCH(QList<QByteArray>, answers);

    ConverterSimulation converter({record, acks, true});
    const ConverterSimulation::Outcome outcome = converter.take(datagram);
    QCOMPARE(outcome.answers, answers);
    // Exactly one of the two is present: either there are answers, or the refusal says why there
    // are none.
    QCOMPARE(outcome.refusal.isEmpty(), !answers.isEmpty());
}

void TestConverterSimulation::setKeepsOnlyWhatAConverterTakes_data()
{
    // A QJsonValue rather than an object, so that a row can also pass an array or, as Undefined,
    // no arg at all.
    QTest::addColumn<QJsonValue>("arg");
    QTest::addColumn<QJsonObject>("kept"); // the record after it; record: nothing kept
    QTest::addColumn<bool>("acknowledged");

    const QJsonObject both = with(with(record, "baud", 115200), "pluginName", "OvUdp485");
    QTest::newRow("a rate and a mode")
        << QJsonValue(QJsonObject {{"baud", 115200}, {"pluginName", "OvUdp485"}}) << both << true;
    // A key left out keeps its old value: the mode stays OvTcp485.
    QTest::newRow("the rate alone")
        << QJsonValue(QJsonObject {{"baud", 4800}}) << with(record, "baud", 4800) << true;
    // An empty mode is a value of its own and replaces the old one, unlike a missing key.
    QTest::newRow("the window's other mode")
        << QJsonValue(QJsonObject {{"baud", 38400}, {"pluginName", ""}})
        << with(with(record, "baud", 38400), "pluginName", "") << true;
    // An empty arg is a valid request that changes nothing, so it is acknowledged, whereas a
    // missing arg is refused below.
    QTest::newRow("nothing to set") << QJsonValue(QJsonObject()) << record << true;
    // The mode alone would be accepted, but the bad rate must stop it too. Both have to be checked
    // before either is stored.
    QTest::newRow("a rate not offered")
        << QJsonValue(QJsonObject {{"baud", 57600}, {"pluginName", "Net485"}}) << record << false;
    // Cutting the fraction off would give 9600, a rate on offer, so the number must be checked
    // before it is made an int.
    QTest::newRow("a rate with a fraction")
        << QJsonValue(QJsonObject {{"baud", 9600.5}}) << record << false;
    // Converting a double this large to int is undefined behaviour in C++, so the range has to be
    // checked first.
    QTest::newRow("a rate beyond any int")
        << QJsonValue(QJsonObject {{"baud", 1e300}}) << record << false;
    // Text is not converted, even when it spells a rate on offer.
    QTest::newRow("a rate as text")
        << QJsonValue(QJsonObject {{"baud", "9600"}}) << record << false;
    QTest::newRow("a mode in other case")
        << QJsonValue(QJsonObject {{"pluginName", "net485"}}) << record << false;
    QTest::newRow("a mode no converter runs")
        << QJsonValue(QJsonObject {{"pluginName", "../../bin/sh"}}) << record << false;
    QTest::newRow("a mode that is no text")
        << QJsonValue(QJsonObject {{"pluginName", 2}}) << record << false;
    QTest::newRow("no arg object") << QJsonValue(QJsonArray {9600}) << record << false;
    QTest::newRow("no arg") << QJsonValue(QJsonValue::Undefined) << record << false;
}

// n2c.set leaves a rate the converter offers and a mode it knows; anything else is refused
// whole, unacknowledged, and the record stays as it was.
void TestConverterSimulation::setKeepsOnlyWhatAConverterTakes()
{
    QFETCH(QJsonValue, arg);
    QFETCH(QJsonObject, kept);
    QFETCH(bool, acknowledged);

    QJsonObject request {{"call", "n2c.set"}};
    // Undefined leaves the key out, so the request is just the call.
    if (!arg.isUndefined())
        request.insert("arg", arg);
    ConverterSimulation converter({record, 1, true});
    const ConverterSimulation::Outcome outcome
        = converter.take(QJsonDocument(request).toJson(QJsonDocument::Compact));
    QCOMPARE(outcome.answers.size(), acknowledged ? 1 : 0);
    QCOMPARE(converter.record(), kept);
    // The record is asked for over the protocol as well, so a change must show in the next
    // n2c.info. value(0) gives empty bytes if there is no answer, which fails the comparison
    // instead of reading past the list.
    QCOMPARE(converter.take(R"({"call":"n2c.info"})").answers.value(0), infoAnswer(kept));

    // One that keeps nothing acknowledges what it would have kept, and its record stays.
    ConverterSimulation deaf({record, 1, false});
    // The same request must be judged the same way: what the first converter refuses, this one
    // does not acknowledge either.
    QCOMPARE(deaf.take(QJsonDocument(request).toJson(QJsonDocument::Compact)).answers.size(),
             acknowledged ? 1 : 0);
    QCOMPARE(deaf.record(), record);
}

// The configurator sends back a mode it does not know as the converter reported it: that one
// is taken, another unknown one is not.
void TestConverterSimulation::setTakesBackTheModeItReports()
{
    // The mode holds control characters, so it also has to come through JSON writing and parsing
    // unchanged to match.
    const QJsonObject odd = with(record, "pluginName", "\x1b]0;x\a\u202e");
    ConverterSimulation converter({odd, 1, true});
    // The converter is captured by reference, so its record carries over from one call to the
    // next. The rate is 19200 each time, which leaves the mode to decide.
    const auto set = [&converter](const QString &mode) {
        const QJsonObject request {{"call", "n2c.set"},
                                   {"arg", QJsonObject {{"baud", 19200}, {"pluginName", mode}}}};
        return converter.take(QJsonDocument(request).toJson(QJsonDocument::Compact));
    };
    QCOMPARE(set("Modbus").answers.size(), 0);
    // The rate was acceptable, yet it must still be 9600 because the mode was refused.
    QCOMPARE(converter.record(), odd);
    QCOMPARE(set(odd.value("pluginName").toString()).answers.size(), 1);
    // Only the rate differs now, which shows that the accepted request was really stored.
    QCOMPARE(converter.record(), with(odd, "baud", 19200));
}

void TestConverterSimulation::answersOneHostAlone_data()
{
    QTest::addColumn<QString>("sender");
    QTest::addColumn<int>("port");
    QTest::addColumn<bool>("answered");

    QTest::newRow("a host") << "198.51.100.1" << 40000 << true;
    QTest::newRow("this machine") << "127.0.0.1" << 40000 << true;
    // The sender need not be in a subnet of any card, and any port but 0 will do.
    QTest::newRow("a host of another subnet") << "192.0.2.7" << 1 << true;
    QTest::newRow("port 0") << "198.51.100.1" << 0 << false;
    QTest::newRow("the limited broadcast") << "255.255.255.255" << 40000 << false;
    // By its form this is an ordinary address. Only the list of cards shows that it reaches a
    // whole subnet.
    QTest::newRow("a card's broadcast") << "198.51.100.255" << 40000 << false;
    // Every card's broadcast has to be compared, not just the first one's.
    QTest::newRow("the other card's broadcast") << "203.0.113.255" << 40000 << false;
    QTest::newRow("multicast") << "239.255.0.1" << 40000 << false;
    QTest::newRow("no address") << "0.0.0.0" << 40000 << false;
    QTest::newRow("IPv6") << "::1" << 40000 << false;
}

// A sender that names many hosts, as a forged datagram may, gets no answer: it would go to all.
void TestConverterSimulation::answersOneHostAlone()
{
    QFETCH(QString, sender);
    QFETCH(int, port);
    QFETCH(bool, answered);

    QList<QNetworkAddressEntry> cards;
    for (const char *subnet : {"198.51.100.1/24", "203.0.113.1/24"}) {
        const QPair<QHostAddress, int> parsed = QHostAddress::parseSubnet(subnet);
        QNetworkAddressEntry card;
        // The part before the slash is the card's own address, the part after it the prefix
        // length.
        card.setIp(QHostAddress(QString(subnet).section('/', 0, 0)));
        card.setPrefixLength(parsed.second);
        // QNetworkAddressEntry does not work out the broadcast from address and prefix, so it is
        // set here. Filling the last eight bits is right only for a /24, where the final number
        // becomes 255; another prefix in the list above would need another mask.
        card.setBroadcast(QHostAddress(parsed.first.toIPv4Address() | 0xffu));
        cards << card;
    }
    QCOMPARE(ConverterSimulation::reachesOneHost(QHostAddress(sender), port, cards), answered);
}

QTEST_GUILESS_MAIN(TestConverterSimulation)
#include "tst_convertersimulation.moc"
