// Tests of the frame decoder: byte runs, as datagrams and as the reads of a connection, and the
// frames they hold.
#include "codec.h"
#include "framedecoder.h"

#include <QtTest>

namespace {

using Reads = QList<QByteArray>;

// Puts the size of the bytes in front as two bytes, high byte first, so the 28-byte call frame
// gets 00 1c. A size above 65535 would lose its top bits in the cast. The sum starts from a
// QByteArray so that each + appends instead of adding numbers.
QByteArray prefixed(const QByteArray &bytes)
{
    const auto size = static_cast<quint16>(bytes.size());
    return QByteArray(1, char(size >> 8)) + char(size & 0xFF) + bytes;
}

// One line per frame, as the detail view reads it.
QStringList described(const QVector<DecodedFrame> &frames)
{
    // Comparing text instead of structs makes a failed QCOMPARE show the differing channel,
    // length, check or payload. The uchar casts keep a check byte of 0x80 or more from being
    // formatted as a negative number where char is signed.
    QStringList lines;
    for (const DecodedFrame &frame : frames) {
        const QString check = frame.checkOk()
            ? QStringLiteral("ok")
            : QStringLiteral("check %1, expected %2")
                  .arg(uchar(frame.check), 2, 16, QLatin1Char('0'))
                  .arg(uchar(frame.expectedCheck), 2, 16, QLatin1Char('0'));
        lines << QStringLiteral("channel %1, length %2, %3: %4")
                     .arg(frame.channel)
                     .arg(frame.length)
                     .arg(check, QString::fromLatin1(frame.payload.toHex(' ')));
    }
    return lines;
}

// These constants are built from one another, and a file's globals are initialised from top to
// bottom, so their order matters: the payloads first, then the frames, then the expected lines.
const QByteArray call("{\"call\":\"player.pause\"}");
const QByteArray reply("{\"ack\":\"player.pause\"}");
const QByteArray callFrame = buildFrame(call, 23);
const QByteArray replyFrame = buildFrame(reply, 23);
// The length counts the whole frame: 23 payload bytes plus 5 for start byte, channel, two length
// bytes and check byte make 28. The reply, one byte shorter, gives 27.
const QString callLine
    = QStringLiteral("channel 23, length 28, ok: ") + QString::fromLatin1(call.toHex(' '));
const QString replyLine
    = QStringLiteral("channel 23, length 27, ok: ") + QString::fromLatin1(reply.toHex(' '));

// Takes the frame by value, so the shared constant stays intact. The frame must not be empty, and
// its real check byte must differ from 0x12 or the result would still pass.
QByteArray withWrongCheck(QByteArray frame)
{
    frame[frame.size() - 1] = char(0x12);
    return frame;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data fills the table for the one
// it is named after.
class TestFrameDecoder : public QObject
{
    Q_OBJECT

private slots:
    void decodeRead_data();
    void decodeRead();
    void everySplitOfAConversationDecodesAlike();
    void decodeDatagram_data();
    void decodeDatagram();
    void resetDropsWhatWasKept();
};

void TestFrameDecoder::decodeRead_data()
{
    QTest::addColumn<int>("keepLimit");
    QTest::addColumn<Reads>("reads");
    QTest::addColumn<QStringList>("frames");
    // Bytes the decoder still holds after the last read; 0 means nothing is being waited for.
    QTest::addColumn<int>("kept");

    const int limit = maxKeptBytes;
    const QByteArray both = prefixed(callFrame) + replyFrame;
    QTest::newRow("bare frame") << limit << Reads {callFrame} << QStringList {callLine} << 0;
    QTest::newRow("prefixed frame")
        << limit << Reads {prefixed(callFrame)} << QStringList {callLine} << 0;
    QTest::newRow("split in the payload")
        << limit << Reads {callFrame.left(10), callFrame.mid(10)} << QStringList {callLine} << 0;
    // The first read is a single prefix byte, too little to tell a prefix from noise.
    QTest::newRow("split in the prefix")
        << limit << Reads {prefixed(callFrame).left(1), prefixed(callFrame).mid(1)}
        << QStringList {callLine} << 0;
    QTest::newRow("split before the check byte")
        << limit << Reads {callFrame.chopped(1), callFrame.right(1)} << QStringList {callLine} << 0;
    // The two prefix bytes count as kept along with the seven frame bytes behind them.
    QTest::newRow("start kept") << limit << Reads {prefixed(callFrame).left(9)} << QStringList()
                                << 9;
    QTest::newRow("two in one read")
        << limit << Reads {both} << QStringList {callLine, replyLine} << 0;
    // The prefixed call takes 30 bytes, so the cut at 40 leaves ten bytes of the reply in the
    // first read.
    QTest::newRow("one and a half, then the rest")
        << limit << Reads {both.left(40), both.mid(40)} << QStringList {callLine, replyLine} << 0;
    // A frame with a wrong check byte is still reported, with both values, and the decoder goes on
    // right behind it.
    QTest::newRow("wrong check byte, then a good frame")
        << limit << Reads {withWrongCheck(callFrame) + replyFrame}
        << QStringList {QStringLiteral("channel 23, length 28, check 12, expected %1: %2")
                            .arg(uchar(callFrame.back()), 2, 16, QLatin1Char('0'))
                            .arg(QString::fromLatin1(call.toHex(' '))),
                        replyLine}
        << 0;
    // The prefix announces ten bytes of text that hold no frame; they must not hide the frame
    // after them.
    QTest::newRow("prefix without a frame, then a frame")
        << limit << Reads {prefixed("[ce 00 ce]") + prefixed(callFrame)} << QStringList {callLine}
        << 0;
    QTest::newRow("prefix of nothing")
        << limit << Reads {prefixed({}) + callFrame} << QStringList {callLine} << 0;
    // The payload itself contains 0f, the start byte, which must be read as data here. Channel 300
    // comes back as 44, its low byte (300 - 256).
    QTest::newRow("non-JSON payload")
        << limit << Reads {buildFrame(QByteArray::fromHex("00 ff 0f 0a"), 300)}
        << QStringList {QStringLiteral("channel 44, length 9, ok: 00 ff 0f 0a")} << 0;
    QTest::newRow("empty payload")
        << limit << Reads {buildFrame({}, 1)}
        << QStringList {QStringLiteral("channel 1, length 5, ok: ")} << 0;
    // The explicit size of 9 keeps the trailing zero byte, which would otherwise end the string.
    QTest::newRow("garbage, then a frame")
        << limit << Reads {QByteArray("hello\r\n\xff\x00", 9) + callFrame} << QStringList {callLine}
        << 0;
    // The length field says 4, but even an empty frame takes 5 bytes, so this start byte cannot
    // begin a frame.
    QTest::newRow("start byte with a length below a frame's")
        << limit << Reads {QByteArray::fromHex("0f 01 00 04") + callFrame} << QStringList {callLine}
        << 0;
    // A frame whose length field lost its top bits ends early; the rest is passed over.
    QTest::newRow("frame longer than its length field counts")
        << limit << Reads {buildFrame(QByteArray(0x10000 + 7, 'x'), 1) + replyFrame}
        << QStringList {QStringLiteral("channel 1, length 12, check 78, expected 7a: ")
                            + QString::fromLatin1(QByteArray(7, 'x').toHex(' ')),
                        replyLine}
        << 0;
    // 27 bytes kept at most: the 27-byte reply is waited for, the 28-byte call is passed over.
    QTest::newRow("bound exceeded, then a frame that fits")
        << 27
        << Reads {callFrame.left(20), callFrame.mid(20) + replyFrame.left(10), replyFrame.mid(10)}
        << QStringList {replyLine} << 0;
    // Only the last two bytes are kept: they might begin a length prefix.
    QTest::newRow("bound exceeded keeps no more than a prefix")
        << 16 << Reads {callFrame.left(20)} << QStringList() << 2;
}

void TestFrameDecoder::decodeRead()
{
    QFETCH(int, keepLimit);
    QFETCH(Reads, reads);
    QFETCH(QStringList, frames);
    QFETCH(int, kept);

    FrameDecoder decoder(keepLimit);
    QVector<DecodedFrame> decoded;
    for (const QByteArray &read : qAsConst(reads)) {
        decoded += decoder.decodeRead(read);
        // Checked after every read, since a limit exceeded midway could be back in range by the
        // end.
        QVERIFY(decoder.keptBytes() <= keepLimit);
    }
    QCOMPARE(described(decoded), frames);
    QCOMPARE(decoder.keptBytes(), kept);
}

// However TCP cuts a conversation into reads, the frames come out the same, each with the read
// that ends it.
void TestFrameDecoder::everySplitOfAConversationDecodesAlike()
{
    // The noise and the prefixed text yield no frame, which leaves three. The stream ends with a
    // complete frame, so nothing may remain kept, however it was cut.
    const QByteArray stream = prefixed(callFrame) + QByteArray("noise") + replyFrame
        + prefixed("[ce 00 ce]") + withWrongCheck(callFrame);
    const QStringList whole = described(FrameDecoder().decodeRead(stream));
    // Guards the reference itself: without it, a decoder that finds nothing would agree with
    // itself at every cut.
    QCOMPARE(whole.size(), 3);
    for (int cut = 0; cut <= stream.size(); ++cut) {
        // Every first cut is tried, but only each seventh second one, which makes 810 runs over
        // the 102 bytes. Cuts at the ends or at the same place also feed in empty reads.
        for (int second = cut; second <= stream.size(); second += 7) {
            FrameDecoder decoder;
            QVector<DecodedFrame> decoded = decoder.decodeRead(stream.left(cut));
            decoded += decoder.decodeRead(stream.mid(cut, second - cut));
            decoded += decoder.decodeRead(stream.mid(second));
            QVERIFY2(described(decoded) == whole, qPrintable(QString::number(cut)));
            QCOMPARE(decoder.keptBytes(), 0);
        }
    }
}

void TestFrameDecoder::decodeDatagram_data()
{
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QStringList>("frames");

    QTest::newRow("bare frame") << callFrame << QStringList {callLine};
    QTest::newRow("prefixed frame") << prefixed(callFrame) << QStringList {callLine};
    QTest::newRow("two frames") << callFrame + replyFrame << QStringList {callLine, replyLine};
    QTest::newRow("probe") << QByteArray::fromHex("ce 00 ce") << QStringList();
    QTest::newRow("JSON without a frame") << call << QStringList();
    QTest::newRow("empty") << QByteArray() << QStringList();
    // Nothing waits: a frame cut short is passed over, and one that follows its start is found.
    QTest::newRow("frame cut short") << callFrame.chopped(1) << QStringList();
    QTest::newRow("whole frame, then a cut one")
        << replyFrame + callFrame.left(6) << QStringList {replyLine};
    // The stray 0f followed by the frame's own first bytes reads as a header with length 17 00, or
    // 5888, far more than the datagram holds. The search must resume at the next byte to find the
    // real frame.
    QTest::newRow("start byte in text before a frame")
        << QByteArray("x\x0f") + callFrame << QStringList {callLine};
}

void TestFrameDecoder::decodeDatagram()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QStringList, frames);

    // Called without a decoder object, so nothing can carry over from one datagram to the next.
    QCOMPARE(described(FrameDecoder::decodeDatagram(datagram)), frames);
}

void TestFrameDecoder::resetDropsWhatWasKept()
{
    FrameDecoder decoder;
    QVERIFY(decoder.decodeRead(callFrame.left(10)).isEmpty());
    QCOMPARE(decoder.keptBytes(), 10);
    decoder.reset();
    QCOMPARE(decoder.keptBytes(), 0);
    // Had the ten bytes survived the reset, the start of the reply would have been taken as the
    // missing 18 bytes of the call.
    QCOMPARE(described(decoder.decodeRead(replyFrame)), QStringList {replyLine});
}

// Runs with a QCoreApplication only, so the test needs no display.
QTEST_GUILESS_MAIN(TestFrameDecoder)
#include "tst_framedecoder.moc"
