// Tests of the workbench page against peers on 127.0.0.1 and the simulated music device.
#include "clientform.h"
#include "codec.h"
#include "loopbackpeer.h"
#include "playerpeer.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSet>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTranslator>
#include <QTreeWidget>
#include <QUdpSocket>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

const QHostAddress loopback(QHostAddress::LocalHost);
constexpr int stampLength = 13; // "HH:mm:ss.zzz " before every log entry

// Page::state() in the states the user sees.
const QString idle = QStringLiteral("none | address on | Control | frames off");
// The address controls go off while both frames go on, and the group title follows the protocol.
// The same text is expected after the peer has closed the connection, so a match shows what the
// page looks like, not that a channel is alive; tests of the lost state also look at the log or
// the toggle's colour.
const QString tcpConnected = QStringLiteral("btnTcp | address off | TCP Control | frames on");
const QString udpConnected = QStringLiteral("btnUdp | address off | UDP Control | frames on");
const QString resetByJson = QStringLiteral("none | address off | TCP Control | frames on");

// The workbench page as the shell sets it up, its widgets found by their object names.
class Page
{
public:
    // SearchPending leaves the queued search undelivered, so that a test can still change the port
    // box before the search reads it.
    enum FirstSearch { Searched, SearchPending };

    // Searched: the device search queued at start has run and the page is cleared after it, so
    // that its broadcast shows in neither the log nor the counters.
    explicit Page(FirstSearch first = Searched)
    {
        // init() comes before show(), and the search waits as a posted call until events are
        // delivered. Nothing between here and the return below delivers it on purpose, which is
        // what SearchPending relies on.
        form.init();
        form.show();
        if (first == SearchPending)
            return;
        // Delivers just the queued calls posted to the form, at once and without an event loop
        // turn. The search has therefore run when this returns, and the click on Clear below comes
        // after it.
        QCoreApplication::sendPostedEvents(&form, QEvent::MetaCall);
        // Tests compare labSend with exact byte totals, such as 14 for a probe and one row, and
        // logs with whole lists. Both need to start from nothing.
        click("btnClear");
    }

    // Finds a descendant at any depth by object name and type T. A widget that has the name but
    // another class counts as missing, just like a wrong name.
    template <typename T = QWidget> T *widget(const char *name) const
    {
        auto *found = form.findChild<T *>(QLatin1String(name));
        // qFatal ends the whole test program, so callers may use the pointer without a null check.
        // QVERIFY would not do here, since it leaves the function with a plain return and this one
        // has to return a value.
        if (!found)
            qFatal("the page has no %s named %s", T::staticMetaObject.className(), name);
        return found;
    }
    QAbstractButton *button(const char *name) const { return widget<QAbstractButton>(name); }
    bool checked(const char *name) const { return button(name)->isChecked(); }
    bool enabled(const char *name) const { return widget(name)->isEnabled(); }
    // Sums up several widgets in one word: with four names, none enabled gives "off", four give
    // "on" and three give "mixed". No expected state contains "mixed", so a page that switches
    // only part of a group fails the comparison.
    QString enabledText(std::initializer_list<const char *> names) const
    {
        // isEnabled() also reports a widget as disabled when one of its parents is, so the words
        // describe what the user can reach, not each widget's own flag.
        const auto on = std::count_if(names.begin(), names.end(),
                                      [this](const char *name) { return enabled(name); });
        // The zero case is tested first, so an empty list reads "off" and not "on".
        return on == 0 ? "off" : on == int(names.size()) ? "on" : "mixed";
    }
    // Sends a real press and release, so a disabled button ignores it. For a checkable button the
    // click flips the state: tests must know the starting state, as a click on a ticked box
    // unticks it.
    void click(const char *name) const { QTest::mouseClick(button(name), Qt::LeftButton); }
    void setText(const char *lineEdit, const QString &text) const
    {
        widget<QLineEdit>(lineEdit)->setText(text);
    }
    QString text(const char *label) const { return widget<QLabel>(label)->text(); }

    // The columns of the connection state table: toggles, address controls, title, frames.
    QString state() const
    {
        // Both toggles pressed at once would give "btnTcp+btnUdp", which matches none of the
        // expected states, so the two excluding each other is checked along with the rest.
        QStringList toggles;
        for (const char *toggle : {"btnTcp", "btnUdp"}) {
            if (checked(toggle))
                toggles << toggle;
        }
        // Joined into one string, a single comparison covers the four columns, and a failure
        // prints them together. An idle page gives "none | address on | Control | frames off".
        return QStringList {
            toggles.isEmpty() ? "none" : toggles.join('+'),
            "address " + enabledText({"cmbAddr", "cmbPort", "searchBtn", "searchAndInfoBtn"}),
            widget<QGroupBox>("controlBox")->title(),
            "frames " + enabledText({"controlFrame", "cmdFrame"})}
            .join(" | ");
    }

    // Fills both boxes first because the click reads them. It returns without waiting for the
    // peer, so a test that needs the connection or its bytes waits for them on the peer's side.
    // Called with the toggle already pressed, the click would disconnect instead.
    void connectTo(const char *toggle, const QString &address, quint16 port) const
    {
        widget<QComboBox>("cmbAddr")->setEditText(address);
        widget<QComboBox>("cmbPort")->setEditText(QString::number(port));
        click(toggle);
    }

    // The top-level log entries without their time stamps.
    QStringList log() const
    {
        // Child items are left out, and the entries come in list order, so last() is the bottom
        // one. Cutting the stamp at a fixed length is what makes entries comparable between runs.
        QStringList entries;
        const auto *list = widget<QTreeWidget>("treeOutput");
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            entries << list->topLevelItem(i)->text(0).mid(stampLength);
        return entries;
    }
    int logged(const QString &text) const { return log().filter(text).size(); }

    // Public, so that tests can emit the form's signals, call its slots by name and drive its
    // layout directly.
    ClientForm form;
};

// The loopback peers of a LinkedPage, made before its page and gone after it.
struct LoopbackPeers
{
    // How listen() and bind() went is not looked at here, as a constructor cannot fail a test;
    // peersReady() reads the outcome from the sockets afterwards.
    LoopbackPeers()
    {
        tcpPeer.listen();
        udpPeer.bind();
    }

    TcpPeer tcpPeer;
    UdpPeer udpPeer;
};

// A page with a TCP and a UDP peer on 127.0.0.1 to connect to: the preamble most tests share.
// Set the page up first, then connect.
class LinkedPage : public LoopbackPeers, public Page
{
public:
    // To be verified before connecting: without a listening server and a bound socket the port
    // numbers passed to the page would lead nowhere, and the test would end in a timeout instead
    // of a clear failure.
    bool peersReady() const
    {
        return tcpPeer.server.isListening()
            && udpPeer.socket.state() == QAbstractSocket::BoundState;
    }
    void connectTcp() const { connectTo("btnTcp", "127.0.0.1", tcpPeer.port()); }
    void connectUdp() const { connectTo("btnUdp", "127.0.0.1", udpPeer.port()); }
};

// The workbench's own address in this network ends in .1, as AnsweringDevice expects when it tells
// the workbench's datagrams from others.
const QString peerHost = QStringLiteral("198.51.100.2");
const QString secondPeerHost = QStringLiteral("203.0.113.2"); // behind the second card
// Apart from the ports other tests give their devices, as ctest may run them side by side.
constexpr quint16 devicePort = 20181; // TCP and UDP, away from the other tests' players

// The stand-in player of these tests: it answers the probe with the given bytes.
class AnsweringDevice : public Player
{
public:
    explicit AnsweringDevice(const QByteArray &probeAnswer, PeerHost host = PeerHost::First)
        : Player(devicePort,
                 {"--reply",
                  "exact [CE 00 CE] => [" + QString::fromLatin1(probeAnswer.toHex(' ')) + "]"},
                 host)
        , m_workbench(host == PeerHost::First ? "198.51.100.1:" : "203.0.113.1:")
    {
    }

    // Whether a datagram of exactly these bytes came from the workbench's host.
    bool gotDatagram(const QByteArray &bytes) const
    {
        // Only the host part of the sender is compared; the port it sent from is left open.
        return senderOf("udp", bytes).startsWith(m_workbench);
    }
    // What came by "tcp" or "udp" from senders whose "ip:port" starts so.
    QList<QByteArray> got(const QString &kind, const QString &from = QString()) const
    {
        // The default empty prefix matches every sender, since each string starts with the empty
        // one. The order of arrival as heard() lists it is kept, which searchAndInfo relies on
        // when it compares two datagrams in sequence.
        QList<QByteArray> bytes;
        for (const Heard &entry : heard()) {
            if (entry.kind == kind && entry.sender.startsWith(from))
                bytes << entry.bytes;
        }
        return bytes;
    }
    // How many datagrams of exactly these bytes came, from anywhere.
    int datagramsGot(const QByteArray &bytes) const { return got("udp").count(bytes); }

private:
    const QString m_workbench;
};

// Shows through which context every text was looked up.
class ContextTranslator : public QTranslator
{
public:
    // Puts the context before the text, so "Boradcast" looked up by the form reads
    // "ClientForm|Boradcast". A text that was never looked up stays without the bar and shows
    // itself.
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        return QString::fromUtf8(context) + '|' + QString::fromUtf8(sourceText);
    }
    // A translator with no file loaded reports itself empty, and installTranslator() returns false
    // for an empty one. Without this override the test's first check would fail.
    bool isEmpty() const override { return false; }
};

} // namespace

// QtTest finds these private slots by reflection and runs them in the order declared; a slot with
// a _data partner runs once for each row the partner adds. Each test makes its own form or page,
// so no widget state passes from one to the next.
class TestClientForm : public QObject
{
    Q_OBJECT

private slots:
    void widgetClasses();
    void widgetSettings_data();
    void widgetSettings();
    void tabOrder();
    void logTakesGrowthFourToOne();
    void textsGoThroughClientFormContext();

    void sendsRowBytes_data();
    void sendsRowBytes();
    void overlongFrameRefused_data();
    void overlongFrameRefused();
    void detailViewShowsSentRow();
    void displayFlags();
    void toNote();
    void entryRepaintsOnlyWhatChanged();

    void refusedEndpointStaysIdle_data();
    void refusedEndpointStaysIdle();
    void connectSwitchAndDisconnect();
    void jsonOffWhileConnected();
    void peerCloseLeavesLostState();
    void lostStateShows();
    void enterInTimedRowSendsNothing();
    void udpLossInsideSend();
    void autoSendRuns_data();
    void autoSendRuns();
    void autoSendNeedsBufferAndConnection();
    void autoSendOutlivesLostChannel();
    void destructionClosesChannel();

    void broadcastBytes_data();
    void broadcastBytes();
    void answersFillAddressBox_data();
    void answersFillAddressBox();

