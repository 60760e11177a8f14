// quillon-cli, the real program, against the simulated music device on the isolated network and
// against sockets of this test on 127.0.0.1; its daily file against the window's log, its
// capture read back by tshark.
#include "cliprocess.h"
#include "logger.h"
#include "playerpeer.h"
#include "settings.h"
#include "tsharkreader.h"
#include "wireforms.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QStorageInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QUdpSocket>
#include <QtTest>

#include <csignal>
#include <memory>

namespace {

const QString program = QStringLiteral(QUILLON_CLI);
const QString device = QStringLiteral("198.51.100.2"); // the peer host
constexpr quint16 devicePort = 20381; // TCP and UDP, away from the other tests' players
// What the device says to every call: this in a frame on the call's channel, over TCP after a
// length prefix.
const QByteArray answerText = R"({"ack":"player.info"})";

QString endpoint(quint16 port)
{
    return device + ':' + QString::number(port);
}

// The entries of a run printed with --json.
QList<QJsonObject> jsonLines(const QByteArray &out)
{
    QList<QJsonObject> entries;
    for (const QByteArray &line : out.split('\n'))
        if (!line.isEmpty())
            entries << QJsonDocument::fromJson(line).object();
    return entries;
}

// Whether the program has ended, or ends within 10 s: it may have while the test looked at it.
bool ended(QProcess &process)
{
    return process.state() == QProcess::NotRunning || process.waitForFinished(10000);
}

int dumpsIn(const QByteArray &out)
{
    return out.count("\"title\":");
}

// Longer than the systems' buffers at both ends of a connection together.
constexpr qint64 longFileSize = 16 * 1024 * 1024; // bytes

// The program run to its end while this test's own peers serve on the event loop.
CliRun runServing(const QStringList &arguments)
{
    QProcess process;
    QEventLoop loop;
    QObject::connect(&process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), &loop,
                     &QEventLoop::quit);
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    startCli(process, program, arguments);
    if (process.waitForStarted())
        loop.exec();
    return endedRun(process);
}

// A device on 127.0.0.1 that takes one connection and reads what comes, after a pause when
// asked. Past a limit it closes the connection, resets it, or keeps it and reads no more. Qt's
// buffer is kept small, so that what the device does not read stays with the system and slows
// the sender.
class ReadingPeer
{
public:
    enum class Past { ReadsOn, Closes, Resets, StopsReading };

    ReadingPeer(int pauseMs, qint64 limit, Past past)
        : m_limit(limit)
        , m_past(past)
        , m_paused(pauseMs > 0)
    {
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this, pauseMs] {
            m_connection.reset(m_server.nextPendingConnection());
            m_connection->setReadBufferSize(readBufferSize);
            QObject::connect(m_connection.get(), &QTcpSocket::readyRead, &m_server,
                             [this] { read(); });
            QObject::connect(m_connection.get(), &QTcpSocket::disconnected, &m_server,
                             [this] { m_ended = true; });
            QTimer::singleShot(pauseMs, &m_server, [this] {
                m_paused = false;
                read();
            });
        });
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost); }
    quint16 port() const { return m_server.serverPort(); }
    qint64 count() const { return m_count; }
    QByteArray hash() const { return m_hash.result(); }
    // The sender closed the connection after its last byte.
    bool ended() const { return m_ended; }

private:
    static constexpr qint64 readBufferSize = 64 * 1024; // bytes

    void read()
    {
        while (!m_paused && !m_stopped && m_connection->bytesAvailable() > 0) {
            const QByteArray part = m_connection->read(
                m_past == Past::ReadsOn ? readBufferSize : qMin(readBufferSize, m_limit - m_count));
            m_hash.addData(part);
            m_count += part.size();
            if (m_past != Past::ReadsOn && m_count >= m_limit) {
                m_stopped = true;
                if (m_past == Past::Closes)
                    m_connection->close();
                else if (m_past == Past::Resets)
                    m_connection->abort();
            }
        }
    }

    QTcpServer m_server;
    std::unique_ptr<QTcpSocket> m_connection;
    QCryptographicHash m_hash {QCryptographicHash::Sha1};
    const qint64 m_limit;
    const Past m_past;
    bool m_paused;
    bool m_stopped = false;
    bool m_ended = false;
    qint64 m_count = 0;
};

// A time stamp as tshark's frame.time_epoch shows it.
QString epochText(const QString &isoTime)
{
    const QString ms
        = QString::number(QDateTime::fromString(isoTime, Qt::ISODateWithMs).toMSecsSinceEpoch());
    return ms.chopped(3) + '.' + ms.right(3) + "000000";
}

} // namespace

Q_DECLARE_METATYPE(ReadingPeer::Past)

class TestQuillonCli : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void badUsage_data();
    void badUsage();
    void malformedBufferSendsNothing();
    void search();
    void send_data();
    void send();
    void sendStreamsALongFile_data();
    void sendStreamsALongFile();
    void sendWaitsForTheAnswer();
    void sendWaitEndsWithTheConnection_data();
    void sendWaitEndsWithTheConnection();
    void unknownAddress();
    void call_data();
    void call();
    void callTakesTheCalledDevicesAnswer_data();
    void callTakesTheCalledDevicesAnswer();
    void callToItsOwnPortIsNotAnswered();
    void answerKeepsItsBytesPastAZero_data();
    void answerKeepsItsBytesPastAZero();
    void listenWritesTheWindowsDailyFile();
    void listenEnds_data();
    void listenEnds();
    void listenRecordsTheCapture_data();
    void listenRecordsTheCapture();
    void listenCannotOpenTheCapture_data();
    void listenCannotOpenTheCapture();
    void listenCannotWriteTheLogFolder_data();
    void listenCannotWriteTheLogFolder();
    void listenEndsWhenTheDiskFills_data();
    void listenEndsWhenTheDiskFills();
    void listenCutsACaptureLeftCutShort_data();
    void listenCutsACaptureLeftCutShort();
    void standardOutputThatCannotBeWritten_data();
    void standardOutputThatCannotBeWritten();

private:
    // How many times the device got exactly these bytes, by "tcp" or "udp".
    int timesGot(const char *kind, const QByteArray &bytes) const;

    std::unique_ptr<Player> m_device;
    QTemporaryDir m_files; // files to send
    QString m_tooLong; // a file that only a connection's bare bytes carry
};

