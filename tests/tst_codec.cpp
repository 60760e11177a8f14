// Tests of the send-buffer syntax, the device frame, dump text and the address helpers.
#include "codec.h"

#include <QNetworkInterface>
#include <QtTest>

#include <cstring>

// Qt Test runs the private slots in the order they are declared. A slot ending in _data fills a
// table, and the slot of the same name without that ending runs once per row. Several slots are
// named like the functions they test, so the calls need the leading ::, or the compiler would pick
// the member slot.
class TestCodec : public QObject
{
    Q_OBJECT

private slots:
    void parseSendBuffer_data();
    void parseSendBuffer();
    void buildFrame_data();
    void buildFrame();
    void buildFrameKeepsOnlyLow16BitsOfLength();
    void frameAddress_data();
    void frameAddress();
    void dumpText_data();
    void dumpText();
    void dumpTextOfNothingAndOfOneMebibyte();
    void parseEndpoint_data();
    void parseEndpoint();
    void peerAddressText_data();
    void peerAddressText();
    void firstLocalIPv4IsANonLoopbackIPv4OfThisMachine();
    void allocReceiveBuffer_data();
    void allocReceiveBuffer();
    void readFrame_data();
    void readFrame();
    void dumpTitle_data();
    void dumpTitle();
};

void TestCodec::parseSendBuffer_data()
{
    // The values streamed into a row must follow the order and types of these columns, and QFETCH
    // finds them by the names given here. An empty error column marks a row that must succeed.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("error");

    // fromHex skips the blanks, so "41 42" becomes two bytes and "" becomes an empty array.
    const auto ok = [](const char *name, const QString &text, const char *hex) {
        QTest::newRow(name) << text << QByteArray::fromHex(hex) << QString();
    };
    // The expected bytes are empty here, so a failing call must also hand back no bytes, even
    // those decoded before the error.
    const auto fails = [](const char *name, const QString &text, const char *error) {
        QTest::newRow(name) << text << QByteArray() << QString::fromLatin1(error);
    };

    ok("plain text", QStringLiteral("AB"), "41 42");
    ok("group of pairs", QStringLiteral("[FF AB CD 12 12]"), "FF AB CD 12 12");
    ok("lower case without blanks", QStringLiteral("[ffab]"), "FF AB");
    ok("blank between nibbles", QStringLiteral("[F F]"), "FF");
    ok("group amid text", QStringLiteral("x[0d 0a]y"), "78 0D 0A 79");
    ok("blanks outside kept", QStringLiteral(" [0D0A] "), "20 0D 0A 20");
    // Two opening brackets in a row give one literal 5B and open no group. The text after them is
    // therefore plain, and its closing bracket comes out as 5D.
    ok("double bracket then text", QStringLiteral("[[abc]"), "5B 61 62 63 5D");
    ok("double bracket alone", QStringLiteral("[["), "5B");
    // The first two brackets are used up as the literal 5B, and the third one opens the group.
    ok("double bracket then group", QStringLiteral("[[[12]"), "5B 12");
    ok("lone closing bracket", QStringLiteral("a]b"), "61 5D 62");
    ok("empty group", QStringLiteral("[]"), "");
    ok("empty text", QString(), "");
    ok("unclosed group", QStringLiteral("[12"), "12");
    // When the text ends inside a group, a digit without a partner is dropped silently. The same
    // lone digit before a closing bracket is an error, as in "[1]" below.
    ok("unclosed group drops lone digit", QStringLiteral("[123"), "12");
    // The length 4 is passed because the literal holds a NUL, at which a length found by scanning
    // would stop.
    ok("utf8, tab and nul outside groups", QString::fromUtf8("\xC3\xA9\t\0", 4), "C3 A9 09 00");
    // The number in the error is the zero-based offset of the byte at which parsing failed: in
    // "[1]" the bracket is 0, the digit 1, and the closing bracket that comes too early 2.
    fails("odd digit count", QStringLiteral("[1]"), "ERROR[2]");
    fails("not a hex digit", QStringLiteral("[1G]"), "ERROR[2]");
    // The blank separates the two brackets, so they are not the doubled form, and the second one
    // is an illegal character at offset 2.
    fails("bracket after blank", QStringLiteral("[ ["), "ERROR[2]");
    fails("bracket inside group", QStringLiteral("[12 [34]"), "ERROR[4]");
    fails("tab inside group", QStringLiteral("[0d\t0a]"), "ERROR[3]");
    // The accented letter takes bytes 0 and 1 and the bracket byte 2, so G is reported at 3,
    // although it is the third character, with index 2.
    fails("offset counts utf8 bytes", QString::fromUtf8("\xC3\xA9[G]"), "ERROR[3]");
    fails("error in second group", QStringLiteral("[1 2][3]"), "ERROR[7]");
}