    void panelCalls_data();
    void panelCalls();
    void typedTextsStayJson_data();
    void typedTextsStayJson();
    void toggles_data();
    void toggles();
    void sourceCycle();
    void sliders();
    void panelNeedsChannel();
    void fixedCallButtons_data();
    void fixedCallButtons();
    void panelSlotsActAsTheirControls_data();
    void panelSlotsActAsTheirControls();

    void searchesAtStart();
    void searchEmptiesList();
    void searchAndInfo();
    void searchFindsEveryCard();
    void boardcastReachesEveryCard();
};

void TestClientForm::widgetClasses()
{
    // Maps a class to the names of its widgets, split at single spaces. Where a list goes on in
    // the next literal, the piece before ends in a space; without it two names would merge into
    // one that is not found.
    const QMap<QString, QString> classes {
        {"QGroupBox", "groupBox controlBox"},
        {"QFrame", "controlFrame cmdFrame"},
        {"QLineEdit",
         "boardCastData searchEdit albumUrlLineEdit mediaUrlEdit edtBuf0 edtBuf1 edtBuf2 edtBuf3 "
         "autoSendBuf"},
        {"QComboBox", "boardcastPort cmbAddr cmbPort"},
        {"QCheckBox",
         "boardCastJson checkBoxRaw checkBox tmpPlayCheckBox checkBoxAuto autoExpandBox "
         "autoScrollCheckBox noRecvBox chkLog"},
        {"QPushButton",
         "boardcastBtn searchBtn searchAndInfoBtn openBtn sourceBtn playBtn prevBtn nextBtn "
         "volAddBtn volDecBtn muteBtn playListBtn searchAndPlayBtn playRandomBtn nextAlbumBtn "
         "openPartyBtn closePartyBtn updateBtn infoBtn systemInfoBtn playIdBtn playPosBtn "
         "playUrlBtn copyBtn"},
        {"QToolButton", "btnUdp btnTcp btnSend0 btnSend1 btnSend2 btnSend3 autoSend btnClear"},
        {"QSpinBox", "channelSpin sourceSpin tmpPlayVolSpin mediaIdSpin mediaPosSpin spinBox"},
        {"QSlider", "volumeSlider timeSlider"},
        {"QLabel",
         "label lab1 lab2 label_5 label_11 label_12 label_7 label_2 label_3 label_4 label_6 "
         "label_8 label_10 label_9 lab3 lab4 lab5 lab6 lab6_2 lab6_3 lab7 lab8 labRecv lab9 "
         "labSend"},
        {"QTreeWidget", "treeOutput"},
        {"QPlainTextEdit", "txtOutput"},
    };
    // Neither init() nor show() is called: the named widgets have to exist as soon as the form is
    // constructed.
    ClientForm form;
    QCOMPARE(form.objectName(), QString("ClientForm"));
    for (auto kind = classes.cbegin(); kind != classes.cend(); ++kind) {
        for (const QString &name : kind.value().split(' ')) {
            // Looked up as a plain QWidget, so that a widget of the wrong class is still found and
            // the comparison below can print the class it has.
            const auto *widget = form.findChild<QWidget *>(name);
            QVERIFY2(widget, qPrintable(name));
            // The exact class name is compared, so a subclass fails here even though
            // findChild<T>() would accept it.
            QCOMPARE(widget->metaObject()->className(), qPrintable(kind.key()));
        }
    }
}

void TestClientForm::widgetSettings_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("property");
    QTest::addColumn<QVariant>("value");

    // Builds the row name from its two parts, for instance "lab1.textFormat", so a failure says
    // which widget and property is off. String literals passed as the value become QString
    // variants, which is the type text properties return.
    const auto row = [](const char *name, const char *property, const QVariant &value) {
        QTest::addRow("%s.%s", name, property) << QString(name) << QString(property) << value;
    };
    row("ClientForm", "size", QSize(979, 856));
    row("ClientForm", "windowTitle", "NetworkControl");
    row("ClientForm", "locale", QLocale(QLocale::C, QLocale::AnyCountry));
    row("groupBox", "title", "Boradcast");
    row("boardCastData", "text", "[ ce 00 ce ]");
    row("boardcastPort", "currentText", "10061");
    row("boardcastPort", "editable", true);
    row("boardCastJson", "checked", false);
    row("boardcastBtn", "text", "Boardcast");
    row("controlBox", "title", "Control");
    row("lab1", "text", "Device IP:");
    // Enumerations are listed as int, and the test turns the property's own type into int before
    // it compares.
    row("lab1", "textFormat", int(Qt::PlainText));
    row("lab1", "contextMenuPolicy", int(Qt::NoContextMenu));
    row("lab1", "maximumHeight", 24);
    row("cmbAddr", "currentText", "");
    row("cmbAddr", "count", 0);
    row("cmbAddr", "insertPolicy", int(QComboBox::NoInsert));
    row("cmbAddr", "maximumSize", QSize(130, 24));
    row("cmbAddr", "minimumSize", QSize(130, 24));
    row("cmbPort", "currentText", "10061");
    row("cmbPort", "count", 4);
    row("cmbPort", "insertPolicy", int(QComboBox::InsertAtTop));
    row("cmbPort", "maximumSize", QSize(75, 24));
    // A doubled ampersand is how a Qt button shows one "&" instead of underlining the next letter.
    // The property holds the doubled form.
    row("searchAndInfoBtn", "text", "Search&&Info");
    row("btnUdp", "text", "UdpControl");
    row("btnUdp", "checkable", true);
    row("btnUdp", "maximumSize", QSize(100, 24));
    row("btnTcp", "text", "TcpControl");
    row("btnTcp", "checkable", true);
    row("checkBoxRaw", "checked", false);
    row("checkBox", "text", "json");
    row("checkBox", "checked", true);
    row("controlFrame", "enabled", false);
    row("cmdFrame", "enabled", false);
    row("label_5", "text", "通道:");
    row("channelSpin", "maximum", 255);
    row("sourceBtn", "text", "云音乐");
    row("playBtn", "text", "暂停");
    row("volumeSlider", "maximum", 255);
    row("volumeSlider", "singleStep", 8);
    row("volumeSlider", "tracking", false);
    row("timeSlider", "maximum", 255);
    row("searchEdit", "text", "Pelin");
    row("openPartyBtn", "text", "开启PARTY");
    row("label_4", "text", "音量：");
    row("sourceSpin", "maximum", 9);
    row("sourceSpin", "whatsThis", "指定播放歌曲的音源, -1/0表示本地歌曲");
    row("tmpPlayVolSpin", "maximum", 255);
    row("mediaIdSpin", "maximum", 999999999);
    row("mediaPosSpin", "maximum", 9999);
    row("mediaPosSpin", "whatsThis", "知道播放的索引号,以名字排序(0开始编号)");
    row("albumUrlLineEdit", "text", "/xx/");
    row("mediaUrlEdit", "text", "/xx/xx.xxx");
    row("mediaUrlEdit", "whatsThis", "指定播放的歌曲路径(如:/Pelin/练习.mp3");
    row("edtBuf0", "text", R"({"call":"player.play","arg":{"id":1, "source":5, "autoOpen":true}})");
    row("edtBuf1", "text", R"({"call":"player.setVolume", "arg":{"volume":100}})");
    row("edtBuf2", "text", R"({"call":"player.playNext"})");
    row("edtBuf3", "text",
        R"({"call":"list.dirNodeList", "arg":{"id":0, "begin":0, "size":8, "source":5}})");
    row("edtBuf3", "maximumHeight", 24);
    row("btnSend3", "maximumSize", QSize(60, 24));
    row("autoSendBuf", "text", "[ cf 00 cf ]");
    row("spinBox", "minimum", 1);
    row("spinBox", "maximum", 999999);
    row("spinBox", "value", 10000);
    row("checkBoxAuto", "checked", false);
    row("autoSend", "text", "Start");
    row("labRecv", "text", "0");
    row("labSend", "text", "0");
    row("autoExpandBox", "checked", true);
    row("autoScrollCheckBox", "checked", true);
    row("noRecvBox", "checked", false);
    row("chkLog", "checked", false);
    // This has a meaning only because Page shows the form: before that, "visible" would be false
    // for the other widgets too.
    row("chkLog", "visible", false);
    row("copyBtn", "text", "ToNote");
    row("btnClear", "text", "Clear");
    row("treeOutput", "headerHidden", true);
    row("treeOutput", "wordWrap", true);
    row("treeOutput", "editTriggers", int(QAbstractItemView::NoEditTriggers));
    row("treeOutput", "selectionBehavior", int(QAbstractItemView::SelectRows));
    row("txtOutput", "readOnly", true);
    row("txtOutput", "undoRedoEnabled", false);
    row("txtOutput", "tabChangesFocus", true);
}

void TestClientForm::widgetSettings()
{
    QFETCH(QString, name);
    QFETCH(QString, property);
    QFETCH(QVariant, value);

    Page page;
    // findChild() looks at descendants and not at the object it is called on, so the form itself
    // needs its own case.
    const QObject *widget = name == "ClientForm" ? &page.form : page.widget(qPrintable(name));
    QVariant actual = widget->property(qPrintable(property));
    // A property name the widget does not know gives an invalid variant. It is caught here, so
    // that a misspelt row fails with a message of its own.
    QVERIFY2(actual.isValid(), "no such property");
    // An enumeration property arrives as a variant of its own type and not as an int. It is
    // converted when the row expects an int: cmbPort's InsertAtTop becomes 1. For rows that expect
    // text, a size or a bool nothing is converted, so a wrong type there still shows.
    if (value.userType() == QMetaType::Int && actual.userType() != QMetaType::Int)
        actual = actual.toInt(); // enumerations and flags
    QCOMPARE(actual, value);
}

void TestClientForm::tabOrder()
{
    // Only the relative order of these widgets is fixed. Others may lie between them in the focus
    // chain and are skipped over.
    const QStringList expected {"cmbAddr",  "cmbPort",  "btnUdp",   "edtBuf0",   "btnSend0",
                                "edtBuf1",  "btnSend1", "edtBuf2",  "btnSend2",  "edtBuf3",
                                "btnSend3", "chkLog",   "btnClear", "treeOutput"};
    ClientForm form;
    QStringList seen;
    QWidget *widget = form.findChild<QWidget *>("cmbAddr");
    // The focus chain is a ring, so walking it has no natural end. The loop stops when as many
    // names as expected are found, or after 1000 steps if one is missing; the short list then
    // fails the comparison. A missing cmbAddr skips the loop and fails the same way.
    for (int steps = 0; widget && steps < 1000 && seen.size() < expected.size(); ++steps) {
        // The ring also passes unnamed and inner widgets, such as the line edit of a combo box,
        // and it may come round again. A name therefore counts only if it is listed, and only at
        // its first visit.
        if (expected.contains(widget->objectName()) && !seen.contains(widget->objectName()))
            seen << widget->objectName();
        widget = widget->nextInFocusChain();
    }
    QCOMPARE(seen, expected);
}