void TestQuillonCli::initTestCase()
{
    m_tooLong = m_files.filePath("70000 bytes");
    QFile tooLong(m_tooLong);
    QVERIFY(tooLong.open(QIODevice::WriteOnly));
    QCOMPARE(tooLong.write(QByteArray(70000, 'L')), qint64(70000));
    tooLong.close();
    if (!hasPeerHost())
        return;
    m_device = std::make_unique<Player>(
        devicePort,
        QStringList {"--reply", R"(regex ^\s*\{ => )" + QString::fromLatin1(answerText)});
    QTRY_VERIFY(m_device->ready());
}

int TestQuillonCli::timesGot(const char *kind, const QByteArray &bytes) const
{
    int times = 0;
    for (const Heard &entry : m_device->heard())
        times += entry.kind == QLatin1String(kind) && entry.bytes == bytes;
    return times;
}

void TestQuillonCli::badUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error"); // in the one line on standard error

    QTest::newRow("no command") << QStringList() << 2 << "no command given";
    QTest::newRow("unknown command") << QStringList {"fly"} << 2 << "unknown command \"fly\"";
    QTest::newRow("unknown option") << QStringList {"search", "--fast"} << 2 << "fast";
    QTest::newRow("send without text")
        << QStringList {"send", "127.0.0.1:9"} << 2 << "give the TEXT to send or --file PATH";
    QTest::newRow("send with text and file")
        << QStringList {"send", "127.0.0.1:9", "x", "--file", "/etc/hostname"} << 2
        << "give the TEXT";
    QTest::newRow("address beyond IPv4")
        << QStringList {"send", "300.1.2.3:9", "x"} << 2 << "\"300.1.2.3:9\" is not";
    QTest::newRow("port missing") << QStringList {"send", "127.0.0.1", "x"} << 2 << "ADDRESS:PORT";
    QTest::newRow("raw and frame")
        << QStringList {"send", "127.0.0.1:9", "--raw", "--frame", "1", "x"} << 2
        << "--raw and --frame do not go together";
    QTest::newRow("tcp and udp") << QStringList {"send", "127.0.0.1:9", "--tcp", "--udp", "x"} << 2
                                 << "--tcp and --udp do not go together";
    QTest::newRow("channel beyond a byte")
        << QStringList {"send", "127.0.0.1:9", "--frame", "256", "x"} << 2
        << "--frame takes a whole number from 0 to 255, not \"256\"";
    QTest::newRow("file missing") << QStringList {"send", "127.0.0.1:9", "--file", "/no/such/file"}
                                  << 2 << "cannot read /no/such/file";
    QTest::newRow("file too long for the length prefix")
        << QStringList {"send", "127.0.0.1:9", "--file", m_tooLong} << 2
        << "too long to send: 70000 bytes, a frame or length prefix counts at most 65535";
    QTest::newRow("file too long for a frame")
        << QStringList {"send", "127.0.0.1:9", "--raw", "--frame", "1", "--file", m_tooLong} << 2
        << "--raw and --frame";
    QTest::newRow("file too long for a frame over TCP")
        << QStringList {"send", "127.0.0.1:9", "--frame", "1", "--file", m_tooLong} << 2
        << "too long to send: 70005 bytes, a frame or length prefix counts at most 65535";
    QTest::newRow("file too long for a datagram")
        << QStringList {"send", "127.0.0.1:9", "--udp", "--raw", "--file", m_tooLong} << 2
        << "too long to send: 70000 bytes, a UDP datagram carries at most 65507";
    QTest::newRow("framed file too long for a datagram")
        << QStringList {"send", "127.0.0.1:9", "--udp", "--frame", "1", "--file", m_tooLong} << 2
        << "too long to send: 70005 bytes, a UDP datagram carries at most 65507";
    QTest::newRow("text too long for a datagram")
        << QStringList {"send", "127.0.0.1:9", "--udp", QString(65508, 'T')} << 2
        << "too long to send: 65508 bytes, a UDP datagram carries at most 65507";
    QTest::newRow("endless file: refused, not read whole")
        << QStringList {"send", "127.0.0.1:9", "--file", "/dev/zero"} << 2
        << "too long to send: /dev/zero gives more than 65535 bytes; only TCP with --raw sends "
           "more";
    QTest::newRow("endless file sent again")
        << QStringList {"send", "127.0.0.1:9", "--raw", "--repeat", "2", "--file", "/dev/zero"} << 2
        << "--repeat needs a file that can be read again, not /dev/zero";
    QTest::newRow("call arguments not an object")
        << QStringList {"call", "127.0.0.1", "player.play", "[1]"} << 2
        << "ARGS-JSON must be a JSON object";
    QTest::newRow("listen on nothing") << QStringList {"listen"} << 2 << "give one of --udp";
    QTest::newRow("listen on both")
        << QStringList {"listen", "--udp", "9", "--tcp", "127.0.0.1:9"} << 2 << "give one of";
    QTest::newRow("count of none") << QStringList {"listen", "--udp", "9", "--count", "0"} << 2
                                   << "--count takes a whole number from 1";
    QTest::newRow("pcap without its file")
        << QStringList {"listen", "--udp", "9", "--pcap"} << 2 << "--pcap";
    QTest::newRow("pcap of no name") << QStringList {"listen", "--udp", "9", "--pcap", ""} << 2
                                     << "--pcap takes the name of a file";
}

// Each wrong command line ends with status 2 and one line that says why, before anything is sent.
void TestQuillonCli::badUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, error);

    const CliRun run = runCli(program, arguments);
    QCOMPARE(run.status, status);
    QVERIFY2(run.errorLine().startsWith("quillon-cli: "), qPrintable(run.errorLine()));
    QVERIFY2(run.errorLine().contains(error), qPrintable(run.errorLine()));
    QVERIFY(run.out.isEmpty());
}

// The window's own report of a malformed buffer, with the byte offset, and no connection made.
void TestQuillonCli::malformedBufferSendsNothing()
{
    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    const int heard = m_device->heard().size();
    for (const char *mode : {"--tcp", "--udp"}) {
        const CliRun run = runCli(program, {"send", endpoint(devicePort), mode, "é[G]"});
        QCOMPARE(run.status, 2);
        QCOMPARE(run.errorLine(), "quillon-cli: bad data format to send: ERROR[3]");
    }
    QTest::qWait(200);
    QCOMPARE(m_device->heard().size(), heard);
}

