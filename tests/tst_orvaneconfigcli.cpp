// orvaneconfig-cli, the real program, against simulated converters on the isolated network: one
// on the peer host, and for a whole site one behind the second card and one behind a router.
#include "cliprocess.h"
#include "converterpeer.h"
#include "visibletext.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>
#include <QtTest>

namespace {

const QString program = QStringLiteral(ORVANECONFIG_CLI);
const QString nearAddress = "198.51.100.2"; // the peer host
const QString secondAddress = "203.0.113.2"; // behind the second card
const QString routedAddress = "192.0.2.2"; // behind the peer, a router
const QString nearUuid = "00-11-22-33-44-55"; // the simulated converter's own
const QString wait = "800"; // ms for answers: the peers are a cable away

QByteArray setRequest(int baud, const QString &mode)
{
    return QStringLiteral(R"({"arg":{"baud":%1,"pluginName":"%2"},"call":"n2c.set"})")
        .arg(baud)
        .arg(mode)
        .toUtf8();
}

QList<QByteArray> requests(const Converter &converter)
{
    QList<QByteArray> got;
    for (const Received &datagram : converter.received())
        got << datagram.bytes;
    return got;
}

int setCount(const Converter &converter)
{
    int sets = 0;
    for (const QByteArray &request : requests(converter))
        sets += request.contains("\"n2c.set\"") ? 1 : 0;
    return sets;
}

bool started(const Converter &converter)
{
    return QTest::qWaitFor([&converter] { return converter.ready(); });
}

// The simulated converter's options that make its record hold these keys: each --field value a
// JSON text in ASCII alone, whatever characters the value has.
QStringList fieldOptions(const QJsonObject &record)
{
    QStringList options;
    for (auto key = record.begin(); key != record.end(); ++key) {
        QString json = QString::fromUtf8(
            QJsonDocument(QJsonArray {key.value()}).toJson(QJsonDocument::Compact));
        QString ascii;
        for (const QChar unit : json.mid(1, json.size() - 2)) {
            ascii += unit.unicode() < 0x20 || unit.unicode() > 0x7e
                ? QString::asprintf("\\u%04x", unit.unicode())
                : QString(unit);
        }
        options << "--field" << key.key() + '=' + ascii;
    }
    return options;
}

// What in a program's output would act on a terminal instead of showing (line ends apart), or
// is not UTF-8; empty when nothing.
QString actingText(const QByteArray &output)
{
    const QString text = QString::fromUtf8(output);
    if (text.toUtf8() != output)
        return "bytes that are not UTF-8";
    for (int i = 0; i < text.size(); ++i) {
        const uint code
            = text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()
            ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
            : text.at(i).unicode();
        if (code != '\n' && actsUnseen(code))
            return QString::asprintf("U+%04X at %d", code, i);
        i += QChar::requiresSurrogates(code) ? 1 : 0;
    }
    return {};
}

// Neither standard output nor standard error of a run holds what would act on a terminal.
bool showsNothingActing(const CliRun &run)
{
    const QString out = actingText(run.out);
    const QString err = actingText(run.err);
    if (out.isEmpty() && err.isEmpty())
        return true;
    qWarning("acting text: %s in standard output, %s in standard error", qPrintable(out),
             qPrintable(err));
    return false;
}

// The fields of one CSV line as a spreadsheet reads them, its quotes taken off.
QStringList csvFields(const QString &line)
{
    QStringList fields {QString()};
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        if (line.at(i) == '"' && quoted && line.mid(i + 1, 1) == "\"")
            fields.last() += line.at(++i);
        else if (line.at(i) == '"')
            quoted = !quoted;
        else if (line.at(i) == ',' && !quoted)
            fields << QString();
        else
            fields.last() += line.at(i);
    }
    return fields;
}

QString writeFile(const QTemporaryDir &folder, const QByteArray &bytes)
{
    QFile file(folder.filePath("site.csv"));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return file.fileName();
}

} // namespace

class TestOrvaneConfigCli : public QObject
{
    Q_OBJECT

private slots:
    void badUsage_data();
    void badUsage();
    void listShowAndSet();
    void commandsAndTheirAcknowledgements_data();
    void commandsAndTheirAcknowledgements();
    void unknownAddress();
    void refusedFiles_data();
    void refusedFiles();
    void standardOutputThatCannotBeWritten_data();
    void standardOutputThatCannotBeWritten();
    void siteByCsv();
    void sameUuidAtTwoAddresses();
    void hostileAnswersReadBack_data();
    void hostileAnswersReadBack();
    void deviceTextOnEveryStream();
    void rehearsedSiteListsWhatApplySet();
    void standInAnswersAndLogs();
    void standInsEnd();
};

