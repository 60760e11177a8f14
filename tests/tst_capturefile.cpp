// Tests of the capture file, read back by tshark: addresses, ports, directions, bytes, the TCP
// stream followed whole, the day's files or one fixed file, appending (also to a file another
// writer left cut short), and files that cannot be opened.
#include "capturefile.h"
#include "tsharkreader.h"

#include <QtTest>

namespace {

// The two ends of most conversations here. In the TCP calls the workbench is the own end and the
// device the peer, whichever of them is sending.
const CaptureEndpoint workbench {QHostAddress(QStringLiteral("198.51.100.1")), 50123};
const CaptureEndpoint device {QHostAddress(QStringLiteral("198.51.100.2")), 10081};
// A broadcast leaves from a socket bound to no particular address. The answer comes back to the
// same port at the machine's real address, which is why broadcastSocketSeen repeats port 40404.
const CaptureEndpoint broadcastSocket {QHostAddress(QStringLiteral("0.0.0.0")), 40404};
const CaptureEndpoint allHosts {QHostAddress::Broadcast, 10061};
const CaptureEndpoint answeringDevice {QHostAddress(QStringLiteral("198.51.100.2")), 10061};
const CaptureEndpoint broadcastSocketSeen {QHostAddress(QStringLiteral("198.51.100.1")), 40404};

// One step of a conversation and the packet tshark should show for it.
struct Step
{
    // Chooses writeTcp() or writeUdp(), and with it the protocol name expected from tshark.
    bool tcp;
    // Passed on for TCP only. A datagram's direction shows in from and to alone, which writeUdp()
    // takes as its source and destination.
    CaptureDirection direction;
    QByteArray bytes;
    // For TCP these two are only the expected result: the writer must work them out from the
    // direction, so a received step goes from the device to the workbench.
    CaptureEndpoint from;
    CaptureEndpoint to;
};

// A local time on 9 March 2024, which belongs in 20240309.pcap; a dayOffset of 1 moves it on to
// 20240310.pcap.
QDateTime at(int hour, int minute, int second, int ms, int dayOffset = 0)
{
    return QDateTime(QDate(2024, 3, 9).addDays(dayOffset), QTime(hour, minute, second, ms));
}

QString endpointText(const CaptureEndpoint &endpoint)
{
    return endpoint.address.toString() + QLatin1Char(':') + QString::number(endpoint.port);
}

} // namespace

// The tests write with CaptureFile and, wherever packets matter, read back with tshark, so an
// error in the format cannot hide behind a reader that shares it. Most write calls return an empty
// string for success and otherwise the message for the user.
class TestCaptureFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void packetsCarryTheRealAddressesPortsAndBytes();
    void followedTcpStreamIsTheConversation();
    void connectionOpenedByThePeerStartsFromIt();
    void longTcpWriteIsSplitAndKeptWhole();
    void longDatagramIsCutAndMarked();
    void entriesEitherSideOfMidnight_data();
    void entriesEitherSideOfMidnight();
    void secondWriterAppends_data();
    void secondWriterAppends();
    void appendingCutsADamagedEndOff_data();
    void appendingCutsADamagedEndOff();
    void damagedPacketIsNotAppendedTo();
    void openSaysWhyNot_data();
    void openSaysWhyNot();
    void writeFailureIsReportedOnce();
    void fullDiskLeavesWholePackets();

private:
    QString tshark(const QString &file, const QStringList &options) const
    {
        return TsharkReader(m_folder.path()).run(file, options);
    }
    // Gives one string for each packet that passes the filter, its fields in the order asked for
    // and joined by "|"; a field the packet lacks is left empty between the bars.
    QStringList fieldRows(const QString &file, const QStringList &fields,
                          const QString &filter = QString()) const
    {
        return TsharkReader(m_folder.path()).fields(file, fields, filter);
    }

    // One folder for all tests, emptied by init() before each of them.
    QTemporaryDir m_folder;
};

// Many tests use the same file names and the writer appends to a file that exists, so a file left
// by an earlier test would add its packets to the next one's.
void TestCaptureFile::init()
{
    QVERIFY(m_folder.isValid());
    QDir folder(m_folder.path());
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Files))
        QVERIFY(QFile::remove(entry.filePath()));
    // Without NoDotAndDotDot the list would hold ".." too, and the recursive removal would reach
    // outside the test's folder.
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot))
        QVERIFY(QDir(entry.filePath()).removeRecursively());
}