void TestClientForm::logTakesGrowthFourToOne()
{
    Page page;
    ClientForm &form = page.form;
    const auto *list = page.widget("treeOutput");
    const auto *detail = page.widget("txtOutput");
    const auto *frame = page.widget("controlFrame");
    // Sets the starting size explicitly and runs the layout at once, as no event loop turn does it
    // in between. Without activate() the heights noted below could still be old ones.
    form.resize(979, 856);
    form.layout()->activate();
    const int listBefore = list->height();
    const int detailBefore = detail->height();
    const int frameBefore = frame->height();

    form.resize(979, 856 + 500);
    form.layout()->activate();
    const int listGrowth = list->height() - listBefore;
    const int detailGrowth = detail->height() - detailBefore;
    QCOMPARE(listGrowth + detailGrowth, 500);
    // Of 500 pixels the list should take 400 and the detail view 100. If rounding moves one pixel
    // across, 401 - 4 * 99 gives 5, which still passes; two pixels give 10 and fail.
    QVERIFY2(qAbs(listGrowth - 4 * detailGrowth) <= 5,
             qPrintable(QString("list +%1, detail +%2").arg(listGrowth).arg(detailGrowth)));
    // Together with the sum of 500 above, this shows that the fixed parts of the page take none of
    // the extra height.
    QCOMPARE(frame->height(), frameBefore);
}

void TestClientForm::textsGoThroughClientFormContext()
{
    ContextTranslator translator;
    // Installed before the page is made, so that the texts set while it is built go through this
    // translator as well.
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Also runs when a comparison fails and returns early; otherwise later tests would see the
    // prefixed texts. The page is declared after the guard and so is destroyed first, while the
    // translator is still installed and alive.
    const auto uninstall
        = qScopeGuard([&translator] { QCoreApplication::removeTranslator(&translator); });
    Page page;

    QCOMPARE(page.form.windowTitle(), QString("ClientForm|NetworkControl"));
    QCOMPARE(page.widget<QGroupBox>("groupBox")->title(), QString("ClientForm|Boradcast"));
    QCOMPARE(page.button("sourceBtn")->text(), QString("ClientForm|云音乐"));
    QCOMPARE(page.widget<QComboBox>("cmbPort")->itemText(3), QString("ClientForm|10081"));
    QCOMPARE(page.widget("mediaIdSpin")->whatsThis(),
             QString("ClientForm|指定播放的ID,该ID可能会变化"));
    // A counter is a number and not a text to translate, so no context may show in front of it.
    QCOMPARE(page.text("labRecv"), QString("0"));

    // The address box is empty, so the click is refused with a message. Only the sentence is
    // looked up; the "MSG " in front is added outside the translation.
    page.click("btnTcp");
    QCOMPARE(page.log(), QStringList {"MSG ClientForm|device ip is invalid!"});
}

// In these rows "raw" and "json" are the states of the two checkboxes, "probe" is what must go out
// on connecting and "wire" what the clicked row must add. Both are complete wire bytes, with the
// length prefix where one belongs.
void TestClientForm::sendsRowBytes_data()
{
    QTest::addColumn<bool>("tcp");
    QTest::addColumn<bool>("raw");
    QTest::addColumn<bool>("json");
    QTest::addColumn<int>("channel");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QByteArray>("probe");
    QTest::addColumn<QByteArray>("wire");

    // Over TCP a payload that is not raw gets a two-byte length in front, high byte first: 00 03
    // for the three bytes of the probe. Over UDP the datagram has its own length and the prefix is
    // absent.
    const QByteArray prefixedProbe = QByteArray::fromHex("0003ce00ce");
    const QByteArray probe = QByteArray::fromHex("ce00ce");
    // The frame around "{}" has four bytes before the payload and one after it. The length 00 07
    // counts the whole frame, 4 + 2 + 1, and the last byte 0E equals the XOR of the six before it.
    const QByteArray emptyCall = QByteArray::fromHex("0f0000077b7d0e");
    QTest::newRow("tcp {} at channel 0") << true << false << true << 0 << "{}" << prefixedProbe
                                         << QByteArray::fromHex("0007") + emptyCall;
    QTest::newRow("udp {} at channel 0")
        << false << false << true << 0 << "{}" << probe << emptyCall;
    // Raw also drops the TCP length prefix, from the connect probe as well as from the row, and it
    // wins although json is ticked.
    QTest::newRow("tcp raw") << true << true << true << 0 << "[ce 00 ce]" << probe << probe;
    QTest::newRow("udp raw") << false << true << true << 0 << "[ce 00 ce]" << probe << probe;
    // With json off the row is read in the send-buffer syntax, where brackets hold hex bytes. It
    // is not framed, but over TCP it still gets its length prefix.
    QTest::newRow("tcp json off") << true << false << false << 0 << "[ce 00 ce]" << prefixedProbe
                                  << prefixedProbe;
    // Text outside the brackets goes out as its own characters, so plain text and hex can be mixed
    // in one row.
    QTest::newRow("udp json off") << false << false << false << 0 << "hi[0d 0a]" << probe
                                  << QByteArray("hi\r\n");

    const auto framed
        = [](const char *call, int channel) { return buildFrame(QByteArray(call), channel); };
    const char toHost[] = R"({"call":"player.info","to":"192.168.1.23"})";
    // The last part of the address in "to", 23, replaces the channel 5 set in the spin box.
    QTest::newRow("to picks the channel")
        << false << false << true << 5 << toHost << probe << framed(toHost, 23);
    // The call has 42 bytes and the frame adds 5, which makes 47, or 0x2F, in the TCP prefix.
    QTest::newRow("to over tcp") << true << false << true << 5 << toHost << prefixedProbe
                                 << QByteArray::fromHex("002f") + framed(toHost, 23);
    // A "to" without dots is taken whole. 300 is 0x12C, and its low eight bits are 0x2C, or 44.
    QTest::newRow("to 300 cut to 8 bits") << false << false << true << 5 << R"({"to":"300"})"
                                          << probe << framed(R"({"to":"300"})", 0x2C);
    // A text whose last part is no number gives channel 0; the 5 from the spin box is not used as
    // a fallback.
    QTest::newRow("to not a number") << false << false << true << 5 << R"({"to":"192.168.1.x"})"
                                     << probe << framed(R"({"to":"192.168.1.x"})", 0);
    // Only a JSON string counts as an address. The bare number 23 is passed over, and the spin box
    // decides.
    QTest::newRow("to that is no text")
        << false << false << true << 5 << R"({"to":23})" << probe << framed(R"({"to":23})", 5);
    QTest::newRow("not json still framed")
        << false << false << true << 9 << "hello" << probe << framed("hello", 9);
}

void TestClientForm::sendsRowBytes()
{
    QFETCH(bool, tcp);
    QFETCH(bool, raw);
    QFETCH(bool, json);
    QFETCH(int, channel);
    QFETCH(QString, row);
    QFETCH(QByteArray, probe);
    QFETCH(QByteArray, wire);

    LinkedPage page;
    QVERIFY(page.peersReady());
    // Raw starts unticked and json ticked, so each box is clicked only when the row asks for the
    // opposite.
    if (raw)
        page.click("checkBoxRaw");
    if (!json)
        page.click("checkBox");
    // The settings are made before connecting, because the probe that goes out on connecting
    // already follows them.
    page.widget<QSpinBox>("channelSpin")->setValue(channel);
    page.setText("autoSendBuf", QString()); // keeps auto-send from starting on connect
    page.setText("edtBuf2", row);
    if (tcp)
        page.connectTcp();
    else
        page.connectUdp();
    // Clicked without waiting for the probe to arrive: the row has to come out behind it even so.
    page.click("btnSend2");

    // TCP is a byte stream that may arrive in any pieces, so the joined bytes are compared. UDP
    // keeps each send apart, so there the datagrams are compared one by one.
    if (tcp)
        QTRY_COMPARE(page.tcpPeer.received, probe + wire);
    else
        QTRY_COMPARE(page.udpPeer.payloads(), QList<QByteArray>({probe, wire}));
    // The counter takes the bytes as they go on the wire, prefix and framing included: the first
    // row makes 5 + 9 = 14.
    QCOMPARE(page.text("labSend"), QString::number(probe.size() + wire.size()));
}

// A row framed by the page must fit the frame's 16-bit length: 65,530 bytes go out whole, one
// more is refused with a message and counts nothing.
void TestClientForm::overlongFrameRefused_data()
{
    QTest::addColumn<QString>("tail");
    QTest::addColumn<bool>("sent");
    QTest::newRow("65530 bytes") << "a" << true;
    QTest::newRow("65531 bytes") << "ab" << false;
}

void TestClientForm::overlongFrameRefused()
{
    QFETCH(QString, tail);
    QFETCH(bool, sent);

    LinkedPage page;
    QVERIFY(page.peersReady());
    // Without a tick from auto-send the peer gets the 5 bytes of the probe and nothing more, which
    // the sizes and the counter below build on.
    page.setText("autoSendBuf", QString());
    // A line edit holds 32767 characters; three bytes each reach the frame's limit.
    const QString row = QString(21843, QChar(0x5B57)) + tail;
    // 21,843 characters of three bytes make 65,529, and the tail brings that to 65,530 or 65,531.
    // The five bytes of framing then give 65,535, the largest 16-bit number, or 65,536.
    page.setText("edtBuf0", row);
    page.connectTcp();
    QTRY_COMPARE(page.tcpPeer.received, QByteArray::fromHex("0003ce00ce"));

    page.click("btnSend0");
    if (sent) {
        const QByteArray frame = buildFrame(row.toUtf8(), 0);
        QCOMPARE(frame.size(), 65535);
        // The 5 bytes of the prefixed probe, the 2 of the length prefix and the frame: 65,542 in
        // all.
        QTRY_COMPARE(page.tcpPeer.received.size(), 5 + 2 + frame.size());
        QCOMPARE(page.tcpPeer.received.mid(5), QByteArray::fromHex("ffff") + frame);
        return;
    }
    // Compared at once, with no wait, because the refusal is logged inside the click. The counter
    // staying at the probe's 5 shows that no part of the row was counted.
    QCOMPARE(page.log().last(),
             QString("MSG too long to send: 65536 bytes, a frame or length prefix counts at most "
                     "65535"));
    QCOMPARE(page.text("labSend"), QString("5"));
}

