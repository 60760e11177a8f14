// The configurator's window against the simulated converter: its list, fields, commands and boxes.
#include "converterpeer.h"
#include "n2cform.h"
#include "n2ctrace.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QImage>
#include <QJsonDocument>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QNetworkDatagram>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThread>
#include <QToolTip>
#include <QUdpSocket>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <iterator>
#include <memory>

namespace {

const QByteArray infoQuery = R"({"call":"n2c.info"})";
const QByteArray uploadLogRequest = R"({"call":"n2c.uploadLog"})";
const QByteArray updateRequest = R"({"call":"n2c.update"})";
const QString converterAddress = "198.51.100.2"; // the peer host of tools/isolated
const QString localAddress = "198.51.100.1";
const QString firstUuid = "00-11-22-33-44-55"; // the simulated converter's default
const QString routedAddress = "192.0.2.2"; // behind the peer, in tools/isolated --routed
const QByteArray factoryRequest = R"({"call":"n2c.factory"})";

// Records every message box that opens and answers it, so that a modal box cannot stall a test.
class BoxWatcher : public QObject
{
public:
    struct Seen
    {
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
    };

    BoxWatcher()
    {
        connect(&timer, &QTimer::timeout, this, &BoxWatcher::poll);
        timer.start(10);
    }

    QList<Seen> seen;
    int mostOpen = 0; // the most boxes seen open at once
    std::function<void(QMessageBox *)> answerWarning = click(QMessageBox::No);
    std::function<void(QMessageBox *)> onOpen = [](QMessageBox *) {};
    // While this holds, the top information box is left open, for about five seconds at most:
    // a form that stopped listening then fails its test instead of hanging it.
    std::function<bool()> holdOpen = [] { return false; };

    QList<Seen> information() const
    {
        QList<Seen> boxes;
        std::copy_if(seen.cbegin(), seen.cend(), std::back_inserter(boxes),
                     [](const Seen &box) { return box.icon == QMessageBox::Information; });
        return boxes;
    }

    static std::function<void(QMessageBox *)> click(QMessageBox::StandardButton which)
    {
        return [which](QMessageBox *box) { box->button(which)->click(); };
    }

private:
    static QList<QMessageBox *> openBoxes()
    {
        QList<QMessageBox *> boxes;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(window);
            if (box && box->isVisible())
                boxes.append(box);
        }
        return boxes;
    }

    void record(QMessageBox *box)
    {
        box->setProperty("watched", true);
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        for (QAbstractButton *button : box->buttons()) {
            if (qobject_cast<QPushButton *>(button)->isDefault())
                defaultButton = box->standardButton(button);
        }
        seen.append(
            {box->windowTitle(), box->text(), box->icon(), box->standardButtons(), defaultButton});
        onOpen(box);
    }

    void poll()
    {
        const QList<QMessageBox *> boxes = openBoxes();
        mostOpen = qMax(mostOpen, int(boxes.size()));
        for (QMessageBox *box : boxes) {
            if (!box->property("watched").toBool())
                record(box);
        }
        auto *top = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (top && top->icon() == QMessageBox::Warning) {
            answerWarning(top);
        } else if (top && !(holdOpen() && ++heldTicks < patienceTicks)) {
            heldTicks = 0;
            top->button(QMessageBox::Ok)->click();
        }
    }

    static constexpr int patienceTicks = 500; // of 10 ms
    QTimer timer;
    int heldTicks = 0;
};

QByteArray infoAnswer(const QJsonObject &arg)
{
    return QJsonDocument(QJsonObject {{"ack", "n2c.info"}, {"arg", arg}})
        .toJson(QJsonDocument::Compact);
}

QStringList traceLines;

void collectTrace(QtMsgType, const QMessageLogContext &context, const QString &message)
{
    if (QLatin1String(context.category) == QLatin1String("orvaneconfig.n2c"))
        traceLines.append(message);
}

// Turns the trace on and collects its lines in traceLines while it lives.
class TraceCollector
{
public:
    TraceCollector()
    {
        QLoggingCategory::setFilterRules("orvaneconfig.n2c.debug=true");
        traceLines.clear();
        previous = qInstallMessageHandler(collectTrace);
    }
    ~TraceCollector()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    }
    TraceCollector(const TraceCollector &) = delete;
    TraceCollector &operator=(const TraceCollector &) = delete;

private:
    QtMessageHandler previous = nullptr;
};

// A label shows a line on one line: whole when it fits, else elided to the label's width with
// the whole line in its tooltip.
void verifyShowsLine(const QLabel *label, const QString &line)
{
    const QString text = label->text();
    const QByteArray name = label->objectName().toLatin1();
    QVERIFY2(!text.contains('\n'), name);
    QVERIFY2(label->fontMetrics().horizontalAdvance(text) <= label->contentsRect().width(), name);
    if (text == line) {
        QVERIFY2(label->toolTip().isEmpty(), name);
        return;
    }
    QVERIFY2(text.endsWith(QChar(0x2026)), name); // the ellipsis
    QVERIFY2(line.startsWith(text.chopped(1)), name);
    QTextDocument tip;
    tip.setHtml(label->toolTip());
    QCOMPARE(tip.toPlainText().remove('\n'), line);

    // Shown, the tooltip is no wider than the screen.
    QToolTip::showText(label->mapToGlobal(QPoint()), label->toolTip(), const_cast<QLabel *>(label));
    const QWidgetList windows = QApplication::topLevelWidgets();
    const auto shown = std::find_if(windows.cbegin(), windows.cend(), [](const QWidget *window) {
        return window->objectName() == "qtooltip_label" && window->isVisible();
    });
    QVERIFY2(shown != windows.cend(), name);
    QVERIFY2((*shown)->width() <= (*shown)->screen()->geometry().width(), name);
    QToolTip::hideText();
}

// Watches a combo box's drop-down list: how often it opens, and how often it is raised over the
// window, as each call that opens it does, open or not.
class ListWatcher : public QObject
{
public:
    explicit ListWatcher(QComboBox *box)
        : QObject(box)
    {
        box->view()->window()->installEventFilter(this);
    }

    int openings = 0;
    int raises = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        openings += event->type() == QEvent::Show;
        raises += event->type() == QEvent::ZOrderChange;
        return QObject::eventFilter(watched, event);
    }
};

// Turns the trace on and makes each of its lines take three milliseconds while it lives: a
// window with work to do.
class SlowTrace
{
public:
    SlowTrace()
    {
        QLoggingCategory::setFilterRules("orvaneconfig.n2c.debug=true");
        previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &) { QThread::msleep(3); });
    }
    ~SlowTrace()
    {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    }
    SlowTrace(const SlowTrace &) = delete;
    SlowTrace &operator=(const SlowTrace &) = delete;

private:
    QtMessageHandler previous = nullptr;
};

// A second unit with the converter's UUID, on this host at 127.0.0.1:12166, the converter port:
// it answers when told to, and what the window sends it can be read.
class TwinConverter
{
public:
    TwinConverter()
    {
        QVERIFY2(socket.bind(QHostAddress::LocalHost, 12166, QUdpSocket::DontShareAddress),
                 qPrintable(socket.errorString()));
    }

    void answer(quint16 windowPort)
    {
        const QByteArray datagram = infoAnswer({{"uuid", firstUuid}, {"baud", 19200}});
        QCOMPARE(socket.writeDatagram(datagram, QHostAddress::LocalHost, windowPort),
                 qint64(datagram.size()));
    }

    QList<QByteArray> received()
    {
        while (socket.hasPendingDatagrams())
            datagrams.append(socket.receiveDatagram().data());
        return datagrams;
    }

private:
    QUdpSocket socket;
    QList<QByteArray> datagrams;
};

} // namespace

