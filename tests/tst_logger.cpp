#include "logger.h"
#include "settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString sentTitle = QStringLiteral("[TCP]10.0.0.5:10061 <---");
const QString receivedTitle = QStringLiteral("[UDP]10.0.0.5:10061 --->");
const QString separator = QStringLiteral("\nASCII: "); // the form's, between header and payload
const QString untouched = QStringLiteral("untouched"); // text of a detail view left alone

// The widgets a form hands to its Logger; the check box is the hidden "Write log" box.
struct Pane
{
    Pane()
    {
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *widget : std::initializer_list<QWidget *> {list, detail})
            layout->addWidget(widget);
        writeLog->hide();
        list->setHeaderHidden(true);
        list->setWordWrap(true);
        window.resize(400, 300);
        logger.setup(list, writeLog, detail);
    }

    void dump(const QString &title, const QByteArray &bytes)
    {
        logger.output(title, bytes.constData(), static_cast<quint32>(bytes.size()));
    }

    // A form may hand its Logger new widgets; the old ones stay in the window.
    void rebind()
    {
        list = new QTreeWidget(&window);
        detail = new QPlainTextEdit(&window);
        logger.setup(list, writeLog, detail);
    }

    QStringList topTexts() const
    {
        QStringList texts;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            texts << list->topLevelItem(i)->text(0);
        return texts;
    }

    QWidget window;
    QTreeWidget *list = new QTreeWidget(&window);
    QCheckBox *writeLog = new QCheckBox(&window);
    QPlainTextEdit *detail = new QPlainTextEdit(&window);
    Logger logger;
};

// Plays one step of a story told in a test table: "sent <payload>", "received <payload>",
// "message <text>", "hide received", "clear" or "rebind".
void play(Pane &pane, const QString &step)
{
    const QString verb = step.section(' ', 0, 0);
    const QString argument = step.section(' ', 1);
    if (verb == "sent")
        pane.dump(sentTitle, argument.toUtf8());
    else if (verb == "received")
        pane.dump(receivedTitle, argument.toUtf8());
    else if (verb == "message")
        pane.logger.output(argument);
    else if (step == "hide received")
        pane.logger.setNoRecv(true);
    else if (step == "clear")
        pane.logger.clear();
    else if (step == "rebind")
        pane.rebind();
    else
        QFAIL(qPrintable("unknown step " + step));
}

// What the form used to show by reading the newest entry back out of the list.
QString lastDumpInList(const QTreeWidget &list)
{
    const QTreeWidgetItem *entry = list.topLevelItem(list.topLevelItemCount() - 1);
    if (!entry || entry->childCount() == 0)
        return untouched;
    return entry->text(0) + separator + entry->child(0)->text(0);
}

QDateTime at(int year, int month, int day, int h, int m, int s, int ms)
{
    return QDateTime(QDate(year, month, day), QTime(h, m, s, ms));
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

// Opens the context menu of widget, as a right click does, and picks the action named text
// with the keyboard; the menu runs its own loop until then.
void pickFromMenu(QWidget *widget, const QString &text)
{
    QString picked;
    QTimer::singleShot(0, widget, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *action : menu->actions()) {
            if (action->text() == text) {
                menu->setActiveAction(action);
                picked = text;
            }
        }
        QTest::keyClick(menu, picked.isEmpty() ? Qt::Key_Escape : Qt::Key_Return);
    });
    emit widget->customContextMenuRequested(QPoint(2, 2));
    QCOMPARE(picked, text);
}

} // namespace

class TestLogger : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void entryTexts_data();
    void entryTexts();
    void fileEntriesFollowOneAnother();
    void trimming_data();
    void trimming();
    void hideReceived_data();
    void hideReceived();
    void autoExpand();
    void autoScroll();
    void detailFollowsSelection();
    void copyFromListMenu_data();
    void copyFromListMenu();
    void detailMenu();
    void clearInMenuOnlyAsks();
    void showLastDump_data();
    void showLastDump();
    void nothingWrittenWhileWritingOff();
    void deletedDirectoryIsMadeAgain();
    void midnightStartsNewFile();
    void stampsAreLocalTime_data();
    void stampsAreLocalTime();

private:
    QString logPath(const QString &name) const;

    QTemporaryDir m_settings;
    QDateTime m_now = at(2024, 3, 5, 12, 34, 56, 789);
    std::unique_ptr<Pane> m_pane;
};

