// Tests of the Wireshark dissector, run by tshark on small captures made for each case: frames
// split over segments or several in one, wrong check bytes, buffers without a frame, the
// discovery and the converter calls.
#include "capturefile.h"
#include "codec.h"
#include "tsharkreader.h"

#include <QtTest>

namespace {

// What one packet of a case carries: TCP between the workbench and the device's port 10081
// in either direction, or a UDP datagram between two given endpoints.
struct Packet
{
    // The kind decides whether the endpoints count: `fields()` reads `from` and `to` for Udp only
    // and gives both TCP kinds the fixed pair `workbench` and `deviceTcp`.
    enum Kind { TcpSent, TcpReceived, Udp } kind;
    QByteArray bytes;
    CaptureEndpoint from;
    CaptureEndpoint to;
};
using Packets = QList<Packet>;

const QHostAddress here(QStringLiteral("198.51.100.1"));
const QHostAddress device(QStringLiteral("198.51.100.2"));
const CaptureEndpoint workbench {here, 50123};
const CaptureEndpoint deviceTcp {device, 10081};

// Puts the length in front as two bytes, high byte first: the 28 bytes of `callFrame` get `00 1c`.
// The cast keeps 16 bits, so the input must stay below 65536 bytes.
QByteArray prefixed(const QByteArray &bytes)
{
    const auto size = static_cast<quint16>(bytes.size());
    return QByteArray(1, char(size >> 8)) + char(size & 0xFF) + bytes;
}

Packet sent(const QByteArray &bytes)
{
    return {Packet::TcpSent, bytes, {}, {}};
}

Packet received(const QByteArray &bytes)
{
    return {Packet::TcpReceived, bytes, {}, {}};
}

Packet datagram(const CaptureEndpoint &from, const CaptureEndpoint &to, const QByteArray &bytes)
{
    return {Packet::Udp, bytes, from, to};
}

QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

const QByteArray call("{\"call\":\"player.pause\"}");
const QByteArray reply("{\"ack\":\"player.pause\",\"arg\":{\"state\":\"paused\"}}");
// The 23 passed here is the channel. That the call is also 23 bytes long is chance; its frame adds
// 5 bytes, which makes the 28 in `callRow`, as the reply's 47 make 52.
const QByteArray callFrame = buildFrame(call, 23);
const QByteArray replyFrame = buildFrame(reply, 23);

// The order here is the order of the columns in `callRow` and `replyRow`; change them together.
const QStringList frameFields {QStringLiteral("orvane.channel"), QStringLiteral("orvane.length"),
                               QStringLiteral("orvane.check_ok"), QStringLiteral("orvane.payload")};
const QString callRow = QStringLiteral("23|28|1|") + hex(call);
const QString replyRow = QStringLiteral("23|52|1|") + hex(reply);

} // namespace

// Declaring the element type is enough: Qt then accepts `QList<Packet>` as a column type as well.
Q_DECLARE_METATYPE(Packet)

class TestDissector : public QObject
{
    Q_OBJECT

private slots:
    void fields_data();
    void fields();
};