void TestOrvaneConfigCli::badUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("csv"); // the file apply is given, when not empty
    QTest::addColumn<QString>("error");

    QTest::newRow("no command") << QStringList() << QByteArray() << "no command given";
    QTest::newRow("show whom") << QStringList {"show"} << QByteArray()
                               << "usage: orvaneconfig-cli show UUID|IP";
    QTest::newRow("csv and json") << QStringList {"list", "--csv", "--json"} << QByteArray()
                                  << "--json and --csv do not go together";
    QTest::newRow("set nothing") << QStringList {"set", "x"} << QByteArray()
                                 << "nothing to set: give --baud, --mode or both";
    QTest::newRow("baud not offered") << QStringList {"set", "x", "--baud", "57600"} << QByteArray()
                                      << "--baud takes 4800, 9600, 19200, 38400 or 115200";
    QTest::newRow("unknown mode") << QStringList {"set", "x", "--mode", "Modbus"} << QByteArray()
                                  << "--mode takes OvUdp485";
    QTest::newRow("factory unasked")
        << QStringList {"factory", "x"} << QByteArray()
        << "factory loses the converter's settings and data: add --yes";
    QTest::newRow("address by name") << QStringList {"list", "--address", "converter.local"}
                                     << QByteArray() << "--address takes an IPv4 address";
    QTest::newRow("restart delay beyond an hour")
        << QStringList {"set", "x", "--baud", "9600", "--restart-delay", "3601"} << QByteArray()
        << "--restart-delay takes a whole number from 0 to 3600";
    QTest::newRow("apply: no such file")
        << QStringList {"apply", "/no/such.csv"} << QByteArray() << "cannot read /no/such.csv";
    QTest::newRow("apply: unknown column")
        << QStringList {"apply"} << QByteArray("uuid,ip,colour\nx,,red\n")
        << "line 1: unknown column \"colour\"";
    QTest::newRow("apply: no uuid column")
        << QStringList {"apply"} << QByteArray("ip,baud\n1.2.3.4,9600\n") << "line 1: the header";
    // The stand-in converter reports only what the configurator could set, unless its
    // rehearsal options say otherwise.
    const QStringList simulate {"simulate", "converter", "--uuid", "x"};
    QTest::newRow("simulate: baud not offered")
        << simulate + QStringList {"--baud", "57600"} << QByteArray()
        << "--baud takes 4800, 9600, 19200, 38400 or 115200, not \"57600\"";
    QTest::newRow("simulate: baud not a number")
        << simulate + QStringList {"--baud", "9600x"} << QByteArray() << "--baud takes 4800";
    QTest::newRow("simulate: mode in other case")
        << simulate + QStringList {"--mode", "ovtcp485"} << QByteArray()
        << "--mode takes OvUdp485, OvCom485, OvTcp485 or Net485, not \"ovtcp485\"";
    QTest::newRow("simulate: empty mode")
        << simulate + QStringList {"--mode", ""} << QByteArray() << "--mode takes OvUdp485";
    QTest::newRow("simulate: no uuid")
        << QStringList {"simulate", "converter"} << QByteArray() << "give the converter's --uuid";
    QTest::newRow("simulate: a player")
        << QStringList {"simulate", "player", "--uuid", "x"} << QByteArray()
        << "simulate takes \"converter\", not \"player\"";
    QTest::newRow("simulate: acks beyond the limit")
        << simulate + QStringList {"--acks", "101"} << QByteArray()
        << "--acks takes a whole number from 0 to 100";
    QTest::newRow("simulate: field not JSON")
        << simulate + QStringList {"--field", "pluginName=Modbus"} << QByteArray()
        << "--field takes KEY=JSON";
    QTest::newRow("simulate: app not a number")
        << simulate + QStringList {"--app", "1.5b"} << QByteArray() << "--app takes a number";
    QTest::newRow("simulate: bind by name") << simulate + QStringList {"--bind", "localhost"}
                                            << QByteArray() << "--bind takes an IPv4 address";
}

// A wrong command line or file header ends with status 2 and one line saying why; nothing is sent.
void TestOrvaneConfigCli::badUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, csv);
    QFETCH(QString, error);

    QTemporaryDir folder;
    if (!csv.isEmpty()) {
        QFile file(folder.filePath("site.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(csv);
        arguments << file.fileName();
    }
    const CliRun run = runCli(program, arguments);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.errorLine().startsWith("orvaneconfig-cli: "), qPrintable(run.errorLine()));
    QVERIFY2(run.errorLine().contains(error), qPrintable(run.errorLine()));
}

