// The real workbench on the isolated network, driven through its own widgets.
#include "playerpeer.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

constexpr quint16 devicePort = 10061; // the first item of the program's port box
constexpr int peerTimeout = 20000; // milliseconds; the sanitizer build starts slowly
const QString peerHost = QStringLiteral("198.51.100.2");

// The test's end of the widget driver (tests/endtoend) inside the program.
class Driver
{
public:
    bool listen(const QString &path) { return server.listen(path); }
    QString serverName() const { return server.fullServerName(); }
    bool connected() const { return link != nullptr; }
    void accept()
    {
        if (!link && server.hasPendingConnections())
            link.reset(server.nextPendingConnection());
    }

    // Sends one command and waits for its answer.
    QString ask(const QString &command)
    {
        link->write(command.toUtf8() + '\n');
        QDeadlineTimer deadline(peerTimeout);
        while (!link->canReadLine() && !deadline.hasExpired())
            link->waitForReadyRead(int(deadline.remainingTime()));
        return QString::fromUtf8(link->readLine()).trimmed();
    }

    QLocalServer server;
    std::unique_ptr<QLocalSocket> link;
};

// Every byte the device read from TCP connections of the program's host, in order.
QByteArray tcpBytes(const Player &device)
{
    QByteArray bytes;
    for (const Heard &read : device.heard()) {
        if (read.kind == "tcp" && read.sender.startsWith("198.51.100.1:"))
            bytes += read.bytes;
    }
    return bytes;
}

} // namespace

// The real program, started with no options, as a user would run it on the device's network.
class TestEndToEnd : public QObject
{
    Q_OBJECT

private slots:
    void findsConnectsAndDrives();
};

void TestEndToEnd::findsConnectsAndDrives()
{
    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    Player device(devicePort, {});
    QTRY_VERIFY_WITH_TIMEOUT(device.ready(), peerTimeout);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    QVERIFY(QDir(scratch.path()).mkdir("work"));
    Driver driver;
    QVERIFY2(driver.listen(scratch.filePath("driver")), qPrintable(driver.server.errorString()));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("QT_PLUGIN_PATH", DRIVER_PLUGINS);
    environment.insert("QT_QPA_GENERIC_PLUGINS", "quillondriver:" + driver.serverName());
    environment.insert("HOME", scratch.path());
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(scratch.filePath("work"));
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start(QUILLON, QStringList());
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    const auto stop = qScopeGuard([&program] {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    });

    // The start-up search: the probe by broadcast, with nobody having typed an address.
    QTRY_VERIFY_WITH_TIMEOUT(
        device.senderOf("udp", QByteArray::fromHex("ce00ce")).startsWith("198.51.100.1:"),
        peerTimeout);
    QTRY_VERIFY_WITH_TIMEOUT((driver.accept(), driver.connected()), peerTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(driver.ask("items cmbAddr"), "items " + peerHost, peerTimeout);
    QVERIFY(tcpBytes(device).isEmpty());

    // Connecting by TCP through the program's own button sends the probe, length first.
    QCOMPARE(driver.ask("set cmbAddr " + peerHost), QString("ok"));
    QCOMPARE(driver.ask("click btnTcp"), QString("ok"));
    QTRY_VERIFY_WITH_TIMEOUT(tcpBytes(device).startsWith(QByteArray::fromHex("0003ce00ce")),
                             peerTimeout);

    // A panel call in its frame at the channelSpin address, behind its length prefix.
    QCOMPARE(driver.ask("set channelSpin 7"), QString("ok"));
    QCOMPARE(driver.ask("click nextBtn"), QString("ok"));
    const QByteArray playNext = QByteArray::fromHex("001f"
                                                    "0f07001f")
        + R"({"call":"player.playNext"})" + QByteArray::fromHex("37");
    QTRY_VERIFY_WITH_TIMEOUT(tcpBytes(device).contains(playNext), peerTimeout);

    QCOMPARE(driver.ask("quit"), QString("ok"));
    QVERIFY(program.waitForFinished(peerTimeout));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);
    QCOMPARE(program.exitCode(), 0);
}

QTEST_GUILESS_MAIN(TestEndToEnd)
#include "tst_endtoend.moc"
