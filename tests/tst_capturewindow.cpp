// Tests of the workbench page's capture, read back by tshark: what the page sent and received
// over UDP, TCP and the broadcast socket, with the real ends; the day's files; switching it;
// a file that cannot be written, or that an earlier run left cut short; and the decoded frames in
// a dump's tool tip.
#include "capturewriter.h"
#include "clientform.h"
#include "codec.h"
#include "countlabel.h"
#include "logfilesbutton.h"
#include "loopbackpeer.h"
#include "playerpeer.h"
#include "settings.h"
#include "tsharkreader.h"

#include <QAction>
#include <QComboBox>
#include <QDesktopServices>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QStyle>
#include <QTcpSocket>
#include <QTreeWidget>
#include <QtTest>

namespace {

const QString peerHost = QStringLiteral("198.51.100.2");
// Apart from the ports other tests give their devices, as ctest may run them side by side.
constexpr quint16 devicePort = 20281; // TCP and UDP, away from the other tests' players
const QDate day(2024, 3, 5);

QDateTime at(const QDate &date, int hour, int minute, int second, int ms)
{
    return QDateTime(date, QTime(hour, minute, second, ms));
}

QString endText(const QHostAddress &address, quint16 port)
{
    return address.toString() + QLatin1Char(':') + QString::number(port);
}

// The workbench page as the shell sets it up, its log and capture in a folder of their own
// below the settings folder, on a clock the test sets.
class CapturingPage : public ClientForm
{
public:
    explicit CapturingPage(const QString &folder, QDateTime *clock)
    {
        setProperty("dir", folder);
        init();
        logger().setClock([clock] { return *clock; });
        // No timed sends between the test's own.
        widget<QLineEdit>("autoSendBuf")->clear();
        show();
        // The search queued at start broadcasts before anything is recorded.
        QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    }

    template <typename T = QWidget> T *widget(const char *name) const
    {
        auto *found = findChild<T *>(QLatin1String(name));
        if (!found)
            qFatal("the page has no widget named %s", name);
        return found;
    }
    void click(const char *name) const { widget<QAbstractButton>(name)->click(); }
    LogFilesButton *filesButton() const { return findChild<LogFilesButton *>(); }
    void record(bool on) const
    {
        if (filesButton()->isRecording() != on)
            filesButton()->recordAction()->trigger();
    }
    bool flushCapture() const { return findChild<CaptureWriter *>()->flush(); }

    void connectTo(const char *toggle, const QString &address, quint16 port) const
    {
        widget<QComboBox>("cmbAddr")->setEditText(address);
        widget<QComboBox>("cmbPort")->setEditText(QString::number(port));
        click(toggle);
    }
    void sendRow(const QString &text) const
    {
        widget<QLineEdit>("edtBuf0")->setText(text);
        click("btnSend0");
    }

    QTreeWidget *list() const { return widget<QTreeWidget>("treeOutput"); }
    QStringList log() const
    {
        QStringList entries;
        for (int i = 0; i < list()->topLevelItemCount(); ++i)
            entries << list()->topLevelItem(i)->text(0);
        return entries;
    }
    int logged(const QString &text) const { return log().filter(text).size(); }
};

// One packet as tshark shows it: "UDP from to hex" or "TCP from to hex".
QString packet(bool tcp, const QString &from, const QString &to, const QByteArray &bytes)
{
    return QStringList {tcp ? QStringLiteral("TCP") : QStringLiteral("UDP"), from, to,
                        QString::fromLatin1(bytes.toHex())}
        .join(QLatin1Char(' '));
}

// Takes the URLs the desktop would open.
class UrlOpener : public QObject
{
    Q_OBJECT

public slots:
    void open(const QUrl &url) { opened << url; }

public:
    QList<QUrl> opened;
};

} // namespace

class TestCaptureWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void loopbackConversationIsCaptured();
    void deviceConversationIsCaptured();
    void midnightStartsTheNextDaysFile();
    void switchedOffRecordsNothing();
    void refusedConnectionLeavesNoStream();
    void unwritableFolderIsSaidOnce();
    void captureLeftCutShortIsCutBackFirst();

    void frameTooltips_data();
    void frameTooltips();
    void datagramFramesInTooltip();

    void filesButtonShowsAndSwitches();
    void filesButtonGivesWay();
    void filesButtonShowsWhatFits_data();
    void filesButtonShowsWhatFits();