// The list as CSV and JSON, one converter shown by UUID and by IP, set and checked after its
// restart: the datagram is the window's n2c.set, and the converter then reports what was set.
void TestOrvaneConfigCli::listShowAndSet()
{
    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    Converter converter({"--baud", "9600", "--mode", "OvTcp485"});
    QVERIFY(started(converter));

    const CliRun list = runCli(program, {"list", "--wait", wait, "--csv"});
    QCOMPARE(list.status, 0);
    QCOMPARE(list.outLines(),
             (QList<QByteArray> {"uuid,ip,version,baud,mode",
                                 "00-11-22-33-44-55,198.51.100.2,1.5(V2.0),9600,OvTcp485"}));
    for (const QString &name : {nearUuid, nearAddress}) {
        const CliRun show = runCli(program, {"show", name, "--wait", wait, "--json"});
        QCOMPARE(show.status, 0);
        const QJsonObject shown = QJsonDocument::fromJson(show.out).object();
        QCOMPARE(shown.value("uuid").toString(), nearUuid);
        QCOMPARE(shown.value("ip").toString(), nearAddress);
        QCOMPARE(shown.value("mode").toString(), "OvTcp485");
    }

    const CliRun set = runCli(
        program,
        {"set", nearUuid, "--baud", "115200", "--check", "--restart-delay", "0", "--wait", wait});
    QVERIFY2(set.status == 0, set.err.constData());
    QCOMPARE(set.outLines(),
             (QList<QByteArray> {"n2c.set acknowledged by 198.51.100.2",
                                 "198.51.100.2 reports baud 115200, mode OvTcp485"}));
    // The converter's report of a datagram may come after its answer.
    QTRY_VERIFY(requests(converter).contains(setRequest(115200, "OvTcp485")));

    // By its address, the mode alone: the baud goes as the converter now reports it.
    const CliRun again = runCli(program, {"set", nearAddress, "--mode", "Net485", "--wait", wait});
    QCOMPARE(again.status, 0);
    QTRY_VERIFY(requests(converter).contains(setRequest(115200, "Net485")));
}

void TestOrvaneConfigCli::commandsAndTheirAcknowledgements_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("acknowledgement");

    QTest::newRow("upload-log") << QStringList {"upload-log", nearAddress}
                                << QByteArray(R"({"call":"n2c.uploadLog"})")
                                << "n2c.uploadLog acknowledged by 198.51.100.2";
    QTest::newRow("update") << QStringList {"update", nearUuid}
                            << QByteArray(R"({"call":"n2c.update"})")
                            << "n2c.update acknowledged by 198.51.100.2";
    QTest::newRow("factory") << QStringList {"factory", nearUuid, "--yes"}
                             << QByteArray(R"({"call":"n2c.factory"})")
                             << "n2c.factory acknowledged by 198.51.100.2";
}

// The maintenance calls go byte for byte as the window sends them; each prints its
// acknowledgement, and fails with status 1 when none comes.
void TestOrvaneConfigCli::commandsAndTheirAcknowledgements()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, request);
    QFETCH(QString, acknowledgement);

    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    {
        Converter converter({});
        QVERIFY(started(converter));
        const CliRun run = runCli(program, arguments + QStringList {"--wait", wait});
        QVERIFY2(run.status == 0, run.err.constData());
        QCOMPARE(run.outLines(), QList<QByteArray> {acknowledgement.toUtf8()});
        QTRY_VERIFY(requests(converter).contains(request));
    }
    Converter silent({"--acks", "0"});
    QVERIFY(started(silent));
    const CliRun unanswered = runCli(program, arguments + QStringList {"--wait", wait});
    QCOMPARE(unanswered.status, 1);
    QVERIFY2(unanswered.errorLine().startsWith("orvaneconfig-cli: no acknowledgement of n2c."),
             qPrintable(unanswered.errorLine()));
}

// An address or UUID where no converter answers fails with status 1 and says so.
void TestOrvaneConfigCli::unknownAddress()
{
    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    Converter converter({});
    QVERIFY(started(converter));
    const CliRun byAddress = runCli(program, {"show", "198.51.100.77", "--wait", wait});
    QCOMPARE(byAddress.status, 1);
    QCOMPARE(byAddress.errorLine(),
             "orvaneconfig-cli: no converter answered at 198.51.100.77 within 800 ms");
    const CliRun byUuid = runCli(program, {"set", "ff-ff", "--baud", "9600", "--wait", wait});
    QCOMPARE(byUuid.status, 1);
    QVERIFY2(byUuid.errorLine().startsWith("orvaneconfig-cli: no converter ff-ff answered"),
             qPrintable(byUuid.errorLine()));
    QCOMPARE(requests(converter).count(setRequest(9600, "OvTcp485")), 0);
}