void TestCodec::parseSendBuffer()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, error);

    // Leftovers from an earlier call must not leak into this one.
    QByteArray gotBytes("stale");
    QString gotError = QStringLiteral("stale");
    // The return value must be true exactly when the row expects no error.
    QCOMPARE(::parseSendBuffer(text, gotBytes, gotError), error.isEmpty());
    QCOMPARE(gotBytes, bytes);
    QCOMPARE(gotError, error);
}

void TestCodec::buildFrame_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<int>("address");
    QTest::addColumn<QByteArray>("frame");

    const QByteArray call("{\"call\":\"player.info\"}");
    // A frame is 0F, the address, a two-byte length with the high byte first, the payload and a
    // check byte. The length counts the whole frame, here 2 + 5 = 7. The check byte is the XOR of
    // the bytes before it: 0F ^ 01 ^ 00 ^ 07 ^ 7B ^ 7D = 0F.
    QTest::newRow("short payload")
        << QByteArray("{}") << 1 << QByteArray::fromHex("0F 01 00 07 7B 7D 0F");
    QTest::newRow("empty payload") << QByteArray() << 0 << QByteArray::fromHex("0F 00 00 05 0A");
    // The payload is 22 bytes long, so the length field holds 27, which is 1B, and address 23 is
    // 17.
    const QByteArray callFrame = QByteArray::fromHex("0F 17 00 1B") + call + char(0x0E);
    QTest::newRow("player call") << call << 23 << callFrame;
    // 300 is 0x12C, of which 2C remains. The check byte is computed over the cut value.
    QTest::newRow("address cut to 8 bits")
        << QByteArray("{}") << 300 << QByteArray::fromHex("0F 2C 00 07 7B 7D 22");
}

void TestCodec::buildFrame()
{
    QFETCH(QByteArray, payload);
    QFETCH(int, address);
    QFETCH(QByteArray, frame);

    QCOMPARE(::buildFrame(payload, address), frame);
}

void TestCodec::buildFrameKeepsOnlyLow16BitsOfLength()
{
    // 70000 + 5 = 0x11175: the length field drops the top bits, the payload goes out whole.
    const QByteArray payload(70000, 'x');
    const QByteArray frame = ::buildFrame(payload, 1);
    QCOMPARE(frame.size(), payload.size() + 5);
    // The length field follows the start byte and the address byte, hence offset 2; the payload
    // begins at offset 4.
    QCOMPARE(frame.mid(2, 2), QByteArray::fromHex("11 75"));
    QCOMPARE(frame.mid(4, payload.size()), payload);
}

void TestCodec::frameAddress_data()
{
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<int>("address");

    // The number after the last dot becomes the address.
    QTest::newRow("host address") << QByteArray(R"({"call":"player.info","to":"192.168.1.23"})")
                                  << 23;
    // Without a dot the whole text is the number. It is not cut to 8 bits here, since buildFrame
    // does that.
    QTest::newRow("bare number") << QByteArray(R"({"to":"300"})") << 300;
    // A text that is present but has no number at its end gives 0 and not the fallback. The
    // fallback is for a missing, empty or non-text "to" and for input that is no JSON, as the rows
    // below show.
    QTest::newRow("not a number") << QByteArray(R"({"to":"192.168.1.x"})") << 0;
    QTest::newRow("no to") << QByteArray(R"({"call":"player.info"})") << -1;
    QTest::newRow("empty to") << QByteArray(R"({"to":""})") << -1;
    QTest::newRow("to that is no text") << QByteArray(R"({"to":23})") << -1;
    QTest::newRow("no json") << QByteArray("hello") << -1;
}

// -1 stands for the fallback.
void TestCodec::frameAddress()
{
    QFETCH(QByteArray, call);
    QFETCH(int, address);

    QCOMPARE(::frameAddress(call, -1), address);
}

void TestCodec::dumpText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    // Each byte gives two upper-case digits and a blank. The last byte has its blank too, so one
    // stands before the closing bracket.
    QTest::newRow("two bytes") << QByteArray::fromHex("48 69") << QStringLiteral("[48 69 ]");
    QTest::newRow("one byte") << QByteArray::fromHex("0F") << QStringLiteral("[0F ]");
    QTest::newRow("extremes") << QByteArray::fromHex("00 FF") << QStringLiteral("[00 FF ]");
}

void TestCodec::dumpText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);

    QCOMPARE(::dumpText(bytes.constData(), static_cast<quint32>(bytes.size())), text);
    // The appending variant must keep what the array already holds and add the same text that
    // dumpText returns.
    QByteArray after("text ");
    ::appendDumpText(after, bytes.constData(), static_cast<quint32>(bytes.size()));
    QCOMPARE(after, "text " + text.toLatin1());
}

