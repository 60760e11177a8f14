// quillon-cli log, the real program, on daily files the window's writer wrote: each output form
// read back and compared field by field with what was written, the capture read by tshark with
// the dissector, the filters, damaged and missing files.
#include "cliprocess.h"
#include "dailylogfile.h"
#include "logentry.h"
#include "tsharkreader.h"
#include "visibletext.h"
#include "wireforms.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace {

const QString program = QStringLiteral(QUILLON_CLI);
const QDate firstDay(2024, 3, 5);
const QDate secondDay(2024, 3, 6);
const QString udpIn = QStringLiteral("[UDP]192.168.1.20:10061 --->");
const QString udpOut = QStringLiteral("[UDP]192.168.1.20:10061 <---");
const QString tcpIn = QStringLiteral("[TCP]192.168.1.21:10081 --->");
const QString tcpOut = QStringLiteral("[TCP]192.168.1.21:10081 <---");
const QString serialIn = QStringLiteral("[Serial]/dev/ttyUSB0 --->");

// An entry as the log was given it, on its day.
struct Written
{
    QDateTime time;
    bool isDump = false;
    QString text; // a message's
    QString title; // a dump's
    QByteArray bytes;

    LogEntry entry() const
    {
        return isDump ? LogEntry::dumpAt(time, title, bytes.constData(), quint32(bytes.size()))
                      : LogEntry::messageAt(time, text);
    }
    QString isoTime() const { return time.toString(Qt::ISODateWithMs); }
    // Decoded with its size: Qt 5 decodes a QByteArray only up to its first zero byte.
    QString payload() const { return QString::fromUtf8(bytes.constData(), bytes.size()); }
};

Written message(const QDateTime &time, const QString &text)
{
    return {time, false, text, {}, {}};
}

Written dump(const QDateTime &time, const QString &title, const QByteArray &bytes)
{
    return {time, true, {}, title, bytes};
}

// Two days' files, written by the window's writer into a folder: a day of every kind of entry
// and of payloads that look like what they are not, and the day after, across midnight.
class TwoDays
{
public:
    TwoDays()
    {
        const QDateTime t(firstDay, QTime(9, 30, 0));
        entries = {
            message(t, "TCP connection to 192.168.1.21:10081 opened!"),
            dump(t.addMSecs(1), tcpOut, prefixed(framed(R"({"call":"player.play"})", 1))),
            dump(t.addMSecs(2), tcpIn, prefixed(framed(R"({"ack":"ok"})", 1))),
            dump(t.addSecs(60), udpOut, QByteArray("\xCE\x00\xCE", 3)),
            dump(t.addSecs(61), udpIn, QByteArray("a\0b", 3)),
            dump(t.addSecs(62), udpIn, "12:34:56.789 MSG not an entry\n\n"),
            dump(t.addSecs(3600), udpIn, "caf\xc3\xa9 \xff\xfe \x1b[31m"),
            dump(t.addSecs(3601), udpOut, {}),
            message(t.addSecs(3602), "a, \"quoted\" message"),
            dump(t.addSecs(3603), serialIn, "=cmd|' /C calc'!A0\r\n"),
            dump(t.addSecs(7200), tcpIn, "'apostrophe, comma \\ backslash"),
            dump(QDateTime(firstDay, QTime(23, 59, 59, 999)), udpIn, "last of the day"),
            dump(QDateTime(secondDay, QTime(0, 0, 0, 1)), udpIn, "first of the next"),
            message(QDateTime(secondDay, QTime(0, 0, 1)), "TCP connection closed!"),
        };
        for (const Written &entry : entries)
            written = file.appendUtf8(entry.entry().fileText(), entry.time.date()) && written;
    }

    QString path(const QDate &day) const { return DailyLogFile::pathIn(folder.path(), day); }
    QStringList paths() const { return {path(firstDay), path(secondDay)}; }

    QTemporaryDir folder;
    DailyLogFile file {[this] { return folder.path(); }};
    QList<Written> entries;
    bool written = true;
};

QList<QJsonObject> jsonLines(const QByteArray &out)
{
    QList<QJsonObject> objects;
    for (const QByteArray &line : out.split('\n'))
        if (!line.isEmpty())
            objects << QJsonDocument::fromJson(line).object();
    return objects;
}

// The fields of a CSV row: quoted where they hold a comma or a quote, one line each.
QStringList csvFields(const QString &row)
{
    QStringList fields {QString()};
    bool quoted = false;
    for (int i = 0; i < row.size(); ++i) {
        const QChar c = row.at(i);
        if (c == '"' && quoted && i + 1 < row.size() && row.at(i + 1) == '"')
            fields.last() += row.at(++i);
        else if (c == '"')
            quoted = !quoted;
        else if (c == ',' && !quoted)
            fields << QString();
        else
            fields.last() += c;
    }
    return fields;
}