class TestN2CForm : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUp();
    void texts_data();
    void texts();
    void listsAnswer_data();
    void listsAnswer();
    void sameUuidOnce();
    void eachUuidOnce_data();
    void eachUuidOnce();
    void floodListsEachUuidOnce();
    void listOpensOncePerBurst();
    void busyWindowKeepsListening();
    void searchEmptiesList();
    void setRequest_data();
    void setRequest();
    void acknowledgements_data();
    void acknowledgements();
    void acknowledgementFlood_data();
    void acknowledgementFlood();
    void infoWhileBoxOpen();
    void lateAnswerKeepsChoice();
    void factoryDeclined_data();
    void factoryDeclined();
    void strayDatagrams_data();
    void strayDatagrams();
    void labelsShowPlainText();
    void hostileTextsKeepWindow_data();
    void hostileTextsKeepWindow();
    void controlCharactersShown_data();
    void controlCharactersShown();
    void lookAlikeUuidsApart();
    void queryReachesEveryCard();
    void listShowsWholeUuid_data();
    void listShowsWholeUuid();
    void traceLines();
    void failedSendTraced();
    void queryByAddress_data();
    void queryByAddress();
    void addressRefused_data();
    void addressRefused();
    void routedConverterByAddress();
    void twinShowsEveryAddress();
    void twinOnTwoCards();
    void factoryGoesWhereShown_data();
    void factoryGoesWhereShown();

private:
    template <typename T> T *widget(const char *name) const { return form->findChild<T *>(name); }
    QComboBox *combo(const char *name) const { return widget<QComboBox>(name); }
    QLabel *label(const char *name) const { return widget<QLabel>(name); }
    QPushButton *button(const char *name) const { return widget<QPushButton>(name); }
    QStringList uuidItems() const;

    bool startConverter(const QStringList &arguments = {});
    void startForm();
    bool listed(const QStringList &arguments = {});
    bool waitReceived(int count) const;
    void inject(const QByteArray &datagram);
    void queryTyped(const QString &address, bool byEnter = false);
    void waitAllHandled();

    std::unique_ptr<Converter> converter;
    std::unique_ptr<N2CForm> form;
    std::unique_ptr<BoxWatcher> boxes;
    QUdpSocket injector;
};

void TestN2CForm::init()
{
    if (!hasPeerHost())
        QSKIP(isolatedOnly);
    boxes = std::make_unique<BoxWatcher>();
}

void TestN2CForm::cleanup()
{
    form.reset();
    converter.reset();
    boxes.reset();
}

QStringList TestN2CForm::uuidItems() const
{
    QStringList items;
    for (int i = 0; i < combo("uuidBox")->count(); ++i)
        items.append(combo("uuidBox")->itemText(i));
    return items;
}

bool TestN2CForm::startConverter(const QStringList &arguments)
{
    converter = std::make_unique<Converter>(arguments);
    return QTest::qWaitFor([this] { return converter->ready(); });
}

void TestN2CForm::startForm()
{
    form = std::make_unique<N2CForm>();
    form->show();
    // The drop-down opens for a new converter only over the window the user works in.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
}

// Starts the converter and the window, and waits until the window lists the converter.
bool TestN2CForm::listed(const QStringList &arguments)
{
    if (!startConverter(arguments))
        return false;
    startForm();
    if (!QTest::qWaitFor([this] { return !label("ipLabel")->text().isEmpty(); }))
        return false;
    combo("uuidBox")->hidePopup();
    return true;
}

bool TestN2CForm::waitReceived(int count) const
{
    return QTest::qWaitFor([this, count] { return converter->received().size() >= count; });
}

// Sends a datagram to the window's socket as if a converter had, from 127.0.0.1.
void TestN2CForm::inject(const QByteArray &datagram)
{
    QVERIFY(!converter->received().isEmpty());
    QCOMPARE(injector.writeDatagram(datagram, QHostAddress::LocalHost,
                                    converter->received().first().port),
             qint64(datagram.size()));
}

// Types an address into the address field and sends the query, by the button or by Enter.
void TestN2CForm::queryTyped(const QString &address, bool byEnter)
{
    auto *field = widget<QLineEdit>("addressEdit");
    field->setText(address); // as pasted: QTest types only Latin-1 keys
    if (byEnter)
        QTest::keyClick(field, Qt::Key_Return);
    else
        QTest::mouseClick(button("addressBtn"), Qt::LeftButton);
}

// Waits until every datagram injected so far is handled, and what they brought is shown: the
// acknowledgement sent last opens its box only then.
void TestN2CForm::waitAllHandled()
{
    const int seen = boxes->seen.size();
    inject(R"({"ack":"n2c.update"})");
    QTRY_COMPARE(boxes->seen.size(), seen + 1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

void TestN2CForm::startUp()
{
    QVERIFY(startConverter());
    form = std::make_unique<N2CForm>();

    // The window as built, before it is shown and before the event loop runs.
    QCOMPARE(form->objectName(), "n2cform");
    QCOMPARE(form->windowTitle(), "Z2ODaradu");
    QCOMPARE(form->size(), QSize(540, 560));
    QVERIFY(!form->parentWidget());
    QCOMPARE(uuidItems(), QStringList());
    QCOMPARE(label("ip")->text(), localAddress);
    QCOMPARE(N2CForm::localIpText(), localAddress);
    QCOMPARE(label("macLabel")->text(), "");
    QCOMPARE(label("ipLabel")->text(), "");
    QCOMPARE(label("versionLabel")->text(), "000000");
    QCOMPARE(combo("baudBox")->currentText(), "4800");
    QCOMPARE(combo("pluginBox")->currentText(), "网络字节协议");
    QVERIFY(!widget<QGroupBox>("configGroup")->isEnabled());
    QVERIFY(!widget<QGroupBox>("systemGroup")->isEnabled());

    form->show();
    // The queued first search: 19 bytes to the limited broadcast address, from a port the
    // system chose.
    QVERIFY(waitReceived(1));
    const Received query = converter->received().first();
    QCOMPARE(query.bytes, infoQuery);
    QCOMPARE(query.bytes.size(), 19);
    QCOMPARE(query.destination, "255.255.255.255");
    QCOMPARE(query.sender, localAddress);
    QVERIFY2(query.port >= 1024, QByteArray::number(query.port));
}

void TestN2CForm::texts_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");

    const QStringList bauds {"4800", "9600", "19200", "38400", "115200"};
    const QStringList modes {"网络字节协议", "485字节协议", "JSON协议", "TEMO协议", "其他"};
    const QString description = "Orvane485网络协议转换器\n"
                                "接线:\n"
                                "第三方主机-->485-->协议转换器-->网络-->路由器-->音乐设备 \n"
                                "\n"
                                "485端支持的协议:\n"
                                "1.Orvane老的网络字节协议\n"
                                "2.新的JSON网络协议,\n"
                                "3.老的485协议(不支持选曲命令)\n"
                                "\n"
                                "具体协议请参考最新的Orvane协议文档.";
    const struct
    {
        const char *name;
        const char *property;
        QVariant expected;
    } rows[] = {
        {"label_2", "text", "UUID:"},
        {"label_7", "text", " 本机IP:"},
        {"label_8", "text", ""},
        {"searchBtn", "text", "搜索"},
        {"configGroup", "title", "配置"},
        {"label_5", "text", "UUID:"},
        {"label_6", "text", "IP:"},
        {"label_4", "text", "版本:"},
        {"label", "text", "波特率:"},
        {"label_3", "text", "模式:"},
        {"baudLabel", "text", ""},
        {"configBtn", "text", "应用"},
        {"systemGroup", "title", "维护"},
        {"uploadLogBtn", "text", "上传日志"},
        {"updateBtn", "text", "升级"},
        {"factoryBtn", "text", "恢复出厂"},
        {"baudBox", "items", bauds},
        {"pluginBox", "items", modes},
        {"plainTextEdit", "plainText", description},
        {"plainTextEdit", "readOnly", true},
    };
    for (const auto &row : rows)
        QTest::addRow("%s %s", row.name, row.property)
            << row.name << QByteArray(row.property) << row.expected;
}

void TestN2CForm::texts()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);

    startForm();
    auto *target = form->findChild<QWidget *>(name);
    QVERIFY(target);
    if (property == "items") {
        auto *box = qobject_cast<QComboBox *>(target);
        QStringList items;
        for (int i = 0; i < box->count(); ++i)
            items.append(box->itemText(i));
        QCOMPARE(items, expected.toStringList());
        QVERIFY(!box->isEditable());
    } else {
        QCOMPARE(target->property(property), expected);
    }
}