void TestCodec::dumpTextOfNothingAndOfOneMebibyte()
{
    // A null pointer is accepted together with length 0, and the result is just the two brackets.
    QCOMPARE(::dumpText(nullptr, 0), QStringLiteral("[]"));

    QByteArray bytes(1024 * 1024, Qt::Uninitialized);
    // The cast keeps the low 8 bits, so the bytes run from 00 to FF again and again. One mebibyte
    // is a multiple of 256, which is why the text must end with FF.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i);
    const QString text = ::dumpText(bytes.constData(), static_cast<quint32>(bytes.size()));
    // Three characters per byte plus the two brackets: 3 * 1048576 + 2 = 3145730.
    QCOMPARE(text.size(), 3 * bytes.size() + 2);
    QVERIFY(!text.contains(QLatin1Char('\n')));
    QVERIFY(text.startsWith(QLatin1String("[00 01 02 ")));
    QVERIFY(text.endsWith(QLatin1String(" FD FE FF ]")));
}

void TestCodec::parseEndpoint_data()
{
    QTest::addColumn<QString>("addressText");
    QTest::addColumn<QString>("portText");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("address"); // what out.address holds afterwards

    // A port failure leaves the address as it was (192.0.2.99 is set before each call).
    const QString kept = QStringLiteral("192.0.2.99");
    const QString lan = QStringLiteral("192.168.1.20");
    QTest::newRow("trimmed ipv4") << QStringLiteral(" 192.168.1.20 ") << QStringLiteral(" 10081 ")
                                  << true << 10081 << lan;
    QTest::newRow("ipv6") << QStringLiteral("::1") << QStringLiteral("7") << true << 7
                          << QStringLiteral("::1");
    // Port 0 counts as valid, so a returned port of 0 does not by itself mean failure; the return
    // value decides.
    QTest::newRow("port zero") << lan << QStringLiteral("0") << true << 0 << lan;
    // 65535 is the largest port. A refused port text leaves 0 in out.port, not the earlier value.
    QTest::newRow("port too big") << lan << QStringLiteral("65536") << false << 0 << kept;
    QTest::newRow("negative port") << lan << QStringLiteral("-1") << false << 0 << kept;
    QTest::newRow("hex port") << lan << QStringLiteral("0x10") << false << 0 << kept;
    QTest::newRow("empty port") << lan << QString() << false << 0 << kept;
    // The port is stored before the address is tried: 80 stays in out.port although the call
    // fails, and the address ends up null, whose text is empty.
    QTest::newRow("host name") << QStringLiteral("myhost") << QStringLiteral("80") << false << 80
                               << QString();
}

void TestCodec::parseEndpoint()
{
    QFETCH(QString, addressText);
    QFETCH(QString, portText);
    QFETCH(bool, ok);
    QFETCH(int, port);
    QFETCH(QString, address);

    Endpoint out;
    out.address.setAddress(QStringLiteral("192.0.2.99"));
    // A start value other than 0 shows that a failed port text really writes the 0.
    out.port = 999;
    QCOMPARE(::parseEndpoint(addressText, portText, out), ok);
    QCOMPARE(int(out.port), port);
    QCOMPARE(out.address.toString(), address);
}

void TestCodec::peerAddressText_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("text");

    QTest::newRow("ipv4") << QStringLiteral("10.0.0.5") << QStringLiteral("10.0.0.5");
    // An IPv4 address mapped into IPv6 is shown in its plain dotted form, the part after the last
    // colon. The next row follows the same cut: fe80::1 gives 1.
    QTest::newRow("ipv4 mapped") << QStringLiteral("::ffff:10.0.0.5") << QStringLiteral("10.0.0.5");
    QTest::newRow("ipv6") << QStringLiteral("fe80::1") << QStringLiteral("1");
    QTest::newRow("null") << QString() << QString();
}

void TestCodec::peerAddressText()
{
    QFETCH(QString, address);
    QFETCH(QString, text);

    QCOMPARE(::peerAddressText(QHostAddress(address)), text);
}

void TestCodec::firstLocalIPv4IsANonLoopbackIPv4OfThisMachine()
{
    // Which entry comes first depends on the machine; it must be one of the candidates, and
    // there must be a result whenever there is a candidate.
    QList<QNetworkAddressEntry> candidates;
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &netInterface : interfaces) {
        const QList<QNetworkAddressEntry> entries = netInterface.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol
                && entry.ip() != QHostAddress::LocalHost)
                candidates.append(entry);
        }
    }

    const QNetworkAddressEntry entry = ::firstLocalIPv4();
    // With no candidate on the machine, the function must return a default-constructed entry.
    if (candidates.isEmpty())
        QCOMPARE(entry, QNetworkAddressEntry());
    else
        QVERIFY2(candidates.contains(entry), qPrintable(entry.ip().toString()));
}