// Seven steps of UDP and TCP mixed in one file. Each must come back in order with its own time,
// ends and bytes, and with checksums that tshark finds good.
void TestCaptureFile::packetsCarryTheRealAddressesPortsAndBytes()
{
    const QList<Step> steps {
        {false, CaptureDirection::Sent, QByteArray::fromHex("ce00ce"), broadcastSocket, allHosts},
        {false, CaptureDirection::Received, QByteArray::fromHex("ef00ef"), answeringDevice,
         broadcastSocketSeen},
        {false, CaptureDirection::Sent, "{\"call\":\"system.info\"}", workbench, device},
        {false, CaptureDirection::Received, QByteArray("\x0F\x00\x00\x05\x0A", 5), device,
         workbench},
        {true, CaptureDirection::Sent, "[ce 00 ce]", workbench, device},
        {true, CaptureDirection::Received, QByteArray::fromHex("0003ef00ef"), device, workbench},
        {true, CaptureDirection::Sent, QByteArray(1, '\0'), workbench, device},
    };
    const QString file = m_folder.filePath(QStringLiteral("20240309.pcap"));
    {
        // The inner scope ends the writer before tshark reads the file.
        CaptureFile capture(m_folder.path());
        QCOMPARE(capture.path(QDate(2024, 3, 9)), QDir::toNativeSeparators(file));
        int ms = 0;
        for (const Step &step : steps) {
            // Each step is 125 ms after the one before, from .125 to .875. The loop that builds
            // the expected rows must count in the same way.
            const QDateTime time = at(12, 0, 0, ms += 125);
            // writeTcp() is given the connection, own end first, and a direction; writeUdp() is
            // given the source and the destination directly.
            const QString error = step.tcp
                ? capture.writeTcp(time, workbench, device, step.direction, step.bytes)
                : capture.writeUdp(time, step.from, step.to, step.bytes);
            QCOMPARE(error, QString());
        }
    }

    QStringList expected;
    int ms = 0;
    for (const Step &step : steps) {
        // Cut three digits from the end to get seconds and a fraction, then filled up to
        // nanoseconds as tshark prints them. In a UTC zone the first step is 1709985600125 ms,
        // which becomes 1709985600.125000000.
        const QString epoch = QString::number(at(12, 0, 0, ms += 125).toMSecsSinceEpoch());
        expected << QStringList {epoch.chopped(3) + QLatin1Char('.') + epoch.right(3)
                                     + QStringLiteral("000000"),
                                 step.tcp ? QStringLiteral("TCP") : QStringLiteral("UDP"),
                                 endpointText(step.from),
                                 endpointText(step.to),
                                 QString::fromLatin1(step.bytes.toHex()),
                                 QStringLiteral("1,1")}
                        .join(QLatin1Char(' '));
    }
    QStringList shown;
    // The UDP and TCP columns stand in pairs, and a packet fills only one of each pair. The
    // indexes used below depend on this order: 3 and 4 are the source ports, 5 and 6 the
    // destination ports, 7 and 8 the payloads, 10 and 11 the checksum states.
    const QStringList fields {QStringLiteral("frame.time_epoch"),
                              QStringLiteral("ip.src"),
                              QStringLiteral("ip.dst"),
                              QStringLiteral("udp.srcport"),
                              QStringLiteral("tcp.srcport"),
                              QStringLiteral("udp.dstport"),
                              QStringLiteral("tcp.dstport"),
                              QStringLiteral("udp.payload"),
                              QStringLiteral("tcp.payload"),
                              QStringLiteral("ip.checksum.status"),
                              QStringLiteral("udp.checksum.status"),
                              QStringLiteral("tcp.checksum.status")};
    // The handshake's three segments carry no bytes.
    for (const QString &row : fieldRows(file, fields, QStringLiteral("udp || tcp.len > 0"))) {
        const QStringList f = row.split(QLatin1Char('|'));
        // An unexpected number of columns ends the test here, before an index could run past the
        // list.
        QCOMPARE(f.size(), fields.size());
        // Only a TCP packet has a TCP source port, so this column tells which of each pair to
        // take.
        const bool tcp = !f.at(4).isEmpty();
        shown << QStringList {f.at(0),
                              tcp ? QStringLiteral("TCP") : QStringLiteral("UDP"),
                              f.at(1) + QLatin1Char(':') + f.at(tcp ? 4 : 3),
                              f.at(2) + QLatin1Char(':') + f.at(tcp ? 6 : 5),
                              f.at(tcp ? 8 : 7),
                              f.at(9) + QLatin1Char(',') + f.at(tcp ? 11 : 10)}
                     .join(QLatin1Char(' '));
    }
    QCOMPARE(shown, expected);
    // Nothing that tshark's TCP analysis finds odd: no lost segment, no retransmission.
    QCOMPARE(
        fieldRows(file, {QStringLiteral("frame.number")}, QStringLiteral("tcp.analysis.flags")),
        QStringList());
    // The segments without bytes are the handshake alone: SYN, SYN with ACK, then ACK. No FIN is
    // among them, because closeTcp() was never called and the end of the writer adds none.
    QCOMPARE(fieldRows(file, {QStringLiteral("tcp.flags.str")}, QStringLiteral("tcp.len == 0"))
                 .join(QLatin1Char(' ')),
             QStringLiteral("··········S· ·······A··S· ·······A····"));
}