// The probe goes out as the window's search sends it, and the device that answers is listed once.
void TestQuillonCli::search()
{
    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    const CliRun run = runCli(
        program, {"search", "--port", QString::number(devicePort), "--wait", "1000", "--json"});
    QCOMPARE(run.status, 0);
    QCOMPARE(run.outLines().size(), 1);
    const QJsonObject found = QJsonDocument::fromJson(run.outLines().first()).object();
    QCOMPARE(found.value("address").toString(), device);
    QCOMPARE(found.value("hex").toString(), "ef00ef");
    QTRY_VERIFY(timesGot("udp", QByteArray::fromHex("ce00ce")) >= 1); // its report may come later
}

void TestQuillonCli::send_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("file"); // sent with --file when not empty
    QTest::addColumn<QByteArray>("wire"); // what the device gets each time
    QTest::addColumn<int>("times");

    const QString tcp = endpoint(devicePort);
    const QString udp = endpoint(devicePort);
    QTest::newRow("tcp: syntax after the length prefix")
        << QStringList {"send", tcp, "x[ce 00 ce]"} << QByteArray()
        << QByteArray::fromHex("000478ce00ce") << 1;
    QTest::newRow("tcp raw: the bytes alone")
        << QStringList {"send", tcp, "--raw", "AB[0d 0a]"} << QByteArray()
        << QByteArray::fromHex("41420d0a") << 1;
    QTest::newRow("tcp frame: prefix, then the frame")
        << QStringList {"send", tcp, "--frame", "3", "{}"} << QByteArray()
        << prefixed(framed("{}", 3)) << 1;
    QTest::newRow("tcp frame: the call's \"to\" names the channel")
        << QStringList {"send", tcp, "--frame", "3", R"({"to":"10.0.0.23"})"} << QByteArray()
        << prefixed(framed(R"({"to":"10.0.0.23"})", 23)) << 1;
    QTest::newRow("udp: syntax, no prefix") << QStringList {"send", "--udp", udp, "u[00]v"}
                                            << QByteArray() << QByteArray::fromHex("750076") << 1;
    QTest::newRow("udp frame") << QStringList {"send", "--udp", udp, "--frame", "0", "{\"a\":1}"}
                               << QByteArray() << framed("{\"a\":1}", 0) << 1;
    QTest::newRow("udp raw") << QStringList {"send", "--udp", "--raw", udp, "[cf 00 cf]"}
                             << QByteArray() << QByteArray::fromHex("cf00cf") << 1;
    QTest::newRow("tcp file: its bytes as they are")
        << QStringList {"send", tcp} << QByteArray("[\0\xff]", 4)
        << prefixed(QByteArray("[\0\xff]", 4)) << 1;
    QTest::newRow("udp file in a frame") << QStringList {"send", "--udp", udp, "--frame", "7"}
                                         << QByteArray("f[1]") << framed("f[1]", 7) << 1;
    QTest::newRow("udp repeated") << QStringList {"send", "--udp",      udp,  "--repeat",
                                                  "3",    "--interval", "20", "again"}
                                  << QByteArray() << QByteArray("again") << 3;
}

// Every mode puts on the wire what the window's rows put there; the program logs what it sent.
void TestQuillonCli::send()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, wire);
    QFETCH(int, times);

    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    QTemporaryDir folder;
    if (!file.isEmpty()) {
        QFile buffer(folder.filePath("buffer"));
        QVERIFY(buffer.open(QIODevice::WriteOnly));
        buffer.write(file);
        buffer.close();
        arguments << "--file" << buffer.fileName();
    }
    const char *kind = arguments.contains("--udp") ? "udp" : "tcp";
    const int before = timesGot(kind, wire);
    const CliRun run = runCli(program, arguments);
    QVERIFY2(run.status == 0, run.err.constData());
    QTRY_COMPARE(timesGot(kind, wire), before + times);
    const QByteArray sentDump = " <--- <" + QByteArray::number(wire.size()) + "> ";
    QVERIFY2(run.out.contains(sentDump), run.out.constData());
}

void TestQuillonCli::sendStreamsALongFile_data()
{
    QTest::addColumn<int>("pauseMs"); // before the device reads at all
    QTest::addColumn<qint64>("limit"); // bytes the device reads before it does what past says
    QTest::addColumn<ReadingPeer::Past>("past");
    QTest::addColumn<QString>("failure"); // how the error line starts; empty: it all arrives

    const qint64 all = longFileSize;
    const qint64 some = 256 * 1024;
    QTest::newRow("a device that reads it all") << 0 << all << ReadingPeer::Past::ReadsOn << "";
    QTest::newRow("a device that reads it all after a pause")
        << 300 << all << ReadingPeer::Past::ReadsOn << "";
    QTest::newRow("a device that closes the connection once it has it all")
        << 0 << all << ReadingPeer::Past::Closes << "";
    QTest::newRow("a device that resets the connection")
        << 0 << some << ReadingPeer::Past::Resets << "TCP socket error";
    QTest::newRow("a device that stops reading")
        << 0 << some << ReadingPeer::Past::StopsReading
        << "127.0.0.1:%1 took none of the bytes for 300 ms";
}

// A file too long to dump goes over TCP with --raw as the connection takes it. Success means the
// device acknowledged every byte and the connection was closed after the last; otherwise the
// error line says how many bytes did not get there. The file is larger than the systems' buffers
// at both ends, so that a device that stops taking bytes is noticed.
void TestQuillonCli::sendStreamsALongFile()
{
    QFETCH(int, pauseMs);
    QFETCH(qint64, limit);
    QFETCH(ReadingPeer::Past, past);
    QFETCH(QString, failure);

    const qint64 size = longFileSize;
    QByteArray content(size, Qt::Uninitialized);
    QRandomGenerator(size).fillRange(reinterpret_cast<quint32 *>(content.data()),
                                     content.size() / sizeof(quint32));
    QFile file(m_files.filePath("long"));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(content), size);
    file.close();
    ReadingPeer device(pauseMs, limit, past);
    QVERIFY(device.listen());
    const QString to = "127.0.0.1:" + QString::number(device.port());

    // Short where the device is to stall, long where a busy machine may slow it.
    const QString timeoutMs = past == ReadingPeer::Past::StopsReading ? "300" : "10000";
    const CliRun run = runServing(
        {"send", to, "--tcp", "--raw", "--file", file.fileName(), "--timeout", timeoutMs});
    if (failure.isEmpty()) {
        QVERIFY2(run.status == 0, run.err.constData());
        QTRY_COMPARE(device.count(), size); // acknowledged, not yet all read
        QCOMPARE(device.hash(), QCryptographicHash::hash(content, QCryptographicHash::Sha1));
        if (past == ReadingPeer::Past::ReadsOn)
            QTRY_VERIFY(device.ended());
        // Said in a line, not dumped.
        QVERIFY2(!run.out.contains(" <--- <"), run.out.left(500).constData());
        QVERIFY2(run.out.contains("[TCP]" + to.toLatin1() + " <--- 16777216 bytes of "),
                 run.out.constData());
        return;
    }
    QCOMPARE(run.status, 1);
    const QRegularExpression line("^quillon-cli: (.+) \\x{2014} (\\d+) of 16777216 bytes were "
                                  "not delivered to 127\\.0\\.0\\.1:\\d+$");
    const QRegularExpressionMatch said = line.match(run.errorLine());
    QVERIFY2(said.hasMatch(), qPrintable(run.errorLine()));
    QVERIFY2(said.captured(1).startsWith(failure.arg(device.port())), qPrintable(said.captured(1)));
    const qint64 left = said.captured(2).toLongLong();
    QVERIFY2(left > 0 && left <= size, qPrintable(run.errorLine()));
    // A device that stops reading had everything it read acknowledged well before the end.
    if (past == ReadingPeer::Past::StopsReading)
        QVERIFY2(left <= size - device.count(), qPrintable(run.errorLine()));
}

