// The device search against a device list and port box of its own, with no network.
#include "devicesearch.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

namespace {

// A device list and a port box as the page has them, and every broadcast the search asks for.
struct SearchBench
{
    struct Broadcast
    {
        quint16 port;
        QString data;
        QString encoding;
        // QCOMPARE on the lists needs this. Qt treats null and empty strings as equal, so an
        // encoding of either kind passes for `QString()`.
        bool operator==(const Broadcast &other) const
        {
            return port == other.port && data == other.data && encoding == other.encoding;
        }
    };

    // The members, `search` among them, are built before this body runs, so `search` is handed
    // boxes that are still empty. Adding items to an empty combo box selects the first, which
    // makes 10061 the port in both.
    SearchBench()
    {
        devices->setEditable(true);
        port->setEditable(true);
        port->addItems({"10061", "10091"});
        broadcastPort->setEditable(true);
        broadcastPort->addItems({"10061", "10071"});
        // The inner spaces differ from the `[ce 00 ce]` expected of a search, so a recorded
        // broadcast shows whether its data came from this field.
        broadcastData->setText("[ ce 00 ce ]");
        window.show();
    }

    // Declared first and so destroyed last: it owns the widgets below, and `search` is gone before
    // they are deleted.
    QWidget window;
    QComboBox *devices = new QComboBox(&window);
    QComboBox *port = new QComboBox(&window);
    QLineEdit *broadcastData = new QLineEdit(&window);
    QComboBox *broadcastPort = new QComboBox(&window);
    QCheckBox *broadcastJson = new QCheckBox(&window);
    QList<Broadcast> broadcasts;
    // Declared last because its initialiser uses the widget pointers, and its callback appends to
    // `broadcasts`, which has to exist already.
    DeviceSearch search {{devices, port, broadcastData, broadcastPort, broadcastJson},
                         [this](quint16 to, const QString &data, const QString &encoding) {
                             broadcasts.append({to, data, encoding});
                         }};

    QStringList listed() const
    {
        QStringList items;
        for (int i = 0; i < devices->count(); ++i)
            items << devices->itemText(i);
        return items;
    }
    void answer(const char *ip, const QByteArray &bytes)
    {
        search.takeAnswer(ip, bytes.constData(), bytes.size());
    }
};

const QByteArray deviceAnswer = QByteArray::fromHex("ef00ef");
using Answers = QList<QPair<QString, QByteArray>>; // sender address, datagram

} // namespace

// Lets `Broadcast` be a column type for `addColumn` and QFETCH. The macro has to stand at global
// scope, outside the namespace above.
Q_DECLARE_METATYPE(SearchBench::Broadcast)

class TestDeviceSearch : public QObject
{
    Q_OBJECT

private slots:
    void searchEmptiesListAndProbes_data();
    void searchEmptiesListAndProbes();
    void infoFollowsProbe();
    void broadcastGroup_data();
    void broadcastGroup();
    void answers_data();
    void answers();
    void newDeviceOpensList();
    void connectedPageListsNothing();
};

void TestDeviceSearch::searchEmptiesListAndProbes_data()
{
    QTest::addColumn<QString>("portText");
    QTest::addColumn<int>("port");
    QTest::newRow("first item") << "10061" << 10061;
    QTest::newRow("typed port") << "20161" << 20161;
    QTest::newRow("no number") << "port" << 0;
    // The port is kept modulo 65536: 70000 - 65536 = 4464.
    QTest::newRow("cut to 16 bits") << "70000" << 70000 % 65536;
}

void TestDeviceSearch::searchEmptiesListAndProbes()
{
    QFETCH(QString, portText);
    QFETCH(int, port);

    SearchBench bench;
    bench.devices->addItem("192.0.2.7");
    // Differs from the listed item, so the test sees that both the list and the typed text are
    // cleared.
    bench.devices->setEditText("192.0.2.9");
    bench.port->setEditText(portText);
    bench.search.search();

    QCOMPARE(bench.devices->count(), 0);
    QCOMPARE(bench.devices->currentText(), QString());
    QCOMPARE(bench.broadcasts,
             (QList<SearchBench::Broadcast> {{quint16(port), "[ce 00 ce]", "RAW"}}));
}

