// quillon-cli on a serial port: a pair of pseudo-terminals joined by socat stands for a USB
// adapter on a bus, the program opening the adapter's end and this test playing the bus at the
// other.
#include "cliprocess.h"
#include "wireforms.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QSerialPort>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <unistd.h>

namespace {

const QString program = QStringLiteral(QUILLON_CLI);
constexpr int endsWithinMs = 5000; // a port's failure is said within this

// The entries of a run printed with --json: the dumps, not the messages.
QList<QJsonObject> dumps(const QByteArray &out)
{
    QList<QJsonObject> entries;
    for (const QByteArray &line : out.split('\n')) {
        const QJsonObject entry = QJsonDocument::fromJson(line).object();
        if (entry.contains("title"))
            entries << entry;
    }
    return entries;
}

QByteArray bytesOf(const QJsonObject &entry)
{
    return QByteArray::fromHex(entry.value("hex").toString().toLatin1());
}

// The adapter and the bus: two pseudo-terminals that socat joins, as a cable joins an adapter
// to the bus. The bus end is this test's, read as bytes come; killing socat pulls the adapter.
class SerialBus
{
public:
    SerialBus()
    {
        QObject::connect(&m_bus, &QSerialPort::readyRead, &m_bus,
                         [this] { m_got += m_bus.readAll(); });
    }

    ~SerialBus() { pull(); }

    // Both ends there and the bus open; false with why.
    QString start()
    {
        if (!m_folder.isValid())
            return QStringLiteral("no scratch folder");
        m_socat.start(
            QStringLiteral("socat"),
            {"-d", "-d", "pty,raw,echo=0,link=" + bus(), "pty,raw,echo=0,link=" + adapter()});
        if (!m_socat.waitForStarted())
            return QStringLiteral("socat does not start: ") + m_socat.errorString();
        const QDeadlineTimer deadline(endsWithinMs);
        while (!QFileInfo::exists(bus()) || !QFileInfo::exists(adapter())) {
            if (deadline.hasExpired() || m_socat.state() == QProcess::NotRunning)
                return QStringLiteral("socat made no terminals: ")
                    + QString::fromLocal8Bit(m_socat.readAllStandardError());
            QTest::qWait(10);
        }
        m_bus.setPortName(bus());
        return m_bus.open(QIODevice::ReadWrite) ? QString() : m_bus.errorString();
    }

    QString adapter() const { return m_folder.filePath("adapter"); }
    QString bus() const { return m_folder.filePath("bus"); }
    QString folder() const { return m_folder.path(); }

    // Every byte handed to the system.
    bool write(const QByteArray &bytes)
    {
        if (m_bus.write(bytes) != bytes.size())
            return false;
        const QDeadlineTimer deadline(endsWithinMs);
        while (m_bus.bytesToWrite() > 0 && !deadline.hasExpired())
            QTest::qWait(1);
        return m_bus.bytesToWrite() == 0;
    }
    // What came out of the bus end since the last take.
    QByteArray take() { return std::exchange(m_got, {}); }
    const QByteArray &got() const { return m_got; }

    // The adapter pulled: the other ends of both terminals close.
    void pull()
    {
        m_bus.close();
        if (m_socat.state() != QProcess::NotRunning) {
            m_socat.kill();
            m_socat.waitForFinished();
        }
    }

private:
    QTemporaryDir m_folder;
    QProcess m_socat;
    QSerialPort m_bus;
    QByteArray m_got;
};

// The program run to its end while the bus reads on the event loop.
CliRun runBeside(const QStringList &arguments, int timeoutMs = 30000)
{
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    startCli(process, program, arguments);
    if (process.waitForStarted())
        loop.exec();
    return endedRun(process);
}

// Started, and said on standard error that the port is open; empty, or what it said instead.
QString startListening(QProcess &process, const QStringList &arguments)
{
    startCli(process, program, arguments);
    QByteArray said;
    const QDeadlineTimer deadline(endsWithinMs);
    while (!said.contains("listening on serial port")) {
        if (deadline.hasExpired() || process.state() == QProcess::NotRunning)
            return "not listening: " + QString::fromUtf8(said + process.readAllStandardError());
        QTest::qWait(10);
        said += process.readAllStandardError();
    }
    return {};
}

bool ended(QProcess &process, int withinMs = endsWithinMs)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(withinMs);
}

} // namespace

