// The framing choice: which encoding texts and settings put a buffer in the device frame.
#include "clientskt.h"
#include "codec.h"
#include "framing.h"

#include <QtTest>

// Drives two free functions through tables: chooseFraming turns an encoding text and two switches
// into a Framing value, and channelSend turns data and such a value into bytes, mode flags and an
// error text. Qt Test runs a _data function first, then calls the test of the same name once per
// row. The rows carry Framing values as QVariants, so the type has to be declared to the meta-type
// system before a column uses it.
Q_DECLARE_METATYPE(Framing)

class TestFraming : public QObject
{
    Q_OBJECT

private slots:
    void choose_data();
    void choose();
    void encodingTextsChooseTheirFraming();
    void channelSend_data();
    void channelSend();
};

void TestFraming::choose_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("wrapJson");
    QTest::addColumn<bool>("raw");
    QTest::addColumn<Framing>("framing");

    QTest::newRow("empty, json on") << "" << true << false << Framing::DeviceFrame;
    QTest::newRow("any other text, json on") << "json" << true << false << Framing::DeviceFrame;
    // The text is matched whole and by case: "RAW" turns the frame off, while "raw" and "RAW " are
    // treated like "json".
    QTest::newRow("RAW is never framed") << "RAW" << true << false << Framing::None;
    QTest::newRow("raw in lower case is framed") << "raw" << true << false << Framing::DeviceFrame;
    QTest::newRow("RAW with a blank is framed") << "RAW " << true << false << Framing::DeviceFrame;
    QTest::newRow("json off") << "" << false << false << Framing::None;
    QTest::newRow("raw box wins over json") << "" << true << true << Framing::None;
    QTest::newRow("RAW, raw box, json off") << "RAW" << false << true << Framing::None;
}

void TestFraming::choose()
{
    QFETCH(QString, encoding);
    QFETCH(bool, wrapJson);
    QFETCH(bool, raw);
    QFETCH(Framing, framing);

    QCOMPARE(chooseFraming(encoding, wrapJson, raw), framing);
}

// The texts the page hands out are the ones the choice reads.
void TestFraming::encodingTextsChooseTheirFraming()
{
    QCOMPARE(encodingText(BufferEncoding::SendBufferSyntax), QString("RAW"));
    QCOMPARE(chooseFraming(encodingText(BufferEncoding::SendBufferSyntax), true, false),
             Framing::None);
    QCOMPARE(chooseFraming(encodingText(BufferEncoding::Wrappable), true, false),
             Framing::DeviceFrame);
}

void TestFraming::channelSend_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<Framing>("framing");
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<bool>("raw");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("mode");

    // Held as int so that json | prefix has the type of the mode column, which Qt Test checks for
    // each value streamed into a row.
    const int json = ClientSkt::ModeJson;
    const int prefix = ClientSkt::ModeLengthPrefix;
    // Two payload bytes give a frame of seven, and the 07 in it is that total, not the payload's
    // size.
    QTest::newRow("tcp frame, channel 0")
        << QByteArray("{}") << Framing::DeviceFrame << true << false
        << QByteArray::fromHex("0f0000077b7d0e") << (json | prefix);
    QTest::newRow("udp frame") << QByteArray("{}") << Framing::DeviceFrame << false << false
                               << QByteArray::fromHex("0f0000077b7d0e") << json;
    // The last number of the address replaces the channel 0 passed in and keeps its low byte: 300
    // - 256 = 44, which is 0x2C.
    QTest::newRow("\"to\" names the channel")
        << QByteArray(R"({"to":"1.2.3.300"})") << Framing::DeviceFrame << false << false
        << buildFrame(R"({"to":"1.2.3.300"})", 0x2C) << json;
    QTest::newRow("tcp syntax, json off") << QByteArray("[ce 00 ce]") << Framing::None << true
                                          << false << QByteArray("[ce 00 ce]") << prefix;
    QTest::newRow("raw: no prefix") << QByteArray("[ce 00 ce]") << Framing::None << true << true
                                    << QByteArray("[ce 00 ce]") << 0;
}

// The send form the page and the command line share: the frame built here, the channel told
// the rest.
void TestFraming::channelSend()
{
    QFETCH(QByteArray, data);
    QFETCH(Framing, framing);
    QFETCH(bool, tcp);
    QFETCH(bool, raw);
    QFETCH(QByteArray, bytes);
    QFETCH(int, mode);

    // The leading :: is needed because the test method of the same name hides the free function
    // here.
    const ChannelSend send = ::channelSend(data, framing, 0, tcp, raw);
    QCOMPARE(send.bytes, bytes);
    QCOMPARE(int(send.mode), mode);
    QVERIFY(send.error.isEmpty());
    // The frame adds 5 bytes, so 65531 + 5 = 65536, one more than a 16-bit length can hold; this
    // must give an error whatever the row's tcp and raw are.
    QVERIFY(
        !::channelSend(QByteArray(65531, 'x'), Framing::DeviceFrame, 0, tcp, raw).error.isEmpty());
}

QTEST_GUILESS_MAIN(TestFraming)
#include "tst_framing.moc"