void TestN2CForm::listsAnswer_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("mode");

    // The baud box is set to 38400 before the answer comes; a rate it does not offer keeps it.
    const QString json = "JSON协议", other = "其他";
    const struct
    {
        const char *name;
        QStringList arguments;
        QString uuid;
        QString version;
        QString baud;
        QString mode;
    } rows[] = {
        {"JSON mode", {}, firstUuid, "1.5(V2.0)", "9600", json},
        {"byte mode",
         {"--mode", "OvUdp485", "--baud", "115200"},
         firstUuid,
         "1.5(V2.0)",
         "115200",
         "网络字节协议"},
        {"485 mode",
         {"--mode", "OvCom485", "--baud", "4800"},
         firstUuid,
         "1.5(V2.0)",
         "4800",
         "485字节协议"},
        {"TEMO mode",
         {"--mode", "Net485", "--baud", "19200"},
         firstUuid,
         "1.5(V2.0)",
         "19200",
         "TEMO协议"},
        {"empty plug-in", {"--field", R"(pluginName="")"}, firstUuid, "1.5(V2.0)", "9600", other},
        {"plug-in in other case", {"--field", R"(pluginName="ovtcp485")"}, firstUuid, "1.5(V2.0)", "9600", other},
        {"unknown plug-in", {"--field", R"(pluginName="Modbus")"}, firstUuid, "1.5(V2.0)", "9600", other},
        {"no plug-in", {"--omit", "pluginName"}, firstUuid, "1.5(V2.0)", "9600", other},
        {"baud not offered", {"--field", "baud=57600"}, firstUuid, "1.5(V2.0)", "38400", json},
        {"no baud", {"--omit", "baud"}, firstUuid, "1.5(V2.0)", "38400", json},
        {"no uuid", {"--omit", "uuid"}, "", "1.5(V2.0)", "9600", json},
        {"seven-digit version", {"--app", "1234567"}, firstUuid, "1.23457e+06(V2.0)", "9600", json},
        {"whole version, empty rom", {"--app", "2", "--rom", ""}, firstUuid, "2()", "9600", json},
        {"no versions",
         {"--omit", "appVersion", "--omit", "romVersion"},
         firstUuid,
         "0()",
         "9600",
         json},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << row.arguments << row.uuid << row.version << row.baud << row.mode;
}

void TestN2CForm::listsAnswer()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, uuid);
    QFETCH(QString, version);
    QFETCH(QString, baud);
    QFETCH(QString, mode);

    QVERIFY(startConverter(arguments));
    startForm();
    combo("baudBox")->setCurrentText("38400");
    QTRY_VERIFY(!label("ipLabel")->text().isEmpty());

    QCOMPARE(uuidItems(), QStringList {uuid});
    // A new converter pops the list open, once the datagrams waiting are read.
    QTRY_VERIFY(combo("uuidBox")->view()->isVisible());
    QCOMPARE(combo("uuidBox")->currentText(), uuid);
    QCOMPARE(label("macLabel")->text(), uuid);
    QCOMPARE(label("ipLabel")->text(), converterAddress);
    QCOMPARE(label("versionLabel")->text(), version);
    QCOMPARE(combo("baudBox")->currentText(), baud);
    QCOMPARE(combo("pluginBox")->currentText(), mode);
    QVERIFY(widget<QGroupBox>("configGroup")->isEnabled());
    QVERIFY(widget<QGroupBox>("systemGroup")->isEnabled());
}

void TestN2CForm::sameUuidOnce()
{
    QVERIFY(listed());

    // The converter's own "ip" is not believed: the address the answer came from is.
    inject(infoAnswer({{"uuid", firstUuid}, {"ip", "10.1.2.3"}, {"baud", 19200}}));
    QTRY_COMPARE(label("ipLabel")->text(), "127.0.0.1");
    QCOMPARE(uuidItems(), QStringList {firstUuid});
    QCOMPARE(combo("baudBox")->currentText(), "19200");
    QCOMPARE(label("versionLabel")->text(), "0()"); // the whole record was replaced

    // Without "uuid" a converter is listed under the empty text, once.
    inject(infoAnswer({{"baud", 4800}}));
    inject(infoAnswer({{"baud", 38400}}));
    QTRY_COMPARE(uuidItems(), (QStringList {firstUuid, ""}));
    combo("uuidBox")->setCurrentIndex(1);
    QTRY_COMPARE(combo("baudBox")->currentText(), "38400");
    QCOMPARE(uuidItems(), (QStringList {firstUuid, ""}));
}

void TestN2CForm::eachUuidOnce_data()
{
    QTest::addColumn<QStringList>("args"); // of the n2c.info answers, after the converter's own
    QTest::addColumn<QStringList>("items"); // listed then, the converter's own first

    QTest::newRow("same UUID again")
        << QStringList {R"({"uuid":"b"})", R"({"uuid":"b","baud":4800})"}
        << QStringList {firstUuid, "b"};
    QTest::newRow("letter case differs")
        << QStringList {R"({"uuid":"a"})", R"({"uuid":"A"})"} << QStringList {firstUuid, "a", "A"};
    QTest::newRow("one a prefix of the other")
        << QStringList {R"({"uuid":"ab"})", R"({"uuid":"a"})"}
        << QStringList {firstUuid, "ab", "a"};
    QTest::newRow("pattern characters") << QStringList {R"({"uuid":"axb"})", R"({"uuid":"a.b"})",
                                                        R"({"uuid":"ab"})", R"({"uuid":"a*"})"}
                                        << QStringList {firstUuid, "axb", "a.b", "ab", "a*"};
    QTest::newRow("composed and decomposed")
        << QStringList {R"({"uuid":"\u00e4"})", R"({"uuid":"a\u0308"})"}
        << QStringList {firstUuid, "\u00e4", "a\u0308"};
    QTest::newRow("no UUID, empty UUID, UUID not a string")
        << QStringList {R"({"baud":4800})", R"({"uuid":""})", R"({"uuid":12})"}
        << QStringList {firstUuid, ""};
}

// Each UUID is listed once, in the order of first answers, and devices holds exactly the listed
// records; choosing an item shows that converter.
void TestN2CForm::eachUuidOnce()
{
    QFETCH(QStringList, args);
    QFETCH(QStringList, items);

    QVERIFY(listed());
    for (const QString &arg : args)
        inject(infoAnswer(QJsonDocument::fromJson(arg.toUtf8()).object()));
    // Answers from one socket are handled in the order sent: once the last is listed, all are.
    inject(infoAnswer({{"uuid", "last"}}));
    items.append("last");
    QTRY_COMPARE(uuidItems(), items);

    QStringList sorted = items;
    sorted.sort(); // as devices orders its keys: by UTF-16 code units
    QCOMPARE(form->deviceUuids(), sorted);
    for (int i = items.size() - 1; i >= 0; --i) {
        combo("uuidBox")->setCurrentIndex(i);
        QCOMPARE(label("macLabel")->text(), items[i]);
        QCOMPARE(label("ipLabel")->text(), i == 0 ? converterAddress : "127.0.0.1");
    }
}