// --wait prints what comes back, and fails when nothing does.
void TestQuillonCli::sendWaitsForTheAnswer()
{
    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    const CliRun answered = runCli(
        program, {"send", endpoint(devicePort), "--frame", "1", "--wait", "1000", "{}", "--json"});
    QCOMPARE(answered.status, 0);
    bool received = false;
    for (const QByteArray &line : answered.outLines())
        received
            |= QJsonDocument::fromJson(line).object().value("title").toString().endsWith("--->");
    QVERIFY2(received, answered.out.constData());

    const CliRun silent
        = runCli(program, {"send", endpoint(devicePort), "--wait", "300", "not a call"});
    QCOMPARE(silent.status, 1);
    QCOMPARE(silent.errorLine(),
             QString("quillon-cli: no answer from %1 within 300 ms").arg(endpoint(devicePort)));
}

void TestQuillonCli::sendWaitEndsWithTheConnection_data()
{
    QTest::addColumn<QByteArray>("answer"); // before the device closes; empty: none
    QTest::addColumn<int>("status");

    QTest::newRow("a device that answers and closes") << QByteArray::fromHex("00026f6b") << 0;
    QTest::newRow("a device that closes without an answer") << QByteArray() << 1;
}

// A device may answer and close at once, as many do once a call is answered: the send is done.
void TestQuillonCli::sendWaitEndsWithTheConnection()
{
    QFETCH(QByteArray, answer);
    QFETCH(int, status);

    QTcpServer device;
    QVERIFY(device.listen(QHostAddress::LocalHost));
    QObject::connect(&device, &QTcpServer::newConnection, &device, [&device, answer] {
        QTcpSocket *connection = device.nextPendingConnection();
        QObject::connect(connection, &QTcpSocket::readyRead, connection, [connection, answer] {
            connection->readAll();
            connection->write(answer);
            connection->disconnectFromHost();
        });
    });
    const QString to = "127.0.0.1:" + QString::number(device.serverPort());
    const CliRun run = runServing({"send", to, "--wait", "3000", "hello"});
    QCOMPARE(run.status, status);
    if (status != 0)
        QCOMPARE(run.errorLine(),
                 "quillon-cli: TCP socket error 1, The remote host closed the "
                 "connection");
}

void TestQuillonCli::unknownAddress()
{
    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    const CliRun nobody = runCli(program, {"send", "198.51.100.77:9", "--timeout", "1000", "x"});
    QCOMPARE(nobody.status, 1);
    QVERIFY2(nobody.errorLine().startsWith("quillon-cli: "), qPrintable(nobody.errorLine()));
    const CliRun refused = runCli(program, {"call", device + ":9", "player.info"});
    QCOMPARE(refused.status, 1);
    QCOMPARE(refused.errorLine(), "quillon-cli: TCP socket error 0, Connection refused");
}

void TestQuillonCli::call_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("wire");
    QTest::addColumn<QString>("answer"); // the line printed

    const QByteArray info = R"({"call":"player.info"})";
    const QByteArray volume = R"({"call":"player.setVolume","arg":{"volume":120}})";
    QTest::newRow("tcp: the answer out of its frame")
        << QStringList {"call", endpoint(devicePort), "player.info"} << prefixed(framed(info, 0))
        << QString::fromLatin1(answerText);
    QTest::newRow("tcp, channel and arguments")
        << QStringList {"call",
                        endpoint(devicePort),
                        "player.setVolume",
                        R"({"volume": 120})",
                        "--channel",
                        "5"}
        << prefixed(framed(volume, 5)) << QString::fromLatin1(answerText);
    QTest::newRow("udp: the answer out of its frame")
        << QStringList {"call", "--udp", endpoint(devicePort), "player.info"} << framed(info, 0)
        << QString::fromLatin1(answerText);
}

// A call goes as the panel sends it; the answer is printed out of its frame.
void TestQuillonCli::call()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, wire);
    QFETCH(QString, answer);

    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    const char *kind = arguments.contains("--udp") ? "udp" : "tcp";
    const int before = timesGot(kind, wire);
    const CliRun run = runCli(program, arguments);
    QVERIFY2(run.status == 0, run.err.constData());
    QCOMPARE(run.outLines(), QList<QByteArray> {answer.toUtf8()});
    QTRY_COMPARE(timesGot(kind, wire), before + 1); // its report may come after its answer
}

void TestQuillonCli::callTakesTheCalledDevicesAnswer_data()
{
    QTest::addColumn<QString>("from"); // the address that sends first; empty: the device
    QTest::addColumn<QString>("ignored"); // why the program takes it for no answer

    QTest::newRow("a frame from another host first") << "127.0.0.2"
                                                     << "from another host";
    QTest::newRow("a frame from another port of the device's host first") << "127.0.0.1"
                                                                          << "from another host";
    QTest::newRow("the call echoed by the device first") << ""
                                                         << "the call echoed";
}