class TestSerialCli : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void badUsage_data();
    void badUsage();
    void sendBothWays_data();
    void sendBothWays();
    void sendStreamsAFile();
    void listenSplitsAtTheGap_data();
    void listenSplitsAtTheGap();
    void settingsReachThePort_data();
    void settingsReachThePort();
    void adapterPulledMidListen();
    void portInUse_data();
    void portInUse();
    void portThatIsNotThere_data();
    void portThatIsNotThere();
    void serveAnswersByRule_data();
    void serveAnswersByRule();
    void listenWritesTheDailyFile();
    void ports();

private:
    std::unique_ptr<SerialBus> m_bus;
};

void TestSerialCli::init()
{
    m_bus = std::make_unique<SerialBus>();
    const QString problem = m_bus->start();
    QVERIFY2(problem.isEmpty(), qPrintable(problem));
}

void TestSerialCli::badUsage_data()
{
    QTest::addColumn<QStringList>("arguments"); // ADAPTER stands for the adapter's end
    QTest::addColumn<QString>("error");

    QTest::newRow("send: serial and tcp")
        << QStringList {"send", "--serial", "ADAPTER", "--tcp", "x"} << "--serial and --tcp";
    QTest::newRow("send: serial and an address")
        << QStringList {"send", "--serial", "ADAPTER", "127.0.0.1:9", "x"}
        << "--serial and an ADDRESS:PORT";
    QTest::newRow("send: baud without a port")
        << QStringList {"send", "127.0.0.1:9", "--baud", "9600", "x"} << "--baud is a serial";
    QTest::newRow("send: nothing to send")
        << QStringList {"send", "--serial", "ADAPTER"} << "give the TEXT";
    QTest::newRow("send: no rate")
        << QStringList {"send", "--serial", "ADAPTER", "--baud", "0", "x"} << "--baud takes";
    QTest::newRow("send: nine data bits")
        << QStringList {"send", "--serial", "ADAPTER", "--data-bits", "9", "x"} << "--data-bits";
    QTest::newRow("send: unknown parity")
        << QStringList {"send", "--serial", "ADAPTER", "--parity", "often", "x"} << "--parity";
    QTest::newRow("send: three stop bits")
        << QStringList {"send", "--serial", "ADAPTER", "--stop-bits", "3", "x"} << "--stop-bits";
    QTest::newRow("send: unknown flow")
        << QStringList {"send", "--serial", "ADAPTER", "--flow", "xon", "x"} << "--flow";
    QTest::newRow("send: malformed buffer")
        << QStringList {"send", "--serial", "ADAPTER", "a[G]"} << "bad data format to send: ERROR[";
    QTest::newRow("listen: serial and udp")
        << QStringList {"listen", "--serial", "ADAPTER", "--udp", "9"} << "--serial and --udp";
    QTest::newRow("listen: a capture")
        << QStringList {"listen", "--serial", "ADAPTER", "--pcap", "x.pcap"} << "--pcap";
    QTest::newRow("listen: gap without a port")
        << QStringList {"listen", "--udp", "9", "--gap", "5"} << "--gap is a serial";
    QTest::newRow("listen: no gap")
        << QStringList {"listen", "--serial", "ADAPTER", "--gap", "0"} << "--gap takes";
    QTest::newRow("serve: serial and a tcp port")
        << QStringList {"serve", "--serial", "ADAPTER", "--tcp", "9"} << "--serial and --tcp";
    QTest::newRow("serve: serial and bind")
        << QStringList {"serve", "--serial", "ADAPTER", "--bind", "127.0.0.1"}
        << "--serial and --bind";
    QTest::newRow("serve: a wrong rule")
        << QStringList {"serve", "--serial", "ADAPTER", "--reply", "nonsense"} << "--reply 1";
}

// Said in one line with status 2, and the port is not touched: nothing reaches the bus.
void TestSerialCli::badUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, error);

    arguments.replaceInStrings("ADAPTER", m_bus->adapter());
    const CliRun run = runBeside(arguments);
    QCOMPARE(run.status, 2);
    QVERIFY2(run.errorLine().startsWith("quillon-cli: " + error), qPrintable(run.errorLine()));
    QVERIFY(run.out.isEmpty());
    QTest::qWait(50);
    QCOMPARE(m_bus->got(), QByteArray());
}

void TestSerialCli::sendBothWays_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("wire");

    QTest::newRow("as it is") << QStringList {"ping[0D 0A]"} << QByteArray("ping\r\n");
    QTest::newRow("raw") << QStringList {"--raw", "ping[00 FF]"} << QByteArray("ping\0\xff", 6);
    QTest::newRow("framed, no length prefix")
        << QStringList {"--frame", "7", R"({"call":"player.play"})"}
        << framed(R"({"call":"player.play"})", 7);
}