private:
    QString folderPath() const { return settingsDir() + QStringLiteral("/captures"); }
    QString capturePath(const QDate &date) const { return CaptureFile::pathIn(folderPath(), date); }
    // Every UDP packet, and every TCP one with bytes, in file order.
    QStringList packets(const QString &file) const;
    // The TCP stream as tshark follows it: the local side's bytes, then "|", then the peer's.
    QString followed(const QString &file) const;

    QTemporaryDir m_settings;
    QTemporaryDir m_tsharkHome;
    QDateTime m_now = at(day, 12, 0, 0, 0);
    std::unique_ptr<CapturingPage> m_page;
};

void TestCaptureWindow::initTestCase()
{
    QVERIFY(m_settings.isValid());
    QVERIFY(m_tsharkHome.isValid());
    // The first settings access fixes the settings folder for the whole process.
    QVERIFY(QDir::setCurrent(m_settings.path()));
    QCOMPARE(settingsDir(), QDir(m_settings.path()).canonicalPath());
}

void TestCaptureWindow::init()
{
    QDir(folderPath()).removeRecursively();
    QFile::remove(settingsDir() + QStringLiteral("/blocker"));
    m_now = at(day, 12, 0, 0, 0);
    m_page = std::make_unique<CapturingPage>(QStringLiteral("captures"), &m_now);
}

void TestCaptureWindow::cleanup()
{
    m_page.reset();
}

QStringList TestCaptureWindow::packets(const QString &file) const
{
    const QStringList fields {"ip.src",      "ip.dst",      "udp.srcport", "udp.dstport",
                              "tcp.srcport", "tcp.dstport", "udp.payload", "tcp.payload"};
    QStringList shown;
    const TsharkReader tshark(m_tsharkHome.path());
    for (const QString &row : tshark.fields(file, fields, QStringLiteral("udp || tcp.len > 0"))) {
        const QStringList f = row.split(QLatin1Char('|'));
        const bool tcp = !f.value(4).isEmpty();
        shown << packet(tcp, f.value(0) + ':' + f.value(tcp ? 4 : 2),
                        f.value(1) + ':' + f.value(tcp ? 5 : 3),
                        QByteArray::fromHex(f.value(tcp ? 7 : 6).toLatin1()));
    }
    return shown;
}

QString TestCaptureWindow::followed(const QString &file) const
{
    const QString text = TsharkReader(m_tsharkHome.path())
                             .run(file,
                                  {QStringLiteral("-q"), QStringLiteral("-z"),
                                   QStringLiteral("follow,tcp,raw,0")});
    QString local;
    QString peer;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.contains(QRegularExpression(QStringLiteral("^[0-9a-f]+$"))))
            local += line;
        else if (line.contains(QRegularExpression(QStringLiteral("^\\t[0-9a-f]+$"))))
            peer += line.mid(1);
    }
    return local + QLatin1Char('|') + peer;
}

