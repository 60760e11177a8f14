// Tests of what the workbench keeps between runs.
#include "clientform.h"
#include "settings.h"
#include "workbenchstate.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

const QString group = QStringLiteral("workbench");

// A workbench page as the shell builds it, in its main window; the start-up search is dropped.
struct Workbench
{
    Workbench()
    {
        window.setCentralWidget(page);
        page->init();
        QCoreApplication::removePostedEvents(page, QEvent::MetaCall);
    }

    template <typename T = QWidget> T *widget(const char *name) const
    {
        return page->findChild<T *>(QLatin1String(name));
    }

    // Every field the state keeps, as text.
    QStringList fields() const
    {
        QStringList texts;
        for (const char *name :
             {"edtBuf0", "edtBuf1", "edtBuf2", "edtBuf3", "autoSendBuf", "boardCastData"})
            texts << widget<QLineEdit>(name)->text();
        for (const char *name : {"checkBoxAuto", "boardCastJson", "checkBoxRaw", "checkBox"})
            texts << QString::number(widget<QAbstractButton>(name)->isChecked());
        texts << QString::number(widget<QSpinBox>("spinBox")->value());
        for (const char *name : {"boardcastPort", "cmbPort", "cmbAddr"})
            texts << widget<QComboBox>(name)->currentText();
        return texts;
    }

    QMainWindow window;
    ClientForm *page = new ClientForm; // the window's
};

// A main window's geometry as Qt saves it (5.15 writes version 3, 5.3 wrote version 1): the
// frame around the client area (a title bar of 24 pixels and borders of 4), the normal geometry
// and the client area alike, on the given screen.
QByteArray savedGeometry(const QRect &client, qint32 screen = 0, qint32 screenWidth = 800,
                         quint16 version = 3)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_4_0);
    const QRect frame = client.marginsAdded(QMargins(4, 24, 4, 4));
    out << quint32(0x1D9D0CB) << version << quint16(0) << frame << client << screen << quint8(0)
        << quint8(0);
    if (version > 1)
        out << screenWidth;
    if (version > 2)
        out << client;
    return bytes;
}

// Where a window too large for the test screen comes back: all of its available area, less the
// frame of savedGeometry().
QRect wholeScreen()
{
    return QGuiApplication::primaryScreen()->availableGeometry().marginsRemoved(
        QMargins(4, 24, 4, 4));
}

QSettings &file()
{
    static QSettings settings(settingsDir() + QStringLiteral("/orvane.ini"), QSettings::IniFormat);
    settings.sync();
    return settings;
}

} // namespace

class TestWorkbenchState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void nothingSavedChangesNothing();
    void savedFieldsComeBack();
    void partlySavedGroupKeepsTheRest();
    void jsonBoxTellsThePage();
    void pageOnItsOwnWritesNothing();
    void outOfRangeStaysOut_data();
    void outOfRangeStaysOut();
    void geometryFitsTheScreen_data();
    void geometryFitsTheScreen();
    void damagedGeometryStaysOut_data();
    void damagedGeometryStaysOut();

private:
    QTemporaryDir m_settings;
};

void TestWorkbenchState::initTestCase()
{
    QVERIFY(m_settings.isValid());
    // The first settings access fixes the settings folder for the whole process.
    QVERIFY(QDir::setCurrent(m_settings.path()));
    QCOMPARE(settingsDir(), QDir(m_settings.path()).canonicalPath());
}

// Settings objects of one file share what they hold: clearing this one clears the helpers' too.
void TestWorkbenchState::init()
{
    file().clear();
}

void TestWorkbenchState::nothingSavedChangesNothing()
{
    Workbench fresh;
    const QStringList defaults = fresh.fields();
    Workbench restored;
    WorkbenchState::restore(*restored.page, restored.window);
    QCoreApplication::processEvents();
    QCOMPARE(restored.fields(), defaults);
}

