// Tests of the main window keeping the workbench when it closes.
#include "clientform.h"
#include "mainwindow.h"
#include "settings.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString group = QStringLiteral("workbench");

QString saved(const QString &key)
{
    return settingsValue(group, key, QString());
}

} // namespace

// The main window saves the workbench when it closes, once it keeps a page and only while that
// page lives. The pages here queue their start-up search: run inside tools/isolated.
class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void closeSavesTheKeptPage();
    void closeWithoutAPageSavesNothing();
    void closeAfterThePageWentSavesNothing();
    void keptPageGetsWhatWasSaved();
};

void TestMainWindow::initTestCase()
{
    static QTemporaryDir settings;
    QVERIFY(settings.isValid());
    // The first settings access fixes the settings folder for the whole process.
    QVERIFY(QDir::setCurrent(settings.path()));
    QCOMPARE(settingsDir(), QDir(settings.path()).canonicalPath());
}

// A page in a shown window, set up as the shell sets it up; kept by the window when keep is set.
static ClientForm *showPage(MainWindow &window, bool keep)
{
    auto *page = new ClientForm;
    window.setCentralWidget(page);
    if (!page->init())
        qFatal("the page did not initialise");
    if (keep)
        window.keepWorkbench(page);
    window.show();
    return page;
}

void TestMainWindow::init()
{
    // Empty: nothing saved since.
    for (const QString &key : {QStringLiteral("/edtBuf1"), QStringLiteral("/geometry")})
        setSettingsValue(group, key, QString());
}

void TestMainWindow::closeSavesTheKeptPage()
{
    MainWindow window;
    auto *page = showPage(window, true);
    page->findChild<QLineEdit *>(QStringLiteral("edtBuf1"))->setText(QStringLiteral("[de ad]"));

    QVERIFY(window.close());

    QCOMPARE(saved(QStringLiteral("/edtBuf1")), QStringLiteral("[de ad]"));
    QVERIFY(!saved(QStringLiteral("/geometry")).isEmpty());
}

void TestMainWindow::closeWithoutAPageSavesNothing()
{
    MainWindow window;
    showPage(window, false);

    QVERIFY(window.close());

    QCOMPARE(saved(QStringLiteral("/edtBuf1")), QString());
    QCOMPARE(saved(QStringLiteral("/geometry")), QString());
}

void TestMainWindow::closeAfterThePageWentSavesNothing()
{
    MainWindow window;
    auto *page = showPage(window, true);
    delete page;

    QVERIFY(window.close());

    QCOMPARE(saved(QStringLiteral("/geometry")), QString());
}

void TestMainWindow::keptPageGetsWhatWasSaved()
{
    setSettingsValue(group, QStringLiteral("/edtBuf1"), QStringLiteral("[ce 00 ce]"));
    MainWindow window;
    auto *page = new ClientForm;
    window.setCentralWidget(page);
    QVERIFY(page->init());

    window.keepWorkbench(page);

    QCOMPARE(page->findChild<QLineEdit *>(QStringLiteral("edtBuf1"))->text(),
             QStringLiteral("[ce 00 ce]"));
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