// An expected row stands for one packet that passes the filter. Its fields are parted by `|` in
// the order asked for, and several values of one field by commas.
void TestDissector::fields_data()
{
    QTest::addColumn<Packets>("packets");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QStringList>("rows");

    const QString frames = QStringLiteral("orvane.channel");
    QTest::newRow("prefixed frame")
        << Packets {sent(prefixed(callFrame))}
        << QStringList(frameFields + QStringList {QStringLiteral("orvane.prefix")}) << frames
        << QStringList {callRow + QStringLiteral("|28")};
    // The first 9 bytes are the prefix and 7 bytes of the frame. Only the segment that completes
    // the frame has a channel, so two packets give one row.
    QTest::newRow("frame split over two segments")
        << Packets {sent(prefixed(callFrame).left(9)), sent(prefixed(callFrame).mid(9))}
        << frameFields << frames << QStringList {callRow};
    // The first segment is just the high byte of the length, so the length itself cannot be read
    // until the second arrives.
    QTest::newRow("split in the length prefix")
        << Packets {received(prefixed(replyFrame).left(1)), received(prefixed(replyFrame).mid(1))}
        << frameFields << frames << QStringList {replyRow};
    // One packet gives one row, with the values of both frames side by side: channels 23 and 5,
    // lengths 52 and 7.
    QTest::newRow("two frames in one segment")
        << Packets {received(prefixed(replyFrame) + prefixed(buildFrame("{}", 5)))} << frameFields
        << frames
        << QStringList {QStringLiteral("23,5|52,7|1,1|") + hex(reply) + QLatin1Char(',')
                        + hex("{}")};
    // The first segment has 30 + 12 bytes and the second the other 18. Each frame counts for the
    // packet it ends in, hence two rows.
    QTest::newRow("one and a half, then the rest")
        << Packets {sent(prefixed(callFrame) + prefixed(callFrame).left(12)),
                    sent(prefixed(callFrame).mid(12))}
        << frameFields << frames << QStringList {callRow, callRow};
    // Without the length prefix the frame has to be recognised all the same and give the same row.
    QTest::newRow("bare frame") << Packets {sent(callFrame)} << frameFields << frames
                                << QStringList {callRow};
    QByteArray wrong = prefixed(callFrame);
    // The frame's last byte is its check byte; the bytes before it stay intact, so the call can
    // still be read and named in the summary.
    wrong[wrong.size() - 1] = char(0x12);
    // The good frames before and after must not pass the filter: one bad check byte does not spoil
    // its neighbours. `arg` fills both `%1` with the true check byte, and the `uchar` cast keeps a
    // byte above 0x7F from turning negative.
    QTest::newRow("wrong check byte")
        << Packets {sent(prefixed(callFrame)), sent(wrong), received(prefixed(replyFrame))}
        << QStringList {QStringLiteral("orvane.check_ok"), QStringLiteral("orvane.check"),
                        QStringLiteral("orvane.check_expected"), QStringLiteral("_ws.col.Info")}
        << QStringLiteral("orvane.check_ok == 0")
        << QStringList {QStringLiteral("0|0x12|0x%1|channel 23, length 28, check 0x12, expected "
                                       "0x%1, call player.pause")
                            .arg(uchar(callFrame.back()), 2, 16, QLatin1Char('0'))};
    // The prefix is reported even if no frame follows: three bytes show up as unframed, and a
    // length of 0 leaves both other columns empty.
    QTest::newRow("prefix without a frame")
        << Packets {sent(prefixed(QByteArray::fromHex("ce00ce"))), sent(prefixed({}))}
        << QStringList {QStringLiteral("orvane.prefix"), QStringLiteral("orvane.unframed"),
                        QStringLiteral("orvane.channel")}
        << QStringLiteral("orvane")
        << QStringList {QStringLiteral("3|ce00ce|"), QStringLiteral("0||")};
    // The channel takes one byte, so 300 arrives as 300 - 256 = 44. The payload contains `0f`, the
    // byte a frame starts with, which must not be taken for a new frame; the `json` column stays
    // empty.
    QTest::newRow("non-JSON payload")
        << Packets {received(prefixed(buildFrame(QByteArray::fromHex("00ff0f0d0a"), 300)))}
        << QStringList {QStringLiteral("orvane.channel"), QStringLiteral("orvane.payload"),
                        QStringLiteral("json")}
        << frames << QStringList {QStringLiteral("44|00ff0f0d0a|")};
    QTest::newRow("JSON payload handed to the JSON dissector")
        << Packets {received(prefixed(replyFrame))}
        << QStringList {QStringLiteral("json.member"), QStringLiteral("json.value.string")}
        << QStringLiteral("json")
        << QStringList {QStringLiteral("ack,arg,state|player.pause,paused")};

    const CaptureEndpoint broadcastSocket {here, 40404};
    const CaptureEndpoint answering {device, 10061};
    // The probe goes to the broadcast address but the answer comes from the device's own, so the
    // two packets do not share an address pair. The first byte is the opcode and the rest is data.
    QTest::newRow("discovery probe and answer")
        << Packets {datagram(broadcastSocket, {QHostAddress::Broadcast, 10061},
                             QByteArray::fromHex("ce00ce")),
                    datagram(answering, broadcastSocket, QByteArray::fromHex("ef00ef"))}
        << QStringList {QStringLiteral("orvane.discovery.opcode"),
                        QStringLiteral("orvane.discovery.data"), QStringLiteral("_ws.col.Info")}
        << QStringLiteral("orvane")
        << QStringList {QStringLiteral("0xce|00ce|Discovery probe"),
                        QStringLiteral("0xef|00ef|Discovery answer")};
    const CaptureEndpoint converterSocket {here, 40405};
    const CaptureEndpoint converter {device, 12166};
    // Only strings are listed in the last column, so the number 9600 does not appear beside `u-1`.
    QTest::newRow("converter call and answer")
        << Packets {datagram(converterSocket, {QHostAddress::Broadcast, 12166},
                             "{\"call\":\"n2c.info\"}"),
                    datagram(converter, converterSocket,
                             "{\"ack\":\"n2c.info\",\"arg\":{\"uuid\":\"u-1\",\"baud\":9600}}")}
        << QStringList {QStringLiteral("orvane.converter.call"),
                        QStringLiteral("orvane.converter.ack"), QStringLiteral("json.value.string")}
        << QStringLiteral("orvane")
        << QStringList {QStringLiteral("n2c.info||n2c.info"),
                        QStringLiteral("|n2c.info|n2c.info,u-1")};
    const CaptureEndpoint deviceUdp {device, 10091};
    // Datagrams carry frames without a length prefix. The second ends 6 bytes into another frame;
    // those bytes are reported as cut short, while the whole frame before them still counts.
    QTest::newRow("frames in datagrams")
        << Packets {datagram(workbench, deviceUdp, callFrame),
                    datagram(deviceUdp, workbench, replyFrame + callFrame.left(6))}
        << QStringList(frameFields + QStringList {QStringLiteral("orvane.cut_short")}) << frames
        << QStringList {callRow + QLatin1Char('|'),
                        replyRow + QLatin1Char('|') + hex(callFrame.left(6))};

    // Hundreds of frames in one packet stay one level deep and are summed up past a few.
    const int many = 600;
    // The summary spells out the first 8 frames and only counts the others: 600 - 8 gives `and 592
    // more`. The channel column still lists all 600.
    const QStringList shownNotes
        = QVector<QString>(8, QStringLiteral("channel 23, length 28, call player.pause")).toList();
    const QStringList manyRows {QVector<QString>(many, QStringLiteral("23")).toList().join(',')
                                + QLatin1Char('|') + shownNotes.join(QLatin1String("; "))
                                + QStringLiteral("; and %1 more").arg(many - shownNotes.size())};
    const QStringList manyFields {QStringLiteral("orvane.channel"), QStringLiteral("_ws.col.Info")};
    QTest::newRow("hundreds of frames in a datagram")
        << Packets {datagram(workbench, deviceUdp, callFrame.repeated(many))} << manyFields
        << frames << manyRows;
    QTest::newRow("hundreds of frames in a segment")
        << Packets {sent(prefixed(callFrame).repeated(many))} << manyFields << frames << manyRows;
    // `c2 9b` and `e2 80 ae` are the UTF-8 forms of U+009B and U+202E, so escaping has to work on
    // characters, not bytes. The printable `[2J` after the escape character stays as it is.
    QTest::newRow("controls in a converter's answer are escaped in the summary")
        << Packets {datagram(converter, converterSocket,
                             "{\"ack\":\"n2c\x1b[2J\x07\xc2\x9b\xe2\x80\xae.info\"}")}
        << QStringList {QStringLiteral("_ws.col.Info")} << QStringLiteral("orvane")
        << QStringList {QStringLiteral("ack n2c\\u001B[2J\\u0007\\u009B\\u202E.info")};
}