void TestLogger::initTestCase()
{
    QVERIFY(m_settings.isValid());
    // The first settings access fixes the settings folder for the whole process.
    QVERIFY(QDir::setCurrent(m_settings.path()));
    QCOMPARE(settingsDir(), QDir(m_settings.path()).canonicalPath());
}

void TestLogger::init()
{
    for (const QString &entry :
         QDir(settingsDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        QVERIFY(QFileInfo(settingsDir() + '/' + entry).isDir()
                    ? QDir(settingsDir() + '/' + entry).removeRecursively()
                    : QFile::remove(settingsDir() + '/' + entry));
    }
    m_now = at(2024, 3, 5, 12, 34, 56, 789);
    m_pane = std::make_unique<Pane>();
    m_pane->logger.setClock([this] { return m_now; });
}

QString TestLogger::logPath(const QString &name) const
{
    return settingsDir() + '/' + name;
}

void TestLogger::entryTexts_data()
{
    QTest::addColumn<bool>("isDump");
    QTest::addColumn<QString>("text"); // message, or dump title
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("children");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("message") << false << "TCP connection to 10.0.0.5:10061 opened!" << QByteArray()
                             << "12:34:56.789 MSG TCP connection to 10.0.0.5:10061 opened!"
                             << QStringList()
                             << QByteArray("12:34:56.789 MSG TCP connection to 10.0.0.5:10061 "
                                           "opened!\n\n");
    QTest::newRow("dump") << true << sentTitle << QByteArray("Hi")
                          << "12:34:56.789 [TCP]10.0.0.5:10061 <--- <2> [48 69 ]"
                          << QStringList {"Hi"}
                          << QByteArray("12:34:56.789 [TCP]10.0.0.5:10061 <--- <2> [48 69 ]Hi");
    QTest::newRow("zero bytes") << true << sentTitle << QByteArray()
                                << "12:34:56.789 [TCP]10.0.0.5:10061 <--- <0> []"
                                << QStringList {""}
                                << QByteArray("12:34:56.789 [TCP]10.0.0.5:10061 <--- <0> []");
    const QByteArray large(64 * 1024, 'A'); // a whole read: the item keeps every byte
    const QString largeHeader = "12:34:56.789 [UDP]10.0.0.5:10061 ---> <65536> ["
        + QString::fromLatin1(large.toHex(' ').toUpper()) + " ]";
    QTest::newRow("64 KiB") << true << receivedTitle << large << largeHeader
                            << QStringList {QString::fromLatin1(large)}
                            << largeHeader.toUtf8() + large;
    QTest::newRow("utf-8 payload with line break")
        << true << receivedTitle << QByteArray("\xC3\xA9\n")
        << "12:34:56.789 [UDP]10.0.0.5:10061 ---> <3> [C3 A9 0A ]"
        << QStringList {QString::fromUtf8("\xC3\xA9\n")}
        << QByteArray("12:34:56.789 [UDP]10.0.0.5:10061 ---> <3> [C3 A9 0A ]\xC3\xA9\n");
}

void TestLogger::entryTexts()
{
    QFETCH(bool, isDump);
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, entry);
    QFETCH(QStringList, children);
    QFETCH(QByteArray, file);

    m_pane->writeLog->setChecked(true);
    if (isDump)
        m_pane->dump(text, bytes);
    else
        m_pane->logger.output(text);

    QCOMPARE(m_pane->topTexts(), QStringList {entry});
    QTreeWidgetItem *item = m_pane->list->topLevelItem(0);
    QStringList childTexts;
    for (int i = 0; i < item->childCount(); ++i)
        childTexts << item->child(i)->text(0);
    QCOMPARE(childTexts, children);
    QCOMPARE(readFile(logPath("20240305.log")), file);
}

void TestLogger::fileEntriesFollowOneAnother()
{
    QFile earlier(logPath("20240305.log"));
    QVERIFY(earlier.open(QIODevice::WriteOnly));
    earlier.write("earlier\n");
    earlier.close();
    m_pane->writeLog->setChecked(true);

    m_pane->dump(sentTitle, QByteArray());
    m_pane->dump(receivedTitle, "ok");
    m_pane->logger.output("done");

    QCOMPARE(readFile(earlier.fileName()),
             QByteArray("earlier\n"
                        "12:34:56.789 [TCP]10.0.0.5:10061 <--- <0> []"
                        "12:34:56.789 [UDP]10.0.0.5:10061 ---> <2> [6F 6B ]ok"
                        "12:34:56.789 MSG done\n\n"));
}