// The buffer reaches the bus as the form makes it; what the bus answers within the wait is
// printed as one entry, titled by the port.
void TestSerialCli::sendBothWays()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, wire);

    const QByteArray answer("pong\x01\xfe", 6);
    QTimer replier;
    QObject::connect(&replier, &QTimer::timeout, [this, &wire, &answer, &replier] {
        if (m_bus->got() == wire) {
            replier.stop();
            m_bus->write(answer);
        }
    });
    replier.start(5);
    const CliRun run = runBeside(
        QStringList {"send", "--serial", m_bus->adapter(), "--wait", "1000", "--json"} + arguments);
    QCOMPARE(run.status, 0);
    QCOMPARE(m_bus->got(), wire);
    const QList<QJsonObject> entries = dumps(run.out);
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].value("title").toString(), "[Serial]" + m_bus->adapter() + " <---");
    QCOMPARE(bytesOf(entries[0]), wire);
    QCOMPARE(entries[1].value("title").toString(), "[Serial]" + m_bus->adapter() + " --->");
    QCOMPARE(bytesOf(entries[1]), answer);
    QVERIFY(run.out.contains("Serial port " + m_bus->adapter().toUtf8() + " closed"));
}

// A file longer than a dump goes through as it is read, every byte, and the command is done
// only once the port has handed them all on.
void TestSerialCli::sendStreamsAFile()
{
    QTemporaryDir folder;
    QFile file(folder.filePath("firmware.bin"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray bytes(300 * 1024, Qt::Uninitialized);
    QRandomGenerator::global()->fillRange(reinterpret_cast<quint32 *>(bytes.data()),
                                          bytes.size() / 4);
    QCOMPARE(file.write(bytes), qint64(bytes.size()));
    file.close();

    const CliRun run
        = runBeside({"send", "--serial", m_bus->adapter(), "--raw", "--file", file.fileName()});
    QCOMPARE(run.status, 0);
    QVERIFY2(run.out.contains(QByteArray::number(bytes.size()) + " bytes of"), run.out);
    QTRY_COMPARE(m_bus->got().size(), bytes.size());
    QCOMPARE(QCryptographicHash::hash(m_bus->got(), QCryptographicHash::Sha256),
             QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
}

void TestSerialCli::listenSplitsAtTheGap_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QList<QByteArray>>("pieces"); // written with the pause between them
    QTest::addColumn<int>("pauseMs");
    QTest::addColumn<QList<QByteArray>>("entries");

    QTest::newRow("pieces within the gap make one entry")
        << QStringList {"--gap", "300"} << QList<QByteArray> {"ab", "cd", "ef"} << 30
        << QList<QByteArray> {"abcdef"};
    QTest::newRow("a pause past the default gap ends an entry")
        << QStringList {} << QList<QByteArray> {"ab", "cd"} << 200
        << QList<QByteArray> {"ab", "cd"};
    const QByteArray endless(100 * 1024, 'x');
    QTest::newRow("a port that never goes quiet is cut at 64 KiB")
        << QStringList {"--gap", "2000"} << QList<QByteArray> {endless} << 0
        << QList<QByteArray> {endless.left(65536), endless.mid(65536)};
}

void TestSerialCli::listenSplitsAtTheGap()
{
    QFETCH(QStringList, arguments);
    QFETCH(QList<QByteArray>, pieces);
    QFETCH(int, pauseMs);
    QFETCH(QList<QByteArray>, entries);

    QProcess listener;
    QCOMPARE(
        startListening(listener,
                       QStringList {"listen", "--serial", m_bus->adapter(), "--json", "--count",
                                    QString::number(entries.size()), "--seconds", "20"}
                           + arguments),
        QString());
    for (const QByteArray &piece : pieces) {
        QVERIFY(m_bus->write(piece));
        QTest::qWait(pauseMs);
    }
    QVERIFY(ended(listener, 10000));
    QCOMPARE(listener.exitCode(), 0);
    const QList<QJsonObject> got = dumps(listener.readAllStandardOutput());
    QCOMPARE(got.size(), entries.size());
    for (int i = 0; i < got.size(); ++i) {
        QCOMPARE(got[i].value("title").toString(), "[Serial]" + m_bus->adapter() + " --->");
        QCOMPARE(bytesOf(got[i]), entries[i]);
    }
}

void TestSerialCli::settingsReachThePort_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("summary"); // as the opening says it
    QTest::addColumn<QStringList>("stty"); // the same as stty sets them
    QTest::addColumn<QString>("refused"); // what the port is said not to take, where refused

    QTest::newRow("8N1 at 9600 by default")
        << QStringList {} << "9600 baud, 8N1, no flow control"
        << QStringList {"9600", "cs8", "-parenb", "-cstopb", "-crtscts", "-ixon"} << QString();
    QTest::newRow("7E1") << QStringList {"--data-bits", "7", "--parity", "even"}
                         << "9600 baud, 7E1, no flow control"
                         << QStringList {"cs7", "parenb", "-parodd", "-cstopb"} << "7 data bits";
    QTest::newRow("19200 8N2, hardware flow")
        << QStringList {"--baud", "19200", "--stop-bits", "2", "--flow", "hardware"}
        << "19200 baud, 8N2, hardware flow control"
        << QStringList {"19200", "cs8", "cstopb", "crtscts"} << QString();
    QTest::newRow("921600, software flow") << QStringList {"--baud", "921600", "--flow", "software"}
                                           << "921600 baud, 8N1, software flow control"
                                           << QStringList {"921600", "ixon", "ixoff"} << QString();
}

// The settings given are the port's while the command holds it, read back by stty. Where this
// system's pseudo-terminals refuse a setting (as some kernels refuse parity and short
// characters), the command says so, naming the port and the setting, before it listens.
void TestSerialCli::settingsReachThePort()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, summary);
    QFETCH(QStringList, stty);
    QFETCH(QString, refused);

    // The program holds the terminal exclusively: only root opens it beside.
    if (::geteuid() != 0)
        QSKIP("reading the settings of a port in use needs root");
    const bool taken = QProcess::execute("stty", QStringList {"-F", m_bus->bus()} + stty) == 0;
    QProcess listener;
    if (!taken) {
        QVERIFY2(!refused.isEmpty(), "this system's pseudo-terminals refuse 8N1");
        startCli(listener, program,
                 QStringList {"listen", "--serial", m_bus->adapter()} + arguments);
        QVERIFY(ended(listener));
        QCOMPARE(listener.exitCode(), 1);
        const QString error = QString::fromUtf8(listener.readAllStandardError()).trimmed();
        QVERIFY2(error.startsWith("quillon-cli: Serial port " + m_bus->adapter() + " does not take "
                                  + refused + ": "),
                 qPrintable(error));
        return;
    }
    QCOMPARE(startListening(listener,
                            QStringList {"listen", "--serial", m_bus->adapter(), "--seconds", "10"}
                                + arguments),
             QString());
    QProcess reader;
    reader.start("stty", {"-F", m_bus->adapter(), "-a"});
    QVERIFY(reader.waitForFinished());
    const QString settings = ' '
        + QString::fromLatin1(reader.readAllStandardOutput()).simplified().replace(';', ' ') + ' ';
    for (const QString &setting : stty) {
        const QString shown = setting.at(0).isDigit() ? "speed " + setting + " baud" : setting;
        QVERIFY2(settings.contains(' ' + shown + ' '), qPrintable(shown + " not in" + settings));
    }
    listener.kill();
    QVERIFY(ended(listener));
    QVERIFY(listener.readAllStandardOutput().contains(
        QString("Serial port %1 opened, %2").arg(m_bus->adapter(), summary).toUtf8()));
}