// A server's connection: the peer's SYN comes first, here its FIN too, and the stream still
// follows whole.
void TestCaptureFile::connectionOpenedByThePeerStartsFromIt()
{
    const QString file = m_folder.filePath(QStringLiteral("20240309.pcap"));
    {
        CaptureFile capture(m_folder.path());
        // The workbench stays the first endpoint although the peer opens the connection; only the
        // last argument turns the handshake round.
        QCOMPARE(capture.writeTcp(at(12, 0, 0, 0), workbench, device, CaptureDirection::Received,
                                  "ask", TcpOpener::Peer),
                 QString());
        QCOMPARE(capture.writeTcp(at(12, 0, 0, 5), workbench, device, CaptureDirection::Sent,
                                  "answer", TcpOpener::Peer),
                 QString());
        // The direction says who closes first: Received puts the peer's FIN before our own.
        QCOMPARE(capture.closeTcp(at(12, 0, 1, 0), workbench, device, CaptureDirection::Received),
                 QString());
    }
    const QString deviceEnd
        = device.address.toString() + QLatin1Char('|') + QString::number(device.port);
    const QString workbenchEnd
        = workbench.address.toString() + QLatin1Char('|') + QString::number(workbench.port);
    const QStringList segments
        = fieldRows(file,
                    {QStringLiteral("ip.src"), QStringLiteral("tcp.srcport"),
                     QStringLiteral("tcp.flags.str"), QStringLiteral("tcp.payload")},
                    QStringLiteral("tcp"));
    // Eight segments from two writes and a close: three for the handshake, one for each write, and
    // FIN, FIN, ACK for the end. The calls gave none of the six empty ones, so the writer made
    // them itself.
    QCOMPARE(segments,
             (QStringList {deviceEnd + QStringLiteral("|··········S·|"),
                           workbenchEnd + QStringLiteral("|·······A··S·|"),
                           deviceEnd + QStringLiteral("|·······A····|"),
                           deviceEnd + QStringLiteral("|·······AP···|")
                               + QString::fromLatin1(QByteArray("ask").toHex()),
                           workbenchEnd + QStringLiteral("|·······AP···|")
                               + QString::fromLatin1(QByteArray("answer").toHex()),
                           deviceEnd + QStringLiteral("|·······A···F|"),
                           workbenchEnd + QStringLiteral("|·······A···F|"),
                           deviceEnd + QStringLiteral("|·······A····|")}));
    // An empty list means the sequence and acknowledgement numbers fit together, also across the
    // FINs, each of which takes up one number.
    QCOMPARE(
        fieldRows(file, {QStringLiteral("frame.number")}, QStringLiteral("tcp.analysis.flags")),
        QStringList());
}

void TestCaptureFile::followedTcpStreamIsTheConversation()
{
    // The same device address and only another port, so nothing but the port keeps the two
    // connections apart.
    const CaptureEndpoint other {device.address, 10091};
    // Two writes in a row the same way must stay two segments. The zero bytes and line ends among
    // them would be damaged by any handling as text.
    const QList<QPair<CaptureDirection, QByteArray>> conversation {
        {CaptureDirection::Sent, "hello"},
        {CaptureDirection::Sent, QByteArray::fromHex("000a0f170005")},
        {CaptureDirection::Received, "world"},
        {CaptureDirection::Received, QByteArray::fromHex("00ff0d0a")},
        {CaptureDirection::Sent, "bye"},
    };
    {
        CaptureFile capture(m_folder.path());
        int second = 0;
        for (const auto &[direction, bytes] : conversation) {
            // The seconds run from 1 to 5, and the other connection writes half a second later
            // each time, so the two alternate all through the file.
            QCOMPARE(capture.writeTcp(at(8, 0, ++second, 0), workbench, device, direction, bytes),
                     QString());
            // A second connection in between must not mix into the first one's stream.
            QCOMPARE(capture.writeTcp(at(8, 0, second, 500), workbench, other, direction, "x"),
                     QString());
        }
        // Closes the connection to port 10081 only; the other one stays open.
        QCOMPARE(capture.closeTcp(at(8, 1, 0, 0), workbench, device), QString());
    }

    // tshark names the end that opened the connection Node 0 and starts each line from Node 1 with
    // a tab, so received bytes are expected with one.
    QStringList expected {QStringLiteral("Node 0: ") + endpointText(workbench),
                          QStringLiteral("Node 1: ") + endpointText(device)};
    for (const auto &[direction, bytes] : conversation)
        expected << (direction == CaptureDirection::Received ? QStringLiteral("\t") : QString())
                + QString::fromLatin1(bytes.toHex());
    // Stream 0 is the connection that appears first in the file, here the one to the device's port
    // 10081. The raw form prints hex, one line for each segment.
    const QString followed
        = tshark(m_folder.filePath(QStringLiteral("20240309.pcap")),
                 {QStringLiteral("-q"), QStringLiteral("-z"), QStringLiteral("follow,tcp,raw,0")});
    QStringList lines = followed.split(QLatin1Char('\n'));
    // Keeps the two node lines and the lines of pure hex, and drops the frame and titles tshark
    // prints around them.
    lines = lines.filter(QRegularExpression(QStringLiteral("^(Node|\\t?[0-9a-f]+$)")));
    QCOMPARE(lines, expected);
    // One FIN from each end of the closed connection; a third would mean that the open one had
    // been closed too.
    QCOMPARE(fieldRows(m_folder.filePath(QStringLiteral("20240309.pcap")),
                       {QStringLiteral("tcp.flags.str")}, QStringLiteral("tcp.flags.fin == 1"))
                 .size(),
             2);
}