void TestClientForm::detailViewShowsSentRow()
{
    LinkedPage page;
    QVERIFY(page.peersReady());
    UdpPeer &peer = page.udpPeer;
    auto *detail = page.widget<QPlainTextEdit>("txtOutput");
    // Raw makes the datagram exactly the two bytes in the brackets, which gives the short dump
    // compared below.
    page.click("checkBoxRaw");
    page.setText("edtBuf1", "[41 42]");
    page.connectUdp();
    // Waiting for both keeps them from arriving in the middle of the checks. The next tick is
    // 10,000 ms away at the default interval.
    QTRY_COMPARE(peer.received.size(), 2); // the probe and the first tick of auto-send
    // The probe and the tick are logged but do not go to the detail view; the row sent by a button
    // below does.
    QCOMPARE(detail->toPlainText(), QString());

    page.click("noRecvBox");
    page.click("btnSend1");
    QTRY_COMPARE(peer.received.size(), 3);
    const QString sent = QStringLiteral("[UDP]127.0.0.1:%1 <--- <2> [41 42 ]").arg(peer.port());
    QCOMPARE(page.log().last(), sent);
    const auto *list = page.widget<QTreeWidget>("treeOutput");
    // Taken with its time stamp, unlike log(), because the detail view repeats the entry's full
    // first line.
    const QString entry = list->topLevelItem(list->topLevelItemCount() - 1)->text(0);
    QCOMPARE(detail->toPlainText(), entry + "\nASCII: AB");

    // Received entries are hidden now, so a reply leaves the log and the detail view alone.
    const int entries = page.log().size();
    peer.answer("xy");
    // The reply is still counted although its entry is hidden. The counter reaching 2 proves that
    // the reply was handled, so the unchanged log below is a result and not just too early a look.
    QTRY_COMPARE(page.text("labRecv"), QString("2"));
    QCOMPARE(page.log().size(), entries);
    QCOMPARE(detail->toPlainText(), entry + "\nASCII: AB");
}

void TestClientForm::displayFlags()
{
    LinkedPage page;
    QVERIFY(page.peersReady());
    UdpPeer &peer = page.udpPeer;
    page.connectUdp();
    QTRY_COMPARE(peer.received.size(), 2);
    const auto *list = page.widget<QTreeWidget>("treeOutput");
    // Reads the states afresh on each call, so the same lambda serves before and after the click.
    const auto expanded = [list] {
        QList<bool> states;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            states << list->topLevelItem(i)->isExpanded();
        return states;
    };
    // With an empty list both contains() checks would pass without testing anything.
    QVERIFY(!expanded().isEmpty());
    QVERIFY(!expanded().contains(false));

    // Unticking acts on the entries already listed and not only on later ones.
    page.click("autoExpandBox");
    QVERIFY(!expanded().contains(true));
}

void TestClientForm::toNote()
{
    Page page;
    // Made before the first click, as a spy records only what is emitted after it was attached.
    QSignalSpy note(&page.form, &ClientForm::updateNoteText);
    QVERIFY(note.isValid());
    // Emitting the form's own signal adds entries of known content without a connection or a peer.
    emit page.form.output("[UDP]1.2.3.4:5 <---", "ab", 2);
    emit page.form.output("[UDP]1.2.3.4:5 --->", "cd", 2);

    page.click("copyBtn");
    QCOMPARE(note.size(), 1);
    // Each of the two entries gives two lines, its header and its text, oldest first. takeFirst()
    // also empties the spy, so the count of 1 after the second click belongs to that click alone.
    const QStringList lines = note.takeFirst().at(0).toString().split('\n');
    QCOMPARE(lines.size(), 4);
    QCOMPARE(lines.at(0).mid(stampLength), QString("[UDP]1.2.3.4:5 <--- <2> [61 62 ]"));
    QCOMPARE(lines.at(1), QString("ab"));
    QCOMPARE(lines.at(2).mid(stampLength), QString("[UDP]1.2.3.4:5 ---> <2> [63 64 ]"));
    QCOMPARE(lines.at(3), QString("cd"));

    page.click("btnClear");
    page.click("copyBtn");
    // An empty log still emits the signal, with an empty text.
    QCOMPARE(note.size(), 1);
    QCOMPARE(note.takeFirst().at(0).toString(), QString());
}

namespace {

// The object names of the widgets that get a paint event; a nameless one as its parent's name.
class PaintRecorder : public QObject
{
public:
    QSet<QString> painted;

protected:
    // Returns false so that each event goes on to its receiver: the widgets paint as usual while
    // they are recorded.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted << (watched->objectName().isEmpty() && watched->parent()
                            ? watched->parent()->objectName()
                            : watched->objectName());
        return false;
    }
};

} // namespace

// In the main window the page sits in a tab widget, which repaints the whole page whenever the
// page's layout runs again. A received entry repaints the list and the counter only.
void TestClientForm::entryRepaintsOnlyWhatChanged()
{
    QTabWidget tabs;
    // addTab() makes the tab widget the owner, so the form is deleted together with tabs.
    auto *form = new ClientForm;
    tabs.addTab(form, form->windowTitle());
    QVERIFY(form->init());
    // The queued search would send a broadcast and so change the log and labSend, which must count
    // as unchanged below.
    QCoreApplication::removePostedEvents(form, QEvent::MetaCall); // no search
    tabs.show();
    // A window that is not yet exposed gets no paint events, and the checks that a widget was not
    // painted would mean nothing.
    QVERIFY(QTest::qWaitForWindowExposed(&tabs));
    // Plays one received datagram: the count first, then the log entry. A failing QVERIFY in here
    // leaves only the lambda, but the test is still marked as failed.
    const auto receive = [form] {
        QVERIFY(QMetaObject::invokeMethod(form, "countRecv",
                                          Q_ARG(qint32, 10))); // 10, then 20: as wide
        emit form->output("[UDP]1.2.3.4:5 --->", "hello", 5);
        // Several short turns of the event loop let a layout request that leads to further layout
        // and then to painting run to its end before the recording stops.
        for (int turn = 0; turn < 5; ++turn)
            QTest::qWait(10);
    };
    receive(); // the counter's first total may take room the start's "0" did not

    PaintRecorder recorder;
    // A filter on the application sees the events of all widgets, so none has to be registered. It
    // is on for one receive() only, after the page has settled.
    qApp->installEventFilter(&recorder);
    receive();
    qApp->removeEventFilter(&recorder);
    // These two must have been painted. They prove that the recorder works, without which the list
    // of unpainted widgets would pass even with nothing recorded.
    QVERIFY(recorder.painted.contains("labRecv"));
    QVERIFY(recorder.painted.contains("treeOutput"));
    for (const char *unchanged : {"edtBuf0", "btnSend0", "groupBox", "controlBox", "cmdFrame",
                                  "labSend", "cmbAddr", "autoSendBuf"})
        QVERIFY2(!recorder.painted.contains(unchanged), unchanged);
}

void TestClientForm::refusedEndpointStaysIdle_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("toggle");
    QTest::addColumn<QStringList>("logged");

    const QStringList invalid {"MSG device ip is invalid!"};
    const auto row = [](const char *name, const char *address, const char *port, const char *toggle,
                        const QStringList &logged) {
        QTest::newRow(name) << QString(address) << QString(port) << QString(toggle) << logged;
    };
    // The rows mix both toggles, so that the same refusals are seen to hold for TCP and for UDP.
    row("empty address", "", "10061", "btnTcp", invalid);
    row("blank address", "   ", "10061", "btnUdp", invalid);
    row("host name", "device", "10061", "btnTcp", invalid);
    // This one is a well-formed address but names no device, so it is refused like a malformed
    // one.
    row("any address", "0.0.0.0", "10061", "btnUdp", invalid);
    row("ipv6 address", "::1", "10061", "btnTcp", invalid);
    row("address out of range", "256.1.1.1", "10061", "btnUdp", invalid);
    // A port the endpoint reader refuses leaves no message at all.
    row("port above 16 bits, tcp", "127.0.0.1", "70000", "btnTcp", {});
    row("port above 16 bits, udp", "127.0.0.1", "70000", "btnUdp", {});
    row("negative port", "127.0.0.1", "-1", "btnTcp", {});
    row("port not a number", "127.0.0.1", "port", "btnUdp", {});
}

void TestClientForm::refusedEndpointStaysIdle()
{
    QFETCH(QString, address);
    QFETCH(QString, port);
    QFETCH(QString, toggle);
    QFETCH(QStringList, logged);

    Page page;
    page.widget<QComboBox>("cmbAddr")->setEditText(address);
    page.widget<QComboBox>("cmbPort")->setEditText(port);
    // The click itself presses the checkable toggle, so the form has to release it again. The
    // state begins with "none" only if it did.
    page.click(qPrintable(toggle));
    QCOMPARE(page.state(), idle);
    // The whole log is compared, so a second message, or one where none is due, fails too.
    QCOMPARE(page.log(), logged);
}

void TestClientForm::connectSwitchAndDisconnect()
{
    LinkedPage page;
    QVERIFY(page.peersReady());
    TcpPeer &peer = page.tcpPeer;
    page.connectTcp();
    // Checked without waiting: the page changes to its connected look within the click itself.
    QCOMPARE(page.state(), tcpConnected);
    const QString opened = QStringLiteral("MSG TCP connection to 127.0.0.1:%1 opened!");
    QTRY_COMPARE(page.logged(opened.arg(peer.port())), 1);
    // The 5 bytes of the prefixed probe and the 5 of the first auto-send tick.
    QTRY_COMPARE(peer.received.size(), 10); // probe and tick: nothing left to write

    // The other toggle switches at once.
    page.click("btnUdp");
    QCOMPARE(page.state(), udpConnected);
    QTRY_VERIFY(peer.closed(0));
    QCOMPARE(page.logged("MSG TCP connection closed!"), 1);
    // The pattern names no protocol, so it counts the TCP entry and the new UDP one. The port box
    // still holds the TCP peer's port, and the UDP channel opens to it without anyone having to
    // listen there.
    QCOMPARE(page.logged(QStringLiteral("to 127.0.0.1:%1 opened!").arg(peer.port())), 2);

    // A click on the toggle that is already pressed disconnects.
    page.click("btnUdp");
    QCOMPARE(page.state(), idle);
    QCOMPARE(page.logged("MSG UDP channel closed!"), 1);
}

void TestClientForm::jsonOffWhileConnected()
{
    LinkedPage page;
    QVERIFY(page.peersReady());
    TcpPeer &peer = page.tcpPeer;
    page.connectTcp();
    QTRY_COMPARE(peer.connections.size(), 1);

    page.click("checkBox");
    QTRY_VERIFY(peer.closed(0));
    // The rest stays as connected until a toggle is clicked.
    QCOMPARE(page.state(), resetByJson);

    // Unframed now: the row goes out in the send-buffer syntax.
    page.click("btnTcp");
    QTRY_COMPARE(peer.connections.size(), 2);
    page.setText("edtBuf0", "[41]");
    page.click("btnSend0");
    const QByteArray probe = QByteArray::fromHex("0003ce00ce");
    const QByteArray tick = QByteArray::fromHex("0003cf00cf");
    // Compared from the end because received also holds bytes of the first connection. The row
    // [41] goes out as the length 00 01 and the one byte 41.
    QTRY_VERIFY(peer.received.endsWith(probe + tick + QByteArray::fromHex("000141")));
}