// A flood of new and repeated UUIDs, many of them handled in one go: each is listed once, in the
// order of first answers, and devices holds each one's latest record. A search forgets them.
void TestN2CForm::floodListsEachUuidOnce()
{
    constexpr int batches = 25;
    constexpr int batchSize = 40; // answers sent at once: far fewer than the socket buffer holds

    QVERIFY(listed());
    QStringList items {firstUuid};
    QHash<QString, int> latest; // the number of each UUID's last answer, its ROM version
    for (int answer = 0; answer < batches * batchSize; ++answer) {
        // Every other answer repeats a UUID listed before, the converter's own among them.
        const QString uuid
            = answer % 2 ? items[answer * 7 % items.size()] : QString("u%1").arg(answer);
        if (!items.contains(uuid))
            items.append(uuid);
        latest[uuid] = answer;
        inject(infoAnswer({{"uuid", uuid}, {"romVersion", QString::number(answer)}}));
        if (answer % batchSize == batchSize - 1)
            QTRY_COMPARE(combo("uuidBox")->count(), items.size());
    }
    // Answers from one socket are handled in the order sent: once the last is listed, all are.
    inject(infoAnswer({{"uuid", "last"}}));
    items.append("last");
    QTRY_COMPARE(uuidItems(), items);

    QStringList sorted = items;
    sorted.sort();
    QCOMPARE(form->deviceUuids(), sorted);
    for (const int i : {1, 2, int(items.size()) / 2, int(items.size()) - 2}) {
        combo("uuidBox")->setCurrentIndex(i);
        QCOMPARE(label("versionLabel")->text(), QString("0(%1)").arg(latest[items[i]]));
    }

    // After a search a UUID listed before is listed afresh, and once.
    QTest::mouseClick(button("searchBtn"), Qt::LeftButton);
    for (const char *uuid : {"u0", "u0", "after"})
        inject(infoAnswer({{"uuid", uuid}}));
    QTRY_COMPARE(uuidItems().size(), 3); // with the converter's answer to the search
    QCOMPARE(uuidItems().count("u0"), 1);
    QVERIFY(uuidItems().contains(firstUuid));
}

// The drop-down list opens once for a burst of new converters, not once for each, and is left
// alone while it is open; closed, it stays so for a converter already listed.
void TestN2CForm::listOpensOncePerBurst()
{
    QVERIFY(listed()); // which closes the list the first answer opened
    const auto *list = new ListWatcher(combo("uuidBox"));
    QStringList items {firstUuid};
    const auto burst = [this, &items](const QString &name, int count) {
        for (int i = 0; i < count; ++i) {
            items.append(QString("%1 %2").arg(name).arg(i));
            inject(infoAnswer({{"uuid", items.last()}}));
        }
    };

    // The list opens once the burst is read, which may be a slice after its last item.
    burst("burst", 50);
    QTRY_COMPARE(uuidItems(), items);
    QTRY_COMPARE(list->openings, 1);
    const int raisesByOpening = list->raises;

    burst("while open", 20);
    QTRY_COMPARE(uuidItems(), items);
    QCOMPARE(list->openings, 1);
    QCOMPARE(list->raises, raisesByOpening);

    combo("uuidBox")->hidePopup();
    inject(infoAnswer({{"uuid", firstUuid}}));
    QTRY_COMPARE(label("ipLabel")->text(), "127.0.0.1");
    QVERIFY(!combo("uuidBox")->view()->isVisible());

    // One new converter opens it as the burst of fifty did.
    burst("closed", 1);
    QTRY_COMPARE(uuidItems(), items);
    QTRY_COMPARE(list->openings, 2);
    QTRY_COMPARE(list->raises, 2 * raisesByOpening);
}

// A busy window takes a burst in slices of work, the event loop running in between: it lists
// every answer, and the socket keeps listening afterwards.
void TestN2CForm::busyWindowKeepsListening()
{
    QVERIFY(listed());
    const SlowTrace busy;
    QStringList items {firstUuid};
    const auto send = [this, &items](const QString &uuid) {
        items.append(uuid);
        inject(infoAnswer({{"uuid", uuid}}));
    };

    // Each datagram takes longer than a slice: the queued calls and the socket's notifications
    // take turns, and one of them reads the last datagram of a burst, as its length decides. The
    // answer after the burst is listed only if the socket still listens.
    for (int burst = 0; burst < 4; ++burst) {
        for (int i = 0; i < 10 + burst; ++i)
            send(QString("burst %1 answer %2").arg(burst).arg(i));
        QTRY_COMPARE(uuidItems(), items);
        send(QString("after burst %1").arg(burst));
        QTRY_COMPARE(uuidItems(), items);
    }
}

void TestN2CForm::searchEmptiesList()
{
    QVERIFY(listed({"--baud", "19200"}));

    QTest::mouseClick(button("searchBtn"), Qt::LeftButton);
    QCOMPARE(uuidItems(), QStringList());
    QVERIFY(!widget<QGroupBox>("configGroup")->isEnabled());
    QVERIFY(!widget<QGroupBox>("systemGroup")->isEnabled());
    QCOMPARE(label("macLabel")->text(), "");
    QCOMPARE(label("ipLabel")->text(), "");
    QCOMPARE(label("versionLabel")->text(), "0()");
    QCOMPARE(combo("baudBox")->currentText(), "19200");
    QCOMPARE(combo("pluginBox")->currentText(), "其他");

    QVERIFY(waitReceived(2));
    QCOMPARE(converter->received()[1].bytes, infoQuery);
    QCOMPARE(converter->received()[1].port, converter->received()[0].port);
    QTRY_COMPARE(label("ipLabel")->text(), converterAddress);
    QCOMPARE(uuidItems(), QStringList {firstUuid});
    QVERIFY(widget<QGroupBox>("configGroup")->isEnabled());
    QVERIFY(widget<QGroupBox>("systemGroup")->isEnabled());
}

void TestN2CForm::setRequest_data()
{
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QByteArray>("request");

    const struct
    {
        const char *baud;
        const char *mode;
        const char *request;
    } rows[] = {
        {"115200", "网络字节协议",
         R"({"arg":{"baud":115200,"pluginName":"OvUdp485"},"call":"n2c.set"})"},
        {"9600", "JSON协议", R"({"arg":{"baud":9600,"pluginName":"OvTcp485"},"call":"n2c.set"})"},
        {"4800", "485字节协议",
         R"({"arg":{"baud":4800,"pluginName":"OvCom485"},"call":"n2c.set"})"},
        {"19200", "TEMO协议", R"({"arg":{"baud":19200,"pluginName":"Net485"},"call":"n2c.set"})"},
        {"38400", "其他", R"({"arg":{"baud":38400,"pluginName":""},"call":"n2c.set"})"},
    };
    for (const auto &row : rows)
        QTest::addRow("%s %s", row.baud, row.mode)
            << row.baud << row.mode << QByteArray(row.request);
}

void TestN2CForm::setRequest()
{
    QFETCH(QString, baud);
    QFETCH(QString, mode);
    QFETCH(QByteArray, request);

    QVERIFY(listed());
    combo("baudBox")->setCurrentText(baud);
    combo("pluginBox")->setCurrentText(mode);
    QTest::mouseClick(button("configBtn"), Qt::LeftButton);

    QVERIFY(waitReceived(2));
    const Received sent = converter->received()[1];
    QCOMPARE(sent.bytes, request);
    QCOMPARE(sent.destination, converterAddress);
    QCOMPARE(sent.port, converter->received()[0].port); // the one socket
    QTRY_COMPARE(boxes->seen.size(), 1);
}