void TestWorkbenchState::savedFieldsComeBack()
{
    Workbench before;
    const QStringList rows {"[01]", "[02]", "[03]", "[04]", "[cf 00 cf]", "[ce 00 ce]"};
    const char *const edits[]
        = {"edtBuf0", "edtBuf1", "edtBuf2", "edtBuf3", "autoSendBuf", "boardCastData"};
    for (int i = 0; i < rows.size(); ++i)
        before.widget<QLineEdit>(edits[i])->setText(rows[i]);
    for (const char *box : {"checkBoxAuto", "boardCastJson", "checkBoxRaw", "checkBox"})
        before.widget<QAbstractButton>(box)->toggle();
    before.widget<QSpinBox>("spinBox")->setValue(250);
    before.widget<QComboBox>("boardcastPort")->setEditText("10071");
    before.widget<QComboBox>("cmbPort")->setEditText("10091");
    before.widget<QComboBox>("cmbAddr")->setEditText("198.51.100.2");
    before.window.setGeometry(40, 50, 700, 520); // within the test screen of 800 x 600
    WorkbenchState::save(*before.page, before.window);

    Workbench after;
    WorkbenchState::restore(*after.page, after.window);
    QCoreApplication::processEvents(); // the address texts come after the start-up search
    QCOMPARE(after.fields(), before.fields());
    QCOMPARE(after.window.size(), QSize(700, 520));
}

void TestWorkbenchState::partlySavedGroupKeepsTheRest()
{
    Workbench fresh;
    QStringList expected = fresh.fields();
    setSettingsValue(QStringLiteral("workbench"), QStringLiteral("/edtBuf2"), QStringLiteral("x"));
    setSettingsValue(QStringLiteral("workbench"), QStringLiteral("/spinBox"), QStringLiteral("7"));
    expected[2] = "x";
    expected[10] = "7";

    Workbench restored;
    WorkbenchState::restore(*restored.page, restored.window);
    QCoreApplication::processEvents();
    QCOMPARE(restored.fields(), expected);
}

void TestWorkbenchState::outOfRangeStaysOut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("saved");
    QTest::addColumn<QString>("shown"); // what the widget shows once restored

    // The search port is the port box's text cut to 16 bits, the interval box clamps.
    const struct
    {
        const char *row;
        const char *name;
        const char *saved;
        const char *shown;
    } rows[] = {
        {"port 99999", "cmbPort", "99999", "10061"},
        {"port 65536", "cmbPort", "65536", "10061"},
        {"port -1", "cmbPort", "-1", "10061"},
        {"port no number", "cmbPort", "port", "10061"},
        {"port 65535", "cmbPort", "65535", "65535"},
        {"port with blanks", "cmbPort", " 10091 ", " 10091 "},
        {"broadcast port 70000", "boardcastPort", "70000", "10061"},
        {"broadcast port 10081", "boardcastPort", "10081", "10081"},
        {"interval -5", "spinBox", "-5", "10000"},
        {"interval 0", "spinBox", "0", "10000"},
        {"interval 1000000", "spinBox", "1000000", "10000"},
        {"interval past 32 bits", "spinBox", "4294967301", "10000"},
        {"interval no number", "spinBox", "ten", "10000"},
        {"interval 1", "spinBox", "1", "1"},
        {"interval 999999", "spinBox", "999999", "999999"},
    };
    for (const auto &row : rows)
        QTest::newRow(row.row) << row.name << row.saved << row.shown;
}

// A value the widget would wrap or clamp is not restored: the default stays.
void TestWorkbenchState::outOfRangeStaysOut()
{
    QFETCH(QString, name);
    QFETCH(QString, saved);
    QFETCH(QString, shown);

    setSettingsValue(group, '/' + name, saved);
    Workbench restored;
    WorkbenchState::restore(*restored.page, restored.window);
    QCoreApplication::processEvents(); // the port texts come after the start-up search
    if (auto *spin = restored.widget<QSpinBox>(name.toLatin1()))
        QCOMPARE(QString::number(spin->value()), shown);
    else
        QCOMPARE(restored.widget<QComboBox>(name.toLatin1())->currentText(), shown);
}