void TestCodec::allocReceiveBuffer_data()
{
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("allocated");
    QTest::addColumn<qint64>("sizeAfter");

    // The size is passed by reference and may be changed: a request for 0 bytes is raised to 1, so
    // the caller still gets a buffer. A refused size is left as it was.
    QTest::newRow("empty read gets one byte") << qint64(0) << true << qint64(1);
    // The limit itself is still allowed; one byte more is refused.
    QTest::newRow("at the limit") << receiveLimit << true << receiveLimit;
    QTest::newRow("above the limit") << receiveLimit + 1 << false << receiveLimit + 1;
    QTest::newRow("negative") << qint64(-1) << false << qint64(-1);
}

void TestCodec::allocReceiveBuffer()
{
    QFETCH(qint64, size);
    QFETCH(bool, allocated);
    QFETCH(qint64, sizeAfter);

    // QFETCH made a local copy of the size, so the call changes that copy and not the table.
    char *buffer = ::allocReceiveBuffer(size, receiveLimit);
    QCOMPARE(buffer != nullptr, allocated);
    QCOMPARE(size, sizeAfter);
    if (buffer)
        std::memset(buffer, 0, static_cast<size_t>(size)); // the whole size must be writable
    // Freeing also sets the caller's pointer to null. The rows with a refused size pass a null
    // pointer here, so that must work too.
    freeReceiveBuffer(buffer);
    QVERIFY(!buffer);
}

void TestCodec::readFrame_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("framed");
    QTest::addColumn<QByteArray>("payload");

    const QByteArray call = R"({"call":"player.info"})";
    QTest::newRow("a call") << ::buildFrame(call, 23) << true << call;
    QTest::newRow("empty payload") << QByteArray::fromHex("0f0000050a") << true << QByteArray();
    // The right check byte would be 0F, so 0E must make the frame invalid.
    QTest::newRow("check byte wrong")
        << QByteArray::fromHex("0f0100077b7d0e") << false << QByteArray();
    // The length field must match the number of bytes exactly: one byte missing here, or one byte
    // extra in the next row, is refused.
    QTest::newRow("a byte short") << ::buildFrame(call, 1).chopped(1) << false << QByteArray();
    QTest::newRow("a byte more") << ::buildFrame(call, 1) + 'x' << false << QByteArray();
    // The check byte fits, as 0E ^ 05 = 0B, so the start byte alone is the reason for the refusal.
    QTest::newRow("no start byte") << QByteArray::fromHex("0e0000050b") << false << QByteArray();
    QTest::newRow("shorter than a frame") << QByteArray::fromHex("0f0000") << false << QByteArray();
    QTest::newRow("plain JSON") << call << false << QByteArray();
}

// What buildFrame makes is read back; anything else is not a frame.
void TestCodec::readFrame()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, framed);
    QFETCH(QByteArray, payload);

    // It starts empty, and the refused rows expect it to be empty afterwards as well.
    QByteArray read;
    QCOMPARE(::readFrame(bytes, read), framed);
    QCOMPARE(read, payload);
}

void TestCodec::dumpTitle_data()
{
    QTest::addColumn<QString>("peer");
    QTest::addColumn<bool>("outgoing");
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<QString>("title");

    // The arrow <--- marks sent data and ---> received data. The literals are stored as QString,
    // matching the columns.
    QTest::newRow("sent by TCP") << "192.168.1.20" << true << true
                                 << "[TCP]192.168.1.20:10081 <---";
    // The mapped peer appears in its dotted form, as with peerAddressText.
    QTest::newRow("received by UDP, mapped")
        << "::ffff:192.168.1.20" << false << false << "[UDP]192.168.1.20:10081 --->";
    QTest::newRow("sent by UDP") << "10.0.0.5" << true << false << "[UDP]10.0.0.5:10081 <---";
    QTest::newRow("received by TCP") << "10.0.0.5" << false << true << "[TCP]10.0.0.5:10081 --->";
}

void TestCodec::dumpTitle()
{
    QFETCH(QString, peer);
    QFETCH(bool, outgoing);
    QFETCH(bool, tcp);
    QFETCH(QString, title);

    QCOMPARE(::dumpTitle(QHostAddress(peer), 10081, outgoing, tcp), title);
}

// This main function creates a QCoreApplication, so the tests run without a display.
QTEST_GUILESS_MAIN(TestCodec)
#include "tst_codec.moc"