// UDP both ways, then TCP both ways, each with its connect probe: every packet with the ends
// the sockets name, in order, and the TCP stream whole.
void TestCaptureWindow::loopbackConversationIsCaptured()
{
    TcpPeer tcpPeer;
    UdpPeer udpPeer;
    QVERIFY(tcpPeer.listen());
    QVERIFY(udpPeer.bind());
    m_page->record(true);
    m_page->widget<QAbstractButton>("checkBoxRaw")->setChecked(true);
    const QByteArray probe = QByteArray::fromHex("ce00ce");

    m_page->connectTo("btnUdp", "127.0.0.1", udpPeer.port());
    m_page->sendRow(QStringLiteral("hello[00 ff]"));
    QTRY_COMPARE(udpPeer.payloads(), (QList<QByteArray> {probe, QByteArray("hello\0\xff", 7)}));
    const quint16 udpLocal = udpPeer.received.first().senderPort();
    udpPeer.answer("answer");
    QTRY_COMPARE(m_page->logged(QStringLiteral("--->")), 1);

    m_page->connectTo("btnTcp", "127.0.0.1", tcpPeer.port());
    QVERIFY(tcpPeer.accept());
    m_page->sendRow(QStringLiteral("over tcp"));
    QTRY_COMPARE(tcpPeer.received, probe + "over tcp");
    QTcpSocket *connection = tcpPeer.connections.first();
    const quint16 tcpLocal = connection->peerPort();
    connection->write("reply one");
    connection->flush();
    QTRY_COMPARE(m_page->logged(QStringLiteral("--->")), 2);
    m_page->click("btnTcp");
    QVERIFY(m_page->flushCapture());

    const QString udpLocalEnd = QStringLiteral("0.0.0.0:") + QString::number(udpLocal);
    const QString udpPeerEnd = endText(QHostAddress::LocalHost, udpPeer.port());
    const QString tcpLocalEnd = endText(QHostAddress::LocalHost, tcpLocal);
    const QString tcpPeerEnd = endText(QHostAddress::LocalHost, tcpPeer.port());
    const QString file = capturePath(day);
    QCOMPARE(packets(file),
             (QStringList {packet(false, udpLocalEnd, udpPeerEnd, probe),
                           packet(false, udpLocalEnd, udpPeerEnd, QByteArray("hello\0\xff", 7)),
                           packet(false, udpPeerEnd, udpLocalEnd, "answer"),
                           packet(true, tcpLocalEnd, tcpPeerEnd, probe),
                           packet(true, tcpLocalEnd, tcpPeerEnd, "over tcp"),
                           packet(true, tcpPeerEnd, tcpLocalEnd, "reply one")}));
    QCOMPARE(followed(file),
             QString::fromLatin1(QByteArray(probe + "over tcp").toHex() + '|'
                                 + QByteArray("reply one").toHex()));
    // The connection's close is in the capture too.
    QCOMPARE(
        TsharkReader(m_tsharkHome.path())
            .fields(file, {QStringLiteral("tcp.flags.str")}, QStringLiteral("tcp.flags.fin == 1"))
            .size(),
        2);
}

// On the isolated network, with the stand-in player: the broadcast probe and its answer on the
// broadcast socket, and over TCP the probe, a framed call and their answers, with the hosts'
// addresses.
void TestCaptureWindow::deviceConversationIsCaptured()
{
    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    Player device(devicePort, {});
    QTRY_VERIFY_WITH_TIMEOUT(device.ready(), 10000);
    m_page->record(true);
    const QByteArray probe = QByteArray::fromHex("ce00ce");
    const QByteArray answer = QByteArray::fromHex("ef00ef");

    m_page->widget<QComboBox>("boardcastPort")->setEditText(QString::number(devicePort));
    m_page->click("boardcastBtn");
    const QString deviceUdp = endText(QHostAddress(peerHost), devicePort);
    QTRY_COMPARE(m_page->logged(QStringLiteral("[UDP]") + deviceUdp + QStringLiteral(" --->")), 1);
    const QString broadcastFrom = device.senderOf("udp", probe); // "198.51.100.1:port"
    QVERIFY(!broadcastFrom.isEmpty());
    const QString broadcastLocal
        = QStringLiteral("0.0.0.0:") + broadcastFrom.section(QLatin1Char(':'), 1);

    m_page->connectTo("btnTcp", peerHost, devicePort);
    const QByteArray prefixedProbe = QByteArray::fromHex("0003") + probe;
    // The call goes once the probe is answered, so that each is a read of its own.
    QTRY_VERIFY(!device.senderOf("tcp", prefixedProbe).isEmpty());
    const QString tcpLocal = device.senderOf("tcp", prefixedProbe);
    QTRY_COMPARE(m_page->logged(QStringLiteral("--->")), 2);
    const QByteArray prefixedAnswer = QByteArray::fromHex("0003") + answer;
    const QByteArray call = "{\"call\":\"player.pause\"}";
    m_page->sendRow(QString::fromLatin1(call));
    const auto prefixed = [](const QByteArray &frame) -> QByteArray {
        return QByteArray(1, '\0') + char(frame.size()) + frame;
    };
    const QByteArray framed = prefixed(buildFrame(call, 0));
    QTRY_COMPARE(device.senderOf("tcp", framed), tcpLocal);
    const QByteArray ack = prefixed(buildFrame(R"({"ack":"ok"})", 0));
    QTRY_COMPARE(m_page->logged(QStringLiteral("--->")), 3);
    m_page->click("btnTcp");
    QVERIFY(m_page->flushCapture());

    const QString deviceTcp = endText(QHostAddress(peerHost), devicePort);
    const QString file = capturePath(day);
    QCOMPARE(
        packets(file),
        (QStringList {
            packet(false, broadcastLocal, "255.255.255.255:" + QString::number(devicePort), probe),
            packet(false, deviceUdp, broadcastLocal, answer),
            packet(true, tcpLocal, deviceTcp, prefixedProbe),
            packet(true, deviceTcp, tcpLocal, prefixedAnswer),
            packet(true, tcpLocal, deviceTcp, framed), packet(true, deviceTcp, tcpLocal, ack)}));
    QCOMPARE(followed(file),
             QString::fromLatin1(QByteArray(prefixedProbe + framed).toHex() + '|'
                                 + QByteArray(prefixedAnswer + ack).toHex()));
}