// One write longer than an IPv4 packet can carry must become several segments that join up to the
// same bytes.
void TestCaptureFile::longTcpWriteIsSplitAndKeptWhole()
{
    QByteArray bytes(150000, '\0');
    // The multiple of 7 repeats every 256 bytes, and i / 256 shifts it by one each time, so
    // neighbouring blocks differ and a lost or swapped piece would show.
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7 + i / 256);
    {
        CaptureFile capture(m_folder.path());
        QCOMPARE(
            capture.writeTcp(at(9, 0, 0, 0), workbench, device, CaptureDirection::Received, bytes),
            QString());
    }
    const QString file = m_folder.filePath(QStringLiteral("20240309.pcap"));
    // A packet of 65535 bytes less 20 for the IPv4 and 20 for the TCP header leaves 65495. Two of
    // these are 130990 bytes, and the remaining 19010 fill the third segment.
    QCOMPARE(
        fieldRows(file, {QStringLiteral("tcp.len")}, QStringLiteral("tcp.len > 0")),
        (QStringList {QStringLiteral("65495"), QStringLiteral("65495"), QStringLiteral("19010")}));
    const QString followed = tshark(
        file, {QStringLiteral("-q"), QStringLiteral("-z"), QStringLiteral("follow,tcp,raw,0")});
    QString hex;
    // The bytes were received, so their lines come from Node 1 and start with a tab, which has to
    // go before the hex is joined.
    for (const QString &line : followed.split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1Char('\t')))
            hex += line.mid(1);
    QCOMPARE(QByteArray::fromHex(hex.toLatin1()), bytes);
}

// IPv4 carries no datagram longer than 65,507 bytes; one that came from elsewhere is cut, and
// the record says how long it was.
void TestCaptureFile::longDatagramIsCutAndMarked()
{
    {
        CaptureFile capture(m_folder.path());
        QCOMPARE(capture.writeUdp(at(9, 0, 0, 0), workbench, device, QByteArray(70000, 'u')),
                 QString());
    }
    // 70000 bytes and 28 of headers make the 70028 the record states. The packet kept ends at
    // 65535, and its UDP length is that less the 20 bytes of the IPv4 header, 65515, so 65507
    // bytes of the datagram remain.
    QCOMPARE(fieldRows(m_folder.filePath(QStringLiteral("20240309.pcap")),
                       {QStringLiteral("frame.len"), QStringLiteral("frame.cap_len"),
                        QStringLiteral("udp.length")}),
             QStringList {QStringLiteral("70028|65535|65515")});
}

void TestCaptureFile::entriesEitherSideOfMidnight_data()
{
    QTest::addColumn<bool>("oneFile");
    QTest::addColumn<QStringList>("files"); // each file with the payloads it holds, UDP|TCP

    // The rows ask for the UDP payload and then the TCP payload, so a datagram's hex stands before
    // the bar and a segment's after it.
    const QString before = QString::fromLatin1(QByteArray("before").toHex()) + QLatin1Char('|');
    const QString after = QString::fromLatin1(QByteArray("after").toHex()) + QLatin1Char('|');
    const QString tcp = QLatin1Char('|') + QString::fromLatin1(QByteArray("tcp").toHex());
    QTest::newRow("the day's files: two")
        << false
        << QStringList {QStringLiteral("20240309.pcap: ") + before,
                        QStringLiteral("20240310.pcap: ") + after + QLatin1Char(' ') + tcp};
    QTest::newRow("a fixed file: one, whatever the day")
        << true
        << QStringList {QStringLiteral("site.pcap: ") + before + QLatin1Char(' ') + after
                        + QLatin1Char(' ') + tcp};
}