// The query goes with an empty encoding, so the page's json setting frames it.
void TestDeviceSearch::infoFollowsProbe()
{
    SearchBench bench;
    bench.devices->addItem("192.0.2.7");
    bench.search.searchWithInfo();

    QCOMPARE(bench.devices->count(), 0);
    // Comparing whole lists also checks the order, probe first, and that nothing else is sent.
    QCOMPARE(bench.broadcasts,
             (QList<SearchBench::Broadcast> {{10061, "[ce 00 ce]", "RAW"},
                                             {10061, R"({"call":"system.info"})", QString()}}));
}

void TestDeviceSearch::broadcastGroup_data()
{
    QTest::addColumn<QString>("portText");
    QTest::addColumn<bool>("json");
    QTest::addColumn<SearchBench::Broadcast>("broadcast");

    // The tick box picks the encoding: `RAW` without it, an empty one with it. The data goes out
    // as typed in both cases.
    QTest::newRow("probe") << "10071" << false
                           << SearchBench::Broadcast {10071, "[ ce 00 ce ]", "RAW"};
    QTest::newRow("json call") << "10061" << true
                               << SearchBench::Broadcast {10061, "[ ce 00 ce ]", QString()};
    QTest::newRow("port no number")
        << "x" << false << SearchBench::Broadcast {0, "[ ce 00 ce ]", "RAW"};
}

// The group's own port, not the search's; the device list stays as it is.
void TestDeviceSearch::broadcastGroup()
{
    QFETCH(QString, portText);
    QFETCH(bool, json);
    QFETCH(SearchBench::Broadcast, broadcast);

    SearchBench bench;
    bench.devices->addItem("192.0.2.7");
    // Set to a port that no row uses, so a broadcast taking its port from the wrong box would
    // fail.
    bench.port->setEditText("20161");
    bench.broadcastPort->setEditText(portText);
    bench.broadcastJson->setChecked(json);
    bench.search.broadcastBuffer();

    QCOMPARE(bench.broadcasts, QList<SearchBench::Broadcast> {broadcast});
    QCOMPARE(bench.listed(), QStringList {"192.0.2.7"});
}

void TestDeviceSearch::answers_data()
{
    QTest::addColumn<Answers>("answers");
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("one device") << Answers {{"198.51.100.2", deviceAnswer}}
                                << QStringList {"198.51.100.2"};
    QTest::newRow("same device twice")
        << Answers {{"198.51.100.2", deviceAnswer}, {"198.51.100.2", QByteArray("\xef", 1)}}
        << QStringList {"198.51.100.2"};
    // The first to answer sorts after the second, so a sorted list would fail; the third datagram
    // repeats a known sender and adds nothing.
    QTest::newRow("two devices in order of answer") << Answers {{"203.0.113.2", deviceAnswer},
                                                                {"198.51.100.2", deviceAnswer},
                                                                {"203.0.113.2", deviceAnswer}}
                                                    << QStringList {"203.0.113.2", "198.51.100.2"};
    // Size 0 leaves no first byte to judge by, so nothing is listed.
    QTest::newRow("empty answer") << Answers {{"198.51.100.2", QByteArray()}} << QStringList();
    // `ef` is present but not in front: only the first byte counts.
    QTest::newRow("other first byte")
        << Answers {{"198.51.100.2", QByteArray::fromHex("00ef00")}} << QStringList();
}

void TestDeviceSearch::answers()
{
    QFETCH(Answers, answers);
    QFETCH(QStringList, listed);

    SearchBench bench;
    for (const auto &[ip, bytes] : answers)
        bench.search.takeAnswer(ip, bytes.constData(), bytes.size());
    QCOMPARE(bench.listed(), listed);
    // Taking answers must not send anything in return.
    QVERIFY(bench.broadcasts.isEmpty());
}

void TestDeviceSearch::newDeviceOpensList()
{
    SearchBench bench;
    bench.answer("198.51.100.2", deviceAnswer);
    QVERIFY(bench.devices->view()->isVisible());
    // Closed by hand, so that if the list were visible after the second answer, that answer would
    // have opened it.
    bench.devices->hidePopup();

    bench.answer("198.51.100.2", deviceAnswer);
    QVERIFY(!bench.devices->view()->isVisible());
}

void TestDeviceSearch::connectedPageListsNothing()
{
    SearchBench bench;
    // A disabled address box is how the search sees that the page is connected; even a valid
    // answer is then ignored.
    bench.devices->setEnabled(false);
    bench.answer("198.51.100.2", deviceAnswer);
    QCOMPARE(bench.devices->count(), 0);
}

// The widgets need a full QApplication, which the GUI-less main does not create.
QTEST_MAIN(TestDeviceSearch)
#include "tst_devicesearch.moc"