void TestClientForm::peerCloseLeavesLostState()
{
    LinkedPage page;
    QVERIFY(page.peersReady());
    TcpPeer &peer = page.tcpPeer;
    page.connectTcp();
    QTRY_COMPARE(peer.connections.size(), 1);

    peer.connections.first()->close();
    // Waiting for the log entry makes sure that the page itself has noticed the close; that the
    // peer has closed its end does not yet show it.
    QTRY_COMPARE(page.logged("MSG TCP connection closed!"), 1);
    QCOMPARE(page.state(), tcpConnected);

    // No channel is left: a row sends nothing, not even a failure.
    const QStringList before = page.log();
    page.click("btnSend0");
    QCOMPARE(page.log(), before);

    // Leaving the lost state only resets the controls. There is no channel to close, so no second
    // "closed" entry may appear.
    page.click("btnTcp");
    QCOMPARE(page.state(), idle);
    QCOMPARE(page.log(), before);
}

// The lost state looks connected; the pressed toggle says otherwise until a click leaves it.
void TestClientForm::lostStateShows()
{
    LinkedPage page;
    QVERIFY(page.peersReady());
    // Read before connecting and used as the reference, so the test does not depend on the colours
    // of the style in use.
    const QColor usual = page.button("btnTcp")->palette().color(QPalette::Button);
    page.connectTcp();
    QTRY_COMPARE(page.tcpPeer.connections.size(), 1);
    QCOMPARE(page.button("btnTcp")->palette().color(QPalette::Button), usual);
    QCOMPARE(page.button("btnTcp")->toolTip(), QString());

    page.tcpPeer.connections.first()->close();
    QTRY_COMPARE(page.logged("MSG TCP connection closed!"), 1);
    QCOMPARE(page.state(), tcpConnected);
    // Only a difference from the usual colour is asked for, not a certain shade.
    QVERIFY(page.button("btnTcp")->palette().color(QPalette::Button) != usual);
    QCOMPARE(page.button("btnTcp")->toolTip(), QString("The connection was lost: click to reset."));
    QCOMPARE(page.button("btnUdp")->toolTip(), QString());

    page.click("btnTcp");
    QCOMPARE(page.state(), idle);
    QCOMPARE(page.button("btnTcp")->palette().color(QPalette::Button), usual);
    QCOMPARE(page.button("btnTcp")->toolTip(), QString());
}

// Enter in a send row sends it (the base form's rows); the timed row has no send of its own.
void TestClientForm::enterInTimedRowSendsNothing()
{
    LinkedPage page;
    QVERIFY(page.peersReady());
    page.click("checkBoxRaw");
    // Empty while connecting, as a filled buffer would start auto-send. It is filled again
    // afterwards so that Enter would have something to send.
    page.setText("autoSendBuf", QString());
    page.connectUdp();
    QTRY_COMPARE(page.udpPeer.received.size(), 1);

    page.setText("autoSendBuf", "[41]");
    const QString startLabel = page.button("autoSend")->text();
    QTest::keyClick(page.widget("autoSendBuf"), Qt::Key_Return);
    page.setText("edtBuf3", "[42]");
    QTest::keyClick(page.widget("edtBuf3"), Qt::Key_Return);
    // The row sent after it serves as the marker. Had Enter in the timed row sent anything, its
    // "A" would have arrived ahead of "B", and the size or the last datagram would differ.
    QTRY_COMPARE(page.udpPeer.payloads().size(), 2);
    QCOMPARE(page.udpPeer.payloads().last(), QByteArray("B"));
    // A changed label would mean that Enter had started auto-send.
    QCOMPARE(page.button("autoSend")->text(), startLabel);
}

// A datagram larger than UDP allows makes the channel close inside the send, while the form
// holds its lock: the form must end up without a channel, and not wait on its own lock.
void TestClientForm::udpLossInsideSend()
{
    LinkedPage page;
    QVERIFY(page.peersReady());
    UdpPeer &peer = page.udpPeer;
    page.click("checkBoxRaw");
    page.setText("autoSendBuf", QString());
    page.connectUdp();
    QTRY_COMPARE(peer.received.size(), 1);

    // A line edit holds 32767 characters: three bytes each make more than a datagram holds.
    page.setText("edtBuf0", QString(30000, QChar(0x5B57)));
    // 30,000 characters of three bytes make 90,000 bytes, while a UDP datagram over IPv4 carries
    // at most 65,507. The row is raw, so the page's own frame limit does not stop it earlier.
    page.click("btnSend0");
    // Looked at straight after the click: the close is logged from within the send, before the
    // event loop runs again.
    QCOMPARE(page.logged("MSG UDP channel closed!"), 1);
    QCOMPARE(
        page.logged(QStringLiteral("MSG failed to send data to 127.0.0.1:%1 [0]").arg(peer.port())),
        1);
    QCoreApplication::processEvents(); // the channel reports its end from the event loop
    // processEvents() alone does not carry out deferred deletions here, so they are delivered
    // explicitly. What follows then runs with the channel object really gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); // and is released

    QCOMPARE(page.state(), udpConnected);
    const QStringList before = page.log();
    // Neither a row nor the toggle may touch the released channel, and neither has anything to
    // log.
    page.setText("edtBuf1", "[41]");
    page.click("btnSend1");
    page.click("btnUdp");
    QCOMPARE(page.log(), before);
    QCOMPARE(page.state(), idle);
}

void TestClientForm::autoSendRuns_data()
{
    QTest::addColumn<bool>("json");
    QTest::addColumn<QString>("buffer");
    QTest::addColumn<QByteArray>("tick");
    // Here json is the box beside the auto-send row, not the page's own. Unticked, the buffer is
    // read as hex in brackets and gets just the TCP prefix.
    QTest::newRow("heartbeat") << false << "[ cf 00 cf ]" << QByteArray::fromHex("0003cf00cf");
    // The prefix 00 07 is followed by the seven-byte frame around "{}" at channel 0.
    QTest::newRow("json call") << true << "{}" << QByteArray::fromHex("00070f0000077b7d0e");
}

void TestClientForm::autoSendRuns()
{
    QFETCH(bool, json);
    QFETCH(QString, buffer);
    QFETCH(QByteArray, tick);

    LinkedPage page;
    QVERIFY(page.peersReady());
    TcpPeer &peer = page.tcpPeer;
    // Counts direct children only, so that timers belonging to the form's widgets do not blur the
    // difference that auto-send makes.
    const auto timers = [&page] {
        return page.form.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly).size();
    };
    const int idleTimers = timers();
    // 20 ms instead of the default 10,000 makes three ticks come quickly. Interval and buffer are
    // set before connecting, as connecting starts auto-send and locks these inputs.
    page.widget<QSpinBox>("spinBox")->setValue(20);
    page.setText("autoSendBuf", buffer);
    page.button("checkBoxAuto")->setChecked(json); // out of reach while idle

    // Connecting starts it: one tick at once, then one each interval.
    page.connectTcp();
    QCOMPARE(page.button("autoSend")->text(), QString("stop"));
    for (const char *input : {"spinBox", "autoSendBuf", "checkBoxAuto"})
        QVERIFY2(!page.enabled(input), input);
    QCOMPARE(timers(), idleTimers + 1);
    QTRY_VERIFY(peer.received.count(tick) >= 3);
    // The first tick directly follows the probe, without waiting an interval.
    QVERIFY(peer.received.startsWith(QByteArray::fromHex("0003ce00ce") + tick));

    page.click("autoSend");
    QCOMPARE(page.button("autoSend")->text(), QString("start"));
    for (const char *input : {"spinBox", "autoSendBuf", "checkBoxAuto"})
        QVERIFY2(page.enabled(input), input);
    QCOMPARE(timers(), idleTimers);

    // Disconnecting stops it too.
    page.click("autoSend");
    QCOMPARE(page.button("autoSend")->text(), QString("stop"));
    page.click("btnTcp");
    QCOMPARE(page.button("autoSend")->text(), QString("start"));
    // Disconnecting disables cmdFrame, so isEnabled() would be false in any case. isEnabledTo()
    // leaves the frame itself out of account and shows whether the spin box's own lock was lifted.
    QVERIFY(page.widget("spinBox")->isEnabledTo(page.widget("cmdFrame")));
    QCOMPARE(timers(), idleTimers);
}

void TestClientForm::autoSendNeedsBufferAndConnection()
{
    LinkedPage page;
    QVERIFY(page.peersReady());
    TcpPeer &peer = page.tcpPeer;
    page.setText("autoSendBuf", QString());
    page.connectTcp();
    QTRY_COMPARE(peer.connections.size(), 1);
    page.click("autoSend");
    // The capital S is the label from before the first start. A start and a stop would have left
    // "start", so this shows that auto-send never ran, not even briefly.
    QCOMPARE(page.button("autoSend")->text(), QString("Start"));
    QVERIFY(page.enabled("autoSendBuf"));

    // Lost: the button is there, the channel is not.
    page.setText("autoSendBuf", "[ cf 00 cf ]");
    peer.connections.first()->close();
    QTRY_COMPARE(page.logged("MSG TCP connection closed!"), 1);
    // The buffer is filled this time, so the missing channel is the one thing left that keeps
    // auto-send from starting.
    page.click("autoSend");
    QCOMPARE(page.button("autoSend")->text(), QString("Start"));
    QVERIFY(page.enabled("autoSendBuf"));
}