void TestN2CForm::acknowledgements_data()
{
    QTest::addColumn<QString>("buttonName");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text");

    QTest::newRow("n2c.set") << "configBtn"
                             << QByteArray(R"({"arg":{"baud":9600,"pluginName":"OvTcp485"},)"
                                           R"("call":"n2c.set"})")
                             << "配置"
                             << "配置已经更新, 30s后请重新搜索!";
    QTest::newRow("n2c.uploadLog") << "uploadLogBtn" << uploadLogRequest << "上传日志"
                                   << "日志已经上传!";
    QTest::newRow("n2c.update") << "updateBtn" << updateRequest << "更新"
                                << "设备检测更新中,2分钟后请重新搜索!";
    QTest::newRow("n2c.factory") << "factoryBtn" << QByteArray(R"({"call":"n2c.factory"})")
                                 << "恢复出厂"
                                 << "恢复出厂中,请等待设备重启(2~3分钟)!";
}

// The converter acknowledges twice: each acknowledgement opens its box, the second over the first.
void TestN2CForm::acknowledgements()
{
    QFETCH(QString, buttonName);
    QFETCH(QByteArray, request);
    QFETCH(QString, title);
    QFETCH(QString, text);

    QVERIFY(listed({"--acks", "2"}));
    boxes->answerWarning = BoxWatcher::click(QMessageBox::Yes);
    BoxWatcher *watcher = boxes.get();
    boxes->holdOpen = [watcher] { return watcher->information().size() < 2; };
    QTest::mouseClick(button(buttonName.toLatin1()), Qt::LeftButton);

    QVERIFY(waitReceived(2));
    QCOMPARE(converter->received()[1].bytes, request);
    QCOMPARE(converter->received()[1].destination, converterAddress);

    QTRY_COMPARE(boxes->information().size(), 2);
    for (const BoxWatcher::Seen &box : boxes->information()) {
        QCOMPARE(box.title, title);
        QCOMPARE(box.text, text);
        QCOMPARE(box.icon, QMessageBox::Information);
        QCOMPARE(box.buttons, QMessageBox::Ok);
    }
    QCOMPARE(boxes->mostOpen, 2);
}

void TestN2CForm::acknowledgementFlood_data()
{
    QTest::addColumn<int>("acks");
    QTest::newRow("one") << 1;
    QTest::newRow("up to the limit") << N2CForm::ackBoxLimit;
    QTest::newRow("one over the limit") << N2CForm::ackBoxLimit + 1;
    QTest::newRow("flood") << 100;
}

// Boxes nest, one event loop on another: beyond ackBoxLimit queued or open at once, further
// acknowledgements are dropped. Once they are closed, the next acknowledgement opens its box.
void TestN2CForm::acknowledgementFlood()
{
    QFETCH(int, acks);
    const int shown = qMin(acks, N2CForm::ackBoxLimit);

    QVERIFY(listed());
    BoxWatcher *watcher = boxes.get();
    boxes->holdOpen = [watcher, shown] { return watcher->information().size() < shown; };
    const QByteArray answers[] = {R"({"ack":"n2c.set"})", R"({"ack":"n2c.uploadLog"})",
                                  R"({"ack":"n2c.update"})", R"({"ack":"n2c.factory"})"};
    for (int i = 0; i < acks; ++i)
        inject(answers[i % std::size(answers)]);

    QTRY_COMPARE(boxes->information().size(), shown);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QCOMPARE(boxes->information().size(), shown);
    QCOMPARE(boxes->mostOpen, shown);

    inject(R"({"ack":"n2c.update"})");
    QTRY_COMPARE(boxes->information().size(), shown + 1);
    QCOMPARE(boxes->information().last().title, "更新");
    QTRY_VERIFY(!QApplication::activeModalWidget());
}

// The socket keeps receiving while a box is open: an answer that comes then is listed.
void TestN2CForm::infoWhileBoxOpen()
{
    QVERIFY(listed());
    bool listedWhileOpen = false;
    boxes->onOpen = [this](QMessageBox *) { inject(infoAnswer({{"uuid", "late"}})); };
    boxes->holdOpen = [this, &listedWhileOpen] {
        listedWhileOpen = uuidItems().contains("late");
        return !listedWhileOpen;
    };
    QTest::mouseClick(button("updateBtn"), Qt::LeftButton);

    QTRY_COMPARE(boxes->seen.size(), 1);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    QVERIFY(listedWhileOpen);
    QCOMPARE(uuidItems(), (QStringList {firstUuid, "late"}));
}

// A late answer from another converter leaves the baud and mode the user chose.
void TestN2CForm::lateAnswerKeepsChoice()
{
    QVERIFY(listed());
    combo("baudBox")->setCurrentText("115200");
    combo("pluginBox")->setCurrentText("TEMO协议");

    inject(infoAnswer({{"uuid", "other"}, {"baud", 4800}, {"pluginName", "OvUdp485"}}));
    QTRY_COMPARE(uuidItems(), (QStringList {firstUuid, "other"}));
    QCOMPARE(combo("uuidBox")->currentText(), firstUuid);
    QCOMPARE(label("macLabel")->text(), firstUuid);
    QCOMPARE(combo("baudBox")->currentText(), "115200");
    QCOMPARE(combo("pluginBox")->currentText(), "TEMO协议");

    QTest::mouseClick(button("configBtn"), Qt::LeftButton);
    QVERIFY(waitReceived(2));
    const QByteArray request = R"({"arg":{"baud":115200,"pluginName":"Net485"},"call":"n2c.set"})";
    QCOMPARE(converter->received()[1].bytes, request);
    QTRY_COMPARE(boxes->seen.size(), 1);

    // Choosing the other converter shows its record.
    combo("uuidBox")->setCurrentIndex(1);
    QCOMPARE(label("macLabel")->text(), "other");
    QCOMPARE(label("ipLabel")->text(), "127.0.0.1");
    QCOMPARE(combo("baudBox")->currentText(), "4800");
    QCOMPARE(combo("pluginBox")->currentText(), "网络字节协议");
}

void TestN2CForm::factoryDeclined_data()
{
    QTest::addColumn<bool>("byEnter");
    QTest::newRow("No") << false;
    QTest::newRow("Enter") << true;
}

// Declining the reset sends nothing: the next datagram the converter gets is the log upload.
void TestN2CForm::factoryDeclined()
{
    QFETCH(bool, byEnter);

    QVERIFY(listed());
    if (byEnter)
        boxes->answerWarning = [](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Return); };
    QTest::mouseClick(button("factoryBtn"), Qt::LeftButton);

    QCOMPARE(boxes->seen.size(), 1);
    const BoxWatcher::Seen warning = boxes->seen[0];
    QCOMPARE(warning.title, "恢复出厂");
    QCOMPARE(warning.text, "确定恢复出厂吗,保存配置和数据都会丢失!!");
    QCOMPARE(warning.icon, QMessageBox::Warning);
    QCOMPARE(warning.buttons, QMessageBox::Yes | QMessageBox::No);
    QCOMPARE(warning.defaultButton, QMessageBox::No);

    QTest::mouseClick(button("uploadLogBtn"), Qt::LeftButton);
    QVERIFY(waitReceived(2));
    QCOMPARE(converter->received()[1].bytes, uploadLogRequest);
    QTRY_COMPARE(boxes->seen.size(), 2);
}