// A UDP socket takes datagrams from anyone: the answer is the first datagram from the called
// address and port that is not the call itself. What comes before it is said with --json.
void TestQuillonCli::callTakesTheCalledDevicesAnswer()
{
    QFETCH(QString, from);
    QFETCH(QString, ignored);

    QUdpSocket device;
    QVERIFY2(device.bind(QHostAddress::LocalHost, 0), qPrintable(device.errorString()));
    QProcess caller;
    startCli(caller, program,
             {"call", "127.0.0.1:" + QString::number(device.localPort()), "player.info", "--udp",
              "--json", "--wait", "10000"});
    QTRY_VERIFY(device.hasPendingDatagrams());
    const QNetworkDatagram call = device.receiveDatagram();
    QCOMPARE(call.data(), framed(R"({"call":"player.info"})", 0));
    const auto sendBack = [&call](QUdpSocket &socket, const QByteArray &bytes) {
        QCOMPARE(socket.writeDatagram(bytes, call.senderAddress(),
                                      static_cast<quint16>(call.senderPort())),
                 qint64(bytes.size()));
    };
    QUdpSocket other;
    if (from.isEmpty()) {
        sendBack(device, call.data());
    } else {
        QVERIFY2(other.bind(QHostAddress(from), 0), qPrintable(other.errorString()));
        sendBack(other, framed(R"({"ack":"player.stop"})", 1));
    }
    QByteArray out;
    QTRY_VERIFY2((out += caller.readAllStandardOutput()).contains("\"ignored\""), out.constData());
    sendBack(device, framed(answerText, 1));
    QVERIFY(ended(caller));
    QVERIFY2(caller.exitCode() == 0, caller.readAllStandardError().constData());

    const QList<QJsonObject> lines = jsonLines(out + caller.readAllStandardOutput());
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0].value("ignored").toString(), ignored);
    const QUdpSocket &sender = from.isEmpty() ? device : other;
    QCOMPARE(lines[0].value("from").toString(),
             sender.localAddress().toString() + ':' + QString::number(sender.localPort()));
    QCOMPARE(lines[1].value("answer").toObject(), QJsonDocument::fromJson(answerText).object());
}

void TestQuillonCli::answerKeepsItsBytesPastAZero_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QByteArray>("printed");

    const QByteArray zero = framed(QByteArray("{\"ack\":\"x\"}\0\x1btail", 17), 1);
    QTest::newRow("for people") << "" << zero << QByteArray(R"({"ack":"x"}\u0000\u001Btail)");
    QTest::newRow("json") << "--json" << zero
                          << QByteArray(R"("text":"{\"ack\":\"x\"}\u0000\u001btail")");
    const QByteArray noFrame = prefixed(framed(answerText, 1));
    QTest::newRow("an answer that is no frame shows as bytes")
        << "" << noFrame << noFrame.toHex(' ').toUpper().prepend('[').append(" ]");
}

// A device's answer is shown whole: a zero byte in it cuts nothing off, and bytes that are no
// frame are shown as they are.
void TestQuillonCli::answerKeepsItsBytesPastAZero()
{
    QFETCH(QString, form);
    QFETCH(QByteArray, answer);
    QFETCH(QByteArray, printed);

    QUdpSocket device;
    QVERIFY2(device.bind(QHostAddress::LocalHost, 0), qPrintable(device.errorString()));
    QProcess caller;
    QStringList arguments {"call", "127.0.0.1:" + QString::number(device.localPort()),
                           "player.info", "--udp"};
    if (!form.isEmpty())
        arguments << form;
    startCli(caller, program, arguments);
    QTRY_VERIFY(device.hasPendingDatagrams());
    const QNetworkDatagram call = device.receiveDatagram();
    QCOMPARE(device.writeDatagram(call.makeReply(answer)), qint64(answer.size()));
    QVERIFY(ended(caller));
    QVERIFY2(caller.exitCode() == 0, caller.readAllStandardError().constData());
    const QByteArray out = caller.readAllStandardOutput();
    QVERIFY2(out.contains(printed), out.constData());
}

// A call to the program's own port reaches itself: its own call is never its answer.
void TestQuillonCli::callToItsOwnPortIsNotAnswered()
{
    quint16 port = 0; // free on every address, so that the program takes it
    {
        QUdpSocket probe;
        QVERIFY(probe.bind(QHostAddress::AnyIPv4, 0));
        port = probe.localPort();
    }
    const QString to = "127.0.0.1:" + QString::number(port);
    const CliRun run
        = runCli(program, {"call", to, "player.info", "--udp", "--json", "--wait", "300"});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.errorLine(), "quillon-cli: no answer from " + to + " within 300 ms");
    const QList<QJsonObject> lines = jsonLines(run.out);
    QCOMPARE(lines.size(), 1);
    QCOMPARE(lines[0].value("ignored").toString(), "sent by this program");
    QCOMPARE(lines[0].value("from").toString(), to);
}

// What listen writes to the daily file is what the window's log writes for the same datagrams
// at the same times, byte for byte: payloads with line ends, a zero byte, UTF-8 and bytes that
// are none.
void TestQuillonCli::listenWritesTheWindowsDailyFile()
{
    const QList<QByteArray> datagrams
        = {"hello", "two\nlines\n", QByteArray("a\0b", 3), "caf\xc3\xa9 \xff\xfe", QByteArray()};
    QTemporaryDir cliFolder;
    QTemporaryDir windowFolder;
    QUdpSocket sender;
    QVERIFY(sender.bind(QHostAddress::LocalHost, 0));
    const quint16 port = 20291;
    QProcess listener;
    startCli(listener, program,
             {"listen", "--udp", QString::number(port), "--count",
              QString::number(datagrams.size()), "--log-dir", cliFolder.path(), "--json"});
    QByteArray said;
    QTRY_VERIFY((said += listener.readAllStandardError()).contains("listening on UDP port"));
    for (const QByteArray &datagram : datagrams) {
        QCOMPARE(sender.writeDatagram(datagram, QHostAddress::LocalHost, port), datagram.size());
        QTest::qWait(20);
    }
    QVERIFY(ended(listener)); // it may end while the last datagram is waited for
    QCOMPARE(listener.exitCode(), 0);

    // The window's log, given the same datagrams at the times the program stamped them.
    QTreeWidget list;
    QCheckBox writeLog;
    QPlainTextEdit detail;
    Logger logger;
    logger.setup(&list, &writeLog, &detail);
    writeLog.setChecked(true);
    logger.setProperty("dir", QDir(settingsDir()).relativeFilePath(windowFolder.path()));
    QList<QByteArray> lines = listener.readAllStandardOutput().split('\n');
    lines.removeAll(QByteArray());
    QCOMPARE(lines.size(), datagrams.size());
    QDateTime stamp;
    logger.setClock([&stamp] { return stamp; });
    QString fileName;
    for (int i = 0; i < lines.size(); ++i) {
        const QJsonObject entry = QJsonDocument::fromJson(lines[i]).object();
        stamp = QDateTime::fromString(entry.value("time").toString(), Qt::ISODateWithMs);
        QVERIFY(stamp.isValid());
        const QByteArray bytes = QByteArray::fromHex(entry.value("hex").toString().toLatin1());
        QCOMPARE(bytes, datagrams[i]);
        QCOMPARE(entry.value("title").toString(),
                 QString("[UDP]127.0.0.1:%1 --->").arg(sender.localPort()));
        logger.output(entry.value("title").toString(), bytes.constData(), bytes.size());
        fileName = stamp.toString("yyyyMMdd.log");
    }
    QVERIFY(logger.fileWriter().flush());
    QFile cliFile(cliFolder.filePath(fileName));
    QFile windowFile(windowFolder.filePath(fileName));
    QVERIFY(cliFile.open(QIODevice::ReadOnly));
    QVERIFY(windowFile.open(QIODevice::ReadOnly));
    const QByteArray written = cliFile.readAll();
    QCOMPARE(written, windowFile.readAll());
    QVERIFY(written.contains("two\nlines\n"));
}

