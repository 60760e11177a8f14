// Tests of the log pane: entries, trimming, flags, menus, the detail view and the daily file.
#include "entrydelegate.h"
#include "logentryitem.h"
#include "logger.h"
#include "lossepisode.h"
#include "reportbatch.h"
#include "settings.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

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

    // The list as the user finds it: each top-level entry, "+" when expanded, then its children.
    QStringList rows() const
    {
        QStringList rows;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *entry = list->topLevelItem(i);
            rows << (entry->isExpanded() ? "+ " : "- ") + entry->text(0);
            for (int j = 0; j < entry->childCount(); ++j)
                rows << "  " + entry->child(j)->text(0);
        }
        return rows;
    }

    QWidget window;
    QTreeWidget *list = new QTreeWidget(&window);
    QCheckBox *writeLog = new QCheckBox(&window);
    QPlainTextEdit *detail = new QPlainTextEdit(&window);
    Logger logger;
    std::optional<ReportBatch> batch; // as a channel's drain opens one
};

// Plays one step of a story told in a test table: "sent <payload>", "received <payload>",
// "message <text>", "hide received", "clear", "rebind", "open batch", "close batch",
// "write log on|off" or "auto expand on|off".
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
    else if (step == "open batch")
        pane.batch.emplace();
    else if (step == "close batch")
        pane.batch.reset();
    else if (step.startsWith("write log "))
        pane.writeLog->setChecked(step.endsWith(" on"));
    else if (step.startsWith("auto expand "))
        pane.logger.setAutoExpand(step.endsWith(" on"));
    else
        QFAIL(qPrintable("unknown step " + step));
}

// Entry i of a mixed flood: dumps both ways, messages, and a payload and a message with an arrow
// for the hide-received flag to find.
void mixedEntry(Pane &pane, int i)
{
    const QByteArray number = QByteArray::number(i);
    switch (i % 5) {
    case 0:
        pane.dump(receivedTitle, "r" + number);
        break;
    case 1:
        pane.dump(sentTitle, "s" + number);
        break;
    case 2:
        pane.logger.output(QString::fromLatin1("m" + number));
        break;
    case 3:
        pane.dump(sentTitle, "a-->" + number);
        break;
    default:
        pane.logger.output(QString::fromLatin1("x --> " + number));
    }
}

// Top-level rows the model was given, whatever became of them.
int topLevelRowsInserted(const QSignalSpy &inserted)
{
    int rows = 0;
    for (const QList<QVariant> &signal : inserted) {
        if (!signal.at(0).value<QModelIndex>().isValid())
            rows += signal.at(2).toInt() - signal.at(1).toInt() + 1;
    }
    return rows;
}

// Every file below folder, by its name.
QMap<QString, QByteArray> filesIn(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        QFile file(folder + '/' + name);
        files.insert(name, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    return files;
}

// The row delegate opened up, to show the text it hands to a row.
class RowProbe : public EntryDelegate
{
public:
    QString rowText(const QModelIndex &index) const
    {
        QStyleOptionViewItem option;
        initStyleOption(&option, index);
        return option.text;
    }
};

// The row delegate with an eye on the rows the list asks it to size or to paint, by their text.
class RowsAsked : public EntryDelegate
{
public:
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        asked.insert(index.data(LogEntryItem::HeadRole).toString());
        return EntryDelegate::sizeHint(option, index);
    }
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        asked.insert(index.data(LogEntryItem::HeadRole).toString());
        EntryDelegate::paint(painter, option, index);
    }

    mutable QSet<QString> asked;
};