// Pulled out while listened to: what came before is printed, and the command ends at once with
// status 1 and a line naming the port.
void TestSerialCli::adapterPulledMidListen()
{
    QProcess listener;
    QCOMPARE(startListening(listener, {"listen", "--serial", m_bus->adapter(), "--seconds", "30"}),
             QString());
    QVERIFY(m_bus->write("before"));
    QByteArray out;
    QTRY_VERIFY((out += listener.readAllStandardOutput()).contains("[62 65 66 6F 72 65 ]"));
    m_bus->pull();
    QVERIFY(ended(listener));
    QCOMPARE(listener.exitCode(), 1);
    const QString error = QString::fromUtf8(listener.readAllStandardError()).trimmed();
    QVERIFY2(error.endsWith(m_bus->adapter() + " vanished: the device is gone"), qPrintable(error));
}

void TestSerialCli::portInUse_data()
{
    QTest::addColumn<QStringList>("second");

    QTest::newRow("listen") << QStringList {"listen", "--seconds", "30"};
    QTest::newRow("send") << QStringList {"send", "x"};
    QTest::newRow("serve") << QStringList {"serve", "--reply", "exact x => y", "--seconds", "30"};
}

// A port another program holds is said within seconds, naming it, before anything is sent.
void TestSerialCli::portInUse()
{
    QFETCH(QStringList, second);

    QProcess holder;
    QCOMPARE(startListening(holder, {"listen", "--serial", m_bus->adapter(), "--seconds", "30"}),
             QString());
    QElapsedTimer clock;
    clock.start();
    const CliRun run = runBeside(second + QStringList {"--serial", m_bus->adapter()});
    QVERIFY2(clock.elapsed() < endsWithinMs, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(run.status, 1);
    QVERIFY2(run.errorLine().contains(m_bus->adapter() + " cannot be opened: it is in use"),
             qPrintable(run.errorLine()));
    QCOMPARE(m_bus->got(), QByteArray());
    holder.kill();
    QVERIFY(ended(holder));
}

void TestSerialCli::portThatIsNotThere_data()
{
    portInUse_data();
}

void TestSerialCli::portThatIsNotThere()
{
    QFETCH(QStringList, second);

    const QString nowhere = m_bus->folder() + "/ttyUSB9";
    const CliRun run = runBeside(second + QStringList {"--serial", nowhere}, endsWithinMs);
    QCOMPARE(run.status, 1);
    QCOMPARE(run.errorLine(),
             "quillon-cli: Serial port " + nowhere + " cannot be opened: there is no such device");
}

void TestSerialCli::serveAnswersByRule_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("reply");

    QTest::newRow("bytes as they are")
        << QStringList {"--reply", "exact [01 03 00 00] => [01 03 02]{n}"}
        << QByteArray("\x01\x03\x00\x00", 4)
        << QByteArray("\x01\x03\x02"
                      "1",
                      4);
    QTest::newRow("framed on a channel")
        << QStringList {"--frame", "4", "--reply", "prefix status => ok {n}"}
        << QByteArray("status?") << framed("ok 1", 4);
    QTest::newRow("a device call, framed")
        << QStringList {"--frame", "1", "--reply", R"(call player.play => {"ack":"{call}"})"}
        << framed(R"({"call":"player.play"})", 1) << framed(R"({"ack":"player.play"})", 1);
}