// A CSV field as it was before it was written: the spreadsheet's apostrophe off, the escapes
// undone.
QString csvText(const QString &field)
{
    QString text;
    const QString unguarded = field.startsWith('\'') ? field.mid(1) : field;
    return readOneLineText(unguarded, text) ? text : QStringLiteral("<bad escape>");
}

// An entry printed as JSON against what was written, one difference said.
QString jsonDifference(const QJsonObject &printed, const Written &entry)
{
    if (printed.value("time").toString() != entry.isoTime())
        return "time " + printed.value("time").toString();
    if (!entry.isDump)
        return printed.value("message").toString() == entry.text && printed.size() == 2
            ? QString()
            : "message " + printed.value("message").toString();
    if (printed.value("title").toString() != entry.title)
        return "title " + printed.value("title").toString();
    if (printed.value("length").toInt() != entry.bytes.size())
        return "length";
    if (QByteArray::fromHex(printed.value("hex").toString().toLatin1()) != entry.bytes)
        return "hex " + printed.value("hex").toString();
    if (printed.value("text").toString() != entry.payload())
        return "text " + printed.value("text").toString();
    return printed.size() == 5 ? QString() : QStringLiteral("fields");
}

QString csvDifference(const QStringList &row, const Written &entry)
{
    if (row.size() != 6)
        return QStringLiteral("%1 fields").arg(row.size());
    if (csvText(row.at(0)) != entry.isoTime())
        return "time " + row.at(0);
    if (!entry.isDump)
        return csvText(row.at(5)) == entry.text && row.mid(1, 4).join(QString()).isEmpty()
            ? QString()
            : "message " + row.at(5);
    if (csvText(row.at(1)) != entry.title)
        return "title " + row.at(1);
    if (csvText(row.at(2)) != QString::number(entry.bytes.size()))
        return "length " + row.at(2);
    if (QByteArray::fromHex(csvText(row.at(3)).toLatin1()) != entry.bytes)
        return "hex " + row.at(3);
    if (csvText(row.at(4)) != entry.payload())
        return "text " + row.at(4);
    return row.at(5).isEmpty() ? QString() : "message " + row.at(5);
}

// The two lines listen prints for an entry, or its one line for a message.
QStringList peopleLines(const Written &entry)
{
    const LogEntry logged = entry.entry();
    if (!entry.isDump)
        return {oneLineText(logged.text())};
    return {oneLineText(logged.text()), "  " + oneLineText(logged.payload())};
}

QStringList lines(const QByteArray &out)
{
    return QString::fromUtf8(out).split('\n', Qt::SkipEmptyParts);
}

// A time stamp as tshark's frame.time_epoch shows it.
QString epochText(const QDateTime &time)
{
    const QString ms = QString::number(time.toMSecsSinceEpoch());
    return ms.chopped(3) + '.' + ms.right(3) + "000000";
}

} // namespace

class TestLogCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void json();
    void csv();
    void peopleFormIsListens();
    void capture();
    void filters_data();
    void filters();
    void damagedFileIsPrintedUpToTheDamage_data();
    void damagedFileIsPrintedUpToTheDamage();
    void badUsage_data();
    void badUsage();
    void dayIsReadFromTheSettingsFolder();
    void fileOfAnotherName();
    void standardOutputThatCannotBeWritten();
};

void TestLogCommand::initTestCase()
{
    QVERIFY2(QFileInfo(program).isExecutable(), qPrintable(program));
}

// JSON Lines with listen's fields: every entry of both files, in order, as it was written, its
// time on the day its file is named for.
void TestLogCommand::json()
{
    TwoDays days;
    QVERIFY(days.written);
    const CliRun run = runCli(program, QStringList {"log", "--json"} + days.paths());
    QCOMPARE(run.errorLine(), QString());
    QCOMPARE(run.status, 0);
    const QList<QJsonObject> printed = jsonLines(run.out);
    QCOMPARE(printed.size(), days.entries.size());
    for (int i = 0; i < printed.size(); ++i)
        QVERIFY2(jsonDifference(printed.at(i), days.entries.at(i)).isEmpty(),
                 qPrintable(QStringLiteral("entry %1: %2")
                                .arg(i)
                                .arg(jsonDifference(printed.at(i), days.entries.at(i)))));
}