// A lost channel leaves auto-send running with nothing to send on; leaving the lost state does
// not stop it, and the next connect's own start call toggles it off.
void TestClientForm::autoSendOutlivesLostChannel()
{
    LinkedPage page;
    QVERIFY(page.peersReady());
    TcpPeer &peer = page.tcpPeer;
    page.widget<QSpinBox>("spinBox")->setValue(20);
    page.connectTcp();
    QTRY_COMPARE(peer.connections.size(), 1);
    peer.connections.first()->close();
    QTRY_COMPARE(page.logged("MSG TCP connection closed!"), 1);
    QCOMPARE(page.state(), tcpConnected);

    // Auto-send is running at this point, and its timer is a direct child of the form. The spy on
    // it shows that ticks still come after the loss.
    auto *timer = page.form.findChild<QTimer *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(timer);
    QSignalSpy ticks(timer, &QTimer::timeout);
    QVERIFY(ticks.isValid());
    const QStringList lost = page.log();
    const QString sent = page.text("labSend");
    // At least one tick has passed when this returns, so the unchanged log and counter show that a
    // tick without a channel sends and logs nothing.
    QVERIFY(ticks.wait());
    QCOMPARE(page.log(), lost);
    QCOMPARE(page.text("labSend"), sent);

    page.click("btnTcp");
    QCOMPARE(page.state(), idle);
    QCOMPARE(page.button("autoSend")->text(), QString("stop"));
    // The form is idle and cmdFrame disabled, so the buffer's own lock is asked for apart from the
    // frame's. It is still on, which goes with the label still reading "stop".
    QVERIFY(!page.widget("autoSendBuf")->isEnabledTo(page.widget("cmdFrame")));

    // received goes on growing across connections, so the new bytes are those behind this mark.
    const int before = peer.received.size();
    page.connectTcp();
    QCOMPARE(page.state(), tcpConnected);
    QCOMPARE(page.button("autoSend")->text(), QString("start"));
    QVERIFY(page.enabled("autoSendBuf"));
    QTRY_COMPARE(peer.connections.size(), 2);
    // The probe alone: a tick behind it would mean that auto-send had been started instead of
    // toggled off.
    QTRY_COMPARE(peer.received.mid(before), QByteArray::fromHex("0003ce00ce"));
}

void TestClientForm::destructionClosesChannel()
{
    TcpPeer peer;
    QVERIFY2(peer.listen(), qPrintable(peer.server.errorString()));
    // On the heap so that it can be destroyed in the middle of the test while the peer lives on to
    // see the close.
    auto page = std::make_unique<Page>();
    // With a tick each millisecond, ticks are due right around the moment the page is destroyed.
    page->widget<QSpinBox>("spinBox")->setValue(1);
    page->connectTo("btnTcp", "127.0.0.1", peer.port());
    QTRY_COMPARE(peer.connections.size(), 1);

    page.reset();
    QTRY_VERIFY(peer.closed(0));
}

void TestClientForm::broadcastBytes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("ticked");
    QTest::addColumn<QByteArray>("datagram");

    const QByteArray call = R"({"call":"system.info"})";
    QTest::newRow("probe") << "[ ce 00 ce ]" << QStringList() << QByteArray::fromHex("ce00ce");
    // The call has 22 bytes and the frame adds 5, which gives the length 27, or 0x1B.
    QTest::newRow("json call framed")
        << QString(call) << QStringList {"boardCastJson"}
        << QByteArray::fromHex("0f00001b") + call + QByteArray::fromHex("0f");
    QTest::newRow("raw wins over json")
        << QString(call) << QStringList {"boardCastJson", "checkBoxRaw"} << call;
    // The boxes named here are clicked, and "checkBox" starts ticked, so naming it switches json
    // off for the page. The broadcast's own json box then has no effect.
    QTest::newRow("json setting off")
        << QString(call) << QStringList {"boardCastJson", "checkBox"} << call;
}

void TestClientForm::broadcastBytes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, ticked);
    QFETCH(QByteArray, datagram);
    if (!hasPeerHost())
        QSKIP(isolatedOnly);

    AnsweringDevice device(QByteArray::fromHex("ef00ef"));
    // The player needs time to start, so it gets ten seconds here. A broadcast sent before it is
    // ready would be lost, as nothing repeats it.
    QTRY_VERIFY_WITH_TIMEOUT(device.ready(), 10000);
    Page page;
    for (const QString &box : ticked)
        page.click(qPrintable(box));
    page.setText("boardCastData", text);
    page.widget<QComboBox>("boardcastPort")->setEditText(QString::number(devicePort));
    page.click("boardcastBtn");

    QTRY_VERIFY(device.gotDatagram(datagram));
    // Datagrams to several cards are logged one by one. This pattern takes the limited broadcast
    // only, which has to be logged exactly once.
    const QString sent
        = QStringLiteral("[UDP]255.255.255.255:%1 <--- <%2> ").arg(devicePort).arg(datagram.size());
    QCOMPARE(page.logged(sent), 1);
    QCOMPARE(page.text("labSend"), QString::number(datagram.size()));
}

void TestClientForm::answersFillAddressBox_data()
{
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<bool>("listed");
    QTest::newRow("device answer") << QByteArray::fromHex("ef00ef") << true;
    // The answer still reaches the log in this case, but its sender is not taken for a device.
    QTest::newRow("other answer") << QByteArray::fromHex("00ef00") << false;
}

void TestClientForm::answersFillAddressBox()
{
    QFETCH(QByteArray, answer);
    QFETCH(bool, listed);
    if (!hasPeerHost())
        QSKIP(isolatedOnly);

    AnsweringDevice device(answer);
    QTRY_VERIFY_WITH_TIMEOUT(device.ready(), 10000);
    Page page;
    auto *devices = page.widget<QComboBox>("cmbAddr");
    page.widget<QComboBox>("boardcastPort")->setEditText(QString::number(devicePort));
    // Stops at the arrow, so it matches any datagram from the device, whatever its length and
    // bytes.
    const QString answered = QStringLiteral("[UDP]%1:%2 --->").arg(peerHost).arg(devicePort);

    page.click("boardcastBtn");
    QTRY_COMPARE(page.logged(answered), 1);
    // The answer has already been logged, so a count of 0 for the unlisted case is not just a look
    // taken too early.
    QCOMPARE(devices->count(), listed ? 1 : 0);
    if (!listed)
        return;
    QCOMPARE(devices->itemText(0), peerHost);
    // A found device opens the list by itself. It is closed again below before the next click on
    // the page.
    QVERIFY(devices->view()->isVisible());
    devices->hidePopup();

    page.click("boardcastBtn");
    QTRY_COMPARE(page.logged(answered), 2);
    // A second answer from the same device adds no second line.
    QCOMPARE(devices->count(), 1);

    // While connected, answers are only logged.
    devices->clear();
    page.connectTo("btnTcp", peerHost, devicePort);
    // Something arriving over TCP proves that the connection stands before the next broadcast goes
    // out.
    QTRY_VERIFY(!device.got("tcp").isEmpty());
    page.click("boardcastBtn");
    QTRY_COMPARE(page.logged(answered), 3);
    // The list was emptied before connecting, so an entry here could only come from the answer
    // received while connected.
    QCOMPARE(devices->count(), 0);
}

namespace {

constexpr int panelChannel = 3; // the channelSpin address the panel tests frame their calls with

// A page connected by UDP to a loopback peer, with its panel calls framed at panelChannel.
class PanelPage : public LinkedPage
{
public:
    // Both settings are made before connect(): an empty buffer keeps auto-send from starting with
    // the connection.
    PanelPage()
    {
        widget<QSpinBox>("channelSpin")->setValue(panelChannel);
        setText("autoSendBuf", QString()); // no ticks between the calls
    }

    // Connects and waits for the connect probe; false when the peer never got it.
    bool connect()
    {
        if (!peersReady())
            return false;
        connectUdp();
        // Waits in the event loop for up to Qt's default of five seconds. The count is exactly 1
        // because the constructor has ruled out ticks.
        return QTest::qWaitFor([this] { return udpPeer.received.size() == 1; });
    }

    // The calls that went out after the probe, unframed again.
    QStringList calls() const
    {
        // The first datagram is the probe and is left out, so index 0 is the first call.
        QStringList texts;
        for (const QByteArray &datagram : udpPeer.payloads().mid(1)) {
            // Four bytes come before the payload and one after it: of a seven-byte frame around
            // "{}", mid(4, 2) leaves the two in the middle. The frame is then built anew and
            // compared whole, so a wrong channel, length or last byte shows up as text in the
            // failure instead of passing unseen.
            const QByteArray payload = datagram.mid(4, datagram.size() - 5);
            texts << (datagram == buildFrame(payload, panelChannel)
                          ? QString::fromUtf8(payload)
                          : QString("not framed at the panel address: " + datagram.toHex()));
        }
        return texts;
    }

    // Sets each "object.property" to its value.
    void set(const QVariantMap &inputs) const
    {
        // A key such as "mediaPosSpin.value" splits into the widget's name and the property. The
        // map is sorted by key, so the inputs are set in that order and not in the order the row
        // lists them.
        for (auto input = inputs.cbegin(); input != inputs.cend(); ++input) {
            const QStringList parts = input.key().split('.');
            widget(qPrintable(parts.at(0)))->setProperty(qPrintable(parts.at(1)), input.value());
        }
    }
};

} // namespace

// One row per kind of call, end to end; every call's text is held by tst_devicecalls.
void TestClientForm::panelCalls_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QVariantMap>("inputs");
    QTest::addColumn<QString>("call");

    const auto row
        = [](const char *name, const char *button, const QVariantMap &inputs, const char *call) {
              QTest::newRow(name) << QString(button) << inputs << QString(call);
          };
    row("fixed call", "systemInfoBtn", {},
        R"({"call":"system.info", "arg":{"devInfo":true,"moreInfo":true}})");
    // The volume spin box and the tmp box each add a part to the call, and the source comes from
    // sourceSpin.
    row("pos, volume, tmp, source", "playPosBtn",
        {{"mediaPosSpin.value", 7},
         {"tmpPlayVolSpin.value", 30},
         {"tmpPlayCheckBox.checked", true},
         {"sourceSpin.value", 5}},
        R"({"call":"player.play","arg":{"pos":7, "source":5, "tmp":true, "volume":30}})");
    row("id, volume", "playIdBtn", {{"mediaIdSpin.value", 12}, {"tmpPlayVolSpin.value", 255}},
        R"({"call":"player.play","arg":{"id":12, "source":0, "autoOpen":true, "volume":255}})");
    row("url and album with quote and backslash", "playUrlBtn",
        {{"mediaUrlEdit.text", R"(/x"y\z.mp3)"}, {"albumUrlLineEdit.text", R"(/a\"b/)"}},
        R"({"call":"player.play","arg":{"url":"/x\"y\\z.mp3", "source":0,"autoOpen":true, "albumUrl":"/a\\\"b/"}})");
    row("url, defaults", "playUrlBtn", {},
        R"({"call":"player.play","arg":{"url":"/xx/xx.xxx", "source":0,"autoOpen":true, "albumUrl":"/xx/"}})");
    // The "%1" in the typed text has to survive, although the call is put together around it.
    row("search with quote and %1", "searchAndPlayBtn", {{"searchEdit.text", R"(say "hi" 100%1)"}},
        R"({"call":"player.play","arg":{"autoOpen":true,"name":"say \"hi\" 100%1", "source": 5}})");
}

