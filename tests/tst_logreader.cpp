// Tests of the daily file's reader: files the window's writer wrote, with every kind of entry and
// payloads made to fool a reader, read back entry for entry; damaged files read up to the damage;
// the titles taken apart.
#include "dailylogfile.h"
#include "dailylogreader.h"
#include "dumptitleparts.h"
#include "logentry.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The one date every entry is written under. The reader gives back a time of day, so the date is
// needed for naming the file and building entries, not for comparing them.
const QDate day(2024, 3, 5);
const QString received = QStringLiteral("[UDP]192.168.1.20:10091 --->");
const QString sent = QStringLiteral("[TCP]192.168.1.20:10081 <---");

// An entry as the log was given it.
struct Written
{
    QTime time;
    // Decides which of the fields below count: a message leaves title and bytes empty, a dump
    // leaves text empty.
    bool isDump = false;
    QString text; // a message's
    QString title; // a dump's
    QByteArray bytes;

    static Written message(const QTime &time, const QString &text)
    {
        // Filled by position, so the order of the members above must match this list and the one
        // in dump().
        return {time, false, text, {}, {}};
    }
    static Written dump(const QTime &time, const QString &title, const QByteArray &bytes)
    {
        return {time, true, {}, title, bytes};
    }
    LogEntry entry() const
    {
        const QDateTime at(day, time);
        // The size goes along with the pointer because a payload may hold NUL bytes, which would
        // end it early if it were taken as a C string.
        return isDump ? LogEntry::dumpAt(at, title, bytes.constData(), quint32(bytes.size()))
                      : LogEntry::messageAt(at, text);
    }
};

using WrittenList = QList<Written>;

// The entries written into the day's file in a folder of its own by the window's writer, each
// appended as the log appends it.
class WrittenDay
{
public:
    explicit WrittenDay(const WrittenList &entries)
    {
        // The append stands left of && so that a failed entry does not keep the later ones from
        // being tried; one failure still leaves m_written false.
        for (const Written &entry : entries)
            m_written = m_file.appendUtf8(entry.entry().fileText(), day) && m_written;
    }

    // To be checked before reading back: a failed write would otherwise look like an entry the
    // reader lost. True for an empty list.
    bool written() const { return m_written; }
    QString path() const { return DailyLogFile::pathIn(m_folder.path(), day); }
    // Empty when the file cannot be opened as well as when it holds nothing, so written() has to
    // be checked first.
    QByteArray bytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The file with bytes appended, as another program or a damaged disk leaves it.
    bool append(const QByteArray &bytes)
    {
        // A short write counts as a failure. The file closes on return, which flushes the bytes
        // before readBack() opens the same path.
        QFile file(path());
        return file.open(QIODevice::Append) && file.write(bytes) == bytes.size();
    }

private:
    // Declared before m_file, whose lambda asks it for the path, so it is built first and
    // destroyed last. Its destructor removes the folder: a WrittenDay must outlive the reading of
    // its file.
    QTemporaryDir m_folder;
    DailyLogFile m_file {[this] { return m_folder.path(); }};
    bool m_written = true;
};

// Every entry the reader gives, and its error at the end.
struct ReadBack
{
    QList<DailyLogReader::Entry> entries;
    QString error;
};

// A file that does not open reports through the same error as a damaged one, so a test has one
// string to check.
ReadBack readBack(const QString &path)
{
    ReadBack read;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        read.error = file.errorString();
        return read;
    }
    DailyLogReader reader(file);
    DailyLogReader::Entry entry;
    // next() returns false at the file's end and at damage alike; only the error asked for after
    // the loop tells the two apart.
    while (reader.next(entry))
        read.entries << entry;
    read.error = reader.error();
    return read;
}

// Field by field, with the entry's number in the failure.
bool sameEntries(const QList<DailyLogReader::Entry> &read, const WrittenList &written,
                 QByteArray &difference)
{
    // Compares the part both lists have; an entry missing or left over is caught by the sizes at
    // the end.
    for (int i = 0; i < std::min(read.size(), written.size()); ++i) {
        const DailyLogReader::Entry &got = read.at(i);
        const Written &want = written.at(i);
        // Time and kind first, then the fields of that kind alone: title and bytes for a dump, the
        // text for a message.
        const bool same = got.time == want.time && got.isDump == want.isDump
            && (want.isDump ? got.title == want.title && got.bytes == want.bytes
                            : got.message == want.text);
        if (!same) {
            // Payloads are cut to 64 bytes and shown as hex, since they may be binary and several
            // blocks long.
            difference = "entry " + QByteArray::number(i) + ": read "
                + got.time.toString("HH:mm:ss.zzz").toUtf8() + ' ' + got.title.toUtf8() + " <"
                + got.bytes.left(64).toHex() + "> \"" + got.message.toUtf8() + "\", written "
                + want.entry().text().left(200).toUtf8();
            return false;
        }
    }
    // Set even when the sizes agree; QVERIFY2 prints it only if the result is false.
    difference = "read " + QByteArray::number(read.size()) + " entries of "
        + QByteArray::number(written.size());
    return read.size() == written.size();
}

