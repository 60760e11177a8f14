// orvaneconfig-cli, the real program, against simulated converters on the isolated network: one
// on the peer host, and for a whole site one behind the second card and one behind a router.
#include "cliprocess.h"
#include "converterpeer.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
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

bool started(const Converter &converter)
{
    return QTest::qWaitFor([&converter] { return converter.ready(); });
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
    void standardOutputThatCannotBeWritten_data();
    void standardOutputThatCannotBeWritten();
    void siteByCsv();
    void sameUuidAtTwoAddresses();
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
    Converter converter({"--baud", "9600", "--plugin", "OvTcp485"});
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
    Converter converter({"--baud", "9600", "--plugin", "OvTcp485"});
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
    Converter routed({"--uuid", "routed", "--plugin", "Net485"}, PeerHost::Routed);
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
         << "near,,,7,";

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
    QCOMPARE(results.value("near@6"), "bad row");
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
}

QTEST_GUILESS_MAIN(TestOrvaneConfigCli)
#include "tst_orvaneconfigcli.moc"