// The time of the entry, not of the writer's creation, chooses the day's file. A single writer has
// to change files between 23:59:59.900 and 0:00:00.100, while a fixed file takes every day.
void TestCaptureFile::entriesEitherSideOfMidnight()
{
    QFETCH(bool, oneFile);
    QFETCH(QStringList, files);

    {
        CaptureFile capture(oneFile
                                ? CapturePlace::file(m_folder.filePath(QStringLiteral("site.pcap")))
                                : CapturePlace::daily(m_folder.path()));
        QCOMPARE(capture.writeUdp(at(23, 59, 59, 900), workbench, device, "before"), QString());
        QCOMPARE(capture.writeUdp(at(0, 0, 0, 100, 1), workbench, device, "after"), QString());
        QCOMPARE(
            capture.writeTcp(at(0, 0, 0, 200, 1), workbench, device, CaptureDirection::Sent, "tcp"),
            QString());
    }
    QStringList shown;
    // entryList() sorts by name, which puts the file of the 9th before that of the 10th, as the
    // expected list has them.
    for (const QString &name : QDir(m_folder.path()).entryList(QDir::Files))
        shown << name + QStringLiteral(": ")
                + fieldRows(m_folder.filePath(name),
                            {QStringLiteral("udp.payload"), QStringLiteral("tcp.payload")},
                            QStringLiteral("udp || tcp.len > 0"))
                      .join(QLatin1Char(' '));
    QCOMPARE(shown, files);
}

void TestCaptureFile::secondWriterAppends_data()
{
    QTest::addColumn<bool>("oneFile");
    QTest::newRow("the day's file") << false;
    QTest::newRow("a fixed file, on another day") << true;
}

// A later run, here of another writer, adds to what the file holds.
void TestCaptureFile::secondWriterAppends()
{
    QFETCH(bool, oneFile);

    const CapturePlace place = oneFile
        ? CapturePlace::file(m_folder.filePath(QStringLiteral("site.pcap")))
        : CapturePlace::daily(m_folder.path());
    int run = 0;
    for (const char *text : {"first run", "second run"}) {
        CaptureFile capture(place);
        // For the fixed file the second run writes a day later, which must not lead to another
        // file; for the day's file both runs stay on the same day. The writer ends with each turn,
        // so the next one opens a file that already holds a packet.
        QCOMPARE(capture.writeUdp(at(10, 0, 0, 0, oneFile ? run++ : 0), workbench, device, text),
                 QString());
    }
    QCOMPARE(QDir(m_folder.path()).entryList(QDir::Files).size(), 1);
    // The second packet being readable also shows that the later run wrote no second file header
    // in the middle.
    QCOMPARE(fieldRows(place.fileFor(QDate(2024, 3, 9)), {QStringLiteral("udp.payload")}),
             (QStringList {QString::fromLatin1(QByteArray("first run").toHex()),
                           QString::fromLatin1(QByteArray("second run").toHex())}));
}

void TestCaptureFile::appendingCutsADamagedEndOff_data()
{
    // In numbers: the file header has 24 bytes and each packet 16 + 20 + 8 + 3 = 47, so the first
    // packet ends at 71 and the whole file at 118. A keep of -1 leaves 117 bytes, of which the
    // last 46 are a broken packet.
    QTest::addColumn<int>("keep"); // bytes kept of the file: all when 0; less these when < 0
    QTest::addColumn<bool>("sameWriter"); // the writer of the first old packet appends again
    QTest::addColumn<bool>("twoWriters"); // another writer wrote the second
    QTest::addColumn<QStringList>("oldKept"); // of the old packets "one" and "two"
    QTest::addColumn<QString>("mended"); // what is cut off, "" when nothing

    const QStringList both {QStringLiteral("one"), QStringLiteral("two")};
    const QStringList first {QStringLiteral("one")};
    QTest::newRow("whole") << 0 << false << false << both << QString();
    QTest::newRow("whole, the same writer again") << 0 << true << false << both << QString();
    QTest::newRow("cut in the last packet")
        << -1 << false << false << first << QStringLiteral("a packet");
    // Ten of the sixteen bytes before the packet of 20 + 8 + 3 bytes kept.
    QTest::newRow("cut in the last packet's record header")
        << -(6 + 20 + 8 + 3) << false << false << first << QStringLiteral("a packet");
    QTest::newRow("cut between two runs of the same writer")
        << -1 << true << false << first << QStringLiteral("a packet");
    // The first writer knew the file as it was after its own packet. When it returns it must look
    // at the file again, since another has added to it and the end is now broken.
    QTest::newRow("cut by another writer that appended meanwhile")
        << -1 << true << true << first << QStringLiteral("a packet");
    QTest::newRow("whole, another writer appended meanwhile")
        << 0 << true << true << both << QString();
    // Only 10 of the header's 24 bytes are left, so nothing in the file can be kept and the writer
    // has to start it anew.
    QTest::newRow("cut in the file's header")
        << 10 << false << false << QStringList() << QStringLiteral("its header");
    QTest::newRow("a header alone, whole") << 24 << false << false << QStringList() << QString();
}