void TestLogger::trimming_data()
{
    QTest::addColumn<int>("existing");
    QTest::addColumn<QString>("nextTitle"); // empty: a message
    QTest::addColumn<bool>("noRecv");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("first");
    QTest::addColumn<int>("removals");

    QTest::newRow("100 and a message") << 100 << "" << false << 71 << "MSG 31" << 1;
    QTest::newRow("100 and a dump") << 100 << sentTitle << false << 71 << "MSG 31" << 1;
    QTest::newRow("99 and a message") << 99 << "" << false << 100 << "MSG 1" << 0;
    QTest::newRow("100 and a hidden dump") << 100 << receivedTitle << true << 100 << "MSG 1" << 0;
}

void TestLogger::trimming()
{
    QFETCH(int, existing);
    QFETCH(QString, nextTitle);
    QFETCH(bool, noRecv);
    QFETCH(int, count);
    QFETCH(QString, first);
    QFETCH(int, removals);

    for (int i = 1; i <= existing; ++i)
        m_pane->logger.output(QString::number(i));
    m_pane->logger.setNoRecv(noRecv);
    QSignalSpy removed(m_pane->list->model(), &QAbstractItemModel::rowsAboutToBeRemoved);
    QVERIFY(removed.isValid());

    if (nextTitle.isEmpty())
        m_pane->logger.output(QString::number(existing + 1));
    else
        m_pane->dump(nextTitle, "next");

    QCOMPARE(m_pane->list->topLevelItemCount(), count);
    QVERIFY2(m_pane->topTexts().first().endsWith(first), qPrintable(m_pane->topTexts().first()));
    QCOMPARE(removed.count(), removals);
    if (removals) // the oldest 30 in one go
        QCOMPARE(removed.first(), QVariantList({QModelIndex(), 0, 29}));
}

void TestLogger::hideReceived_data()
{
    QTest::addColumn<QString>("title"); // empty: a message
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<int>("children");

    QTest::newRow("received dump") << receivedTitle << QByteArray("x") << false << 0;
    QTest::newRow("sent dump") << sentTitle << QByteArray("x") << true << 1;
    QTest::newRow("sent payload with an arrow") << sentTitle << QByteArray("a-->b") << true << 0;
    QTest::newRow("sent payload starting with an arrow")
        << sentTitle << QByteArray("-->b") << true << 1;
    QTest::newRow("sent payload opening with an arrow, another later")
        << sentTitle << QByteArray("-->b-->") << true << 1;
    QTest::newRow("message with an arrow") << "" << QByteArray("a --> b") << false << 0;
}

void TestLogger::hideReceived()
{
    QFETCH(QString, title);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, shown);
    QFETCH(int, children);

    m_pane->dump(receivedTitle, "before");
    m_pane->logger.setNoRecv(true);
    m_pane->writeLog->setChecked(true);
    if (title.isEmpty())
        m_pane->logger.output(QString::fromUtf8(bytes));
    else
        m_pane->dump(title, bytes);

    QCOMPARE(m_pane->list->topLevelItemCount(), shown ? 2 : 1); // earlier entries stay
    QCOMPARE(m_pane->list->topLevelItem(0)->childCount(), 1);
    if (shown)
        QCOMPARE(m_pane->list->topLevelItem(1)->childCount(), children);
    // Hidden or not, the entry is in the file.
    QVERIFY(readFile(logPath("20240305.log")).endsWith(bytes + (title.isEmpty() ? "\n\n" : "")));
}

void TestLogger::autoExpand()
{
    m_pane->logger.setAutoExpand(false);
    m_pane->dump(sentTitle, "one");
    m_pane->logger.output("message");
    m_pane->dump(sentTitle, "two");
    QTreeWidgetItem *firstDump = m_pane->list->topLevelItem(0);
    QVERIFY(!firstDump->isExpanded());
    QVERIFY(!m_pane->list->topLevelItem(2)->isExpanded());

    m_pane->logger.setAutoExpand(true);
    QVERIFY(firstDump->isExpanded());
    QVERIFY(m_pane->list->topLevelItem(2)->isExpanded());
    m_pane->dump(sentTitle, "three");
    QVERIFY(m_pane->list->topLevelItem(3)->isExpanded());

    m_pane->logger.setAutoExpand(false);
    QVERIFY(!firstDump->isExpanded());
}