// What a row showed when its item held the whole text: at most 512 characters and an ellipsis.
QString rowOf(const QString &text)
{
    return text.size() > 512 ? text.left(512) + QChar(0x2026) : text;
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
    void lossIsSaidOnceInThePane();
    void stampsAreLocalTime_data();
    void stampsAreLocalTime();
    void stampsFillEveryDigit_data();
    void stampsFillEveryDigit();
    void burstLeavesWhatOneByOneDoes_data();
    void burstLeavesWhatOneByOneDoes();
    void burstStories_data();
    void burstStories();
    void burstReachesTheFile();
    void floodOfBatchesShowsAtTheFrameRate();
    void rowsHeldForTheFrameShowOnDemand();
    void rebindInsideABurst();
    void bigDumpKeepsItsWholeTexts();
    void longEntryGivesWholeTexts_data();
    void longEntryGivesWholeTexts();
    void rowsShowTheStartOfTheirText_data();
    void rowsShowTheStartOfTheirText();
    void burstShapesOnlyRowsInView();

private:
    QString logPath(const QString &name) const;
    // The file below the settings folder once the pane's writer has written what it was given.
    QByteArray logFile(const QString &name);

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

QByteArray TestLogger::logFile(const QString &name)
{
    if (!m_pane->logger.fileWriter().flush())
        return "<still being written>";
    return readFile(logPath(name));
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
    // The file gets the payload as the row decodes it: a byte that is no UTF-8 as U+FFFD.
    QTest::newRow("payload that is no UTF-8")
        << true << receivedTitle
        << QByteArray("\xFF"
                      "A\xC3")
        << "12:34:56.789 [UDP]10.0.0.5:10061 ---> <3> [FF 41 C3 ]"
        << QStringList {QString(QChar::ReplacementCharacter) + 'A' + QChar::ReplacementCharacter}
        << QByteArray("12:34:56.789 [UDP]10.0.0.5:10061 ---> <3> [FF 41 C3 ]"
                      "\xEF\xBF\xBD"
                      "A\xEF\xBF\xBD");
    QTest::newRow("no UTF-8 among eight-byte words")
        << true << receivedTitle << QByteArray("abcdefghi\xFFjklmnopq")
        << "12:34:56.789 [UDP]10.0.0.5:10061 ---> <18> [61 62 63 64 65 66 67 68 69 FF 6A 6B 6C "
           "6D 6E 6F 70 71 ]"
        << QStringList {QString("abcdefghi") + QChar::ReplacementCharacter + "jklmnopq"}
        << QByteArray("12:34:56.789 [UDP]10.0.0.5:10061 ---> <18> [61 62 63 64 65 66 67 68 69 FF "
                      "6A 6B 6C 6D 6E 6F 70 71 ]abcdefghi\xEF\xBF\xBDjklmnopq");
    QTest::newRow("no UTF-8 after eight-byte words")
        << true << receivedTitle << QByteArray("abcdefgh\xFF")
        << "12:34:56.789 [UDP]10.0.0.5:10061 ---> <9> [61 62 63 64 65 66 67 68 FF ]"
        << QStringList {QString("abcdefgh") + QChar::ReplacementCharacter}
        << QByteArray("12:34:56.789 [UDP]10.0.0.5:10061 ---> <9> [61 62 63 64 65 66 67 68 FF ]"
                      "abcdefgh\xEF\xBF\xBD");
    QTest::newRow("zero byte and the last ASCII one")
        << true << receivedTitle << QByteArray("a\0\x7F", 3)
        << "12:34:56.789 [UDP]10.0.0.5:10061 ---> <3> [61 00 7F ]"
        << QStringList {QString::fromLatin1("a\0\x7F", 3)}
        << QByteArray("12:34:56.789 [UDP]10.0.0.5:10061 ---> <3> [61 00 7F ]a\0\x7F", 56);
    QTest::newRow("message in another script")
        << false << QString::fromUtf8("接收 \xE2\x9C\x93") << QByteArray()
        << QString::fromUtf8("12:34:56.789 MSG 接收 \xE2\x9C\x93") << QStringList()
        << QByteArray("12:34:56.789 MSG \xE6\x8E\xA5\xE6\x94\xB6 \xE2\x9C\x93\n\n");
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
    QCOMPARE(logFile("20240305.log"), file);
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

    QCOMPARE(logFile("20240305.log"),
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
    QVERIFY(logFile("20240305.log").endsWith(bytes + (title.isEmpty() ? "\n\n" : "")));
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
    QCOMPARE(logFile("logs/today/20240305.log"), QByteArray("12:34:56.789 MSG now\n\n"));
}

void TestLogger::deletedDirectoryIsMadeAgain()
{
    m_pane->logger.setProperty("dir", "logs");
    m_pane->writeLog->setChecked(true);
    m_pane->logger.output("first");
    QVERIFY(m_pane->logger.fileWriter().flush());
    QVERIFY(QFile::exists(logPath("logs/20240305.log")));

    QVERIFY(QDir(logPath("logs")).removeRecursively());
    m_pane->logger.output("second");

    QCOMPARE(logFile("logs/20240305.log"), QByteArray("12:34:56.789 MSG second\n\n"));
}

void TestLogger::midnightStartsNewFile()
{
    m_pane->writeLog->setChecked(true);
    m_now = at(2023, 12, 31, 23, 59, 59, 999);
    m_pane->logger.output("last of the year");
    m_now = m_now.addMSecs(1);
    m_pane->dump(receivedTitle, "A");

    QCOMPARE(logFile("20231231.log"), QByteArray("23:59:59.999 MSG last of the year\n\n"));
    QCOMPARE(logFile("20240101.log"),
             QByteArray("00:00:00.000 [UDP]10.0.0.5:10061 ---> <1> [41 ]A"));
}

// The file's word that entries are lost is a message entry of the pane, said once however many
// entries follow. The file is offered it too, and neither counts it lost nor takes it for a sign
// that writing works again. Once the folder can be written, the word that it is, with the count,
// reaches the pane and the file.
void TestLogger::lossIsSaidOnceInThePane()
{
    QFile blocker(logPath("blocker")); // no folder can be made below it
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    m_pane->logger.setProperty("dir", "blocker/logs");
    m_pane->writeLog->setChecked(true);
    const auto settle = [this] {
        QVERIFY(m_pane->logger.fileWriter().flush());
        QCoreApplication::processEvents();
    };
    for (int i = 0; i < 5; ++i) {
        m_pane->dump(receivedTitle, "x");
        settle();
    }
    const QString path = logPath("blocker/logs") + QDir::separator() + "20240305.log";
    const QString opening
        = "12:34:56.789 MSG " + LossEpisode::openingText(path, QStringLiteral("Not a directory"));
    QCOMPARE(m_pane->topTexts().filter("entries are not being written"), QStringList {opening});
    QCOMPARE(m_pane->topTexts().size(), 6);

    QVERIFY(blocker.remove());
    m_pane->logger.output("back");
    settle();
    settle(); // the word that it is written again, as written

    const QString closing = "12:34:56.789 MSG " + LossEpisode::closingText(path, 5);
    QCOMPARE(m_pane->topTexts().mid(6), QStringList({"12:34:56.789 MSG back", closing}));
    QCOMPARE(logFile("blocker/logs/20240305.log"),
             "12:34:56.789 MSG back\n\n" + closing.toUtf8() + "\n\n");
}

void TestLogger::stampsFillEveryDigit_data()
{
    QTest::addColumn<QTime>("time");
    QTest::addColumn<QString>("stamp");

    QTest::newRow("midnight") << QTime(0, 0) << "00:00:00.000 ";
    QTest::newRow("one digit each") << QTime(9, 5, 3, 7) << "09:05:03.007 ";
    QTest::newRow("two digits of milliseconds") << QTime(10, 20, 30, 45) << "10:20:30.045 ";
    QTest::newRow("last of the day") << QTime(23, 59, 59, 999) << "23:59:59.999 ";
}

// As QDateTime writes "HH:mm:ss.zzz " with the digits of this process's locale, here ASCII.
void TestLogger::stampsFillEveryDigit()
{
    QFETCH(QTime, time);
    QFETCH(QString, stamp);

    m_now = QDateTime(QDate(2024, 3, 5), time);
    QCOMPARE(m_now.toString(QStringLiteral("HH:mm:ss.zzz ")), stamp);
    m_pane->logger.output("message");
    m_pane->dump(sentTitle, "A");
    QCOMPARE(m_pane->topTexts(),
             QStringList({stamp + "MSG message", stamp + sentTitle + " <1> [41 ]"}));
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
    QVERIFY(pane.logger.fileWriter().flush());
    QVERIFY(QFile::exists(logPath(before.date().toString("yyyyMMdd") + ".log")));
}

void TestLogger::burstLeavesWhatOneByOneDoes_data()
{
    QTest::addColumn<int>("existing");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("noRecv");

    for (const int existing : {0, 99}) {
        for (const int count : {1, 29, 30, 31, 100, 101, 250}) {
            for (const bool noRecv : {false, true}) {
                QTest::addRow("%d and %d%s", existing, count, noRecv ? ", hide received" : "")
                    << existing << count << noRecv;
            }
        }
    }
}

// A burst is a batch of entries, as a channel's drain reports them; m_pane takes the same
// entries one by one and is the measure.
void TestLogger::burstLeavesWhatOneByOneDoes()
{
    QFETCH(int, existing);
    QFETCH(int, count);
    QFETCH(bool, noRecv);
    Pane burst;
    burst.logger.setClock([this] { return m_now; });
    for (Pane *pane : {m_pane.get(), &burst}) {
        pane->logger.setAutoExpand(true);
        for (int i = 0; i < existing; ++i)
            pane->logger.output("earlier " + QString::number(i));
        pane->logger.setNoRecv(noRecv);
    }
    for (int i = 0; i < count; ++i)
        mixedEntry(*m_pane, i);
    const QStringList before = burst.rows();
    QSignalSpy inserted(burst.list->model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(burst.list->model(), &QAbstractItemModel::rowsRemoved);
    QVERIFY(inserted.isValid() && removed.isValid());

    {
        const ReportBatch batch;
        for (int i = 0; i < count; ++i)
            mixedEntry(burst, i);
        QCOMPARE(burst.rows(), before); // nothing shows while the batch is open
        QCOMPARE(inserted.count(), 0);
    }

    QCOMPARE(burst.rows(), m_pane->rows());
    QVERIFY(removed.count() <= 1);
    const int earlierRemoved = removed.isEmpty() ? 0 : removed.first().at(2).toInt() + 1;
    // Rows that trimming would have removed again within the burst were never made.
    QCOMPARE(topLevelRowsInserted(inserted),
             burst.list->topLevelItemCount() - (existing - earlierRemoved));
    for (Pane *pane : {m_pane.get(), &burst}) {
        pane->detail->setPlainText(untouched);
        pane->logger.showLastDump(separator);
    }
    QCOMPARE(burst.detail->toPlainText(), m_pane->detail->toPlainText());
}

void TestLogger::burstStories_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("rows"); // the list's afterwards, as Pane::rows gives them
    QTest::addColumn<QByteArray>("file"); // the day's file afterwards

    // A one-letter dump as Pane::rows gives it.
    const auto entry = [](const QString &title, char payload, bool expanded = false) {
        const QString hex = QString::fromLatin1(QByteArray(1, payload).toHex().toUpper());
        return QStringList {QString(expanded ? "+ " : "- ") + "12:34:56.789 " + title + " <1> ["
                                + hex + " ]",
                            QString("  ") + payload};
    };
    const QByteArray sentA = "12:34:56.789 [TCP]10.0.0.5:10061 <--- <1> [61 ]a";
    const QByteArray sentB = "12:34:56.789 [TCP]10.0.0.5:10061 <--- <1> [62 ]b";

    QTest::newRow("clear inside a batch")
        << QStringList {"write log on", "open batch", "sent a", "clear", "sent b", "close batch"}
        << entry(sentTitle, 'b') << sentA + sentB;
    QTest::newRow("hide received switched on inside a batch")
        << QStringList {"open batch", "received x", "hide received",
                        "received y", "sent b",     "close batch"}
        << entry(receivedTitle, 'x') + entry(sentTitle, 'b') << QByteArray("<no file>");
    QTest::newRow("write log switched inside a batch")
        << QStringList {"write log on", "open batch",   "sent a", "write log off",
                        "sent c",       "write log on", "sent b", "close batch"}
        << entry(sentTitle, 'a') + entry(sentTitle, 'c') + entry(sentTitle, 'b') << sentA + sentB;
    QTest::newRow("auto expand switched on inside a batch")
        << QStringList {"open batch", "sent a", "auto expand on", "sent b", "close batch"}
        << entry(sentTitle, 'a', true) + entry(sentTitle, 'b', true) << QByteArray("<no file>");
    QTest::newRow("auto expand switched off inside a batch")
        << QStringList {"auto expand on",  "sent c", "open batch", "sent a",
                        "auto expand off", "sent b", "close batch"}
        << entry(sentTitle, 'c') + entry(sentTitle, 'a') + entry(sentTitle, 'b')
        << QByteArray("<no file>");
    QTest::newRow("rebound inside a batch: the new list shows what came after")
        << QStringList {"open batch", "sent a", "rebind", "sent b", "close batch"}
        << entry(sentTitle, 'b') << QByteArray("<no file>");
}

void TestLogger::burstStories()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, file);

    for (const QString &step : steps)
        play(*m_pane, step);

    QCOMPARE(m_pane->rows(), rows);
    QCOMPARE(logFile("20240305.log"), file);
}