// Byte values run from 0 to 255, so NULs, line feeds and invalid UTF-8 turn up among them. A size
// of 0 gives an empty payload.
QByteArray randomBytes(QRandomGenerator &random, int size)
{
    QByteArray bytes(size, '\0');
    for (char &byte : bytes)
        byte = char(random.bounded(256));
    return bytes;
}

// Entries of every size and kind, enough to cross the reader's blocks many times.
WrittenList busyDay()
{
    // A fixed seed gives the same day on each run, so a failure can be repeated.
    QRandomGenerator random(5);
    WrittenList entries;
    QTime time(9, 0);
    for (int i = 0; i < 3000; ++i) {
        // 3000 steps of 7 ms make 21 seconds: the times run from 09:00:00.007 to 09:00:21.000 and
        // stay far from midnight.
        time = time.addMSecs(7);
        // Every fiftieth entry is a message, 60 in all; the other 2940 are dumps of 0 to 1499
        // bytes, received for an odd i and sent for an even one.
        if (i % 50 == 0)
            entries << Written::message(time, QStringLiteral("message %1").arg(i));
        else
            entries << Written::dump(time, i % 2 ? received : sent,
                                     randomBytes(random, random.bounded(1500)));
    }
    return entries;
}

} // namespace

// Lets addColumn and QFETCH carry the list in a test table. It specializes a Qt template, so it
// must stand outside the unnamed namespace and ahead of the first use.
Q_DECLARE_METATYPE(WrittenList)

class TestLogReader : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one of the same name plus _data: that one fills the table,
    // then the test runs once per row. Renaming one without the other breaks the pair.
    void readsBackWhatTheLogWrote_data();
    void readsBackWhatTheLogWrote();
    void damagedFileIsReadUpToTheDamage_data();
    void damagedFileIsReadUpToTheDamage();
    void dayOfTheFileName_data();
    void dayOfTheFileName();
    void titleParts_data();
    void titleParts();
};