// CSV: a header, then a row an entry whose fields, the spreadsheet's guard and the escapes
// undone, are what was written: hostile payloads (a formula, quotes, commas, controls) included.
void TestLogCommand::csv()
{
    TwoDays days;
    QVERIFY(days.written);
    const CliRun run = runCli(program, QStringList {"log", "--csv"} + days.paths());
    QCOMPARE(run.errorLine(), QString());
    QCOMPARE(run.status, 0);
    const QStringList rows = lines(run.out);
    QCOMPARE(rows.value(0), "time,title,length,hex,text,message");
    QCOMPARE(rows.size() - 1, days.entries.size());
    for (int i = 1; i < rows.size(); ++i) {
        const QString difference = csvDifference(csvFields(rows.at(i)), days.entries.at(i - 1));
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("row %1: %2").arg(i).arg(difference)));
    }
    // No field of a row starts what a spreadsheet would run.
    QVERIFY(!run.out.contains(",=") && !run.out.contains("\x1b"));
}

// Lines for people as listen prints them: the header, then the payload indented, both escaped.
void TestLogCommand::peopleFormIsListens()
{
    TwoDays days;
    QVERIFY(days.written);
    const CliRun run = runCli(program, QStringList {"log"} + days.paths());
    QCOMPARE(run.errorLine(), QString());
    QCOMPARE(run.status, 0);
    QStringList expected;
    for (const Written &entry : days.entries)
        expected << peopleLines(entry);
    QCOMPARE(lines(run.out), expected);
}

// The dumps of TCP and UDP peers are packets between the peer and 0.0.0.0:49152 at their
// entries' times, received ones from the peer; the TCP ones a stream a reader follows whole, the
// device frames decoded by the dissector. The rest is said to be left out.
void TestLogCommand::capture()
{
    TwoDays days;
    QVERIFY(days.written);
    QTemporaryDir out;
    const QString file = out.filePath("days.pcap");
    QVERIFY(QFile(file).open(QIODevice::WriteOnly)); // an old file there is replaced
    const CliRun run
        = runCli(program, QStringList {"log", "--json", "--pcap", file} + days.paths());
    QCOMPARE(run.status, 0);
    QCOMPARE(run.errorLine(),
             "quillon-cli: 4 entries without a TCP or UDP address (messages, "
             "serial ports) are not in the capture");
    QCOMPARE(jsonLines(run.out).size(), days.entries.size());

    QStringList udp;
    QStringList tcp;
    QByteArray tcpReceived;
    for (const Written &entry : days.entries) {
        if (!entry.isDump || entry.title == serialIn)
            continue;
        const bool in = entry.title.endsWith("--->");
        const QString peer = entry.title.mid(5, entry.title.indexOf(' ') - 5).replace(':', '|');
        const QString local = "0.0.0.0|49152";
        const QString row = QStringList {epochText(entry.time), in ? peer : local,
                                         in ? local : peer, entry.bytes.toHex()}
                                .join('|');
        if (entry.title.startsWith("[UDP]"))
            udp << row;
        else if (!entry.bytes.isEmpty())
            tcp << row;
        if (entry.title == tcpIn)
            tcpReceived += entry.bytes;
    }
    const TsharkReader tshark(out.path(), QStringLiteral(DISSECTOR));
    QCOMPARE(tshark.fields(file,
                           {"frame.time_epoch", "ip.src", "udp.srcport", "ip.dst", "udp.dstport",
                            "udp.payload"},
                           "udp"),
             udp);
    QCOMPARE(tshark.fields(file,
                           {"frame.time_epoch", "ip.src", "tcp.srcport", "ip.dst", "tcp.dstport",
                            "tcp.payload"},
                           "tcp.len > 0"),
             tcp);
    QString followed;
    for (const QString &line : tshark.run(file, {"-q", "-z", "follow,tcp,raw,0"}).split('\n'))
        if (line.startsWith('\t'))
            followed += line.mid(1);
    QCOMPARE(QByteArray::fromHex(followed.toLatin1()), tcpReceived);
    QCOMPARE(tshark.fields(file, {"frame.number"}, "tcp.analysis.flags"), QStringList());
    QCOMPARE(
        tshark.fields(file, {"orvane.channel", "orvane.payload"}, "orvane.payload"),
        QStringList({"1|" + QString::fromLatin1(QByteArray(R"({"call":"player.play"})").toHex()),
                     "1|" + QString::fromLatin1(QByteArray(R"({"ack":"ok"})").toHex())}));
}