// What the bus sends is one entry, answered by the rule on the same port, with no length
// prefix; the count ends the command once the answer went.
void TestSerialCli::serveAnswersByRule()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, reply);

    QProcess server;
    QCOMPARE(startListening(server,
                            QStringList {"serve", "--serial", m_bus->adapter(), "--count", "1",
                                         "--json", "--seconds", "20"}
                                + arguments),
             QString());
    QVERIFY(m_bus->write(request));
    QTRY_COMPARE(m_bus->got(), reply);
    QVERIFY(ended(server));
    QCOMPARE(server.exitCode(), 0);
    const QList<QJsonObject> entries = dumps(server.readAllStandardOutput());
    QCOMPARE(entries.size(), 2);
    QCOMPARE(entries[0].value("title").toString(), "[Serial]" + m_bus->adapter() + " --->");
    QCOMPARE(bytesOf(entries[0]), request);
    QCOMPARE(entries[1].value("title").toString(), "[Serial]" + m_bus->adapter() + " <---");
    QCOMPARE(bytesOf(entries[1]), reply);
}

// The daily file holds the port's entries and messages as the window writes entries.
void TestSerialCli::listenWritesTheDailyFile()
{
    QTemporaryDir logs;
    QProcess listener;
    QCOMPARE(startListening(listener,
                            {"listen", "--serial", m_bus->adapter(), "--count", "1", "--log-dir",
                             logs.path(), "--seconds", "20"}),
             QString());
    QVERIFY(m_bus->write("hi\r\n"));
    QVERIFY(ended(listener));
    QCOMPARE(listener.exitCode(), 0);
    const QStringList files = QDir(logs.path()).entryList({"*.log"});
    QCOMPARE(files.size(), 1);
    QFile file(logs.filePath(files.first()));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const QByteArray adapter = m_bus->adapter().toUtf8();
    QVERIFY2(text.contains(" MSG Serial port " + adapter + " opened, 9600 baud, 8N1"), text);
    QVERIFY2(text.contains(" [Serial]" + adapter + " ---> <4> [68 69 0D 0A ]hi\r\n"), text);
    QVERIFY2(text.contains(" MSG Serial port " + adapter + " closed!"), text);
}

// Whatever ports this machine has, or none: status 0, one JSON object per port.
void TestSerialCli::ports()
{
    const CliRun json = runCli(program, {"ports", "--json"});
    QCOMPARE(json.status, 0);
    QCOMPARE(json.err, QByteArray());
    for (const QByteArray &line : json.outLines()) {
        const QJsonObject port = QJsonDocument::fromJson(line).object();
        QVERIFY2(port.value("device").toString().startsWith('/'), line);
    }
    const CliRun people = runCli(program, {"ports"});
    QCOMPARE(people.status, 0);
    QCOMPARE(people.outLines().size(), qMax(1, json.outLines().size()));
}

QTEST_GUILESS_MAIN(TestSerialCli)
#include "tst_serialcli.moc"