void TestLogReader::readsBackWhatTheLogWrote_data()
{
    // The name and type must match the QFETCH in the test.
    QTest::addColumn<WrittenList>("entries");

    // One millisecond apart, so a stamp misread in its last digit or taken from the neighbouring
    // entry shows.
    const QTime t(12, 34, 56, 789);
    const QTime later(12, 34, 56, 790);
    QTest::newRow("a message") << WrittenList {Written::message(t, "TCP connection opened!")};
    // The text holds the same two line feeds that end a message, so the first pair found need not
    // be the end.
    QTest::newRow("a message with a line break and a blank line in it") << WrittenList {
        Written::message(t, "two\nlines\n\nand more"), Written::message(later, "next")};
    // Three line feeds in a row in the file: the first belongs to the text, the other two end the
    // message.
    QTest::newRow("a message ending in a line feed")
        << WrittenList {Written::message(t, "ends\n"), Written::dump(later, sent, "x")};
    QTest::newRow("a dump") << WrittenList {Written::dump(t, received, "Hi")};
    QTest::newRow("an empty dump between messages")
        << WrittenList {Written::message(t, "before"), Written::dump(t, received, {}),
                        Written::message(later, "after")};
    QTest::newRow("an empty dump last") << WrittenList {Written::dump(t, sent, {})};
    QTest::newRow("empty dumps in a row")
        << WrittenList {Written::dump(t, sent, {}), Written::dump(t, received, {}),
                        Written::dump(later, sent, "z")};
    // The length is given because the literal alone would stop at its first NUL and leave just
    // "a".
    QTest::newRow("a NUL inside a payload") << WrittenList {
        Written::dump(t, received, QByteArray("a\0b\0", 4)), Written::message(later, "after")};
    // Whole entries inside payloads, one of them a dump complete with count and hex. They must
    // come back as payload, not as entries of their own.
    QTest::newRow("a payload that looks like entries")
        << WrittenList {Written::dump(t, received, "12:34:56.789 MSG fake\n\n"),
                        Written::dump(t, sent, "\n\n23:59:59.999 [UDP]1.2.3.4:5 ---> <1> [41 ]A"),
                        Written::message(later, "real")};
    // The payload equals a message's ending, and a real message follows directly.
    QTest::newRow("a payload of two line feeds, then a message")
        << WrittenList {Written::dump(t, received, "\n\n"), Written::message(later, "real")};
    QTest::newRow("a payload ending in a line break, then a dump")
        << WrittenList {Written::dump(t, received, "line\r\n"), Written::dump(later, sent, "x")};
    // First a valid é, two bytes that UTF-8 never uses and a lead byte without its follower; then
    // an encoded surrogate and a code point past U+10FFFF. The original bytes must come back, not
    // their decoded text.
    QTest::newRow("invalid UTF-8")
        << WrittenList {Written::dump(t, received, "caf\xc3\xa9 \xff\xfe\xc3"),
                        Written::dump(later, sent, "\xed\xa0\x80\xf4\x90\x80\x80"),
                        Written::message(later, "after")};
    QTest::newRow("a payload with a title's count in it")
        << WrittenList {Written::dump(t, sent, " <3> [41 42 43 ]ABC <--- <1> [")};
    QTest::newRow("a serial port's title")
        << WrittenList {Written::dump(t, "[Serial]/dev/ttyUSB0 --->", "ok\r\n")};
    // The time goes backwards within one file, which the reader must accept: order in the file
    // counts, not the clock.
    QTest::newRow("entries across midnight's eve")
        << WrittenList {Written::message(QTime(23, 59, 59, 999), "last"),
                        Written::dump(QTime(0, 0), received, "first")};
    // Three blocks and 7 bytes more, so the payload spans several blocks whatever the offset at
    // which it starts.
    QRandomGenerator random(3);
    QTest::newRow("a dump longer than the reader's blocks") << WrittenList {
        Written::message(t, "before"),
        Written::dump(t, received, randomBytes(random, 3 * DailyLogReader::blockSize + 7)),
        Written::message(later, "after")};
    QTest::newRow("a busy day") << busyDay();
}

// Whatever the payloads hold, each entry comes back as it was written, and the file's end is no
// error.
void TestLogReader::readsBackWhatTheLogWrote()
{
    QFETCH(WrittenList, entries);

    WrittenDay file(entries);
    QVERIFY(file.written());
    const ReadBack read = readBack(file.path());
    QCOMPARE(read.error, QString());
    QByteArray difference;
    QVERIFY2(sameEntries(read.entries, entries, difference), difference.constData());
    // Loose bounds only: offsets count from 0, lines from 1. The damage test pins exact values
    // through the error's text.
    for (const DailyLogReader::Entry &entry : read.entries)
        QVERIFY(entry.offset >= 0 && entry.line >= 1);
}