void TestN2CForm::strayDatagrams_data()
{
    QTest::addColumn<QByteArray>("datagram");

    QTest::newRow("not JSON") << QByteArray("hello");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("65507 bytes") << QByteArray(65507, '{');
    QTest::newRow("JSON array") << QByteArray(R"(["n2c.info"])");
    QTest::newRow("ack in capitals") << QByteArray(R"({"ack":"N2C.INFO","arg":{"uuid":"x"}})");
    QTest::newRow("ack after a blank") << QByteArray(R"({"ack":" n2c.info","arg":{"uuid":"x"}})");
    QTest::newRow("ack of no call") << QByteArray(R"({"ack":"n2c.reboot"})");
    QTest::newRow("ack not a string") << QByteArray(R"({"ack":1,"arg":{"uuid":"x"}})");
    QTest::newRow("no ack") << QByteArray(R"({"arg":{"uuid":"x"}})");
    QTest::newRow("a request") << QByteArray(R"({"call":"n2c.set"})");
}

// A stray datagram changes nothing and opens no box; the window goes on receiving.
void TestN2CForm::strayDatagrams()
{
    QFETCH(QByteArray, datagram);

    QVERIFY(listed());
    inject(datagram);
    inject(infoAnswer({{"uuid", "next"}}));
    inject(R"({"ack":"n2c.update"})");

    QTRY_COMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].title, "更新");
    QCOMPARE(uuidItems(), (QStringList {firstUuid, "next"}));
    QCOMPARE(label("macLabel")->text(), firstUuid);
    QCOMPARE(label("ipLabel")->text(), converterAddress);
    QCOMPARE(label("versionLabel")->text(), "1.5(V2.0)");
    QCOMPARE(combo("baudBox")->currentText(), "9600");
    QCOMPARE(combo("pluginBox")->currentText(), "JSON协议");
}

// What a converter sends is shown as text: an image tag must not make a label load a file.
void TestN2CForm::labelsShowPlainText()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("big.png");
    QImage image(400, 400, QImage::Format_RGB32);
    image.fill(Qt::red);
    QVERIFY(image.save(path));
    const QString tag = QString("<img src=\"%1\">").arg(path);

    QVERIFY(listed({"--uuid", tag, "--rom", tag}));
    // A tooltip is rich text: the whole text in it shows as text too.
    for (const QString &tip : {label("macLabel")->toolTip(),
                               combo("uuidBox")->itemData(0, Qt::ToolTipRole).toString()}) {
        QTextDocument shown;
        shown.setHtml(tip);
        QCOMPARE(shown.toPlainText(), tag);
    }
    // The window no longer grows for a text: widened, it shows the tag whole.
    form->resize(form->width() + form->fontMetrics().horizontalAdvance(tag), form->height());
    QCOMPARE(label("macLabel")->text(), tag);
    QCOMPARE(label("versionLabel")->text(), "1.5(" + tag + ")");
    for (const char *name : {"macLabel", "ipLabel", "versionLabel", "ip"}) {
        QCOMPARE(label(name)->textFormat(), Qt::PlainText);
        QVERIFY2(label(name)->sizeHint().height() < image.height(), name);
    }
}

void TestN2CForm::hostileTextsKeepWindow_data()
{
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<QString>("rom");
    QTest::addColumn<QString>("uuidLine"); // the UUID as the window shows it
    QTest::addColumn<QString>("versionLine");

    const QString ws(30000, 'W');
    const QString rom = "V2.0";
    QTest::newRow("60 KB: 30,000 W then 15,000 line feeds")
        << ws + QString(15000, '\n') << rom << ws + QString(R"(\n)").repeated(15000) << "1.5(V2.0)";
    QTest::newRow("65,000 W on one line")
        << QString(65000, 'W') << rom << QString(65000, 'W') << "1.5(V2.0)";
    QTest::newRow("ROM version of 20,000 lines")
        << firstUuid << QString("V\n").repeated(20000) << firstUuid
        << "1.5(" + QString(R"(V\n)").repeated(20000) + ")";
}

// A converter whose texts are huge or many lines long becomes the current one: the window keeps
// its size and its buttons, shows each text on one line elided to its label, whole in the
// tooltip, and paints. What is stored and sent does not change.
void TestN2CForm::hostileTextsKeepWindow()
{
    QFETCH(QString, uuid);
    QFETCH(QString, rom);
    QFETCH(QString, uuidLine);
    QFETCH(QString, versionLine);

    QVERIFY(startConverter({"--uuid", uuid, "--rom", rom}));
    startForm();
    const QSize size = form->size(); // as its layout made it when shown
    QTRY_VERIFY(!label("ipLabel")->text().isEmpty());
    QCoreApplication::sendPostedEvents(); // the layout requests of the new texts

    QCOMPARE(form->size(), size);
    const QSize least = form->layout()->totalMinimumSize();
    QVERIFY2(least.width() <= size.width() && least.height() <= size.height(),
             qPrintable(QString("%1 x %2").arg(least.width()).arg(least.height())));
    for (const char *name : {"searchBtn", "configBtn", "uploadLogBtn", "updateBtn", "factoryBtn"}) {
        const QRect place(button(name)->mapTo(form.get(), QPoint()), button(name)->size());
        QVERIFY2(form->rect().contains(place), name);
    }
    verifyShowsLine(label("macLabel"), uuidLine);
    verifyShowsLine(label("versionLabel"), versionLine);
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(combo("uuidBox")->itemText(0), uuidLine);
    const QWidget *list = combo("uuidBox")->view()->window();
    QVERIFY(list->isVisible());
    QVERIFY(list->width() <= list->screen()->geometry().width());
    QVERIFY(list->height() < form->height()); // one line a row
    QVERIFY(!form->grab().isNull()); // paints every widget at the window's size

    QCOMPARE(form->deviceUuids(), QStringList {uuid});
    QCOMPARE(combo("uuidBox")->itemData(0).toString(), uuid);
    QTest::mouseClick(button("uploadLogBtn"), Qt::LeftButton);
    QVERIFY(waitReceived(2));
    QCOMPARE(converter->received()[1].bytes, uploadLogRequest);
    QCOMPARE(converter->received()[1].destination, converterAddress);
    QTRY_COMPARE(boxes->seen.size(), 1);
}