// The entries' own clock picks the file: one datagram before midnight, one after.
void TestCaptureWindow::midnightStartsTheNextDaysFile()
{
    UdpPeer udpPeer;
    QVERIFY(udpPeer.bind());
    m_page->record(true);
    m_page->widget<QAbstractButton>("checkBoxRaw")->setChecked(true);
    m_now = at(day, 23, 59, 59, 900);
    m_page->connectTo("btnUdp", "127.0.0.1", udpPeer.port());
    m_page->sendRow(QStringLiteral("before"));
    m_now = at(day.addDays(1), 0, 0, 0, 100);
    m_page->sendRow(QStringLiteral("after"));
    QTRY_COMPARE(udpPeer.received.size(), 3);
    QVERIFY(m_page->flushCapture());

    const QStringList first = packets(capturePath(day));
    QCOMPARE(first.size(), 2);
    QVERIFY(first.last().endsWith(QString::fromLatin1(QByteArray("before").toHex())));
    const QStringList second = packets(capturePath(day.addDays(1)));
    QCOMPARE(second.size(), 1);
    QVERIFY(second.first().endsWith(QString::fromLatin1(QByteArray("after").toHex())));
}

// Recording off, nothing goes in; on again, the file is appended to.
void TestCaptureWindow::switchedOffRecordsNothing()
{
    UdpPeer udpPeer;
    QVERIFY(udpPeer.bind());
    m_page->widget<QAbstractButton>("checkBoxRaw")->setChecked(true);
    m_page->connectTo("btnUdp", "127.0.0.1", udpPeer.port());
    m_page->record(true);
    m_page->sendRow(QStringLiteral("one"));
    m_page->record(false);
    m_page->sendRow(QStringLiteral("two"));
    m_page->record(true);
    m_page->sendRow(QStringLiteral("three"));
    QTRY_COMPARE(udpPeer.received.size(), 4);
    QVERIFY(m_page->flushCapture());

    QStringList payloads;
    for (const QString &shown : packets(capturePath(day)))
        payloads << QString::fromLatin1(QByteArray::fromHex(shown.section(' ', 3).toLatin1()));
    QCOMPARE(payloads, (QStringList {"one", "three"}));
}

// The probe written while a connection is being made goes nowhere when it is refused: the
// capture shows no connection that never was.
void TestCaptureWindow::refusedConnectionLeavesNoStream()
{
    TcpPeer closedPort;
    QVERIFY(closedPort.listen());
    const quint16 port = closedPort.port();
    closedPort.server.close();
    UdpPeer udpPeer;
    QVERIFY(udpPeer.bind());
    m_page->widget<QAbstractButton>("checkBoxRaw")->setChecked(true);
    m_page->record(true);
    m_page->connectTo("btnTcp", "127.0.0.1", port);
    QTRY_COMPARE(m_page->logged(QStringLiteral("MSG TCP socket error 0")), 1);
    m_page->connectTo("btnUdp", "127.0.0.1", udpPeer.port());
    QTRY_COMPARE(udpPeer.received.size(), 1);
    QVERIFY(m_page->flushCapture());

    const QStringList shown = packets(capturePath(day));
    QCOMPARE(shown.size(), 1);
    QVERIFY(shown.first().startsWith(QStringLiteral("UDP ")));
    QCOMPARE(TsharkReader(m_tsharkHome.path()).fields(capturePath(day), {"frame.number"}, "tcp"),
             QStringList());
}