void TestClientForm::panelCalls()
{
    QFETCH(QString, button);
    QFETCH(QVariantMap, inputs);
    QFETCH(QString, call);

    PanelPage page;
    page.set(inputs);
    QVERIFY2(page.connect(), qPrintable(page.udpPeer.socket.errorString()));
    page.click(qPrintable(button));
    QTRY_COMPARE(page.calls(), QStringList {call});
    // Checks the row's expected text, so that a typing error in the table cannot make a broken
    // call look right.
    QVERIFY(!QJsonDocument::fromJson(call.toUtf8()).isNull());
    // The detail view shows the dump of the call just sent.
    const auto *list = page.widget<QTreeWidget>("treeOutput");
    const QString sent = list->topLevelItem(list->topLevelItemCount() - 1)->text(0);
    QVERIFY2(sent.contains(" <--- "), qPrintable(sent));
    QVERIFY(page.widget<QPlainTextEdit>("txtOutput")->toPlainText().startsWith(sent + "\nASCII: "));
}

// Whatever is typed comes back unchanged out of the call's JSON.
void TestClientForm::typedTextsStayJson_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("key");

    // playUrlBtn appears twice because its call carries two typed texts; each row changes just one
    // of them.
    for (const auto &[edit, button, key] :
         {std::tuple {"searchEdit", "searchAndPlayBtn", "name"},
          std::tuple {"mediaUrlEdit", "playUrlBtn", "url"},
          std::tuple {"albumUrlLineEdit", "playUrlBtn", "albumUrl"}})
        QTest::newRow(edit) << QString(edit) << QString(button) << QString(key);
}

void TestClientForm::typedTextsStayJson()
{
    QFETCH(QString, edit);
    QFETCH(QString, button);
    QFETCH(QString, key);

    // Quotes, backslashes, placeholders, a slash, control characters and a CJK character.
    const QString typed = QString("\"q\" \\b\\ %1%2 /x/\t\x01 ") + QChar(0x7EC3) + "\\";
    // The text ends in a backslash. Passed on as it is, that would escape the closing quote of the
    // JSON string and break the whole call.
    PanelPage page;
    page.setText(qPrintable(edit), typed);
    QVERIFY2(page.connect(), qPrintable(page.udpPeer.socket.errorString()));
    page.click(qPrintable(button));
    QTRY_COMPARE(page.calls().size(), 1);
    QJsonParseError error;
    const QJsonDocument call = QJsonDocument::fromJson(page.calls().at(0).toUtf8(), &error);
    // A fresh QJsonParseError means "no error". Comparing the texts instead of the codes makes a
    // failure print what the parser objected to.
    QCOMPARE(error.errorString(), QJsonParseError().errorString());
    QCOMPARE(call.object().value("arg").toObject().value(key).toString(), typed);
}

// Each row has one label more than it has calls: the first is the label before any click, and
// label n is the one after click n. The last equals the first, as two clicks come back to the
// start.
void TestClientForm::toggles_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QStringList>("labels");

    QTest::newRow("openBtn") << "openBtn"
                             << QStringList {R"({"call":"channel.open"})",
                                             R"({"call":"channel.close"})"}
                             << QStringList {"打开", "关闭", "打开"};
    QTest::newRow("playBtn") << "playBtn"
                             << QStringList {R"({"call":"player.pause"})",
                                             R"({"call":"player.resume"})"}
                             << QStringList {"暂停", "播放", "暂停"};
    QTest::newRow("muteBtn") << "muteBtn"
                             << QStringList {R"({"call":"player.setMute", "arg":{"mute": true}})",
                                             R"({"call":"player.setMute", "arg":{"mute": false}})"}
                             << QStringList {"静音", "取消静音", "静音"};
}

// The label names what the next click does, and changes with each click.
void TestClientForm::toggles()
{
    QFETCH(QString, button);
    QFETCH(QStringList, calls);
    QFETCH(QStringList, labels);

    PanelPage page;
    QVERIFY2(page.connect(), qPrintable(page.udpPeer.socket.errorString()));
    QCOMPARE(page.button(qPrintable(button))->text(), labels.at(0));
    // Starts at 1 so that the count serves both lists: after click 2 the first two calls must have
    // gone out, and label 2 must show.
    for (int click = 1; click <= calls.size(); ++click) {
        page.click(qPrintable(button));
        QTRY_COMPARE(page.calls(), calls.mid(0, click));
        QCOMPARE(page.button(qPrintable(button))->text(), labels.at(click));
    }
}

void TestClientForm::sourceCycle()
{
    PanelPage page;
    QVERIFY2(page.connect(), qPrintable(page.udpPeer.socket.errorString()));
    QAbstractButton *source = page.button("sourceBtn");
    const auto call = [](int number) {
        return QString(R"({"call":"player.setSource", "arg":{"source": %1}})").arg(number);
    };
    QStringList sent;
    // Each step holds the number the click sends and the label it leaves. The label before the
    // click decides the number: the page starts at "云音乐" and sends 5, then "AUX" sends 4, and so
    // on until "AUX2" sends 2 and the first label is back.
    const std::pair<int, const char *> steps[]
        = {{5, "AUX"}, {4, "本地"}, {0, "FM"}, {1, "网络电台"}, {3, "AUX2"}, {2, "云音乐"}};
    for (const auto &[number, next] : steps) {
        page.click("sourceBtn");
        sent << call(number);
        QTRY_COMPARE(page.calls(), sent);
        QCOMPARE(source->text(), QString(next));
    }
    // A label the cycle does not know counts as the last one.
    source->setText("aux2");
    // Matching is by exact text, so the lower-case "aux2" is unknown. It is handled like "AUX2",
    // the last step: 2 goes out and the cycle begins again.
    page.click("sourceBtn");
    sent << call(2);
    QTRY_COMPARE(page.calls(), sent);
    QCOMPARE(source->text(), QString("云音乐"));
}

void TestClientForm::sliders()
{
    PanelPage page;
    QVERIFY2(page.connect(), qPrintable(page.udpPeer.socket.errorString()));
    auto *volume = page.widget<QSlider>("volumeSlider");
    auto *time = page.widget<QSlider>("timeSlider");

    // A key step sends at once; a drag only when the handle is let go.
    QTest::keyClick(volume, Qt::Key_Right);
    // While the handle is down, tracking being off holds back the value change, so neither 100 nor
    // 120 is sent yet. The key step before has sent 8, one single step from 0.
    volume->setSliderDown(true);
    volume->setSliderPosition(100);
    volume->setSliderPosition(120);
    const QStringList afterStep {R"({"call":"player.setVolume","arg":{"volume": 8}})"};
    QTRY_COMPARE(page.calls(), afterStep);
    // Letting go reports the final position once, so 120 is sent and 100 never is.
    volume->setSliderDown(false);
    const QStringList afterDrag
        = afterStep + QStringList {R"({"call":"player.setVolume","arg":{"volume": 120}})"};
    QTRY_COMPARE(page.calls(), afterDrag);

    // The play time goes only on release, also when set from a key.
    QTest::keyClick(time, Qt::Key_Right);
    // The key step above has sent nothing, as no release came with it. Only the release at 40 adds
    // a call to the expected list.
    time->setSliderDown(true);
    time->setSliderPosition(40);
    time->setSliderDown(false);
    QTRY_COMPARE(page.calls(),
                 afterDrag + QStringList {R"({"call":"player.seek","arg":{"time": 40}})"});
}

// Lost connection: the panel is still enabled, but no control sends or changes its label.
void TestClientForm::panelNeedsChannel()
{
    LinkedPage page;
    QVERIFY(page.peersReady());
    TcpPeer &peer = page.tcpPeer;
    page.setText("autoSendBuf", QString());
    page.connectTcp();
    // The probe alone, as the empty buffer keeps auto-send off. labSend is compared with the same
    // 5 at the end.
    QTRY_COMPARE(peer.received.size(), 5);
    peer.connections.first()->close();
    QTRY_COMPARE(page.logged("MSG TCP connection closed!"), 1);
    QVERIFY(page.enabled("controlFrame"));

    const QStringList before = page.log();
    const char *const buttons[]
        = {"openBtn",       "sourceBtn",     "playBtn",      "prevBtn",       "nextBtn",
           "volAddBtn",     "volDecBtn",     "muteBtn",      "playListBtn",   "searchAndPlayBtn",
           "playRandomBtn", "nextAlbumBtn",  "openPartyBtn", "closePartyBtn", "updateBtn",
           "infoBtn",       "systemInfoBtn", "playIdBtn",    "playPosBtn",    "playUrlBtn"};
    // The labels are noted before and after the clicks because openBtn, playBtn, muteBtn and
    // sourceBtn change theirs when a call goes out. Without a channel they must stay in step with
    // the device.
    QStringList labels;
    for (const char *button : buttons)
        labels << page.button(button)->text();
    for (const char *button : buttons)
        page.click(button);
    QTest::keyClick(page.widget("volumeSlider"), Qt::Key_Right);
    auto *time = page.widget<QSlider>("timeSlider");
    // Down and up without moving still counts as a release, which is what sends the play time when
    // a channel is there.
    time->setSliderDown(true);
    time->setSliderDown(false);

    QStringList labelsAfter;
    for (const char *button : buttons)
        labelsAfter << page.button(button)->text();
    QCOMPARE(labelsAfter, labels);
    QCOMPARE(page.log(), before);
    QCOMPARE(page.text("labSend"), QString("5"));
}

// The buttons whose call never changes: each sends its own, framed at the panel address.
void TestClientForm::fixedCallButtons_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("call");

    const std::pair<const char *, const char *> calls[] = {
        {"nextBtn", R"({"call":"player.playNext"})"},
        {"prevBtn", R"({"call":"player.playPrev"})"},
        {"playRandomBtn", R"({"call":"player.playRandom"})"},
        {"volAddBtn", R"({"call":"player.addVolume"})"},
        {"volDecBtn", R"({"call":"player.decVolume"})"},
        {"playListBtn", R"({"call":"list.mediaList","arg":{"name":"play","begin":0, "size":16}})"},
        {"nextAlbumBtn", R"({"call":"player.playNextAlbum"})"},
        {"openPartyBtn", R"({"call":"party.set","arg":{"action":3, "autoOpen":true}})"},
        {"closePartyBtn", R"({"call":"party.set","arg":{"action":2}})"},
        {"updateBtn", R"({"call":"update.set","arg":{"action": 1}})"},
        {"infoBtn", R"({"call":"channel.info"})"},
        {"systemInfoBtn", R"({"call":"system.info", "arg":{"devInfo":true,"moreInfo":true}})"},
    };
    for (const auto &[button, call] : calls)
        QTest::newRow(button) << QString(button) << QString(call);
}