void TestOrvaneConfigCli::refusedFiles_data()
{
    QTest::addColumn<QByteArray>("rows"); // below the header, the first naming the converter
    QTest::addColumn<QString>("error");

    const QByteArray first = "00-11-22-33-44-55,,,4800,\n";
    QTest::newRow("NUL byte") << first + QByteArray("x\0y,,,,\nz,,,,\n", 14)
                              << "line 3: control character U+0000";
    QTest::newRow("escape byte") << first + "x\x1b[2Jy,,,,\n"
                                 << "line 3: control character U+001B";
    QTest::newRow("C1 character") << first + "\n\"x\xc2\x9b\",,,,\n"
                                  << "line 4: control character U+009B";
    QTest::newRow("invalid UTF-8 in a uuid") << first + "x\xff\xfey,,,,\n"
                                             << "line 3: not UTF-8";
    QTest::newRow("quote left open at the end") << first + "y,,,,\n\"x,,,,\n"
                                                << "line 4: a quote is not closed";
    QTest::newRow("one converter on two rows")
        << first + "y,,,,\n00-11-22-33-44-55,,,19200,\n"
        << "lines 2 and 4 name the same converter, 00-11-22-33-44-55";
    QTest::newRow("with its ip and without") << first + "00-11-22-33-44-55,198.51.100.2,,9600,\n"
                                             << "lines 2 and 3 name the same converter";
    QTest::newRow("at one ip twice") << QByteArray("00-11-22-33-44-55,198.51.100.2,,4800,\n"
                                                   "\"00-11-22-33-44-55\",198.51.100.2,,9600,\n")
                                     << "lines 2 and 3 name the same converter";
    QTest::newRow("spelt another way")
        << first + "'00-11-22-33-44-5\\u0035,,,9600,\n"
        << "lines 2 and 3 name the same converter, 00-11-22-33-44-55";
}

// A file that cannot be read whole, or that names a converter twice, ends with status 2 and its
// line before anything is sent: the converter its first row names gets nothing, not even the
// search.
void TestOrvaneConfigCli::refusedFiles()
{
    QFETCH(QByteArray, rows);
    QFETCH(QString, error);

    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    Converter converter({});
    QVERIFY(started(converter));
    QTemporaryDir folder;
    const QString file = writeFile(folder, "uuid,ip,version,baud,mode\n" + rows);
    const CliRun apply = runCli(program, {"apply", file, "--restart-delay", "0", "--wait", wait});
    QCOMPARE(apply.status, 2);
    QVERIFY2(apply.errorLine().startsWith("orvaneconfig-cli: " + file + ": " + error),
             qPrintable(apply.errorLine()));
    QVERIFY(apply.out.isEmpty());

    // The converter reads its datagrams in order: once a later query came, all apply sent had.
    const CliRun show = runCli(program, {"show", nearAddress, "--wait", wait});
    QCOMPARE(show.status, 0);
    QTRY_VERIFY(!requests(converter).isEmpty());
    QCOMPARE(requests(converter), QList<QByteArray> {R"({"call":"n2c.info"})"});
}

void TestOrvaneConfigCli::standardOutputThatCannotBeWritten_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("csv"); // the file apply is given, when not empty
    QTest::addColumn<QByteArray>("request"); // what the converter still gets, when not empty

    QTest::newRow("help") << QStringList {"list", "--help"} << QByteArray() << QByteArray();
    QTest::newRow("list") << QStringList {"list", "--csv"} << QByteArray() << QByteArray();
    QTest::newRow("show") << QStringList {"show", nearUuid, "--json"} << QByteArray()
                          << QByteArray();
    QTest::newRow("apply: the converter changed, the report lost")
        << QStringList {"apply", "--restart-delay", "0"}
        << QByteArray("uuid,ip,version,baud,mode\n00-11-22-33-44-55,,,19200,\n")
        << setRequest(19200, "OvTcp485");
}

// Standard output that cannot be written (a full disk; /dev/full here) fails every command with
// status 1 and a line on standard error, also one whose work was done: a script must not take a
// lost report for a done one.
void TestOrvaneConfigCli::standardOutputThatCannotBeWritten()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, csv);
    QFETCH(QByteArray, request);

    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    Converter converter({"--baud", "9600", "--mode", "OvTcp485"});
    QVERIFY(started(converter));
    QTemporaryDir folder;
    if (!csv.isEmpty()) {
        QFile file(folder.filePath("site.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(csv);
        arguments << file.fileName();
    }
    QProcess process;
    process.setStandardOutputFile("/dev/full");
    startCli(process, program, arguments + QStringList {"--wait", wait});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()).trimmed(),
             "orvaneconfig-cli: standard output cannot be written: No space left on device");
    if (!request.isEmpty())
        QTRY_VERIFY(requests(converter).contains(request));
}