void TestQuillonCli::listenEnds_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("interrupt");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("error");

    QTest::newRow("time runs out before the count")
        << QStringList {"--count", "2", "--seconds", "1"} << false << 1
        << "quillon-cli: 1 of 2 within 1 s";
    QTest::newRow("time alone") << QStringList {"--seconds", "1"} << false << 0 << "";
    QTest::newRow("Ctrl+C without a count") << QStringList() << true << 0 << "";
    QTest::newRow("Ctrl+C before the count")
        << QStringList {"--count", "5"} << true << 1 << "quillon-cli: interrupted after 1 of 5";
}

// A listen ends when its time is up or on Ctrl+C, with what it got printed.
void TestQuillonCli::listenEnds()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, interrupt);
    QFETCH(int, status);
    QFETCH(QString, error);

    const quint16 port = 20292;
    QProcess listener;
    startCli(listener, program, QStringList {"listen", "--udp", QString::number(port)} + arguments);
    QByteArray said;
    QTRY_VERIFY((said += listener.readAllStandardError()).contains("listening on UDP port"));
    QUdpSocket sender;
    QCOMPARE(sender.writeDatagram("one", QHostAddress::LocalHost, port), 3);
    QTRY_VERIFY(listener.bytesAvailable() > 0);
    if (interrupt)
        ::kill(static_cast<pid_t>(listener.processId()), SIGINT);
    QVERIFY(ended(listener));
    QCOMPARE(listener.exitStatus(), QProcess::NormalExit);
    QCOMPARE(listener.exitCode(), status);
    QCOMPARE(QString::fromUtf8(listener.readAllStandardError()).trimmed(), error);
    QVERIFY(listener.readAllStandardOutput().contains("[6F 6E 65 ]"));
}

void TestQuillonCli::listenRecordsTheCapture_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<QByteArrayList>("pieces"); // datagrams, or what the device writes

    const QByteArrayList pieces {"hello", QByteArray("\0\xff\r\n", 4), QByteArray(1400, 'p')};
    QTest::newRow("udp: each datagram") << false << (QByteArrayList(pieces) << QByteArray());
    QTest::newRow("tcp: each read, the opening and the closing") << true << pieces;
}

// Each datagram or read is a packet from the sender to the listening end, with its bytes, at
// its entry's time; a second run appends to the file; over TCP each run's connection is followed
// whole, from its handshake to its end.
void TestQuillonCli::listenRecordsTheCapture()
{
    QFETCH(bool, tcp);
    QFETCH(QByteArrayList, pieces);

    QTemporaryDir folder;
    const QString file = folder.filePath("site.pcap");
    QTcpServer device;
    QVERIFY(device.listen(QHostAddress::LocalHost));
    QUdpSocket sender;
    QVERIFY(sender.bind(QHostAddress::LocalHost, 0));
    const quint16 udpPort = 20293;
    const int runs = 2;
    QStringList expected; // time|from|to|bytes, as tshark shows the packets
    for (int run = 0; run < runs; ++run) {
        QProcess listener;
        startCli(
            listener, program,
            {"listen", tcp ? "--tcp" : "--udp",
             tcp ? "127.0.0.1:" + QString::number(device.serverPort()) : QString::number(udpPort),
             "--count", QString::number(pieces.size()), "--pcap", file, "--json"});
        std::unique_ptr<QTcpSocket> connection;
        quint16 listenerPort = udpPort; // its end of what it hears
        QByteArray said;
        if (tcp) {
            QTRY_VERIFY(device.hasPendingConnections());
            connection.reset(device.nextPendingConnection());
            listenerPort = connection->peerPort();
        } else {
            QTRY_VERIFY((said += listener.readAllStandardError()).contains("listening on UDP"));
        }
        QByteArray out;
        for (const QByteArray &piece : pieces) {
            const int before = dumpsIn(out);
            if (tcp)
                QCOMPARE(connection->write(piece), qint64(piece.size()));
            else
                QCOMPARE(sender.writeDatagram(piece, QHostAddress::LocalHost, udpPort),
                         qint64(piece.size()));
            // The next goes once this one is printed, so that each is one read.
            QTRY_COMPARE(dumpsIn(out += listener.readAllStandardOutput()), before + 1);
        }
        QVERIFY(ended(listener));
        QCOMPARE(listener.exitCode(), 0);
        const QList<QJsonObject> entries = jsonLines(out + listener.readAllStandardOutput());
        if (tcp)
            QCOMPARE(entries.last().value("message").toString(), "TCP connection closed!");
        const QString from
            = "127.0.0.1|" + QString::number(tcp ? device.serverPort() : sender.localPort());
        // A UDP port is open on every card: its socket names its end so.
        const QString to = (tcp ? "127.0.0.1|" : "0.0.0.0|") + QString::number(listenerPort);
        for (const QJsonObject &entry : entries) {
            if (entry.contains("title"))
                expected << QStringList {epochText(entry.value("time").toString()), from, to,
                                         entry.value("hex").toString()}
                                .join('|');
        }
        QCOMPARE(expected.size(), (run + 1) * pieces.size());
    }

    const TsharkReader tshark(folder.path());
    const QString protocol = tcp ? "tcp" : "udp";
    QCOMPARE(tshark.fields(file,
                           {"frame.time_epoch", "ip.src", protocol + ".srcport", "ip.dst",
                            protocol + ".dstport", protocol + ".payload"},
                           tcp ? "tcp.len > 0" : "udp"),
             expected);
    if (!tcp)
        return;
    for (int stream = 0; stream < runs; ++stream) {
        QString received; // the device's side, as tshark follows the stream
        for (const QString &line :
             tshark.run(file, {"-q", "-z", "follow,tcp,raw," + QString::number(stream)})
                 .split('\n'))
            if (line.startsWith('\t'))
                received += line.mid(1);
        QCOMPARE(QByteArray::fromHex(received.toLatin1()), pieces.join());
    }
    // Each side's SYN and FIN, once a connection.
    QCOMPARE(tshark.fields(file, {"frame.number"}, "tcp.flags.syn == 1").size(), 2 * runs);
    QCOMPARE(tshark.fields(file, {"frame.number"}, "tcp.flags.fin == 1").size(), 2 * runs);
    QCOMPARE(tshark.fields(file, {"frame.number"}, "tcp.analysis.flags"), QStringList());
}