void TestClientForm::fixedCallButtons()
{
    QFETCH(QString, button);
    QFETCH(QString, call);

    PanelPage page;
    QVERIFY2(page.connect(), qPrintable(page.udpPeer.socket.errorString()));
    const QString label = page.button(qPrintable(button))->text();
    page.click(qPrintable(button));
    // The second click tells a fixed call from a toggle, which would send its other call and
    // change its label.
    page.click(qPrintable(button));
    QTRY_COMPARE(page.calls(), QStringList({call, call}));
    QCOMPARE(page.button(qPrintable(button))->text(), label);
}

// Each slot named after a panel control sends what the control sends and leaves its label as
// the control does.
void TestClientForm::panelSlotsActAsTheirControls_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("control");

    const std::pair<const char *, const char *> forwarders[] = {
        {"openBtnClick", "openBtn"},
        {"infoBtnClick", "infoBtn"},
        {"systemInfoBtnClick", "systemInfoBtn"},
        {"playBtnClick", "playBtn"},
        {"nextBtnClick", "nextBtn"},
        {"playRandomBtnClick", "playRandomBtn"},
        {"prevBtnClick", "prevBtn"},
        {"volAddBtnClick", "volAddBtn"},
        {"volDecBtnClick", "volDecBtn"},
        {"muteBtnClick", "muteBtn"},
        {"sourceBtnClick", "sourceBtn"},
        {"playIdBtnClick", "playIdBtn"},
        {"playPosBtnClick", "playPosBtn"},
        {"playUrlBtnClick", "playUrlBtn"},
        {"searchAndPlayBtnClick", "searchAndPlayBtn"},
        {"playListBtnClick", "playListBtn"},
        {"openPartyBtnClick", "openPartyBtn"},
        {"closePartyBtnClick", "closePartyBtn"},
        {"nextAlbumBtnClick", "nextAlbumBtn"},
        {"updateBtnClick", "updateBtn"},
        {"volumeChange", "volumeSlider"},
        {"playTimeChange", "timeSlider"},
    };
    for (const auto &[slot, control] : forwarders)
        QTest::newRow(slot) << QString(slot) << QString(control);
}

// Runs the control on one page and the slot on another, each with its own peer, so the two sets of
// calls cannot mix and both start from the same labels.
void TestClientForm::panelSlotsActAsTheirControls()
{
    QFETCH(QString, slot);
    QFETCH(QString, control);

    PanelPage byControl;
    PanelPage bySlot;
    QVERIFY2(byControl.connect(), qPrintable(byControl.udpPeer.socket.errorString()));
    QVERIFY2(bySlot.connect(), qPrintable(bySlot.udpPeer.socket.errorString()));
    // Both signals are emitted, so the test need not know which one a slider is tied to. That just
    // one of them sends is checked by the size of 1 below.
    if (auto *slider = byControl.form.findChild<QSlider *>(control)) {
        // The volume goes on a value change, the play time on release.
        emit slider->valueChanged(slider->value());
        emit slider->sliderReleased();
    } else {
        byControl.click(qPrintable(control));
    }
    // Called by name through the meta-object, so it fails here if the form has no invokable method
    // of that name.
    QVERIFY(QMetaObject::invokeMethod(&bySlot.form, qPrintable(slot)));

    QTRY_COMPARE(byControl.calls().size(), 1);
    QTRY_COMPARE(bySlot.calls(), byControl.calls());
    // Sliders have no label, so this part is skipped for them.
    if (auto *button = byControl.form.findChild<QAbstractButton *>(control))
        QCOMPARE(bySlot.button(qPrintable(control))->text(), button->text());
}

// The search queued at construction runs once the event loop does, with no user action.
void TestClientForm::searchesAtStart()
{
    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    AnsweringDevice device(QByteArray::fromHex("ef00ef"));
    QTRY_VERIFY_WITH_TIMEOUT(device.ready(), 10000);
    Page page(Page::SearchPending);
    auto *devices = page.widget<QComboBox>("cmbAddr");
    QCOMPARE(page.widget<QComboBox>("cmbPort")->currentText(), QString("10061"));
    // Has to happen before the event loop first runs: the queued search reads the port box when it
    // runs, and the default 10061 would miss the device.
    page.widget<QComboBox>("cmbPort")->setEditText(QString::number(devicePort));
    // Still empty, so the search has not run up to here, and what follows is its own doing.
    QVERIFY(page.log().isEmpty());

    QTRY_VERIFY(device.gotDatagram(QByteArray::fromHex("ce00ce")));
    QTRY_COMPARE(devices->count(), 1);
    QCOMPARE(devices->itemText(0), peerHost);
    const QString probe = QString("[UDP]255.255.255.255:%1 <--- <3> [CE 00 CE ]").arg(devicePort);
    QCOMPARE(page.log().filter("<---"), QStringList {probe});
    // One card: one probe on the wire.
    QCOMPARE(device.datagramsGot(QByteArray::fromHex("ce00ce")), 1);
}

void TestClientForm::searchEmptiesList()
{
    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    AnsweringDevice device(QByteArray::fromHex("ef00ef"));
    QTRY_VERIFY_WITH_TIMEOUT(device.ready(), 10000);
    Page page;
    auto *devices = page.widget<QComboBox>("cmbAddr");
    page.widget<QComboBox>("cmbPort")->setEditText(QString::number(devicePort));

    // A typed address goes too, not only the listed ones.
    devices->setEditText("192.0.2.9");
    page.click("searchBtn");
    // Checked straight after the click: the box is emptied when the search is sent, not when an
    // answer comes.
    QCOMPARE(devices->currentText(), QString());
    QTRY_COMPARE(devices->count(), 1);
    QCOMPARE(devices->itemText(0), peerHost);
    devices->hidePopup();

    devices->addItem("192.0.2.7");
    page.click("searchBtn");
    // No events are handled between the click and this line, so the answer cannot have been listed
    // yet.
    QCOMPARE(devices->count(), 0);
    QTRY_COMPARE(devices->count(), 1);
    QCOMPARE(devices->itemText(0), peerHost);
    // Two searches with one card make two sends, one each.
    QCOMPARE(page.log().filter("<---").size(), 2);
}

// The probe, then the information query framed as a json call, both to the search port.
void TestClientForm::searchAndInfo()
{
    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    AnsweringDevice device(QByteArray::fromHex("ef00ef"));
    QTRY_VERIFY_WITH_TIMEOUT(device.ready(), 10000);
    Page page;
    auto *devices = page.widget<QComboBox>("cmbAddr");
    devices->addItem("192.0.2.7");
    page.widget<QComboBox>("cmbPort")->setEditText(QString::number(devicePort));

    page.click("searchAndInfoBtn");
    QCOMPARE(devices->count(), 0);
    const QByteArray info = R"({"call":"system.info"})";
    const QList<QByteArray> expected {QByteArray::fromHex("ce00ce"), buildFrame(info, 0)};
    // Waits for the two datagrams from the workbench. The comparison below then takes those from
    // any sender, so a stray third one fails the test.
    QTRY_COMPARE(device.got("udp", "198.51.100.1:").size(), 2);
    QCOMPARE(device.got("udp"), expected);
    QTRY_COMPARE(devices->count(), 1);
    QCOMPARE(devices->itemText(0), peerHost);
    const QString sentTo = QString("[UDP]255.255.255.255:%1 <--- ").arg(devicePort);
    QCOMPARE(page.log().filter(sentTo).size(), 2);
}

namespace {

// What a broadcast to port devicePort logs on a machine with the two cards of
// tools/isolated --cards 2: the limited broadcast, then each card's directed one.
QStringList sentToEveryCard(const QString &bytesText)
{
    QStringList entries;
    // The order matters, as the result is compared with the page's log entry by entry.
    for (const char *address : {"255.255.255.255", "198.51.100.255", "203.0.113.255"})
        entries << QString("[UDP]%1:%2 <--- %3").arg(address).arg(devicePort).arg(bytesText);
    return entries;
}

} // namespace

// The limited broadcast leaves by the card with the default route alone: the device behind the
// second card hears the search by that card's directed broadcast.
void TestClientForm::searchFindsEveryCard()
{
    if (!hasSecondCard())
        QSKIP(secondCardOnly);
    const QByteArray probe = QByteArray::fromHex("ce00ce");
    AnsweringDevice first(QByteArray::fromHex("ef00ef"));
    AnsweringDevice second(QByteArray::fromHex("ef00ef"), PeerHost::Second);
    // Both devices must be up before the page is made, since the search is sent once and not
    // repeated.
    QTRY_VERIFY_WITH_TIMEOUT(first.ready() && second.ready(), 10000);
    Page page(Page::SearchPending);
    page.widget<QComboBox>("cmbPort")->setEditText(QString::number(devicePort));

    auto *devices = page.widget<QComboBox>("cmbAddr");
    QTRY_COMPARE(devices->count(), 2);
    QStringList found {devices->itemText(0), devices->itemText(1)};
    // The two devices may answer in either order, so the list is sorted before it is compared.
    found.sort();
    QCOMPARE(found, (QStringList {peerHost, secondPeerHost}));
    QCOMPARE(page.log().filter("<---"), sentToEveryCard("<3> [CE 00 CE ]"));
    // Three sends of three bytes each: every copy of the probe counts.
    QCOMPARE(page.text("labSend"), "9");
    QVERIFY(second.gotDatagram(probe));
    // Its own wait is needed, as a listed device proves only that one of the two copies had
    // arrived and been answered.
    QTRY_COMPARE(first.datagramsGot(probe), 2); // the limited and its card's directed broadcast
    QCOMPARE(second.datagramsGot(probe), 1);
}

void TestClientForm::boardcastReachesEveryCard()
{
    if (!hasSecondCard())
        QSKIP(secondCardOnly);
    const QByteArray hello = "Hi";
    AnsweringDevice first(QByteArray::fromHex("ef00ef"));
    AnsweringDevice second(QByteArray::fromHex("ef00ef"), PeerHost::Second);
    QTRY_VERIFY_WITH_TIMEOUT(first.ready() && second.ready(), 10000);
    // The search at the start is already over and cleared here, so the log and the counter hold
    // the broadcast alone.
    Page page;
    page.setText("boardCastData", "[48 69]");
    page.widget<QComboBox>("boardcastPort")->setEditText(QString::number(devicePort));
    page.click("boardcastBtn");

    // The sends are logged within the click, so no wait is needed. Three datagrams of two bytes
    // make the 6 below.
    QCOMPARE(page.log().filter("<---"), sentToEveryCard("<2> [48 69 ]"));
    QCOMPARE(page.text("labSend"), "6");
    QTRY_COMPARE(first.datagramsGot(hello), 2);
    QTRY_COMPARE(second.datagramsGot(hello), 1);
    QVERIFY(second.gotDatagram(hello));
}

// Creates the application object that widgets need and runs the slots of the class. The moc output
// has to be included below because the Q_OBJECT class is declared in this source file and not in a
// header.
QTEST_MAIN(TestClientForm)
#include "tst_clientform.moc"