// A site in three lines: list it to CSV (the routed converter by --address), change one line,
// apply. One converter changes, one stays, one routed one is found by its row's own address, one
// row names a converter that is not there and one cannot be read.
void TestOrvaneConfigCli::siteByCsv()
{
    if (!hasSecondCard() || !hasRoutedPeer())
        QSKIP("runs in tools/isolated --cards 2 --routed");
    Converter near({"--uuid", "near"});
    Converter second({"--uuid", "second"}, PeerHost::Second);
    Converter routed({"--uuid", "routed", "--mode", "Net485"}, PeerHost::Routed);
    QVERIFY(started(near) && started(second) && started(routed));

    const CliRun list
        = runCli(program, {"list", "--csv", "--wait", wait, "--address", routedAddress});
    QCOMPARE(list.status, 0);
    QList<QByteArray> rows = list.outLines();
    QCOMPARE(rows.size(), 4);
    QCOMPARE(rows.first(), "uuid,ip,version,baud,mode");
    QVERIFY(rows.contains("second,203.0.113.2,1.5(V2.0),9600,OvTcp485"));
    QVERIFY(rows.contains("routed,192.0.2.2,1.5(V2.0),9600,Net485"));
    const int secondRow = rows.indexOf("second,203.0.113.2,1.5(V2.0),9600,OvTcp485");
    rows[secondRow] = "second,203.0.113.2,1.5(V2.0),19200,OvUdp485";
    rows << "absent,,,9600,"
         << "spare,,,7,";

    QTemporaryDir folder;
    QFile file(folder.filePath("site.csv"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rows.join('\n') + '\n');
    file.close();
    const CliRun apply = runCli(
        program, {"apply", file.fileName(), "--restart-delay", "0", "--wait", wait, "--json"});
    QCOMPARE(apply.status, 1);
    QCOMPARE(apply.errorLine(), "orvaneconfig-cli: not every row was applied");
    QMap<QString, QString> results; // by uuid
    QMap<QString, int> lines;
    for (const QByteArray &line : apply.outLines()) {
        const QJsonObject result = QJsonDocument::fromJson(line).object();
        results.insert(result.value("uuid").toString() + '@'
                           + QString::number(result.value("line").toInt()),
                       result.value("result").toString());
    }
    QCOMPARE(results.value(QString("second@%1").arg(secondRow + 1)), "changed");
    QCOMPARE(results.value("absent@5"), "not found");
    QCOMPARE(results.value("spare@6"), "bad row");
    QCOMPARE(results.size(), 5);
    QCOMPARE(QStringList(results.values()).count("already so"), 2); // near and routed

    QTRY_VERIFY(requests(second).contains(setRequest(19200, "OvUdp485")));
    for (const Converter *unchanged : {&near, &routed}) {
        for (const QByteArray &request : requests(*unchanged))
            QVERIFY2(!request.contains("n2c.set"), request.constData());
    }
    const CliRun after = runCli(program, {"show", "second", "--csv", "--wait", wait});
    QCOMPARE(after.outLines().value(1), "second,203.0.113.2,1.5(V2.0),19200,OvUdp485");
}

// One UUID at two addresses: two rows, and a command by that UUID asks for the address.
void TestOrvaneConfigCli::sameUuidAtTwoAddresses()
{
    if (!hasSecondCard())
        QSKIP(secondCardOnly);
    Converter near({"--uuid", "twin"});
    Converter second({"--uuid", "twin"}, PeerHost::Second);
    QVERIFY(started(near) && started(second));
    const CliRun list = runCli(program, {"list", "--wait", wait, "--csv"});
    QCOMPARE(list.outLines().size(), 3);
    const CliRun set = runCli(program, {"set", "twin", "--baud", "4800", "--wait", wait});
    QCOMPARE(set.status, 1);
    QVERIFY2(set.errorLine().contains("answers at")
                 && set.errorLine().contains("name it by its IP"),
             qPrintable(set.errorLine()));
    const CliRun byAddress
        = runCli(program, {"set", secondAddress, "--baud", "4800", "--wait", wait});
    QCOMPARE(byAddress.status, 0);
    QTRY_VERIFY(requests(second).contains(setRequest(4800, "OvTcp485")));

    // The list of both, applied: each row goes to the converter at its own ip.
    QList<QByteArray> rows = runCli(program, {"list", "--wait", wait, "--csv"}).outLines();
    QCOMPARE(rows.size(), 3);
    for (int i = 1; i < rows.size(); ++i)
        rows[i].replace(rows[i].lastIndexOf(",OvTcp485"), 9, ",Net485");
    QTemporaryDir folder;
    const CliRun apply = runCli(program,
                                {"apply", writeFile(folder, rows.join('\n') + '\n'),
                                 "--restart-delay", "0", "--wait", wait});
    QVERIFY2(apply.status == 0, apply.err.constData());
    QTRY_VERIFY(requests(near).contains(setRequest(9600, "Net485")));
    QTRY_VERIFY(requests(second).contains(setRequest(4800, "Net485")));

    // Without their ips the two rows are one converter twice.
    const CliRun twice = runCli(
        program, {"apply", writeFile(folder, "uuid,baud\ntwin,9600\ntwin,4800\n"), "--wait", wait});
    QCOMPARE(twice.status, 2);
    QVERIFY2(twice.errorLine().contains("lines 2 and 3 name the same converter, twin"),
             qPrintable(twice.errorLine()));
}

void TestOrvaneConfigCli::hostileAnswersReadBack_data()
{
    // What the converters on the three hosts answer beside their defaults.
    QTest::addColumn<QJsonObject>("near");
    QTest::addColumn<QJsonObject>("second");
    QTest::addColumn<QJsonObject>("routed");
    QTest::addColumn<bool>("everyForm"); // or the CSV alone, for texts that act on no terminal

    QTest::newRow("line breaks, quotes and commas that would forge rows")
        << QJsonObject {{"uuid", "n\r\nsecond,,,4800,\r\n"}, {"romVersion", "V2\n\r0"}}
        << QJsonObject {{"uuid", "second"}, {"romVersion", "a,\"b\"\n"}}
        << QJsonObject {{"uuid", "r\",\"second\",,,4800,\"\n\"x"}} << true;
    QTest::newRow("terminal controls, bidirectional overrides and backslashes")
        << QJsonObject {{"uuid", "n\x1b[2J\a\r\x7f\u009b31m"},
                        {"romVersion", "\x1b]0;title\a"},
                        {"pluginName", "\u009b0m"}}
        << QJsonObject {{"uuid", "s\u202e\u2066x\u2028y\\u0041\\"}, {"pluginName", "Net\u202e485"}}
        << QJsonObject {{"uuid", QString::fromUtf8("r\0x\\\\n\t", 7)}, {"romVersion", "\\"}}
        << true;
    QTest::newRow("formula starts")
        << QJsonObject {{"uuid", "=HYPERLINK(\"http://x\",\"y\")"}, {"appVersion", -1}}
        << QJsonObject {{"uuid", "+1"}, {"pluginName", "@SUM(A1)"}}
        << QJsonObject {{"uuid", "-2+3"}, {"pluginName", "=1"}} << false;
    QTest::newRow("formula starts and apostrophes")
        << QJsonObject {{"uuid", "@SUM(A1)"}, {"pluginName", "-x"}}
        << QJsonObject {{"uuid", "'=1+1"}, {"pluginName", "'"}}
        << QJsonObject {{"uuid", "''x"}, {"romVersion", "+"}} << false;
}

// Whatever a converter answers, list --csv writes it on one line of its own, in fields that no
// spreadsheet runs as a formula, and apply reads it back to the same converter: each converter
// gets its own n2c.set and nothing else. No form of list or apply writes a character that
// would act on the terminal.
void TestOrvaneConfigCli::hostileAnswersReadBack()
{
    QFETCH(QJsonObject, near);
    QFETCH(QJsonObject, second);
    QFETCH(QJsonObject, routed);
    QFETCH(bool, everyForm);

    if (!hasSecondCard() || !hasRoutedPeer())
        QSKIP("runs in tools/isolated --cards 2 --routed");
    Converter nearConverter(fieldOptions(near));
    Converter secondConverter(fieldOptions(second), PeerHost::Second);
    Converter routedConverter(fieldOptions(routed), PeerHost::Routed);
    QVERIFY(started(nearConverter) && started(secondConverter) && started(routedConverter));
    const QStringList uuids {near.value("uuid").toString(), second.value("uuid").toString(),
                             routed.value("uuid").toString()};
    const QStringList listed {"list", "--wait", wait, "--address", routedAddress};

    for (const QString &form : everyForm ? QStringList {"--json", "--people"} : QStringList()) {
        const CliRun list
            = runCli(program, form == "--json" ? listed + QStringList {form} : listed);
        QCOMPARE(list.status, 0);
        QVERIFY(showsNothingActing(list));
        QCOMPARE(list.outLines().size(), 3);
        if (form == "--json") {
            QStringList uuidsListed;
            for (const QByteArray &line : list.outLines())
                uuidsListed << QJsonDocument::fromJson(line).object().value("uuid").toString();
            QCOMPARE(QSet<QString>(uuidsListed.begin(), uuidsListed.end()),
                     QSet<QString>(uuids.begin(), uuids.end()));
        }
    }

    const CliRun list = runCli(program, listed + QStringList {"--csv"});
    QCOMPARE(list.status, 0);
    QVERIFY(showsNothingActing(list));
    QList<QByteArray> rows = list.outLines();
    QCOMPARE(rows.size(), 4);
    for (QByteArray &row : rows) {
        for (const QString &field : csvFields(QString::fromUtf8(row)))
            QVERIFY2(field.isEmpty() || !QString("=+-@\t\r").contains(field.at(0)),
                     row.constData());
        if (&row == &rows.first())
            continue;
        // Its mode has no comma: the last two fields are the baud and the mode.
        const int baudAt = row.lastIndexOf(',', row.lastIndexOf(',') - 1);
        row = row.left(baudAt) + ",19200,OvUdp485";
    }
    QTemporaryDir folder;
    const QString file = writeFile(folder, rows.join("\r\n") + "\r\n");
    const QStringList apply {"apply", file, "--restart-delay", "0", "--wait", wait};
    const CliRun applied = runCli(program, apply + QStringList {"--json"});
    QVERIFY2(applied.status == 0, applied.err.constData());
    QVERIFY(showsNothingActing(applied));
    QStringList uuidsChanged;
    for (const QByteArray &line : applied.outLines()) {
        const QJsonObject result = QJsonDocument::fromJson(line).object();
        QCOMPARE(result.value("result").toString(), "changed");
        uuidsChanged << result.value("uuid").toString();
    }
    QCOMPARE(QSet<QString>(uuidsChanged.begin(), uuidsChanged.end()),
             QSet<QString>(uuids.begin(), uuids.end()));
    for (const Converter *converter : {&nearConverter, &secondConverter, &routedConverter}) {
        QTRY_VERIFY(requests(*converter).contains(setRequest(19200, "OvUdp485")));
        QCOMPARE(setCount(*converter), 1);
    }

    if (everyForm) {
        const CliRun again = runCli(program, apply);
        QCOMPARE(again.status, 0);
        QVERIFY(showsNothingActing(again));
        QCOMPARE(again.outLines().size(), 3);
    }
}

// A converter that reports a mode of controls and overrides and keeps nothing it is set to:
// what set --check and apply say of it, on standard output and error and in every form, shows
// its mode escaped, and the JSON keeps the mode's value.
void TestOrvaneConfigCli::deviceTextOnEveryStream()
{
    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    const QString mode = "\x1b]0;x\a\u009b2J\u202e";
    const QString shown = "\\u001B]0;x\\u0007\\u009B2J\\u202E";
    {
        Converter converter(fieldOptions({{"pluginName", mode}}) + QStringList {"--ignore-set"});
        QVERIFY(started(converter));
        const QStringList set {"set", nearAddress, "--baud", "19200", "--check", "--restart-delay",
                               "0",   "--wait",    wait};
        for (const QStringList &arguments : {set, set + QStringList {"--json"}}) {
            const CliRun run = runCli(program, arguments);
            QCOMPARE(run.status, 1);
            QVERIFY(showsNothingActing(run));
            QVERIFY2(run.errorLine().contains("reports baud 9600, mode " + shown),
                     qPrintable(run.errorLine()));
        }
        QTemporaryDir folder;
        const QStringList apply {
            "apply",           writeFile(folder, "uuid,baud\n00-11-22-33-44-55,4800\n"),
            "--restart-delay", "0",
            "--wait",          wait};
        const CliRun people = runCli(program, apply);
        QCOMPARE(people.status, 1);
        QVERIFY(showsNothingActing(people));
        QVERIFY2(people.out.contains("mode " + shown.toUtf8()), people.out.constData());
        const CliRun json = runCli(program, apply + QStringList {"--json"});
        QVERIFY(showsNothingActing(json));
        const QJsonObject result = QJsonDocument::fromJson(json.out).object();
        QVERIFY2(result.value("detail").toString().contains("mode " + mode), json.out.constData());
    }
    // One that keeps it: the check passes and says so.
    Converter converter(fieldOptions({{"pluginName", mode}}));
    QVERIFY(started(converter));
    const CliRun set = runCli(
        program,
        {"set", nearAddress, "--baud", "19200", "--check", "--restart-delay", "0", "--wait", wait});
    QCOMPARE(set.status, 0);
    QVERIFY(showsNothingActing(set));
    QCOMPARE(set.outLines().value(1), "198.51.100.2 reports baud 19200, mode " + shown.toUtf8());
}

// A site rehearsed against the shipped stand-in: apply sets it by the CSV, and a second list
// shows the new baud and mode, which the stand-in kept from the n2c.set it logged.
void TestOrvaneConfigCli::rehearsedSiteListsWhatApplySet()
{
    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    Converter converter({"--uuid", "site-1", "--baud", "9600", "--mode", "OvTcp485"});
    QVERIFY(started(converter));
    const CliRun before = runCli(program, {"list", "--csv", "--wait", wait});
    QCOMPARE(before.outLines().value(1), "site-1,198.51.100.2,1.5(V2.0),9600,OvTcp485");

    QTemporaryDir folder;
    const CliRun apply
        = runCli(program,
                 {"apply", writeFile(folder, "uuid,baud,mode\nsite-1,19200,Net485\n"),
                  "--restart-delay", "0", "--wait", wait, "--json"});
    QVERIFY2(apply.status == 0, apply.err.constData());
    QCOMPARE(QJsonDocument::fromJson(apply.out).object().value("result").toString(), "changed");

    const CliRun after = runCli(program, {"list", "--csv", "--wait", wait});
    QCOMPARE(after.status, 0);
    QCOMPARE(after.outLines(),
             (QList<QByteArray> {"uuid,ip,version,baud,mode",
                                 "site-1,198.51.100.2,1.5(V2.0),19200,Net485"}));
    // The n2c.set as the stand-in logged it (its log may come after its answer): from this
    // host, to the stand-in's own address.
    const auto logged = [&converter] {
        for (const Received &datagram : converter.received()) {
            if (datagram.bytes == setRequest(19200, "Net485"))
                return datagram;
        }
        return Received();
    };
    QTRY_VERIFY(!logged().bytes.isEmpty());
    QCOMPARE(logged().sender, "198.51.100.1");
    QCOMPARE(logged().destination, nearAddress);
    QVERIFY(logged().port > 0);
}

// The stand-in on this host, run as a user runs it: each datagram logged with its sender and
// answered to that sender alone, n2c.info with its record; what is no converter call logged
// and unanswered. The people form shows a hostile datagram escaped; --bind listens on the one
// address.
void TestOrvaneConfigCli::standInAnswersAndLogs()
{
    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    QUdpSocket caller;
    QVERIFY2(caller.bind(QHostAddress::LocalHost, 0), qPrintable(caller.errorString()));
    const QByteArray hostile = "\x1b]0;x\a\r\n{\"call\":\"n2c.info\"}";
    for (const bool json : {true, false}) {
        QProcess standIn;
        // The people form on this machine's loopback alone, the JSON form on every card.
        startCli(standIn, program,
                 QStringList {"simulate", "converter", "--uuid", "rehearsal", "--mode", "Net485"}
                     + (json ? QStringList {"--json"} : QStringList {"--bind", "127.0.0.1"}));
        QVERIFY(QTest::qWaitFor([&standIn] { return standIn.canReadLine(); }));
        const QByteArray listening = standIn.readLine();
        QVERIFY2(listening.contains(json ? "\"0.0.0.0:12166\"" : " 127.0.0.1:12166 "),
                 listening.constData());

        for (const QByteArray &datagram : {QByteArray(R"({"call":"n2c.info"})"), hostile})
            caller.writeDatagram(datagram, QHostAddress::LocalHost, 12166);
        QVERIFY(caller.waitForReadyRead(5000));
        const QNetworkDatagram answer = caller.receiveDatagram();
        QCOMPARE(answer.senderPort(), 12166);
        QCOMPARE(answer.data(),
                 QByteArray(R"({"ack":"n2c.info","arg":{"appVersion":1.5,"baud":9600,)"
                            R"("pluginName":"Net485","romVersion":"V2.0","uuid":"rehearsal"}})"));
        QTest::qWait(200); // the hostile datagram would have been answered by now
        QVERIFY(!caller.hasPendingDatagrams());

        // Ctrl+C and SIGTERM end it as asked: status 0, and the log whole.
        standIn.terminate();
        QVERIFY(standIn.waitForFinished(5000));
        QCOMPARE(standIn.exitStatus(), QProcess::NormalExit);
        QCOMPARE(standIn.exitCode(), 0);
        const QList<QByteArray> log = standIn.readAllStandardOutput().trimmed().split('\n');
        const CliRun run {0, log.join('\n'), standIn.readAllStandardError()};
        QVERIFY(showsNothingActing(run));
        QVERIFY2(run.err.isEmpty(), run.err.constData());
        const QString from = QString("127.0.0.1:%1").arg(caller.localPort());
        if (!json) {
            QCOMPARE(log.size(), 4);
            QVERIFY2(log[0].contains("from " + from.toUtf8() + " to 127.0.0.1: {\"call\""),
                     log[0].constData());
            QVERIFY2(log[1].contains("answered " + from.toUtf8()), log[1].constData());
            QVERIFY2(log[2].endsWith(R"(: \u001B]0;x\u0007\r\n{"call":"n2c.info"})"),
                     log[2].constData());
            QVERIFY2(log[3].endsWith("no answer: not a converter call"), log[3].constData());
            continue;
        }
        QList<QJsonObject> entries;
        for (const QByteArray &line : log)
            entries << QJsonDocument::fromJson(line).object();
        QCOMPARE(entries.size(), 4);
        QCOMPARE(entries[0].value("from").toString(), "127.0.0.1");
        QCOMPARE(entries[0].value("port").toInt(), caller.localPort());
        QCOMPARE(entries[0].value("to").toString(), "127.0.0.1");
        QCOMPARE(entries[0].value("hex").toString(), QByteArray(R"({"call":"n2c.info"})").toHex());
        QCOMPARE(entries[1].value("sent").toString(), QString::fromUtf8(answer.data()));
        QCOMPARE(entries[1].value("to").toString(), "127.0.0.1");
        QCOMPARE(entries[1].value("port").toInt(), caller.localPort());
        QCOMPARE(entries[2].value("received").toString(), QString::fromUtf8(hostile));
        QCOMPARE(entries[2].value("hex").toString(), hostile.toHex());
        QCOMPARE(entries[3].value("unanswered").toString(), "not a converter call");
    }
}

// --seconds ends it with status 0; a second stand-in on a machine where one runs cannot have
// the port and fails with status 1.
void TestOrvaneConfigCli::standInsEnd()
{
    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    QProcess first;
    startCli(first, program, {"simulate", "converter", "--uuid", "a", "--seconds", "2"});
    QVERIFY(QTest::qWaitFor([&first] { return first.canReadLine(); }));
    const CliRun second = runCli(program, {"simulate", "converter", "--uuid", "b"});
    QCOMPARE(second.status, 1);
    QVERIFY2(
        second.errorLine().startsWith("orvaneconfig-cli: cannot listen on UDP 0.0.0.0:12166: "),
        qPrintable(second.errorLine()));
    QVERIFY(first.waitForFinished(10000));
    QCOMPARE(first.exitStatus(), QProcess::NormalExit);
    QCOMPARE(first.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestOrvaneConfigCli)
#include "tst_orvaneconfigcli.moc"
