// Tests of what the workbench keeps between runs.
#include "clientform.h"
#include "settings.h"
#include "workbenchstate.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMainWindow>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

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
    before.window.setGeometry(40, 50, 700, 820);
    WorkbenchState::save(*before.page, before.window);

    Workbench after;
    WorkbenchState::restore(*after.page, after.window);
    QCoreApplication::processEvents(); // the address texts come after the start-up search
    QCOMPARE(after.fields(), before.fields());
    QCOMPARE(after.window.size(), QSize(700, 820));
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