// Another writer (a crash, a full disk, a copy stopped half-way) left the file ending in part of a
// packet or of the header: appending cuts that part off first and says so, so that the new
// packets follow the last whole one and a reader reads them all.
void TestCaptureFile::appendingCutsADamagedEndOff()
{
    QFETCH(int, keep);
    QFETCH(bool, sameWriter);
    QFETCH(bool, twoWriters);
    QFETCH(QStringList, oldKept);
    QFETCH(QString, mended);

    const QString file = m_folder.filePath(QStringLiteral("site.pcap"));
    const CapturePlace place = CapturePlace::file(file);
    auto old = std::make_unique<CaptureFile>(place);
    QCOMPARE(old->writeUdp(at(10, 0, 0, 0), workbench, device, "one"), QString());
    // The size is read from the disk, so the writer has to be closed first; it is kept, because
    // some rows let it write again.
    old->close();
    const qint64 firstEnd = QFileInfo(file).size();
    CaptureFile another(place);
    CaptureFile &second = twoWriters ? another : *old;
    QCOMPARE(second.writeUdp(at(10, 0, 1, 0), workbench, device, "two"), QString());
    second.close();
    const qint64 whole = QFileInfo(file).size();
    // A negative keep counts back from the end, 0 keeps everything, and a positive one is the new
    // size: 118 - 1 = 117, 118, or 10.
    const qint64 kept = keep < 0 ? whole + keep : keep == 0 ? whole : keep;
    QVERIFY(QFile::resize(file, kept));
    // Where the last packet worth keeping ends: 118 with both, 71 with one, 0 with none. The case
    // of a header alone also gives 0, but nothing is cut there, so the value goes unused.
    const qint64 wholeEnd = oldKept.size() == 2 ? whole : oldKept.size() == 1 ? firstEnd : 0;

    // Declared outside the choice so that a new writer lives as long as the reference to it; it
    // stays empty when the old writer goes on.
    std::unique_ptr<CaptureFile> fresh;
    CaptureFile &writer = sameWriter ? *old : *(fresh = std::make_unique<CaptureFile>(place));
    QCOMPARE(writer.writeUdp(at(10, 0, 2, 0), workbench, device, "new"), QString());
    // The cut is no error, as the write above succeeded; it is told separately, and taking the
    // message also clears it.
    const QStringList said = writer.takeMended();
    writer.close();
    if (mended.isEmpty()) {
        QCOMPARE(said, QStringList());
    } else {
        // The number is what stood after the last whole packet: with 117 bytes kept and the first
        // packet ending at 71, it says 46.
        QCOMPARE(said,
                 QStringList {QStringLiteral("capture file %1 ended in %2 cut short: its %3 bytes "
                                             "were cut off before appending")
                                  .arg(file, mended)
                                  .arg(kept - wholeEnd)});
    }
    QCOMPARE(writer.takeMended(), QStringList()); // said once

    QStringList expected;
    for (const QString &packet : oldKept + QStringList {QStringLiteral("new")})
        expected << QString::fromLatin1(packet.toLatin1().toHex());
    // Only whole old packets and the new one come back, and in that order; a leftover part would
    // make tshark misread what follows it.
    QCOMPARE(fieldRows(file, {QStringLiteral("udp.payload")}), expected);
}

// A record that claims a longer packet than the file allows is no cut: what follows cannot be
// read, and what it holds is left as it is for someone to look at. The file is refused.
void TestCaptureFile::damagedPacketIsNotAppendedTo()
{
    const QString file = m_folder.filePath(QStringLiteral("site.pcap"));
    const CapturePlace place = CapturePlace::file(file);
    {
        CaptureFile old(place);
        QCOMPARE(old.writeUdp(at(10, 0, 0, 0), workbench, device, "one"), QString());
        QCOMPARE(old.writeUdp(at(10, 0, 1, 0), workbench, device, "two"), QString());
    }
    QFile damaged(file);
    QVERIFY(damaged.open(QIODevice::ReadWrite));
    // Both packets carry three bytes and so are equally long. Of the 118 bytes, 24 are the file
    // header, and the second packet starts at (118 + 24) / 2 = 71.
    const qint64 second = (damaged.size() + 24) / 2;
    // A pcap record starts with two four-byte fields for the time, so the captured length lies 8
    // bytes in.
    QVERIFY(damaged.seek(second + 8)); // its captured length
    // Four equal bytes read the same in either byte order and give 2139062143, far beyond what a
    // packet may hold.
    QCOMPARE(damaged.write(QByteArray(4, '\x7f')), 4);
    damaged.close();
    QVERIFY(damaged.open(QIODevice::ReadOnly));
    // Read after the damage was done, so that the comparison at the end shows whether the writer
    // changed anything.
    const QByteArray before = damaged.readAll();
    damaged.close();

    CaptureFile capture(place);
    QCOMPARE(capture.open(QDate(2024, 3, 9)),
             QStringLiteral("capture file %1 cannot be opened: the packet at byte %2 is damaged")
                 .arg(file)
                 .arg(second));
    // A failed open() does not use up the message: the first write after it still returns the
    // reason.
    QCOMPARE(capture.writeUdp(at(10, 0, 2, 0), workbench, device, "new"),
             QStringLiteral("capture file %1 cannot be opened: the packet at byte %2 is damaged")
                 .arg(file)
                 .arg(second));
    capture.close();
    QVERIFY(damaged.open(QIODevice::ReadOnly));
    QCOMPARE(damaged.readAll(), before);
}