void TestQuillonCli::listenCannotOpenTheCapture_data()
{
    QTest::addColumn<QString>("file"); // in a scratch folder, or on a disk of its own
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<QString>("reason");

    QTest::newRow("a folder that is not there")
        << "mistyped/site.pcap" << false << "No such file or directory";
    QTest::newRow("a folder, over TCP: said before connecting")
        << "folder" << true << "Is a directory";
    QTest::newRow("a text file") << "notes.txt" << false << "not a pcap file";
    QTest::newRow("a read-only disk") << qEnvironmentVariable("QUILLON_READ_ONLY_DISK")
            + "/site.pcap" << false << "Read-only file system";
}

// A file that cannot be opened ends the listen at once, with status 1 and one line naming the
// file and why; nothing is listened to.
void TestQuillonCli::listenCannotOpenTheCapture()
{
    QFETCH(QString, file);
    QFETCH(bool, tcp);
    QFETCH(QString, reason);

    if (file == "/site.pcap")
        QSKIP("needs a read-only disk of its own: tools/smalldisks");
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir("folder"));
    QFile notes(folder.filePath("notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.write("a text file, not a capture");
    notes.close();
    const QString path = QDir(folder.path()).absoluteFilePath(file);

    // Port 9 over TCP: nothing answers there, which would be said instead.
    const CliRun run = runCli(
        program,
        {"listen", tcp ? "--tcp" : "--udp", tcp ? "127.0.0.1:9" : "20294", "--pcap", path});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.errorLine(),
             QString("quillon-cli: capture file %1 cannot be opened: %2").arg(path, reason));
    QVERIFY(run.out.isEmpty());
}

void TestQuillonCli::listenCannotWriteTheLogFolder_data()
{
    QTest::addColumn<QString>("folder"); // in a scratch folder, or on a disk of its own
    QTest::addColumn<QString>("reason"); // %1: the scratch folder

    QTest::newRow("a file") << "notes.txt"
                            << "it is not a folder";
    QTest::newRow("below a file") << "notes.txt/logs"
                                  << "%1/notes.txt is not a folder";
    const QString readOnly = qEnvironmentVariable("QUILLON_READ_ONLY_DISK");
    QTest::newRow("a read-only disk") << readOnly << "Read-only file system";
    QTest::newRow("a folder to make on a read-only disk") << readOnly + "/logs"
                                                          << "Read-only file system";
}

// A log folder that cannot take the daily file ends the listen before it listens, as a capture
// that cannot be opened does: status 1 and one line naming the folder and why.
void TestQuillonCli::listenCannotWriteTheLogFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, reason);

    if (reason == "Read-only file system" && qEnvironmentVariableIsEmpty("QUILLON_READ_ONLY_DISK"))
        QSKIP("needs a read-only disk of its own: tools/smalldisks");
    QTemporaryDir scratch;
    QFile notes(scratch.filePath("notes.txt"));
    QVERIFY(notes.open(QIODevice::WriteOnly));
    notes.close();
    const QString path = QDir(scratch.path()).absoluteFilePath(folder);

    const CliRun run = runCli(program, {"listen", "--udp", "20296", "--log-dir", path});
    QCOMPARE(run.status, 1);
    QCOMPARE(run.errorLine(),
             QString("quillon-cli: log folder %1 cannot be written: %2")
                 .arg(path, QString(reason).replace("%1", scratch.path())));
    QVERIFY(run.out.isEmpty());
}

void TestQuillonCli::listenEndsWhenTheDiskFills_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QString>("path"); // below the small disk: --pcap FILE or --log-dir FOLDER
    QTest::addColumn<QString>("said"); // its last line; %1 the file

    QTest::newRow("the capture")
        << "--pcap"
        << "site.pcap"
        << "quillon-cli: capture file %1: No space left on device \u2014 packets are not being "
           "written";
    QTest::newRow("the daily log file")
        << "--log-dir"
        << "logs"
        << "quillon-cli: daily log file %1: No space left on device \u2014 entries are not being "
           "written";
}