void TestLogCommand::filters_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<int>>("printed"); // the entries of TwoDays

    QTest::newRow("none") << QStringList()
                          << QList<int> {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
    QTest::newRow("from") << QStringList {"--from", "10:30"} << QList<int> {6, 7, 8, 9, 10, 11};
    QTest::newRow("from, to the second")
        << QStringList {"--from", "09:31:01", "--to", "10:30:01"} << QList<int> {4, 5, 6};
    QTest::newRow("to, not including it")
        << QStringList {"--to", "09:31"} << QList<int> {0, 1, 2, 12, 13};
    QTest::newRow("over midnight")
        << QStringList {"--from", "23:00", "--to", "00:00:01"} << QList<int> {11, 12};
    QTest::newRow("an address") << QStringList {"--address", "192.168.1.21"}
                                << QList<int> {1, 2, 10};
    QTest::newRow("a serial port") << QStringList {"--address", "/dev/ttyUSB0"} << QList<int> {9};
    QTest::newRow("received") << QStringList {"--received"}
                              << QList<int> {2, 4, 5, 6, 9, 10, 11, 12};
    QTest::newRow("sent") << QStringList {"--sent"} << QList<int> {1, 3, 7};
    QTest::newRow("sent to an address")
        << QStringList {"--sent", "--address", "192.168.1.20"} << QList<int> {3, 7};
    QTest::newRow("contains bytes") << QStringList {"--contains", "[CE 00]"} << QList<int> {3};
    QTest::newRow("contains a NUL") << QStringList {"--contains", "a[00]b"} << QList<int> {4};
    QTest::newRow("contains text, received")
        << QStringList {"--contains", "\"ack\"", "--received"} << QList<int> {2};
    QTest::newRow("contains what no dump holds")
        << QStringList {"--contains", "nowhere"} << QList<int>();
}

// Each filter alone and together, on both files: only the entries it names, in order.
void TestLogCommand::filters()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<int>, printed);

    TwoDays days;
    QVERIFY(days.written);
    const CliRun run = runCli(program, QStringList {"log", "--json"} + arguments + days.paths());
    QCOMPARE(run.errorLine(), QString());
    QCOMPARE(run.status, 0);
    QList<int> got;
    for (const QJsonObject &object : jsonLines(run.out)) {
        for (int i = 0; i < days.entries.size(); ++i)
            if (jsonDifference(object, days.entries.at(i)).isEmpty())
                got << i;
    }
    QCOMPARE(got, printed);
}

void TestLogCommand::damagedFileIsPrintedUpToTheDamage_data()
{
    QTest::addColumn<int>("cut"); // bytes cut off the first day's file
    QTest::addColumn<QByteArray>("appended"); // then appended to it
    QTest::addColumn<QString>("why");

    QTest::newRow("cut in the last payload") << 3 << QByteArray() << "cut off in the payload";
    QTest::newRow("a hex that does not match its count")
        << 0 << QByteArray("09:00:00.000 [UDP]1.2.3.4:5 ---> <2> [41 ]A")
        << "the hex ends after 1 of its count of 2 bytes";
}

// The entries before the damage are printed; then one line names the file, the byte and line
// where it stops being whole, and why; status 1, and the files after it are not read.
void TestLogCommand::damagedFileIsPrintedUpToTheDamage()
{
    QFETCH(int, cut);
    QFETCH(QByteArray, appended);
    QFETCH(QString, why);

    TwoDays days;
    QVERIFY(days.written);
    QFile file(days.path(firstDay));
    QVERIFY(file.open(QIODevice::ReadWrite));
    const QByteArray whole = file.readAll();
    // The last entry of the day starts after the last line feed: its payload has none.
    const int lastStart = whole.lastIndexOf("23:59:59.999");
    const bool cutsLast = cut > 0;
    QVERIFY(file.resize(whole.size() - cut));
    QVERIFY(file.seek(file.size()));
    QCOMPARE(file.write(appended), qint64(appended.size()));
    file.close();
    const int damageAt = cutsLast ? lastStart : whole.size();
    const int line = whole.left(damageAt).count('\n') + 1;

    const CliRun run = runCli(program, QStringList {"log", "--json"} + days.paths());
    QCOMPARE(run.status, 1);
    QCOMPARE(run.errorLine(),
             QStringLiteral("quillon-cli: %1, byte %2 (line %3): %4: nothing "
                            "after that is read")
                 .arg(days.path(firstDay))
                 .arg(damageAt)
                 .arg(line)
                 .arg(why));
    const QList<QJsonObject> printed = jsonLines(run.out);
    const int firstDayEntries = 12;
    QCOMPARE(printed.size(), cutsLast ? firstDayEntries - 1 : firstDayEntries);
    for (int i = 0; i < printed.size(); ++i)
        QVERIFY(jsonDifference(printed.at(i), days.entries.at(i)).isEmpty());
}