// A folder that cannot be made: one word in the log however many packets are lost, and one
// when the capture is written again, with the count.
void TestCaptureWindow::unwritableFolderIsSaidOnce()
{
    QFile blocker(settingsDir() + QStringLiteral("/blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    m_page.reset();
    m_page = std::make_unique<CapturingPage>(QStringLiteral("blocker/logs"), &m_now);
    UdpPeer udpPeer;
    QVERIFY(udpPeer.bind());
    m_page->widget<QAbstractButton>("checkBoxRaw")->setChecked(true);
    m_page->record(true);
    m_page->connectTo("btnUdp", "127.0.0.1", udpPeer.port());
    for (int i = 0; i < 3; ++i)
        m_page->sendRow(QStringLiteral("lost"));
    QVERIFY(m_page->flushCapture());
    const QString path = CaptureFile::pathIn(settingsDir() + QStringLiteral("/blocker/logs"), day);
    const QString lost = QStringLiteral("MSG capture file %1: its folder cannot be made \u2014 "
                                        "packets are not being written")
                             .arg(path);
    QTRY_COMPARE(m_page->logged(lost), 1);

    QVERIFY(blocker.remove());
    m_page->sendRow(QStringLiteral("kept"));
    QVERIFY(m_page->flushCapture());
    QTRY_COMPARE(m_page->logged(QStringLiteral("MSG capture file %1 written again; 4 packets "
                                               "were not written")
                                    .arg(path)),
                 1);
    QCOMPARE(m_page->logged(lost), 1);
    QCOMPARE(packets(path).size(), 1);
}

// The day's capture, left by an earlier run ending in part of a packet (a crash, a disk that
// filled): the recording cuts that part off before its first packet and says so in the log, once;
// a reader then gets every packet, the earlier whole one and the new.
void TestCaptureWindow::captureLeftCutShortIsCutBackFirst()
{
    const QString path = capturePath(day);
    const CaptureEndpoint from {QHostAddress::LocalHost, 1000};
    const CaptureEndpoint to {QHostAddress::LocalHost, 2000};
    {
        CaptureFile earlier(folderPath());
        QCOMPARE(earlier.writeUdp(at(day, 11, 0, 0, 0), from, to, "earlier"), QString());
        QCOMPARE(earlier.writeUdp(at(day, 11, 0, 1, 0), from, to, "torn"), QString());
    }
    QVERIFY(QFile::resize(path, QFileInfo(path).size() - 2));
    UdpPeer udpPeer;
    QVERIFY(udpPeer.bind());
    m_page->widget<QAbstractButton>("checkBoxRaw")->setChecked(true);
    m_page->connectTo("btnUdp", "127.0.0.1", udpPeer.port());
    m_page->record(true);
    m_page->sendRow(QStringLiteral("later"));
    m_page->sendRow(QStringLiteral("last"));
    QTRY_COMPARE(udpPeer.received.size(), 3);
    QVERIFY(m_page->flushCapture());

    // The torn record: 16 bytes before its packet of 20 + 8 + 4, less the 2 missing.
    QTRY_COMPARE(m_page->logged(QStringLiteral("MSG capture file %1 ended in a packet cut short: "
                                               "its 46 bytes were cut off before appending")
                                    .arg(path)),
                 1);
    QCOMPARE(m_page->logged(QStringLiteral("cut short")), 1);
    QStringList payloads;
    for (const QString &shown : packets(path))
        payloads << QString::fromLatin1(QByteArray::fromHex(shown.section(' ', 3).toLatin1()));
    QCOMPARE(payloads, (QStringList {"earlier", "later", "last"}));
}

void TestCaptureWindow::frameTooltips_data()
{
    const QByteArray one = buildFrame("{\"a\":1}", 3);
    const QByteArray two = buildFrame("{}", 7);
    QByteArray wrong = buildFrame("{\"b\":2}", 5);
    wrong[wrong.size() - 1] = 0x12;
    const QString oneLine = QStringLiteral("通道 3, 长度 12, 校验正确: {\"a\":1}");
    const QString twoLine = QStringLiteral("通道 7, 长度 7, 校验正确: {}");

    QTest::addColumn<QList<QByteArray>>("reads"); // each waits for the one before to be logged
    QTest::addColumn<QStringList>("tips"); // of each read's dump

    QTest::newRow("a frame split over two reads")
        << QList<QByteArray> {one.left(5), one.mid(5)} << QStringList {QString(), oneLine};
    QTest::newRow("two frames in one read, behind the length prefix")
        << QList<QByteArray> {QByteArray::fromHex("000c") + one + QByteArray::fromHex("0007") + two}
        << QStringList {oneLine + '\n' + twoLine};
    QTest::newRow("a wrong check byte")
        << QList<QByteArray> {wrong}
        << QStringList {QStringLiteral("通道 5, 长度 12, 校验 0x12, 应为 0x%1: {\"b\":2}")
                            .arg(static_cast<quint8>(buildFrame("{\"b\":2}", 5).back()), 2, 16,
                                 QLatin1Char('0'))};
    QTest::newRow("no frame") << QList<QByteArray> {"plain text"} << QStringList {QString()};
}

// What the device sends over TCP, read by read: the tip of each read's dump lists the frames it
// completes. The entries' texts are the bytes as they came.
void TestCaptureWindow::frameTooltips()
{
    QFETCH(QList<QByteArray>, reads);
    QFETCH(QStringList, tips);
    TcpPeer tcpPeer;
    QVERIFY(tcpPeer.listen());
    m_page->click("btnClear");
    m_page->connectTo("btnTcp", "127.0.0.1", tcpPeer.port());
    QVERIFY(tcpPeer.accept());
    QTcpSocket *connection = tcpPeer.connections.first();
    for (int i = 0; i < reads.size(); ++i) {
        connection->write(reads[i]);
        connection->flush();
        QTRY_COMPARE(m_page->logged(QStringLiteral("--->")), i + 1);
        const QTreeWidget *list = m_page->list();
        const QTreeWidgetItem *header = list->topLevelItem(list->topLevelItemCount() - 1);
        QVERIFY(header->text(0).contains(QStringLiteral("<%1>").arg(reads[i].size())));
        QCOMPARE(header->toolTip(0), tips[i]);
        QCOMPARE(header->child(0)->toolTip(0), tips[i]);
        QCOMPARE(header->child(0)->text(0),
                 QString::fromUtf8(reads[i].constData(), reads[i].size()));
    }
}

// A datagram is read on its own; the sent dump gets the tip of the frame the page built, and
// the detail view still shows the entry's own text.
void TestCaptureWindow::datagramFramesInTooltip()
{
    UdpPeer udpPeer;
    QVERIFY(udpPeer.bind());
    m_page->connectTo("btnUdp", "127.0.0.1", udpPeer.port());
    m_page->widget<QSpinBox>("channelSpin")->setValue(9);
    m_page->sendRow(QStringLiteral("{}"));
    const QTreeWidget *list = m_page->list();
    const QTreeWidgetItem *sent = list->topLevelItem(list->topLevelItemCount() - 1);
    QCOMPARE(sent->toolTip(0), QStringLiteral("通道 9, 长度 7, 校验正确: {}"));
    m_page->list()->setCurrentItem(const_cast<QTreeWidgetItem *>(sent));
    QCOMPARE(m_page->widget<QPlainTextEdit>("txtOutput")->toPlainText(), sent->text(0));

    QTRY_COMPARE(udpPeer.received.size(), 2);
    udpPeer.answer(buildFrame("{}", 9).left(4)); // a frame's start only
    QTRY_COMPARE(m_page->logged(QStringLiteral("--->")), 1);
    QCOMPARE(list->topLevelItem(list->topLevelItemCount() - 1)->toolTip(0), QString());
}

// The button at the end of the counters' row: its menu, Ctrl+W and Ctrl+Shift+W in step with
// it, the paths as its tip, and the folder it opens.
void TestCaptureWindow::filesButtonShowsAndSwitches()
{
    LogFilesButton *button = m_page->filesButton();
    QCOMPARE(m_page->widget<QHBoxLayout>("layout2")->indexOf(button),
             m_page->widget<QHBoxLayout>("layout2")->count() - 1);
    QStringList texts;
    for (const QAction *action : button->menu()->actions())
        texts << action->text();
    QCOMPARE(texts, (QStringList {"写日志文件", "记录抓包", QString(), "打开日志文件夹"}));
    QCOMPARE(button->text(), QStringLiteral("日志○ 抓包○"));
    QHelpEvent hover(QEvent::ToolTip, QPoint(1, 1), button->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(button, &hover);
    QCOMPARE(button->toolTip(),
             QStringLiteral("日志文件 (关): %1\n抓包文件 (关): %2")
                 .arg(QDir::toNativeSeparators(folderPath() + "/20240305.log"),
                      QDir::toNativeSeparators(capturePath(day))));

    QApplication::setActiveWindow(m_page.get());
    QVERIFY(QTest::qWaitForWindowActive(m_page.get()));
    QTest::keyClick(m_page.get(), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(m_page->widget<QAbstractButton>("chkLog")->isChecked());
    QVERIFY(button->menu()->actions().at(0)->isChecked());
    QTest::keyClick(m_page.get(), Qt::Key_W, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(button->isRecording());
    QCOMPARE(button->text(), QStringLiteral("日志● 抓包●"));
    button->menu()->actions().at(0)->trigger();
    QVERIFY(!m_page->widget<QAbstractButton>("chkLog")->isChecked());
    QCOMPARE(button->text(), QStringLiteral("日志○ 抓包●"));

    UrlOpener opener;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    button->menu()->actions().at(3)->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(opener.opened, QList<QUrl> {QUrl::fromLocalFile(folderPath())});
    QVERIFY(QFileInfo(folderPath()).isDir());
}

// The row is full at the page's smallest width, and a long flood makes it fuller: the page keeps
// its width, and the button keeps room for its two marks at least.
void TestCaptureWindow::filesButtonGivesWay()
{
    const LogFilesButton *button = m_page->filesButton();
    m_page->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_page.get()));
    m_page->resize(1, 1);
    QTRY_COMPARE(m_page->width(), m_page->minimumSizeHint().width());
    const int width = m_page->width();
    showCountText(m_page->widget<QLabel>("labRecv"), QStringLiteral("4294967295"));
    QTRY_VERIFY(button->width() < button->sizeHint().width());
    QCOMPARE(m_page->width(), width);
    QVERIFY(button->width() >= button->fontMetrics().horizontalAdvance(QStringLiteral("○○")));
}

void TestCaptureWindow::filesButtonShowsWhatFits_data()
{
    QTest::addColumn<int>("spare"); // pixels beyond the words' own width
    QTest::addColumn<bool>("words");

    QTest::newRow("room to spare") << 20 << true;
    QTest::newRow("just the words' room") << 0 << true;
    QTest::newRow("a pixel short") << -1 << false;
    QTest::newRow("far too narrow") << -40 << false;
}

// Squeezed, the button keeps its words as long as they fit, and only then shows its marks alone.
void TestCaptureWindow::filesButtonShowsWhatFits()
{
    QFETCH(int, spare);
    QFETCH(bool, words);
    LogFilesButton *button = m_page->filesButton();
    const QFontMetrics metrics = button->fontMetrics();
    const int frame = button->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button);
    const int wordsWidth = metrics.horizontalAdvance(button->text())
        + metrics.horizontalAdvance(QLatin1Char(' ')) + 2 * frame;
    button->setFixedWidth(wordsWidth + spare);

    QString marks; // the text's own, in its order
    for (const QChar c : button->text()) {
        if (c == QChar(0x25CF) || c == QChar(0x25CB))
            marks += c;
    }
    QCOMPARE(marks.size(), 2);
    QCOMPARE(button->shownText(), words ? button->text() : marks);
}

QTEST_MAIN(TestCaptureWindow)
#include "tst_capturewindow.moc"
