// The bytes each send mode and route puts on the wire, and the buffers refused.
#include "clientskt.h"
#include "codec.h"
#include "wireencoding.h"

#include <QtTest>

namespace {

// A JSON object of n bytes: {"a":"xx...x"}.
QByteArray jsonOfSize(int n)
{
    // The fixed text around the filler takes 8 bytes, six before it and two after, so n must be at
    // least 8; jsonOfSize(65530) holds 65522 x's.
    return "{\"a\":\"" + QByteArray(n - 8, 'x') + "\"}";
}

// Only head and check are hex; payload goes in raw. The head's last two bytes count the whole
// frame, payload plus 5, and check is the XOR of all bytes before it.
QByteArray frame(const char *head, const QByteArray &payload, const char *check)
{
    return QByteArray::fromHex(head) + payload + QByteArray::fromHex(check);
}

QString tooLong(int size)
{
    return QStringLiteral(
               "too long to send: %1 bytes, a frame or length prefix counts at most 65535")
        .arg(size);
}

} // namespace

class TestWireEncoding : public QObject
{
    Q_OBJECT

private slots:
    void encodeForWire_data();
    void encodeForWire();
    void takeLengthPrefixed();
};

void TestWireEncoding::encodeForWire_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("broadcast");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    // Held as int because the "mode" column is int and Qt Test wants each value streamed into a
    // row to have exactly its column's type.
    const int json = ClientSkt::ModeJson;
    const int prefix = ClientSkt::ModeLengthPrefix;
    const auto send
        = [](const char *name, const QByteArray &data, int mode, const QByteArray &bytes) {
              QTest::newRow(name) << data << mode << false << bytes << QString();
          };
    const auto broadcast
        = [](const char *name, const QByteArray &data, int mode, const QByteArray &bytes) {
              QTest::newRow(name) << data << mode << true << bytes << QString();
          };
    // A refusal must give an error and no bytes at all, hence the empty array expected here.
    const auto refused = [](const char *name, const QByteArray &data, int mode, bool broadcast,
                            const QString &error) {
        QTest::newRow(name) << data << mode << broadcast << QByteArray() << error;
    };

    // The send-buffer syntax.
    send("text with a hex group", "hello[0D 0A]", 0, "hello\r\n");
    send("escaped bracket", "[[abc]", 0, "[abc]");
    // An unclosed group forgives the lone digit, while the closed "[1]" below is refused.
    send("unclosed group, lone digit dropped", "[41 4", 0, "A");
    send("empty", QByteArray(), 0, QByteArray());
    send("utf-8 text", "\xC3\xA9", 0, "\xC3\xA9");
    send("unknown mode bits ignored", "[41]", 0xDE, "A");
    // The offset counts from 0 and points at the byte that broke the group: here the "]" at 2,
    // where a second digit was due.
    refused("odd digit count", "[1]", 0, false, "bad data format to send: ERROR[2]");
    refused("error offset counts utf-8 bytes", "\xC3\xA9[G]", 0, true,
            "bad data format to send: ERROR[3]");
    refused("bad group, prefix asked", "[12 [34]", prefix, false,
            "bad data format to send: ERROR[4]");

    // A send's text ends at its first zero byte; a broadcast's text has none to end at.
    send("send ends at a zero byte", QByteArray("AB\0CD", 5), 0, "AB");
    // The explicit length keeps what follows the zero byte in the input. "[1]" alone would be
    // refused, so success shows that parsing stopped before it.
    send("nothing after the zero byte is parsed", QByteArray("AB\0[1]", 6), 0, "AB");
    broadcast("broadcast keeps a zero byte", QByteArray("A\0[42]", 6), 0, QByteArray("A\0B", 3));
    send("json keeps a zero byte", QByteArray("a\0b", 3), json, QByteArray("a\0b", 3));

    // The length prefix, for sends only.
    send("prefix on text", "[ce 00 ce]", prefix, QByteArray::fromHex("0003ce00ce"));
    // Nothing to send still yields a prefix, a count of zero, where the same input without the
    // mode bit yields no bytes.
    send("prefix on nothing", QByteArray(), prefix, QByteArray::fromHex("0000"));
    send("prefix on 300 bytes", QByteArray(300, 'a'), prefix,
         QByteArray::fromHex("012c") + QByteArray(300, 'a'));
    broadcast("broadcast takes no prefix", "[ce 00 ce]", prefix, QByteArray::fromHex("ce00ce"));

    // JSON mode: a non-empty object becomes a device frame addressed by its "to" text.
    const QByteArray workedExample = R"({"call":"player.info","to":"192.168.1.23"})";
    // The payload is 42 bytes, so the length field is 47, 0x002f; 0x17 is 23, the last part of the
    // "to" address.
    const QByteArray workedFrame = frame("0f17002f", workedExample, "2c");
    send("json worked example", workedExample, json, workedFrame);
    send("json worked example with prefix", workedExample, json | prefix,
         QByteArray::fromHex("002f") + workedFrame);
    broadcast("json broadcast takes no prefix", workedExample, json | prefix, workedFrame);
    send("json without to", R"({"call":"player.pause"})", json,
         frame("0f00001c", R"({"call":"player.pause"})", "62"));
    // A "to" that is a number, not text, addresses the frame to 0, just as a missing one does.
    send("json with numeric to", R"({"call":"x","to":5})", json,
         frame("0f000018", R"({"call":"x","to":5})", "69"));
    // 300 - 256 = 44, the 0x2c in the head.
    send("json to cut to 8 bits", R"({"to":"300"})", json,
         frame("0f2c0011", R"({"to":"300"})", "26"));
    send("json to ending with a dot", R"({"to":"192.168.1."})", json,
         frame("0f000018", R"({"to":"192.168.1."})", "2a"));
    send("json empty object as it is", "{}", json, "{}");
    send("json array as it is", "[1,2]", json, "[1,2]");
    // The open bracket would start a hex group in text mode; in JSON mode the bracket syntax is
    // not applied.
    send("json mode, no json, as it is", "not json[", json, "not json[");

    // What a frame's length field or the prefix cannot count does not go at all.
    send("frame of 65535", jsonOfSize(65530), json, buildFrame(jsonOfSize(65530), 0));
    refused("frame of 65536", jsonOfSize(65531), json, false, tooLong(65536));
    refused("broadcast frame of 65536", jsonOfSize(65531), json, true, tooLong(65536));
    // The prefix does not count its own two bytes, so 65537 bytes go out here.
    send("prefixed frame of 65535", jsonOfSize(65530), json | prefix,
         QByteArray::fromHex("ffff") + buildFrame(jsonOfSize(65530), 0));
    send("prefixed 65535 bytes", QByteArray(65535, 'A'), prefix,
         QByteArray::fromHex("ffff") + QByteArray(65535, 'A'));
    refused("prefixed 65536 bytes", QByteArray(65536, 'A'), prefix, false, tooLong(65536));
    send("65536 bytes, no prefix", QByteArray(65536, 'A'), 0, QByteArray(65536, 'A'));
    // Neither a frame nor a prefix is made for this text, so nothing has to count it and no limit
    // applies.
    broadcast("broadcast of 65536 bytes, prefix asked", QByteArray(65536, 'A'), prefix,
              QByteArray(65536, 'A'));
}