// Every entry of a burst across midnight, written or not as the box was at its time; the same
// entries one by one into another folder are the measure, byte for byte.
void TestLogger::burstReachesTheFile()
{
    Pane burst;
    burst.logger.setClock([this] { return m_now; });
    m_pane->logger.setProperty("dir", "one by one");
    burst.logger.setProperty("dir", "burst");
    const QDateTime start = at(2023, 12, 31, 23, 59, 59, 990);
    const auto feed = [&](Pane &pane) {
        for (int i = 0; i < 20; ++i) {
            m_now = start.addMSecs(i);
            pane.writeLog->setChecked(i < 7 || i > 12);
            mixedEntry(pane, i);
        }
    };
    feed(*m_pane);

    {
        const ReportBatch batch;
        feed(burst);
        QVERIFY(!QFile::exists(logPath("burst"))); // nothing written while the batch is open
    }

    QVERIFY(m_pane->logger.fileWriter().flush() && burst.logger.fileWriter().flush());
    const QMap<QString, QByteArray> files = filesIn(logPath("burst"));
    QCOMPARE(files.keys(), QStringList({"20231231.log", "20240101.log"}));
    QCOMPARE(files, filesIn(logPath("one by one")));
    QVERIFY(files.last().startsWith("00:00:00.003 [TCP]10.0.0.5:10061 <--- <6> [61 2D 2D 3E 31 33 "
                                    "]a-->13"));
}