void TestLogCommand::badUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("error");

    QTest::newRow("no file") << QStringList {"log"}
                             << "quillon-cli: give the files to read, or --day yyyyMMdd";
    QTest::newRow("a file that is not there")
        << QStringList {"log", "/nonexistent/20240305.log"}
        << "quillon-cli: cannot read /nonexistent/20240305.log: No such file or directory";
    QTest::newRow("a folder") << QStringList {"log", "/"} << "quillon-cli: cannot read /: ";
    QTest::newRow("a day that is none") << QStringList {"log", "--day", "20240230"}
                                        << "quillon-cli: --day takes a date as yyyyMMdd, not "
                                           "\"20240230\"";
    QTest::newRow("a time that is none")
        << QStringList {"log", "/dev/null", "--from", "24:00"}
        << "quillon-cli: --from takes a time of day, HH:mm or HH:mm:ss, not \"24:00\"";
    QTest::newRow("both directions") << QStringList {"log", "/dev/null", "--received", "--sent"}
                                     << "quillon-cli: --received and --sent do not go together";
    QTest::newRow("a malformed buffer") << QStringList {"log", "/dev/null", "--contains", "ab[4G]"}
                                        << "quillon-cli: --contains is no buffer: ERROR[4]";
    QTest::newRow("two forms") << QStringList {"log", "/dev/null", "--json", "--csv"}
                               << "quillon-cli: --json and --csv do not go together";
}

// A wrong command line or a file that cannot be read: status 2, one line, nothing printed.
void TestLogCommand::badUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    const CliRun run = runCli(program, arguments);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.errorLine().startsWith(error), qPrintable(run.errorLine()));
    QCOMPARE(run.out, QByteArray());
}

// --day reads the day's file where the window keeps it: in a working folder that serves as the
// settings folder. A capture never takes the place of a file being read.
void TestLogCommand::dayIsReadFromTheSettingsFolder()
{
    TwoDays days;
    QVERIFY(days.written);
    QProcess process;
    process.setWorkingDirectory(days.folder.path());
    process.start(program, {"log", "--day", "20240306", "--json"});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.readAllStandardError(), QByteArray());
    QCOMPARE(process.exitCode(), 0);
    const QList<QJsonObject> printed = jsonLines(process.readAllStandardOutput());
    QCOMPARE(printed.size(), 2);
    QVERIFY(jsonDifference(printed.at(1), days.entries.last()).isEmpty());

    process.start(program, {"log", "--day", "20240306", "--pcap", "20240306.log"});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 2);
    QCOMPARE(process.readAllStandardError(),
             QByteArray("quillon-cli: --pcap 20240306.log is a file to read\n"));
    process.start(program, {"log", "--day", "20240307"});
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 2);
    QVERIFY(process.readAllStandardError().contains("20240307.log: No such file"));
}

// A file renamed from its day gives times of day alone, and in a capture the first day of 1970.
void TestLogCommand::fileOfAnotherName()
{
    TwoDays days;
    QVERIFY(days.written);
    const QString renamed = days.folder.filePath("site.log");
    QVERIFY(QFile::copy(days.path(secondDay), renamed));
    const CliRun run
        = runCli(program, {"log", "--json", renamed, "--pcap", days.folder.filePath("site.pcap")});
    QCOMPARE(run.status, 0);
    const QList<QJsonObject> printed = jsonLines(run.out);
    QCOMPARE(printed.size(), 2);
    QCOMPARE(printed.at(0).value("time").toString(), "00:00:00.001");
    QCOMPARE(printed.at(1).value("time").toString(), "00:00:01.000");
    const TsharkReader tshark(days.folder.path());
    QCOMPARE(tshark.fields(days.folder.filePath("site.pcap"), {"frame.time_epoch"}, "udp"),
             QStringList {"0.001000000"});
}

// Standard output that cannot be written fails the command, as every other.
void TestLogCommand::standardOutputThatCannotBeWritten()
{
    TwoDays days;
    QVERIFY(days.written);
    QProcess process;
    process.setStandardOutputFile("/dev/full");
    startCli(process, program, QStringList {"log"} + days.paths());
    QVERIFY(process.waitForFinished());
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()).trimmed(),
             "quillon-cli: standard output cannot be written: No space left on device");
}

QTEST_GUILESS_MAIN(TestLogCommand)
#include "tst_logcommand.moc"