void TestCaptureFile::openSaysWhyNot_data()
{
    QTest::addColumn<QString>("path"); // below the test's folder
    QTest::addColumn<bool>("oneFile");
    QTest::addColumn<QString>("reason"); // empty: it opens

    // A folder for the day's files is made when it is missing, but the folder of a fixed file is
    // not: a mistyped path should be reported, not created.
    QTest::newRow("the day's file, in a folder still to make")
        << QStringLiteral("new/logs") << false << QString();
    QTest::newRow("a new fixed file") << QStringLiteral("site.pcap") << true << QString();
    // The reasons here are the system's own messages on Unix-like platforms; they are looked for
    // without regard to case.
    QTest::newRow("a fixed file whose folder is not there: not made")
        << QStringLiteral("mistyped/site.pcap") << true
        << QStringLiteral("No such file or directory");
    QTest::newRow("a folder") << QStringLiteral("folder") << true
                              << QStringLiteral("Is a directory");
    QTest::newRow("a text file") << QStringLiteral("notes.txt") << true
                                 << QStringLiteral("not a pcap file");
}

// The file is opened at once, as a write would open it: a new one holds a capture's header and
// no packet; one that cannot be opened is named once in the error, with the reason.
void TestCaptureFile::openSaysWhyNot()
{
    QFETCH(QString, path);
    QFETCH(bool, oneFile);
    QFETCH(QString, reason);

    // The folder and the text file are made for every row, though only the rows that name them as
    // the capture file use them.
    QVERIFY(QDir(m_folder.path()).mkpath(QStringLiteral("folder")));
    QFile notes(m_folder.filePath(QStringLiteral("notes.txt")));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("a text file, not a capture");
    notes.close();
    const QDate day(2024, 3, 9);
    const CapturePlace place = oneFile ? CapturePlace::file(m_folder.filePath(path))
                                       : CapturePlace::daily(m_folder.filePath(path));
    const QString file = place.fileFor(day);

    CaptureFile capture(place);
    const QString error = capture.open(day);
    if (reason.isEmpty()) {
        QCOMPARE(error, QString());
        capture.close();
        // tshark has to accept the file and find no packet; the size check after it rules out
        // stray bytes behind the header.
        QCOMPARE(fieldRows(file, {QStringLiteral("frame.number")}), QStringList());
        QCOMPARE(QFileInfo(file).size(), 24); // the header alone
        // The checks below are for the rows that must fail.
        return;
    }
    const QString named
        = QStringLiteral("capture file %1 cannot be opened: ").arg(QDir::toNativeSeparators(file));
    QVERIFY2(error.startsWith(named), qPrintable(error));
    QVERIFY2(error.mid(named.size()).contains(reason, Qt::CaseInsensitive), qPrintable(error));
    // The path is already in the opening words, so a system reason that repeats it would name the
    // file twice.
    QVERIFY2(!error.mid(named.size()).contains(file), qPrintable(error));
    QVERIFY(!QFileInfo::exists(m_folder.filePath(QStringLiteral("mistyped"))));
}