void TestWorkbenchState::geometryFitsTheScreen_data()
{
    QTest::addColumn<QByteArray>("saved");
    QTest::addColumn<QRect>("restored"); // the client area, on the test screen of 800 x 600

    constexpr int most = std::numeric_limits<int>::max();
    constexpr int least = std::numeric_limits<int>::min();
    QTest::newRow("fits") << savedGeometry({40, 50, 700, 500}) << QRect(40, 50, 700, 500);
    QTest::newRow("100000 square far up and left")
        << savedGeometry({-50000, -50000, 100000, 100000}) << wholeScreen();
    QTest::newRow("from a larger second screen")
        << savedGeometry({2000, 100, 2400, 1300}, 1, 2560) << wholeScreen();
    QTest::newRow("off to the right and below")
        << savedGeometry({5000, 5000, 300, 200}) << QRect(496, 396, 300, 200);
    QTest::newRow("partly above and right")
        << savedGeometry({600, -100, 400, 300}) << QRect(396, 24, 400, 300);
    QTest::newRow("screen that is gone, on this one")
        << savedGeometry({40, 50, 300, 200}, 3, 800) << QRect(40, 50, 300, 200);
    QTest::newRow("frame at the ends of int")
        << savedGeometry(QRect(QPoint(least + 4, least + 24), QPoint(most - 4, most - 4)))
        << wholeScreen();
    QTest::newRow("saved by Qt 5.3")
        << savedGeometry({-3000, 40, 700, 500}, 0, 800, 1) << QRect(4, 40, 700, 500);
}

// The window is given a size and place on the screen before it is shown: nothing of it off the
// screen, nothing larger. The window here holds no page: the page's layout wants more width than
// the test screen's 800 pixels, which no saved geometry changes.
void TestWorkbenchState::geometryFitsTheScreen()
{
    QFETCH(QByteArray, saved);
    QFETCH(QRect, restored);

    setSettingsValue(group, QStringLiteral("/geometry"), QString::fromLatin1(saved.toBase64()));
    ClientForm page;
    page.init();
    QCoreApplication::removePostedEvents(&page, QEvent::MetaCall); // the start-up search
    QMainWindow window;
    window.setCentralWidget(new QWidget);
    WorkbenchState::restore(page, window);
    QCOMPARE(window.geometry(), restored);

    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.geometry(), restored);
    const QRect frame = window.frameGeometry();
    QVERIFY2(window.screen()->availableGeometry().contains(frame),
             qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                            .arg(frame.x())
                            .arg(frame.y())
                            .arg(frame.width())
                            .arg(frame.height())));
}

void TestWorkbenchState::damagedGeometryStaysOut_data()
{
    QTest::addColumn<QByteArray>("saved");

    const QByteArray fits = savedGeometry({40, 50, 700, 500});
    QTest::newRow("not a geometry") << QByteArray("damaged settings file");
    QTest::newRow("cut short") << fits.left(fits.size() - 1);
    QTest::newRow("a newer version") << savedGeometry({40, 50, 700, 500}, 0, 800, 4);
    QTest::newRow("no width") << savedGeometry({40, 50, 0, 500});
    QTest::newRow("negative height") << savedGeometry({40, 50, 700, -500});
    QTest::newRow("empty") << QByteArray();
}

// What is not a window's geometry leaves the window as it was.
void TestWorkbenchState::damagedGeometryStaysOut()
{
    QFETCH(QByteArray, saved);

    setSettingsValue(group, QStringLiteral("/geometry"), QString::fromLatin1(saved.toBase64()));
    Workbench workbench;
    const QRect before = workbench.window.geometry();
    WorkbenchState::restore(*workbench.page, workbench.window);
    QCOMPARE(workbench.window.geometry(), before);
}

// The page frames by its json box's clicked signal, not by the box's state alone.
void TestWorkbenchState::jsonBoxTellsThePage()
{
    setSettingsValue(QStringLiteral("workbench"), QStringLiteral("/checkBox"), QStringLiteral("0"));
    Workbench restored;
    QSignalSpy clicked(restored.widget<QAbstractButton>("checkBox"), &QAbstractButton::clicked);
    QVERIFY(clicked.isValid());
    WorkbenchState::restore(*restored.page, restored.window);
    QVERIFY(!restored.widget<QAbstractButton>("checkBox")->isChecked());
    QCOMPARE(clicked.size(), 1);
}

void TestWorkbenchState::pageOnItsOwnWritesNothing()
{
    {
        Workbench alone;
        alone.widget<QLineEdit>("edtBuf0")->setText("typed");
        alone.window.close();
    }
    QVERIFY(!file().childGroups().contains(QStringLiteral("workbench")));
}

QTEST_MAIN(TestWorkbenchState)
#include "tst_workbenchstate.moc"