// Batches back to back, as a flooded channel's drains come: the list takes their rows at the
// frame rate, not once a batch, and ends up with every entry in order, scrolled to the last.
void TestLogger::floodOfBatchesShowsAtTheFrameRate()
{
    constexpr int batches = 60;
    constexpr int perBatch = 7; // entries of a batch
    constexpr int pauseMs = 5; // between batches, as the reader gathers the next run
    Pane burst;
    burst.logger.setClock([this] { return m_now; });
    burst.window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&burst.window));
    for (int i = 0; i < batches * perBatch; ++i)
        mixedEntry(*m_pane, i);
    QSignalSpy inserted(burst.list->model(), &QAbstractItemModel::rowsInserted);
    QVERIFY(inserted.isValid());

    QElapsedTimer flood;
    flood.start();
    for (int b = 0; b < batches; ++b) {
        {
            const ReportBatch batch;
            for (int i = b * perBatch; i < (b + 1) * perBatch; ++i)
                mixedEntry(burst, i);
        }
        QTest::qWait(pauseMs);
    }
    const qint64 floodMs = flood.elapsed();

    QTRY_COMPARE(burst.rows(), m_pane->rows());
    // One insertion of top-level rows a frame, whatever the machine's speed; the first batch's
    // rows go in at its close.
    int frames = 0;
    for (const QList<QVariant> &signal : qAsConst(inserted))
        frames += signal.at(0).value<QModelIndex>().isValid() ? 0 : 1;
    const qint64 frameMs = 1000 / Logger::framesPerSecond;
    QVERIFY2(frames <= floodMs / frameMs + 2,
             qPrintable(QString("%1 frames in %2 ms").arg(frames).arg(floodMs)));
    QVERIFY(frames < batches);
    QScrollBar *bar = burst.list->verticalScrollBar();
    QTRY_COMPARE(bar->value(), bar->maximum());
    const QTreeWidgetItem *last = burst.list->topLevelItem(burst.list->topLevelItemCount() - 1);
    QVERIFY(burst.list->viewport()->rect().intersects(burst.list->visualItemRect(last)));
}