// A disk that fills while the listen writes its capture or its daily file ends it with status 1
// and the file's reason: a capture or a log with holes is none. What the file holds is whole.
void TestQuillonCli::listenEndsWhenTheDiskFills()
{
    QFETCH(QString, option);
    QFETCH(QString, path);
    QFETCH(QString, said);

    const QString disk = qEnvironmentVariable("QUILLON_SMALL_DISK");
    if (disk.isEmpty())
        QSKIP("needs a small disk of its own: tools/smalldisks");
    const QString written = disk + '/' + path;
    const quint16 port = 20295;
    QProcess listener;
    startCli(listener, program, {"listen", "--udp", QString::number(port), option, written});
    QByteArray err;
    QTRY_VERIFY((err += listener.readAllStandardError()).contains("listening on UDP"));
    QUdpSocket sender;
    const QByteArray datagram(1400, 'd');
    const qint64 room = QStorageInfo(disk).bytesAvailable();
    for (qint64 sent = 0; sent < 4 * room && listener.state() == QProcess::Running;
         sent += datagram.size()) {
        QCOMPARE(sender.writeDatagram(datagram, QHostAddress::LocalHost, port),
                 qint64(datagram.size()));
        QTest::qWait(2); // the listener keeps up
    }
    QVERIFY(ended(listener));
    QCOMPARE(listener.exitCode(), 1);
    err += listener.readAllStandardError();
    const QString file = option == "--pcap"
        ? written
        : written + '/' + QDateTime::currentDateTime().toString("yyyyMMdd") + ".log";
    QCOMPARE(QString::fromUtf8(err).split('\n', Qt::SkipEmptyParts).last(), said.arg(file));
    QCOMPARE(err.count("No space left on device"), 1);
    // What it holds is whole: only datagrams, and entries, that went in entirely.
    if (option == "--pcap") {
        const QStringList lengths = TsharkReader(disk).fields(file, {"udp.length"});
        QVERIFY(!lengths.isEmpty());
        QCOMPARE(lengths.filter("1408").size(), lengths.size());
    } else {
        QFile log(file);
        QVERIFY(log.open(QIODevice::ReadOnly));
        // A dump's entry ends with its text, here the datagram's 1400 bytes.
        const QByteArray entries = log.readAll();
        QVERIFY(entries.endsWith(datagram));
        QCOMPARE(entries.count(datagram), entries.count(" [UDP]127.0.0.1:"));
    }
    // Room for the next row.
    QVERIFY(option == "--pcap" ? QFile::remove(written) : QDir(written).removeRecursively());
}

void TestQuillonCli::listenCutsACaptureLeftCutShort_data()
{
    QTest::addColumn<qint64>("cut"); // bytes taken off the end of a capture of two datagrams
    QTest::addColumn<QString>("part"); // what was cut short
    QTest::addColumn<QStringList>("kept"); // of the earlier datagrams

    // Each datagram's record: 16 bytes, then 20 + 8 + 7 of packet.
    QTest::newRow("in the last packet") << qint64(3) << "a packet" << QStringList {"earlier"};
    QTest::newRow("in the last packet's record header")
        << qint64(20 + 8 + 7 + 4) << "a packet" << QStringList {"earlier"};
    QTest::newRow("in the file's header")
        << qint64(2 * (16 + 20 + 8 + 7) + 10) << "its header" << QStringList();
}

// A capture that another program left ending in part of a packet or of its header: the listen
// cuts that part off before it appends, says so on standard error and goes on; tshark then reads
// every packet, the earlier whole ones and the new.
void TestQuillonCli::listenCutsACaptureLeftCutShort()
{
    QFETCH(qint64, cut);
    QFETCH(QString, part);
    QFETCH(QStringList, kept);

    QTemporaryDir folder;
    const QString file = folder.filePath("site.pcap");
    const quint16 port = 20297;
    QUdpSocket sender;
    const auto listen = [&](const QByteArrayList &datagrams, QByteArray &said) {
        QProcess listener;
        startCli(listener, program,
                 {"listen", "--udp", QString::number(port), "--count",
                  QString::number(datagrams.size()), "--pcap", file});
        QTRY_VERIFY((said += listener.readAllStandardError()).contains("listening on UDP"));
        for (const QByteArray &datagram : datagrams)
            QCOMPARE(sender.writeDatagram(datagram, QHostAddress::LocalHost, port),
                     datagram.size());
        QVERIFY(ended(listener));
        QCOMPARE(listener.exitCode(), 0);
        said += listener.readAllStandardError();
    };
    QByteArray said;
    listen({"earlier", "torn..."}, said);
    if (QTest::currentTestFailed())
        return;
    const qint64 size = QFileInfo(file).size();
    QVERIFY(QFile::resize(file, size - cut));
    said.clear();
    listen({"new"}, said);
    if (QTest::currentTestFailed())
        return;
    const qint64 wholeEnd = kept.isEmpty() ? 0 : size - (16 + 20 + 8 + 7);
    QCOMPARE(QString::fromUtf8(said).split('\n', Qt::SkipEmptyParts).first(),
             QString("quillon-cli: capture file %1 ended in %2 cut short: its %3 bytes were cut "
                     "off before appending")
                 .arg(file, part)
                 .arg(size - cut - wholeEnd));
    QStringList payloads;
    for (const QString &datagram : kept + QStringList {"new"})
        payloads << QString::fromLatin1(datagram.toLatin1().toHex());
    QCOMPARE(TsharkReader(folder.path()).fields(file, {"udp.payload"}), payloads);
}

void TestQuillonCli::standardOutputThatCannotBeWritten_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("datagram"); // sent to the listen once it listens
    QTest::addColumn<bool>("peer"); // needs the device on the peer host

    const QString listenPort = "20298";
    QTest::newRow("help") << QStringList {"--help"} << false << false;
    QTest::newRow("listen, its count reached")
        << QStringList {"listen", "--udp", listenPort, "--count", "1"} << true << false;
    QTest::newRow("listen without an end: ends at once")
        << QStringList {"listen", "--udp", listenPort, "--json"} << true << false;
    QTest::newRow("send") << QStringList {"send", "--udp", endpoint(devicePort), "sent"} << false
                          << true;
    QTest::newRow("call") << QStringList {"call", endpoint(devicePort), "player.info"} << false
                          << true;
    QTest::newRow("search") << QStringList {"search", "--port", QString::number(devicePort),
                                            "--wait", "500"}
                            << false << true;
}

// Standard output that cannot be written (a full disk; /dev/full here) fails every command with
// status 1 and a line on standard error, whatever else went well: a script would otherwise take a
// lost report for a done one. A listen with no end stops at the first line it cannot print.
void TestQuillonCli::standardOutputThatCannotBeWritten()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, datagram);
    QFETCH(bool, peer);

    if (peer && !hasPeerHost())
        QSKIP(isolatedOnly);
    QProcess process;
    process.setStandardOutputFile("/dev/full");
    startCli(process, program, arguments);
    QByteArray said;
    if (datagram) {
        QTRY_VERIFY((said += process.readAllStandardError()).contains("listening on UDP"));
        QUdpSocket sender;
        QCOMPARE(sender.writeDatagram("one", QHostAddress::LocalHost, arguments.at(2).toUShort()),
                 3);
    }
    QVERIFY(ended(process));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    said += process.readAllStandardError();
    QCOMPARE(QString::fromUtf8(said).split('\n', Qt::SkipEmptyParts).last(),
             "quillon-cli: standard output cannot be written: No space left on device");
}

QTEST_MAIN(TestQuillonCli)
#include "tst_quilloncli.moc"