void TestLogger::autoScroll()
{
    m_pane->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_pane->window));
    QScrollBar *bar = m_pane->list->verticalScrollBar();
    for (int i = 0; i < 60; ++i)
        m_pane->logger.output(QString::number(i));
    // A flood of entries shares one scroll, made when the event loop runs.
    QTRY_VERIFY(bar->maximum() > 0);
    QTRY_COMPARE(bar->value(), bar->maximum());

    m_pane->list->scrollToTop();
    const int maximum = bar->maximum();
    m_pane->logger.output("more");
    m_pane->logger.setAutoScroll(false); // before the loop runs: no scroll follows
    QTRY_VERIFY(bar->maximum() > maximum);
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), 0);

    m_pane->logger.setAutoScroll(true); // scrolls at once
    QCOMPARE(bar->value(), bar->maximum());

    m_pane->list->scrollToTop();
    m_pane->logger.setNoRecv(true);
    m_pane->dump(receivedTitle, "hidden");
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), 0); // an entry that is not shown does not scroll
}

void TestLogger::detailFollowsSelection()
{
    m_pane->dump(sentTitle, "payload\nline two");
    QTreeWidgetItem *header = m_pane->list->topLevelItem(0);

    header->child(0)->setSelected(true);
    QCOMPARE(m_pane->detail->toPlainText(), QString("payload\nline two"));
    m_pane->list->clearSelection();
    QCOMPARE(m_pane->detail->toPlainText(), QString());
    header->setSelected(true);
    QCOMPARE(m_pane->detail->toPlainText(), header->text(0));

    m_pane->logger.clear();
    QCOMPARE(m_pane->list->topLevelItemCount(), 0);
    QCOMPARE(m_pane->detail->toPlainText(), QString());
}

void TestLogger::copyFromListMenu_data()
{
    QTest::addColumn<bool>("select");
    QTest::newRow("a selected header") << true;
    QTest::newRow("nothing selected") << false;
}

void TestLogger::copyFromListMenu()
{
    QFETCH(bool, select);
    m_pane->dump(sentTitle, "Hi");
    QTreeWidgetItem *header = m_pane->list->topLevelItem(0);
    header->setSelected(select);
    QApplication::clipboard()->setText("untouched");

    pickFromMenu(m_pane->list, "Copy");

    QCOMPARE(QApplication::clipboard()->text(),
             select ? "12:34:56.789 [TCP]10.0.0.5:10061 <--- <2> [48 69 ]" : "untouched");
}

void TestLogger::detailMenu()
{
    m_pane->dump(sentTitle, "the whole payload");
    m_pane->list->topLevelItem(0)->child(0)->setSelected(true);
    QApplication::clipboard()->setText("untouched");

    pickFromMenu(m_pane->detail, "Copy"); // no text selected yet
    QCOMPARE(QApplication::clipboard()->text(), QString("untouched"));
    pickFromMenu(m_pane->detail, "Select All");
    pickFromMenu(m_pane->detail, "Copy");
    QCOMPARE(QApplication::clipboard()->text(), QString("the whole payload"));
}

void TestLogger::clearInMenuOnlyAsks()
{
    QSignalSpy clearLog(&m_pane->logger, &Logger::clearLog);
    QVERIFY(clearLog.isValid());
    m_pane->logger.output("stays");

    pickFromMenu(m_pane->list, "Clear");

    QCOMPARE(clearLog.count(), 1);
    QCOMPARE(m_pane->list->topLevelItemCount(), 1);
}

void TestLogger::showLastDump_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown"); // in the detail view afterwards

    const QString hi = "12:34:56.789 [TCP]10.0.0.5:10061 <--- <2> [48 69 ]" + separator + "Hi";
    QTest::newRow("nothing logged") << QStringList() << untouched;
    QTest::newRow("sent dump") << QStringList {"sent Hi"} << hi;
    QTest::newRow("received dump")
        << QStringList {"received x"}
        << "12:34:56.789 [UDP]10.0.0.5:10061 ---> <1> [78 ]" + separator + "x";
    QTest::newRow("zero-byte dump")
        << QStringList {"sent "} << "12:34:56.789 [TCP]10.0.0.5:10061 <--- <0> []" + separator;
    QTest::newRow("message after a dump") << QStringList {"sent Hi", "message done"} << untouched;
    QTest::newRow("dump after a message") << QStringList {"message done", "sent Hi"} << hi;
    QTest::newRow("hidden received dump after a sent one")
        << QStringList {"sent Hi", "hide received", "received x"} << hi;
    QTest::newRow("hidden message after a dump")
        << QStringList {"sent Hi", "hide received", "message a --> b"} << hi;
    QTest::newRow("sent dump whose payload hid its child")
        << QStringList {"sent Hi", "hide received", "sent a-->b"} << untouched;
    QTest::newRow("cleared") << QStringList {"sent Hi", "clear"} << untouched;
    QTest::newRow("dump after clearing") << QStringList {"sent ok", "clear", "sent Hi"} << hi;
    QTest::newRow("rebound") << QStringList {"sent Hi", "rebind"} << untouched;
    QTest::newRow("dump after rebinding") << QStringList {"sent ok", "rebind", "sent Hi"} << hi;
}