// Rows held back for the frame are the log's already: whoever reads the list (the page's Copy to
// the notepad) has them put in at once, and a clear drops them.
void TestLogger::rowsHeldForTheFrameShowOnDemand()
{
    const auto batchOf = [this](int first) {
        const ReportBatch batch;
        for (int i = first; i < first + 3; ++i)
            mixedEntry(*m_pane, i);
    };
    batchOf(0); // shows at its close
    const QStringList first = m_pane->rows();
    QVERIFY(!first.isEmpty());
    batchOf(3); // held for the frame
    QCOMPARE(m_pane->rows(), first);

    m_pane->logger.showRows();
    Pane oneByOne;
    oneByOne.logger.setClock([this] { return m_now; });
    for (int i = 0; i < 6; ++i)
        mixedEntry(oneByOne, i);
    QCOMPARE(m_pane->rows(), oneByOne.rows());

    batchOf(6); // held again: the frame has not passed
    m_pane->logger.clear();
    QTest::qWait(2 * 1000 / Logger::framesPerSecond);
    QCOMPARE(m_pane->rows(), QStringList());
}

void TestLogger::rebindInsideABurst()
{
    QTreeWidget *oldList = m_pane->list;
    {
        const ReportBatch batch;
        m_pane->logger.output("before");
        m_pane->rebind();
        m_pane->logger.output("after");
    }

    QCOMPARE(oldList->topLevelItemCount(), 1);
    QCOMPARE(oldList->topLevelItem(0)->text(0), QString("12:34:56.789 MSG before"));
    QCOMPARE(m_pane->topTexts(), QStringList {"12:34:56.789 MSG after"});
}