void TestN2CForm::controlCharactersShown_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");

    const struct
    {
        const char *name;
        const char *text;
        const char *line;
    } rows[] = {
        {"line feed", "a\nb", R"(a\nb)"},
        {"carriage return, line feed", "a\r\nb", R"(a\r\nb)"},
        {"tab", "a\tb", R"(a\tb)"},
        {"right-to-left override", "\u202Eabc", R"(\u202Eabc)"},
        {"zero-width space", "a\u200Bb", R"(a\u200Bb)"},
        {"line and paragraph separators", "a\u2028b\u2029c", R"(a\u2028b\u2029c)"},
        {"backslash", R"(a\b)", R"(a\\b)"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << QString(row.text) << QString(row.line);
    QTest::newRow("NUL") << QString(QChar(0)) + "a" << QString(R"(\u0000a)");
}

// Control and invisible format characters in a converter's texts are shown, not obeyed, in the
// list and the labels; the record keeps them as they came.
void TestN2CForm::controlCharactersShown()
{
    QFETCH(QString, text);
    QFETCH(QString, line);

    QVERIFY(listed());
    inject(infoAnswer({{"uuid", text}, {"romVersion", text}}));
    QTRY_COMPARE(uuidItems(), (QStringList {firstUuid, line}));
    combo("uuidBox")->setCurrentIndex(1);
    QCOMPARE(label("macLabel")->text(), line);
    QCOMPARE(label("versionLabel")->text(), "0(" + line + ")");
    QCOMPARE(combo("uuidBox")->itemData(1).toString(), text);
    QVERIFY(form->deviceUuids().contains(text));
}

// A line feed and a backslash followed by n look apart, and each selects its own converter.
void TestN2CForm::lookAlikeUuidsApart()
{
    QVERIFY(listed());
    inject(infoAnswer({{"uuid", "a\nb"}, {"baud", 4800}}));
    inject(infoAnswer({{"uuid", R"(a\nb)"}, {"baud", 19200}}));
    QTRY_COMPARE(uuidItems(), (QStringList {firstUuid, R"(a\nb)", R"(a\\nb)"}));
    combo("uuidBox")->setCurrentIndex(1);
    QCOMPARE(combo("baudBox")->currentText(), "4800");
    combo("uuidBox")->setCurrentIndex(2);
    QCOMPARE(combo("baudBox")->currentText(), "19200");
    QCOMPARE(label("macLabel")->text(), R"(a\\nb)");
}

// The limited broadcast leaves by the card with the default route alone: the converter behind
// the second card hears the query by that card's directed broadcast, and is worked as any other.
void TestN2CForm::queryReachesEveryCard()
{
    if (!hasSecondCard())
        QSKIP(secondCardOnly);
    const QString secondUuid = "behind-the-second-card";
    QVERIFY(startConverter());
    Converter second({"--uuid", secondUuid}, PeerHost::Second);
    QVERIFY(QTest::qWaitFor([&second] { return second.ready(); }));
    startForm();

    QTRY_COMPARE(uuidItems().size(), 2);
    QCOMPARE(form->deviceUuids(), (QStringList {firstUuid, secondUuid}));
    const auto destinations = [](const Converter &converter) {
        QStringList addresses;
        for (const Received &datagram : converter.received())
            addresses << (datagram.bytes == infoQuery
                              ? datagram.destination
                              : QString("not the query: " + datagram.bytes.toHex()));
        return addresses;
    };
    QTRY_COMPARE(destinations(*converter), (QStringList {"255.255.255.255", "198.51.100.255"}));
    QCOMPARE(destinations(second), QStringList {"203.0.113.255"});

    combo("uuidBox")->setCurrentIndex(uuidItems().indexOf(secondUuid));
    QCOMPARE(label("ipLabel")->text(), "203.0.113.2");
    QTest::mouseClick(button("uploadLogBtn"), Qt::LeftButton);
    QTRY_COMPARE(second.received().size(), 2);
    QCOMPARE(second.received()[1].bytes, uploadLogRequest);
    QCOMPARE(second.received()[1].destination, "203.0.113.2");
}

void TestN2CForm::listShowsWholeUuid_data()
{
    QTest::addColumn<QString>("style");
    QTest::newRow("popup sized to its contents") << "Fusion";
    QTest::newRow("popup as wide as the box") << "Windows";
}

// The selector keeps its place in the layout; its open list shows a whole UUID.
void TestN2CForm::listShowsWholeUuid()
{
    QFETCH(QString, style);
    const QString styleBefore = QApplication::style()->objectName();
    const auto restoreStyle = qScopeGuard([&] { QApplication::setStyle(styleBefore); });
    QApplication::setStyle(style);
    const QString uuid = "DBDBDBDB-DBDB-4DBD-BDBD-DBDBDBDBDBDB";
    QVERIFY(startConverter({"--uuid", uuid}));
    startForm();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const QSize boxSize = combo("uuidBox")->size();
    QTRY_VERIFY(combo("uuidBox")->view()->isVisible());

    const QAbstractItemView *view = combo("uuidBox")->view();
    const int margin = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1;
    const int needed = view->fontMetrics().horizontalAdvance(uuid) + 2 * margin;
    const int shown = view->viewport()->width();
    QVERIFY2(shown >= needed, qPrintable(QString("%1 < %2").arg(shown).arg(needed)));
    QCOMPARE(combo("uuidBox")->size(), boxSize);
}

void TestN2CForm::traceLines()
{
    QVERIFY(!lcN2c().isDebugEnabled()); // silent unless asked for
    const TraceCollector trace;

    QVERIFY(listed({"--omit", "romVersion", "--omit", "appVersion", "--omit", "pluginName"}));
    const QStringList searchLines {
        "search",
        R"(sendData "{\"call\":\"n2c.info\"}" "255.255.255.255" 12166)",
        R"(onRecvData "{\"ack\":\"n2c.info\",\"arg\":{\"baud\":9600,\"uuid\":\"00-11-22-33-44-55\"}}")",
        R"(QJsonObject({"baud":9600,"uuid":"00-11-22-33-44-55"}))",
    };
    QCOMPARE(::traceLines, searchLines);

    ::traceLines.clear();
    QTest::mouseClick(button("factoryBtn"), Qt::LeftButton);
    QCOMPARE(::traceLines, QStringList {"factory"});
}

// A send that fails shows nothing in the window and leaves the socket working; the trace says why.
void TestN2CForm::failedSendTraced()
{
    QVERIFY(listed());
    const TraceCollector trace;

    form->sendData(QByteArray(70000, 'x'), QHostAddress::LocalHost, 9); // over a datagram's limit
    QCOMPARE(::traceLines.size(), 2);
    QCOMPARE(::traceLines[1], R"(writeDatagram failed: "Datagram was too large to send")");

    QTest::mouseClick(button("uploadLogBtn"), Qt::LeftButton);
    QVERIFY(waitReceived(2));
    QCOMPARE(converter->received()[1].bytes, uploadLogRequest);
    QTRY_COMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].title, "上传日志");
}

void TestN2CForm::queryByAddress_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byEnter");
    QTest::addColumn<QString>("destination");

    QTest::newRow("converter's address, button") << converterAddress << false << converterAddress;
    QTest::newRow("converter's address, Enter") << converterAddress << true << converterAddress;
    QTest::newRow("blanks around it") << " 198.51.100.2 " << true << converterAddress;
    QTest::newRow("subnet's broadcast address") << "198.51.100.255" << false << "198.51.100.255";
}

// The query goes to the address typed, traced as the search's is; its answer is taken as a
// search's is, one entry per UUID, and the list is kept.
void TestN2CForm::queryByAddress()
{
    QFETCH(QString, typed);
    QFETCH(bool, byEnter);
    QFETCH(QString, destination);

    QVERIFY(listed());
    inject(infoAnswer({{"uuid", "other"}}));
    inject(infoAnswer({{"uuid", firstUuid}})); // now shown at 127.0.0.1
    QTRY_COMPARE(label("ipLabel")->text(), "127.0.0.1");
    const TraceCollector trace;
    queryTyped(typed, byEnter);

    const QString sent = R"(sendData "{\"call\":\"n2c.info\"}" "%1" 12166)";
    QCOMPARE(::traceLines.value(0), sent.arg(destination));
    QVERIFY(waitReceived(2));
    const Received query = converter->received()[1];
    QCOMPARE(query.bytes, infoQuery);
    QCOMPARE(query.destination, destination);
    QCOMPARE(query.port, converter->received()[0].port); // the one socket
    QTRY_COMPARE(label("ipLabel")->text(), converterAddress);
    QCOMPARE(uuidItems(), (QStringList {firstUuid, "other"}));
    QCOMPARE(label("statusLabel")->text(), "");
    QVERIFY(widget<QGroupBox>("systemGroup")->isEnabled());
    QCOMPARE(widget<QLineEdit>("addressEdit")->text(), typed); // left for the next try
}

void TestN2CForm::addressRefused_data()
{
    QTest::addColumn<QString>("typed");

    const char *rows[] = {"",
                          " ",
                          "198.51.100",
                          "198.51.100.256",
                          "198.51.100.2.1",
                          "198.51.100.2:12166",
                          "10.1",
                          "3325256706",
                          "converter.local",
                          "::1",
                          "::ffff:198.51.100.2",
                          "198.51.100.2x",
                          "198.51.100.-2"};
    for (const char *row : rows)
        QTest::newRow(row) << QString(row);
    QTest::newRow("full-width digits") << QString("１９８.５１.１００.２");
}