void TestWireEncoding::encodeForWire()
{
    QFETCH(QByteArray, data);
    QFETCH(int, mode);
    QFETCH(bool, broadcast);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);

    // The leading :: is needed: inside the class the plain name finds the test slot, not the
    // function under test.
    const WireBytes wire = ::encodeForWire(data, static_cast<quint8>(mode),
                                           broadcast ? WireRoute::Broadcast : WireRoute::Send);
    // Compared first, since a failed QCOMPARE leaves the function: an unexpected refusal then
    // shows its reason instead of a mere difference in bytes.
    QCOMPARE(wire.error, error);
    QCOMPARE(wire.bytes.toHex(), bytes.toHex());
}

// A prefixed stream read in pieces gives each unit once all its bytes have come.
void TestWireEncoding::takeLengthPrefixed()
{
    QByteArray stream;
    QByteArray unit;
    // Each pass checks before it appends, so the stream is tried with 0 to 4 bytes, and the fifth,
    // which completes the unit, is in place only after the loop.
    for (const char c : QByteArray::fromHex("0003616263")) {
        QVERIFY(!::takeLengthPrefixed(stream, unit));
        stream += c;
    }
    stream += QByteArray::fromHex("0000ff");
    QVERIFY(::takeLengthPrefixed(stream, unit));
    QCOMPARE(unit, QByteArray("abc"));
    // A zero prefix is a complete, empty unit: the call succeeds and must clear the "abc" left in
    // unit.
    QVERIFY(::takeLengthPrefixed(stream, unit));
    QCOMPARE(unit, QByteArray());
    // One byte is only half a prefix, so it has to stay in the stream for the next read.
    QVERIFY(!::takeLengthPrefixed(stream, unit));
    QCOMPARE(stream, QByteArray::fromHex("ff"));
}

QTEST_GUILESS_MAIN(TestWireEncoding)
#include "tst_wireencoding.moc"