void TestLogger::showLastDump()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);

    for (const QString &step : steps)
        play(*m_pane, step);
    m_pane->detail->setPlainText(untouched);
    m_pane->logger.showLastDump(separator);

    QCOMPARE(m_pane->detail->toPlainText(), shown);
    QCOMPARE(lastDumpInList(*m_pane->list), shown); // the same as reading the list back
}

void TestLogger::nothingWrittenWhileWritingOff()
{
    m_pane->logger.setProperty("dir", "logs/today");
    for (int i = 0; i < 3; ++i) {
        m_pane->logger.output("message");
        m_pane->dump(receivedTitle, "bytes");
    }
    QCOMPARE(m_pane->list->topLevelItemCount(), 6);
    QCOMPARE(QDir(settingsDir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    m_pane->writeLog->setChecked(true);
    m_pane->logger.output("now");
    QCOMPARE(readFile(logPath("logs/today/20240305.log")), QByteArray("12:34:56.789 MSG now\n\n"));
}

void TestLogger::deletedDirectoryIsMadeAgain()
{
    m_pane->logger.setProperty("dir", "logs");
    m_pane->writeLog->setChecked(true);
    m_pane->logger.output("first");
    QVERIFY(QFile::exists(logPath("logs/20240305.log")));

    QVERIFY(QDir(logPath("logs")).removeRecursively());
    m_pane->logger.output("second");

    QCOMPARE(readFile(logPath("logs/20240305.log")), QByteArray("12:34:56.789 MSG second\n\n"));
}

void TestLogger::midnightStartsNewFile()
{
    m_pane->writeLog->setChecked(true);
    m_now = at(2023, 12, 31, 23, 59, 59, 999);
    m_pane->logger.output("last of the year");
    m_now = m_now.addMSecs(1);
    m_pane->dump(receivedTitle, "A");

    QCOMPARE(readFile(logPath("20231231.log")),
             QByteArray("23:59:59.999 MSG last of the year\n\n"));
    QCOMPARE(readFile(logPath("20240101.log")),
             QByteArray("00:00:00.000 [UDP]10.0.0.5:10061 ---> <1> [41 ]A"));
}

void TestLogger::stampsAreLocalTime_data()
{
    QTest::addColumn<QByteArray>("zone"); // POSIX TZ rules, which need no zone files
    QTest::newRow("UTC") << QByteArray("UTC0");
    QTest::newRow("half hours east") << QByteArray("XYZ-05:30");
    QTest::newRow("west") << QByteArray("PST8");
    QTest::newRow("summer time rules") << QByteArray("CET-1CEST,M3.5.0,M10.5.0/3");
}

void TestLogger::stampsAreLocalTime()
{
    QFETCH(QByteArray, zone);
    const QByteArray oldZone = qgetenv("TZ");
    const auto restoreZone = qScopeGuard([&] {
        if (oldZone.isNull())
            qunsetenv("TZ");
        else
            qputenv("TZ", oldZone);
    });
    qputenv("TZ", zone);
    Pane pane; // with the production clock
    pane.writeLog->setChecked(true);

    const QDateTime before = QDateTime::currentDateTime();
    pane.logger.output("now");
    const QDateTime after = QDateTime::currentDateTime();
    if (before.date() != after.date())
        QSKIP("the local date changed meanwhile");

    const QString entry = pane.topTexts().value(0);
    const QTime stamp = QTime::fromString(entry.left(12), "HH:mm:ss.zzz");
    QVERIFY2(stamp.isValid() && before.time() <= stamp && stamp <= after.time(),
             qPrintable(entry + " not within " + before.toString(Qt::ISODateWithMs) + " and "
                        + after.toString(Qt::ISODateWithMs)));
    QVERIFY(QFile::exists(logPath(before.date().toString("yyyyMMdd") + ".log")));
}

QTEST_MAIN(TestLogger)
#include "tst_logger.moc"