// A full read of a TCP channel: every byte value, so also invalid UTF-8 and zero bytes.
void TestLogger::bigDumpKeepsItsWholeTexts()
{
    QByteArray bytes(1024 * 1024, Qt::Uninitialized);
    for (int i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    m_pane->writeLog->setChecked(true);

    {
        const ReportBatch batch;
        m_pane->dump(receivedTitle, bytes);
    }

    const QString header = "12:34:56.789 [UDP]10.0.0.5:10061 ---> <1048576> ["
        + QString::fromLatin1(bytes.toHex(' ').toUpper()) + " ]";
    const QString payload = QString::fromUtf8(bytes.constData(), bytes.size());
    QTreeWidgetItem *item = m_pane->list->topLevelItem(0);
    QCOMPARE(item->text(0), header);
    QCOMPARE(item->childCount(), 1);
    QCOMPARE(item->child(0)->text(0), payload);
    QCOMPARE(logFile("20240305.log"), (header + payload).toUtf8());
    m_pane->detail->setPlainText(untouched);
    m_pane->logger.showLastDump(separator);
    QCOMPARE(m_pane->detail->toPlainText().size(),
             header.size() + separator.size() + payload.size());
}

void TestLogger::longEntryGivesWholeTexts_data()
{
    QTest::addColumn<bool>("payload"); // its child rather than the header
    QTest::newRow("header") << false;
    QTest::newRow("payload") << true;
}

// Far longer than a row: the detail view and Copy still get every character.
void TestLogger::longEntryGivesWholeTexts()
{
    QFETCH(bool, payload);
    const QString text = QString::fromUtf8("\xC3\xA9\xF0\x9F\x8E\xB5 line\n").repeated(300);
    m_pane->dump(sentTitle, text.toUtf8());
    QTreeWidgetItem *header = m_pane->list->topLevelItem(0);
    QTreeWidgetItem *selected = payload ? header->child(0) : header;
    const QString whole = payload ? text
                                  : "12:34:56.789 [TCP]10.0.0.5:10061 <--- <3600> ["
            + QString::fromLatin1(text.toUtf8().toHex(' ').toUpper()) + " ]";

    selected->setSelected(true);
    QCOMPARE(m_pane->detail->toPlainText(), whole);
    QApplication::clipboard()->setText(untouched);
    pickFromMenu(m_pane->list, "Copy");
    QCOMPARE(QApplication::clipboard()->text(), whole);
}

void TestLogger::rowsShowTheStartOfTheirText_data()
{
    QTest::addColumn<QString>("title"); // empty: a message
    QTest::addColumn<QByteArray>("bytes");

    // The header is 46 characters and three per byte: 155 bytes fit in a row, 156 do not.
    QTest::newRow("short") << receivedTitle << QByteArray("Hi");
    QTest::newRow("header of 511 characters") << receivedTitle << QByteArray(155, 'a');
    QTest::newRow("header of 514 characters") << receivedTitle << QByteArray(156, 'a');
    QTest::newRow("payload of 512 characters") << receivedTitle << QByteArray(512, 'a');
    QTest::newRow("payload of 513 characters") << receivedTitle << QByteArray(513, 'a');
    QTest::newRow("zero bytes") << receivedTitle << QByteArray();
    QTest::newRow("two-byte characters") << sentTitle << QByteArray("\xC3\xA9").repeated(600);
    QTest::newRow("surrogate pair cut at the row's end")
        << sentTitle << "a" + QByteArray("\xF0\x9F\x8E\xB5").repeated(600);
    QTest::newRow("invalid bytes")
        << sentTitle << QByteArray("\x80\xFF\xC3(\xE2\x82").repeated(400);
    QTest::newRow("zero bytes inside") << sentTitle << QByteArray("a\0b", 3).repeated(400);
    QTest::newRow("byte order mark first") << sentTitle << "\xEF\xBB\xBF" + QByteArray(600, 'x');
    QTest::newRow("long message") << QString() << QByteArray(700, 'm');
    // Pieces that decode to one, two or no characters per one to four bytes, cut anywhere.
    const QByteArrayList pieces {"a",    "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x8E\xB5",
                                 "\x80", "\xF0\x9F", "\xE2",         QByteArray(1, '\0'),
                                 "-->"};
    QRandomGenerator random(20240305);
    for (int row = 0; row < 40; ++row) {
        QByteArray bytes;
        const int size = random.bounded(1, 2600);
        while (bytes.size() < size)
            bytes += pieces.at(random.bounded(pieces.size()));
        QTest::addRow("mixed %d", row) << sentTitle << bytes.left(size);
    }
}

// The row delegate asks the items for only the start of their text; the rows must show what
// they showed when the whole text was asked for.
void TestLogger::rowsShowTheStartOfTheirText()
{
    QFETCH(QString, title);
    QFETCH(QByteArray, bytes);
    if (title.isEmpty())
        m_pane->logger.output(QString::fromUtf8(bytes));
    else
        m_pane->dump(title, bytes);

    const RowProbe probe;
    const QAbstractItemModel *model = m_pane->list->model();
    const QModelIndex header = model->index(0, 0);
    QCOMPARE(probe.rowText(header), rowOf(m_pane->list->topLevelItem(0)->text(0)));
    if (!title.isEmpty()) {
        QCOMPARE(model->rowCount(header), 1);
        QCOMPARE(probe.rowText(model->index(0, 0, header)),
                 rowOf(m_pane->list->topLevelItem(0)->child(0)->text(0)));
    }
}

// A burst fills the list with a hundred entries, of which the view shows a few: the rest are
// never sized nor painted, so never shaped. Qt's view asks for three more: the row that tells it
// that the rows below fill the viewport, just above them; the first row, whose height it takes
// for every row's when it scrolls; and, to find the row under the pointer, the rows between the
// pointer and the first row shown, none while the pointer is on the list.
void TestLogger::burstShapesOnlyRowsInView()
{
    RowsAsked rows;
    QTreeWidget *list = m_pane->list;
    list->setItemDelegate(&rows);
    m_pane->window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_pane->window));
    QCursor::setPos(list->viewport()->mapToGlobal(list->viewport()->rect().center()));
    rows.asked.clear();
    {
        const ReportBatch batch;
        for (int i = 1; i <= 1000; ++i)
            m_pane->dump(sentTitle, QByteArray::number(i));
    }
    QTRY_VERIFY(!rows.asked.isEmpty());
    QCoreApplication::processEvents();
    // Taken before the rows' places are asked: finding a place above the view sizes rows too.
    const QSet<QString> sized = rows.asked;

    const auto head = [](const QTreeWidgetItem *item) {
        return item->data(0, LogEntryItem::HeadRole).toString();
    };
    QSet<QString> asked {head(list->topLevelItem(0))};
    const QTreeWidgetItem *above = nullptr;
    for (QTreeWidgetItemIterator it(list); *it; ++it) {
        const QRect rect = list->visualItemRect(*it);
        if (rect.intersects(list->viewport()->rect()))
            asked.insert(head(*it));
        else if (rect.isValid() && rect.bottom() < 0) // not a collapsed entry's payload
            above = *it;
    }
    QVERIFY(above);
    QVERIFY2(asked.size() < 20, "the pane shows a few rows only");
    asked.insert(head(above));
    const QSet<QString> outOfView = sized - asked;
    QVERIFY2(outOfView.isEmpty(), qPrintable(QStringList(outOfView.values()).join('\n')));
}

QTEST_MAIN(TestLogger)
#include "tst_logger.moc"