// A file that cannot be used must not bring a message for every packet. The first failure is told,
// and the following ones stay silent until a write to another file has worked.
void TestCaptureFile::writeFailureIsReportedOnce()
{
    const QString file = m_folder.filePath(QStringLiteral("20240309.pcap"));
    QFile foreign(file);
    QVERIFY(foreign.open(QIODevice::WriteOnly));
    // A file with the right name but the wrong content: the writer must refuse it, not append to
    // it.
    foreign.write("a text file, not a capture, of the same name");
    foreign.close();

    CaptureFile capture(m_folder.path());
    const QString error = capture.writeUdp(at(11, 0, 0, 0), workbench, device, "lost");
    QVERIFY2(error.startsWith(QStringLiteral("capture file ") + QDir::toNativeSeparators(file)
                              + QStringLiteral(" cannot be opened: ")),
             qPrintable(error));
    // The empty result here does not mean the packet was written; it is lost like the first one,
    // only without a second message. TCP shares this silence with UDP.
    QCOMPARE(capture.writeUdp(at(11, 0, 1, 0), workbench, device, "lost too"), QString());
    QCOMPARE(capture.writeTcp(at(11, 0, 2, 0), workbench, device, CaptureDirection::Sent, "lost"),
             QString());
    // A new day's file works again; a later failure is said again.
    QCOMPARE(capture.writeUdp(at(11, 0, 0, 0, 1), workbench, device, "kept"), QString());
    // The packet kept in between ended the silence, so going back to the first day's file gives
    // the same message again.
    QCOMPARE(capture.writeUdp(at(11, 0, 1, 0), workbench, device, "lost again"), error);
    QCOMPARE(capture.writeUdp(at(11, 0, 2, 0, 1), workbench, device, "kept too"), QString());
    const CaptureEndpoint ipv6 {QHostAddress(QStringLiteral("fe80::1")), 1};
    // A packet that cannot be written as IPv4 is left out with a message of its own, and the file
    // stays usable; the final list of payloads shows no trace of it.
    QCOMPARE(capture.writeUdp(at(11, 0, 3, 0, 1), workbench, ipv6, "not IPv4"),
             QStringLiteral("capture: 198.51.100.1 to fe80::1 is not IPv4, left out"));
    QCOMPARE(fieldRows(m_folder.filePath(QStringLiteral("20240310.pcap")),
                       {QStringLiteral("udp.payload")}),
             (QStringList {QString::fromLatin1(QByteArray("kept").toHex()),
                           QString::fromLatin1(QByteArray("kept too").toHex())}));
}

// A disk that fills takes no part of a packet, nor of a new file's header: what it refused is cut
// back, so that the packets written once there is room again follow whole ones.
void TestCaptureFile::fullDiskLeavesWholePackets()
{
    // The test fills this disk completely, so it runs only where the variable names a disk meant
    // for that, and is skipped elsewhere.
    const QString disk = qEnvironmentVariable("QUILLON_SMALL_DISK");
    if (disk.isEmpty())
        QSKIP("needs a small disk of its own: tools/smalldisks");
    const QString file = disk + QStringLiteral("/site.pcap");
    const QString full = QStringLiteral("No space left on device");
    QFile filler(disk + QStringLiteral("/filler"));
    QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
    // Ends at the first write that is refused or falls short. Unbuffered, because a buffer would
    // accept the bytes and hide that the disk is full.
    while (filler.write(QByteArray(1000, 'f')) == 1000) { }
    QVERIFY(filler.resize(filler.size() - 10)); // room for a part of the header
    filler.close();

    CaptureFile capture(CapturePlace::file(file));
    const QString refused = capture.open(QDate(2024, 3, 9));
    QVERIFY2(refused.startsWith(QStringLiteral("capture file %1 cannot be opened: ").arg(file))
                 && refused.endsWith(full),
             qPrintable(refused));
    // The file was made but its header did not fit. It has to be empty, as part of a header would
    // stop it from being read later.
    QCOMPARE(QFileInfo(file).size(), 0);

    // Makes room for some packets: each needs 16 + 28 + 1400 = 1444 bytes, so about 45 fit into
    // 65536 before the disk is full again.
    QVERIFY(filler.resize(filler.size() - 64 * 1024));
    QByteArrayList written;
    QString error;
    // Ends with the first datagram that is refused. Only accepted ones are noted, and the letter
    // changes from one to the next so that a lost or doubled one would show.
    for (int i = 0; error.isEmpty(); ++i) {
        const QByteArray datagram(1400, static_cast<char>('a' + i % 26));
        error = capture.writeUdp(at(12, 0, 0, i), workbench, device, datagram);
        if (error.isEmpty())
            written << datagram;
        // Stops the loop on a disk that turns out not to be small.
        QVERIFY(i < 1000);
    }
    QCOMPARE(error, QStringLiteral("capture file %1 cannot be written: %2").arg(file, full));
    QVERIFY(!written.isEmpty());
    // Gives the room back so that the same writer, without being opened again, can go on after its
    // failure.
    QVERIFY(filler.remove());
    written << "after";
    QCOMPARE(capture.writeUdp(at(12, 0, 1, 0), workbench, device, written.last()), QString());
    capture.close();

    QStringList expected;
    for (const QByteArray &datagram : written)
        expected << QString::fromLatin1(datagram.toHex());
    // The refused datagram must have left nothing behind: otherwise the packet "after" would not
    // follow a whole one, and tshark could not read it.
    QCOMPARE(fieldRows(file, {QStringLiteral("udp.payload")}), expected);
}

// Nothing here uses widgets, so the tests run without a GUI application and need no display.
QTEST_GUILESS_MAIN(TestCaptureFile)
#include "tst_capturefile.moc"