void TestLogReader::damagedFileIsReadUpToTheDamage_data()
{
    QTest::addColumn<QByteArray>("damage"); // what follows the whole entries
    QTest::addColumn<QString>("why");

    const QDateTime noon(day, QTime(12, 0));
    // The cut rows are made from what LogEntry itself writes, so they follow its format; the other
    // rows spell out entries it would not write.
    const QByteArray dump = LogEntry::dumpAt(noon, received, "ABC", 3).fileText();
    const QByteArray message = LogEntry::messageAt(noon, "text").fileText();
    QTest::newRow("cut in a time stamp") << QByteArray("12:00:0") << "cut off in a time stamp";
    // Takes off both line feeds that end a message; the next row takes off one, which is still no
    // end.
    QTest::newRow("cut in a message") << message.chopped(2) << "cut off in a message";
    QTest::newRow("a message ended by one line feed")
        << message.chopped(1) << "cut off in a message";
    // The stamp and its space take 13 characters, so 20 leave "[UDP]19" of the title.
    QTest::newRow("cut in a title") << dump.left(20) << "cut off in an entry's head";
    // Three characters for "> [" and four of the hex, "41 4", so the cut falls between the two
    // digits of the second byte.
    QTest::newRow("cut in the hex") << dump.left(dump.indexOf("> [") + 7) << "cut off in the hex";
    // The payload ABC has no bracket, so the last one in the entry is the one closing the hex.
    QTest::newRow("cut before the closing bracket")
        << dump.left(dump.lastIndexOf(']')) << "cut off in the hex";
    // A dump ends with its payload and has no terminator, so the missing character is the C.
    QTest::newRow("cut in the payload") << dump.chopped(1) << "cut off in the payload";
    QTest::newRow("the hex shorter than its count")
        << QByteArray("12:00:00.000 [UDP]1.2.3.4:5 ---> <3> [41 42 ]AB")
        << "the hex ends after 2 of its count of 3 bytes";
    QTest::newRow("the hex longer than its count")
        << QByteArray("12:00:00.000 [UDP]1.2.3.4:5 ---> <1> [41 42 ]AB")
        << "the hex holds more than its count of 1";
    QTest::newRow("a payload that is not its hex")
        << QByteArray("12:00:00.000 [UDP]1.2.3.4:5 ---> <2> [41 42 ]AC")
        << "the payload does not match its hex";
    // The count takes two bytes from the file, so the payload becomes "A1" with the first digit of
    // the next stamp, where the hex says "AB".
    QTest::newRow("a payload shorter than its hex, then an entry")
        << QByteArray("12:00:00.000 [UDP]1.2.3.4:5 ---> <2> [41 42 ]A12:00:00.001 MSG x\n\n")
        << "the payload does not match its hex";
    // The log writes such a byte decoded, so a raw FF in the payload differs from what the hex
    // leads to.
    QTest::newRow("invalid UTF-8 written as it came, not decoded")
        << QByteArray("12:00:00.000 [UDP]1.2.3.4:5 ---> <1> [FF ]\xff")
        << "the payload does not match its hex";
    QTest::newRow("a title that is not UTF-8")
        << QByteArray("12:00:00.000 [UDP]1.2.3.\xfe:5 ---> <1> [4A ]J")
        << "a title that is not UTF-8";
    QTest::newRow("a message that is not UTF-8")
        << QByteArray("12:00:00.000 MSG \xff\n\n") << "a message that is not UTF-8";
    QTest::newRow("lower-case hex") << QByteArray("12:00:00.000 [UDP]1.2.3.4:5 ---> <1> [4a ]J")
                                    << "the hex is not byte by byte";
    // The file ends right after the bracket, yet the error is about the count: it is refused
    // before any hex is looked for.
    QTest::newRow("a count beyond what is read")
        << QByteArray("12:00:00.000 [UDP]1.2.3.4:5 ---> <4294967295> [")
        << "a dump of 4294967295 bytes, more than the 16 MiB a dump is read to";
    QTest::newRow("no time stamp")
        << QByteArray("garbage, and no entry\n") << "no time stamp where an entry starts";
    // Shaped like a stamp, but 24 is no hour of a day.
    QTest::newRow("an hour past the day")
        << QByteArray("24:00:00.000 MSG x\n\n") << "no time stamp where an entry starts";
    QTest::newRow("neither a message nor a dump")
        << QByteArray("12:00:00.000 [UDP]1.2.3.4:5 --->\n12:00:00.001 MSG x\n\n")
        << "neither a message nor a dump";
    // One block past the limit and no end in sight, so the length is reported and not a message
    // cut off by the file's end.
    QTest::newRow("a message without its end, longer than a message")
        << QByteArray("12:00:00.000 MSG ")
            + QByteArray(DailyLogReader::maxMessageSize + DailyLogReader::blockSize, 'm')
        << "a message longer than 1 MiB";
}

// The whole entries before the damage are read; the error names the byte and the line where
// the damaged entry starts, and why.
void TestLogReader::damagedFileIsReadUpToTheDamage()
{
    QFETCH(QByteArray, damage);
    QFETCH(QString, why);

    // The dump's payload ends in a line feed so that the damage starts on a line of its own.
    // Changing these entries changes the line number expected below.
    const WrittenList whole {Written::message(QTime(11, 0), "first"),
                             Written::dump(QTime(11, 1), sent, "two\nlines\n")};
    WrittenDay file(whole);
    QVERIFY(file.written());
    // Taken before the damage is appended: offsets count from 0, so the size of the whole entries
    // is the offset of the first damaged byte.
    const qint64 wholeSize = file.bytes().size();
    QVERIFY(file.append(damage));
    const ReadBack read = readBack(file.path());
    QByteArray difference;
    QVERIFY2(sameEntries(read.entries, whole, difference), difference.constData());
    // The message and its blank line, then the dump's two lines: the damage starts on line 5.
    QCOMPARE(read.error, QStringLiteral("byte %1 (line 5): %2").arg(wholeSize).arg(why));
}