// A text that is not an IPv4 address sends nothing and says so in the window, without a box;
// the list and the text typed are kept.
void TestN2CForm::addressRefused()
{
    QFETCH(QString, typed);

    QVERIFY(listed());
    const TraceCollector trace;
    queryTyped(typed, true);

    QCOMPARE(label("statusLabel")->text(), "不是IPv4地址");
    QCOMPARE(label("statusLabel")->textFormat(), Qt::PlainText);
    QCOMPARE(::traceLines, QStringList());
    QCOMPARE(widget<QLineEdit>("addressEdit")->text(), typed);
    QCOMPARE(uuidItems(), QStringList {firstUuid});
    QVERIFY(boxes->seen.isEmpty());
    QCOMPARE(converter->received().size(), 1); // the search

    // A valid address then is sent, and the message goes.
    queryTyped(converterAddress);
    QCOMPARE(label("statusLabel")->text(), "");
    QVERIFY(waitReceived(2));
    QCOMPARE(converter->received()[1].destination, converterAddress);
}

// The converter behind a router hears no search; typed in, its address finds it, and its
// commands reach it there.
void TestN2CForm::routedConverterByAddress()
{
    if (!hasRoutedPeer())
        QSKIP(routedOnly);
    Converter routed({"--uuid", "routed", "--baud", "19200"}, PeerHost::Routed);
    QVERIFY(QTest::qWaitFor([&routed] { return routed.ready(); }));
    QVERIFY(listed());

    queryTyped(routedAddress, true);
    QTRY_COMPARE(uuidItems(), (QStringList {firstUuid, "routed"}));
    // Sent after the search by the same way: had the broadcast got through, it would be first.
    // The converter's own report of it may come after its answer.
    QTRY_COMPARE(routed.received().size(), 1);
    QCOMPARE(routed.received()[0].bytes, infoQuery);
    QCOMPARE(routed.received()[0].destination, routedAddress);

    combo("uuidBox")->setCurrentIndex(1);
    QCOMPARE(label("ipLabel")->text(), routedAddress);
    QCOMPARE(combo("baudBox")->currentText(), "19200");
    QTest::mouseClick(button("uploadLogBtn"), Qt::LeftButton);
    QTRY_COMPARE(routed.received().size(), 2);
    QCOMPARE(routed.received()[1].bytes, uploadLogRequest);
    QCOMPARE(routed.received()[1].destination, routedAddress);
    QTRY_COMPARE(boxes->seen.size(), 1);
    QCOMPARE(boxes->seen[0].title, "上传日志");
    QCOMPARE(converter->received().size(), 1); // the search alone
}

// One UUID answering from two addresses stays one item whose record is the latest answer's, and
// the window names both addresses below the address row, for that UUID only, until a search.
void TestN2CForm::twinShowsEveryAddress()
{
    QVERIFY(listed());
    TwinConverter twin;
    QCOMPARE(label("twinLabel")->text(), "");

    twin.answer(converter->received().first().port);
    QTRY_COMPARE(label("ipLabel")->text(), "127.0.0.1");
    QCOMPARE(uuidItems(), QStringList {firstUuid});
    QCOMPARE(combo("baudBox")->currentText(), "19200");
    QCOMPARE(label("twinLabel")->text(), "此UUID的应答地址: 198.51.100.2, 127.0.0.1");
    QCOMPARE(label("twinLabel")->textFormat(), Qt::PlainText);

    // Again from the first: the record moves back, the addresses keep their order.
    queryTyped(converterAddress);
    QTRY_COMPARE(label("ipLabel")->text(), converterAddress);
    QCOMPARE(label("twinLabel")->text(), "此UUID的应答地址: 198.51.100.2, 127.0.0.1");

    inject(infoAnswer({{"uuid", "other"}}));
    QTRY_COMPARE(uuidItems(), (QStringList {firstUuid, "other"}));
    combo("uuidBox")->setCurrentIndex(1);
    QCOMPARE(label("twinLabel")->text(), "");
    combo("uuidBox")->setCurrentIndex(0);
    QVERIFY(!label("twinLabel")->text().isEmpty());

    QTest::mouseClick(button("searchBtn"), Qt::LeftButton);
    QTRY_COMPARE(uuidItems(), QStringList {firstUuid});
    QCOMPARE(label("twinLabel")->text(), "");
}

// A converter with two cards, one in each of the host's networks: both addresses are shown, and
// a command goes to the one shown under "IP:" alone.
void TestN2CForm::twinOnTwoCards()
{
    if (!hasSecondCard())
        QSKIP(secondCardOnly);
    QVERIFY(startConverter());
    Converter second({}, PeerHost::Second);
    QVERIFY(QTest::qWaitFor([&second] { return second.ready(); }));
    startForm();

    QTRY_VERIFY(label("twinLabel")->text().contains("203.0.113.2"));
    QVERIFY(label("twinLabel")->text().contains(converterAddress));
    QCOMPARE(uuidItems(), QStringList {firstUuid});
    const QString shown = label("ipLabel")->text();
    QTest::mouseClick(button("uploadLogBtn"), Qt::LeftButton);
    QTRY_COMPARE(boxes->seen.size(), 1);

    const auto uploads = [](const Converter &unit) {
        const QList<Received> all = unit.received();
        return std::count_if(all.cbegin(), all.cend(), [](const Received &datagram) {
            return datagram.bytes == uploadLogRequest;
        });
    };
    QCOMPARE(uploads(*converter), shown == converterAddress ? 1 : 0);
    QCOMPARE(uploads(second), shown == converterAddress ? 0 : 1);
}

void TestN2CForm::factoryGoesWhereShown_data()
{
    QTest::addColumn<bool>("twinShown"); // when the button is clicked; then the other answers

    QTest::newRow("converter shown, twin answers under the box") << false;
    QTest::newRow("twin shown, converter answers under the box") << true;
}

// The reset goes to the address shown when the button was clicked, though the other unit's
// answer moves the record while the confirmation is open.
void TestN2CForm::factoryGoesWhereShown()
{
    QFETCH(bool, twinShown);

    QVERIFY(listed());
    TwinConverter twin;
    const quint16 windowPort = converter->received().first().port;
    if (twinShown) {
        twin.answer(windowPort);
        QTRY_COMPARE(label("ipLabel")->text(), "127.0.0.1");
    }
    const QString shown = label("ipLabel")->text();
    const QString other = twinShown ? converterAddress : "127.0.0.1";

    bool otherAsked = false;
    int ticks = 0;
    boxes->answerWarning = [&](QMessageBox *box) {
        if (!otherAsked) {
            otherAsked = true;
            if (twinShown)
                queryTyped(converterAddress);
            else
                twin.answer(windowPort);
        }
        // Yes once the window shows the other address (or after five seconds, to fail below).
        if (label("ipLabel")->text() == other || ++ticks > 500)
            box->button(QMessageBox::Yes)->click();
    };
    QTest::mouseClick(button("factoryBtn"), Qt::LeftButton);
    QCOMPARE(label("ipLabel")->text(), other);

    const auto converterResets = [this] {
        const QList<Received> all = converter->received();
        return std::count_if(all.cbegin(), all.cend(), [](const Received &datagram) {
            return datagram.bytes == factoryRequest;
        });
    };
    if (twinShown) {
        QTRY_COMPARE(twin.received().count(factoryRequest), 1);
        QTest::qWait(200); // a reset sent the wrong way would have come by now
        QCOMPARE(converterResets(), 0);
    } else {
        QTRY_COMPARE(converterResets(), 1);
        QTest::qWait(200);
        QCOMPARE(twin.received().count(factoryRequest), 0);
    }
}

QTEST_MAIN(TestN2CForm)
#include "tst_n2cform.moc"
