// quillon-cli simulate player, the shipped stand-in music player, on the peer host of the
// isolated network: found by the search, answering quillon-cli call and the window's panel.
#include "clientform.h"
#include "cliprocess.h"
#include "peerprogram.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

const QString cli = QStringLiteral(QUILLON_CLI);
const QString peerHost = QStringLiteral("198.51.100.2");
constexpr int stampLength = 13; // "HH:mm:ss.zzz " before every entry of the window's log
// The rules file the player runs with: one call's answer overridden.
const QByteArray userRules = "# the user's answer to player.stop\n"
                             "\n"
                             "call player.stop => {\"ack\":\"stopped\"}\n";

// The top-level entries of the page's log, without their time stamps.
QStringList logOf(const ClientForm &form)
{
    QStringList entries;
    const auto *list = form.findChild<QTreeWidget *>(QStringLiteral("treeOutput"));
    for (int i = 0; list && i < list->topLevelItemCount(); ++i)
        entries << list->topLevelItem(i)->text(0).mid(stampLength);
    return entries;
}

} // namespace

class TestSimulatePlayer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void searchFindsIt();
    void callsAreAcknowledged_data();
    void callsAreAcknowledged();
    void windowFindsItAndItsCallsAreAnswered();

private:
    // Whether the player logged a frame holding this call.
    bool logged(const QString &call) const;

    QTemporaryDir m_folder;
    std::unique_ptr<PeerProgram> m_player;
};

void TestSimulatePlayer::initTestCase()
{
    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    QVERIFY(m_folder.isValid());
    QFile rules(m_folder.filePath("rules.txt"));
    QVERIFY(rules.open(QIODevice::WriteOnly));
    QCOMPARE(rules.write(userRules), qint64(userRules.size()));
    rules.close();
    m_player = std::make_unique<PeerProgram>(
        cli, QStringList {"simulate", "player", "--json", "--rules", rules.fileName()});
    // Listening once it answers a call.
    QVERIFY(QTest::qWaitFor(
        [] {
            return runCli(cli, {"call", peerHost, "system.info", "--wait", "200"}).status == 0;
        },
        10000));
}

bool TestSimulatePlayer::logged(const QString &call) const
{
    for (const QString &line : m_player->lines()) {
        const QString message
            = QJsonDocument::fromJson(line.toUtf8()).object().value("message").toString();
        if (message.startsWith("frame on channel") && message.contains(call))
            return true;
    }
    return false;
}

void TestSimulatePlayer::searchFindsIt()
{
    const CliRun search = runCli(cli, {"search", "--wait", "500", "--json"});
    QCOMPARE(search.status, 0);
    const QList<QByteArray> lines = search.outLines();
    QCOMPARE(lines.size(), 1);
    QVERIFY2(QString::fromUtf8(lines.first()).contains(peerHost), lines.first());
    QVERIFY2(lines.first().contains("ef00ef"), lines.first());
}

void TestSimulatePlayer::callsAreAcknowledged_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<int>("n"); // tells each row's call apart in the player's log

    const QByteArray ok = R"({"ack":"ok"})";
    const QByteArray stopped = R"({"ack":"stopped"})";
    QTest::newRow("tcp") << QStringList {"--tcp"} << "player.play" << ok << 1;
    QTest::newRow("udp, channel 7")
        << QStringList {"--udp", "--channel", "7"} << "player.seek" << ok << 2;
    QTest::newRow("tcp, the user's rule")
        << QStringList {"--tcp", "--channel", "3"} << "player.stop" << stopped << 3;
    QTest::newRow("udp, the user's rule") << QStringList {"--udp"} << "player.stop" << stopped << 4;
}

// quillon-cli call takes only an answer framed as the call was (and prefixed over TCP).
void TestSimulatePlayer::callsAreAcknowledged()
{
    QFETCH(QStringList, options);
    QFETCH(QString, method);
    QFETCH(QByteArray, answer);
    QFETCH(int, n);
    const QString arguments = QStringLiteral(R"({"n":%1})").arg(n);

    const CliRun call = runCli(cli, QStringList {"call", peerHost, method, arguments} + options);
    QVERIFY2(call.status == 0, call.err);
    QCOMPARE(call.outLines(), QList<QByteArray> {answer});
    QTRY_VERIFY(logged(QStringLiteral(R"("call":"%1","arg":%2)").arg(method, arguments)));
}

// The window's search at start finds the player; a panel button's call reaches it over TCP and
// its acknowledgement shows in the window's log.
void TestSimulatePlayer::windowFindsItAndItsCallsAreAnswered()
{
    ClientForm form;
    form.init();
    form.show();
    auto *devices = form.findChild<QComboBox *>(QStringLiteral("cmbAddr"));
    QVERIFY(devices);
    QTRY_COMPARE(devices->count(), 1);
    QCOMPARE(devices->itemText(0), peerHost);
    devices->hidePopup();

    form.findChild<QSpinBox *>(QStringLiteral("channelSpin"))->setValue(5);
    QTest::mouseClick(form.findChild<QAbstractButton *>(QStringLiteral("btnTcp")), Qt::LeftButton);
    QTRY_VERIFY(logOf(form).filter("TCP connection").size() > 0);
    QTest::mouseClick(form.findChild<QAbstractButton *>(QStringLiteral("systemInfoBtn")),
                      Qt::LeftButton);
    QTRY_VERIFY(logged(R"({"call":"system.info")"));
    const QByteArray ack = "{\"ack\":\"ok\"}";
    QString hex;
    for (const char byte : ack)
        hex += QStringLiteral("%1 ").arg(uchar(byte), 2, 16, QLatin1Char('0')).toUpper();
    const QString answered = QStringLiteral("[TCP]%1:10061 --->").arg(peerHost);
    QTRY_COMPARE(logOf(form).filter(answered).filter(hex.trimmed()).size(), 1);
}

QTEST_MAIN(TestSimulatePlayer)
#include "tst_simulateplayer.moc"