void TestLogReader::dayOfTheFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QDate>("day");

    QTest::newRow("a day's name") << "20240305.log" << QDate(2024, 3, 5);
    QTest::newRow("in a folder") << "/home/ops/.orvane/20231231.log" << QDate(2023, 12, 31);
    // Only the last part of the path is looked at; a folder's name gives no day.
    QTest::newRow("a folder named like a day") << "/logs/20240305.log/other.log" << QDate();
    // Eight digits are not enough: month 13 makes no date, and the result is a null QDate as for
    // any other name that is no day's.
    QTest::newRow("no such month") << "20241305.log" << QDate();
    QTest::newRow("a copy") << "20240305.log.1" << QDate();
    QTest::newRow("seven digits") << "2024035.log" << QDate();
    QTest::newRow("another name") << "yesterday.log" << QDate();
}

void TestLogReader::dayOfTheFileName()
{
    QFETCH(QString, path);
    // Hides the file-wide day inside this test; the name has to match the column.
    QFETCH(QDate, day);

    QCOMPARE(DailyLogReader::dayOf(path), day);
}

void TestLogReader::titleParts_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("address");
    // -1 where the title gives no port.
    QTest::addColumn<int>("port");
    // Carried as an int, so the enum need not be made known to Qt's meta-type system.
    QTest::addColumn<int>("direction"); // DumpTitleParts::Direction
    QTest::addColumn<bool>("ipv4Peer");

    const int unknown = int(DumpTitleParts::Direction::Unknown);
    const int in = int(DumpTitleParts::Direction::Received);
    const int out = int(DumpTitleParts::Direction::Sent);
    QTest::newRow("TCP sent") << "[TCP]192.168.1.20:10081 <---"
                              << "TCP"
                              << "192.168.1.20" << 10081 << out << true;
    QTest::newRow("UDP received") << "[UDP]10.0.0.5:10091 --->"
                                  << "UDP"
                                  << "10.0.0.5" << 10091 << in << true;
    QTest::newRow("broadcast") << "[UDP]255.255.255.255:10091 <---"
                               << "UDP"
                               << "255.255.255.255" << 10091 << out << true;
    QTest::newRow("a serial port") << "[Serial]/dev/ttyUSB0 --->"
                                   << "Serial"
                                   << "/dev/ttyUSB0" << -1 << in << false;
    // The port is read, but the bare number before it does not pass for an IPv4 address.
    QTest::newRow("an IPv6 peer's last piece") << "[UDP]1:5000 --->"
                                               << "UDP"
                                               << "1" << 5000 << in << false;
    // 70000 is no port, so the digits stay part of the address and the port is -1.
    QTest::newRow("a port past 65535") << "[TCP]192.168.1.20:70000 --->"
                                       << "TCP"
                                       << "192.168.1.20:70000" << -1 << in << false;
    // Without an arrow the direction is unknown, while address and port still name a peer.
    QTest::newRow("no arrow") << "[TCP]192.168.1.20:10081"
                              << "TCP"
                              << "192.168.1.20" << 10081 << unknown << true;
    QTest::newRow("no kind") << "192.168.1.20:10081 --->"
                             << ""
                             << "192.168.1.20" << 10081 << in << false;
    QTest::newRow("a host name") << "[TCP]player:10081 --->"
                                 << "TCP"
                                 << "player" << 10081 << in << false;
}

void TestLogReader::titleParts()
{
    QFETCH(QString, title);
    QFETCH(QString, kind);
    QFETCH(QString, address);
    QFETCH(int, port);
    QFETCH(int, direction);
    QFETCH(bool, ipv4Peer);

    const DumpTitleParts parts = DumpTitleParts::read(title);
    QCOMPARE(parts.kind, kind);
    QCOMPARE(parts.address, address);
    QCOMPARE(parts.port, port);
    QCOMPARE(int(parts.direction), direction);
    // Looked at only where the row expects an IPv4 peer; then it must hold the same address and
    // port as the parts.
    CaptureEndpoint peer;
    QCOMPARE(parts.namesIPv4Peer(peer), ipv4Peer);
    if (ipv4Peer)
        QCOMPARE(peer.address.toString() + ':' + QString::number(peer.port),
                 address + ':' + QString::number(port));
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestLogReader)
#include "tst_logreader.moc"