void TestDissector::fields()
{
    QFETCH(Packets, packets);
    QFETCH(QStringList, fields);
    QFETCH(QString, filter);
    QFETCH(QStringList, rows);

    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // A fixed date, because the capture is looked up below under a name made from it,
    // `20240309.pcap`.
    const QDateTime start(QDate(2024, 3, 9), QTime(12, 0));
    {
        // The inner block ends the capture's life before tshark opens the file.
        CaptureFile capture(folder.path());
        int ms = 0;
        for (const Packet &packet : qAsConst(packets)) {
            // Each packet is 10 ms later than the one before, so the times rise in the order of
            // the case.
            const QDateTime time = start.addMSecs(ms += 10);
            const QString error = packet.kind == Packet::Udp
                ? capture.writeUdp(time, packet.from, packet.to, packet.bytes)
                : capture.writeTcp(time, workbench, deviceTcp,
                                   packet.kind == Packet::TcpSent ? CaptureDirection::Sent
                                                                  : CaptureDirection::Received,
                                   packet.bytes);
            // The writers return an empty string on success; otherwise the failure shows their
            // message.
            QCOMPARE(error, QString());
        }
    }
    const TsharkReader tshark(folder.path(), QStringLiteral(DISSECTOR));
    const QString file = folder.filePath(QStringLiteral("20240309.pcap"));
    // Compares all rows at once, so a missing, extra or misplaced packet fails the case.
    QCOMPARE(tshark.fields(file, fields, filter), rows);
    // Nothing the dissector could not read: no Lua error, nothing malformed.
    QCOMPARE(tshark.fields(file, {QStringLiteral("frame.number")},
                           QStringLiteral("_ws.malformed || _ws.expert.message contains \"Lua\"")),
             QStringList());
}

QTEST_GUILESS_MAIN(TestDissector)
#include "tst_dissector.moc"
