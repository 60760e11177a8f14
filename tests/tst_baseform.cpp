// Tests of the base form: staged start, counters, send rows, keys and the lister slots.
#include "baseform.h"
#include "settings.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

namespace {

// Rows count from 0, so their keys run from Ctrl+0 to Ctrl+3; a test that adds a row must keep the
// digit within 0 to 9.
constexpr int rowCount = 4;
constexpr int selectorRow = 1; // the one send row with a selector

// One recorded call of send(). The fields stand in the order of its parameters, because the
// override fills them by position.
struct SentBuffer
{
    QByteArray data;
    QString encoding;
    bool show;
};

} // namespace

// The smallest concrete form: the widgets of the output pane, the counters and four send rows;
// it records the stages it ran and the buffers it was asked to send.
class TestForm : public BaseForm
{
    Q_OBJECT

public:
    // Builds the widgets only; they are wired in wireWidgets(), which runs as the first stage of
    // init(). Each widget has the form as its parent and goes with it, so the plain pointers below
    // need no delete.
    explicit TestForm(QWidget *parent = nullptr)
        : BaseForm(parent)
        , labRecv(new QLabel(QStringLiteral("0"), this))
        , labSend(new QLabel(QStringLiteral("0"), this))
        , labDropped(new QLabel(this))
        , chkLog(new QCheckBox(this))
        , btnClear(new QToolButton(this))
        , treeOutput(new QTreeWidget(this))
        , txtOutput(new QPlainTextEdit(this))
        , selector(new QComboBox(this))
    {
        auto *layout = new QGridLayout(this);
        for (int row = 0; row < rowCount; ++row) {
            edits << new QLineEdit(QStringLiteral("row %1").arg(row), this);
            // focusKeys() tells the widgets apart by these object names.
            edits.last()->setObjectName(QStringLiteral("edtBuf%1").arg(row));
            buttons << new QToolButton(this);
            layout->addWidget(edits.last(), row, 0);
            layout->addWidget(buttons.last(), row, 1);
        }
        // With the second entry chosen, row 1 sends the encoding "RAW", which tells it apart from
        // the rows without a selector, whose encoding is empty.
        selector->addItems({QString(), QStringLiteral("RAW")});
        selector->setCurrentIndex(1);
        selector->setObjectName(QStringLiteral("selector"));
        layout->addWidget(selector, selectorRow, 2);
        treeOutput->setObjectName(QStringLiteral("treeOutput"));
        txtOutput->setObjectName(QStringLiteral("txtOutput"));
        // The layout's own row count is read again for each widget and grows with it, so the first
        // lands in row 4, below the send rows, and the next in row 5.
        for (QWidget *widget : std::initializer_list<QWidget *> {
                 labRecv, labSend, labDropped, chkLog, btnClear, treeOutput, txtOutput})
            layout->addWidget(widget, layout->rowCount(), 0);
    }

    using BaseForm::addFocusKey;
    using BaseForm::countDropped;
    using BaseForm::countRecv;
    using BaseForm::countSend;
    using BaseForm::logger;

    QLabel *labRecv;
    QLabel *labSend;
    QLabel *labDropped;
    QCheckBox *chkLog;
    QToolButton *btnClear;
    QTreeWidget *treeOutput;
    QPlainTextEdit *txtOutput;
    QComboBox *selector;
    QList<QLineEdit *> edits;
    QList<QToolButton *> buttons;

    // The stages in the order they ran, one digit each; a stage that was skipped leaves no entry.
    QStringList stagesRun;
    // What the first two stages return. A test has to set them before init() to make a stage fail.
    bool stage1Result = true;
    bool stage2Result = true;
    QList<SentBuffer> sent;

protected:
    bool wireWidgets() override
    {
        stagesRun << QStringLiteral("1");
        setCounterLabels(labRecv, labSend);
        setDroppedLabel(labDropped, QStringLiteral("dropped: %1"));
        // The hidden box can still be toggled by Ctrl+W or by click(), which the tests rely on.
        chkLog->hide();
        setupOutput(chkLog, btnClear, treeOutput, txtOutput);
        for (int row = 0; row < rowCount; ++row)
            addSendRow(row, edits[row], buttons[row], row == selectorRow ? selector : nullptr);
        // The result is given only after all the wiring, so a first stage made to fail has still
        // connected every row.
        return stage1Result;
    }
    bool prepareChannels() override
    {
        stagesRun << QStringLiteral("2");
        return stage2Result;
    }
    void initDone() override { stagesRun << QStringLiteral("3"); }
    void spareHook() override { }
    // Replaces the real sending with a record, so no channel is needed. The slot send() without
    // arguments, which finds the row by its sender, is the one under test.
    void send(const QByteArray &data, const QString &encoding, bool show) override
    {
        sent.append({data, encoding, show});
    }
};

class TestBaseForm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stagedInit_data();
    void stagedInit();
    void counters_data();
    void counters();
    void clear_data();
    void clear();
    void droppedShowsLossesUntilClear();
    void sendRow_data();
    void sendRow();
    void enterSendsItsRow();
    void sendWithoutItsRowDoesNothing_data();
    void sendWithoutItsRowDoesNothing();
    void focusKeys_data();
    void focusKeys();
    void f4SelectsTheDetailView();
    void ctrlWTogglesTheLogFile();
    void select_data();
    void select();
    void listerSlotsDoNothing();

private:
    QTemporaryDir m_settings;
    // A new form for every test function and data row, so counters, records and focus never carry
    // over.
    std::unique_ptr<TestForm> m_form;
};

// Runs once, before any form exists. The current folder has to change before settingsDir() is
// first called, or the tests would work in the folder they were started from.
void TestBaseForm::initTestCase()
{
    QVERIFY(m_settings.isValid());
    // The first settings access fixes the settings folder for the whole process.
    QVERIFY(QDir::setCurrent(m_settings.path()));
    // The path is compared in its canonical form because a temporary folder may be reached through
    // a symbolic link.
    QCOMPARE(settingsDir(), QDir(m_settings.path()).canonicalPath());
}

// Runs before each data row. When a check fails here, Qt Test skips the test itself but still
// calls cleanup().
void TestBaseForm::init()
{
    m_form = std::make_unique<TestForm>();
    // stagedInit() needs a form that has not been started, since it sets the stage results first
    // and calls init() itself. The QByteArray makes this a comparison of text, not of pointers.
    if (QByteArray(QTest::currentTestFunction()) == "stagedInit")
        return;
    QVERIFY(m_form->init());
    m_form->show();
    // Shortcuts fire only in an active window, so a key sent earlier could be lost.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestBaseForm::cleanup()
{
    m_form.reset();
}

void TestBaseForm::stagedInit_data()
{
    QTest::addColumn<bool>("stage1");
    QTest::addColumn<bool>("stage2");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QStringList>("stages");
    // An invalid QVariant stands for a logger without the property, which differs from one set to
    // an empty text.
    QTest::addColumn<QVariant>("loggerDir");

    QTest::newRow("all stages") << true << true << true << QStringList {"1", "2", "3"}
                                << QVariant("logs");
    QTest::newRow("first fails") << false << true << false << QStringList {"1"} << QVariant();
    QTest::newRow("second fails") << true << false << false << QStringList {"1", "2"} << QVariant();
}

// A failing stage stops the later ones and makes init() return false. The form's dir property
// reaches the logger only when both stages succeed: with the second one failing, the logger still
// has none.
void TestBaseForm::stagedInit()
{
    QFETCH(bool, stage1);
    QFETCH(bool, stage2);
    QFETCH(bool, result);
    QFETCH(QStringList, stages);
    QFETCH(QVariant, loggerDir);

    m_form->stage1Result = stage1;
    m_form->stage2Result = stage2;
    m_form->setProperty("dir", "logs");

    QCOMPARE(m_form->init(), result);
    QCOMPARE(m_form->stagesRun, stages);
    QCOMPARE(m_form->logger().property("dir"), loggerDir);
    // An invalid QVariant gives an empty string, so for the failing rows this expects a file
    // writer without a folder.
    QCOMPARE(m_form->logger().fileWriter().folder(), loggerDir.toString());
}

void TestBaseForm::counters_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QString>("shown");

    const int half = std::numeric_limits<qint32>::max(); // two of them make 2^32 - 2
    QTest::newRow("10 twice") << QList<int> {10, 10} << "20";
    // A count of -1 is no amount but the call that resets the total.
    QTest::newRow("reset") << QList<int> {10, -1} << "0";
    QTest::newRow("zero shows the total again") << QList<int> {7, 0} << "7";
    QTest::newRow("largest total") << QList<int> {half, half, 1} << "4294967295";
    QTest::newRow("wraps to 0") << QList<int> {half, half, 2} << "0";
    // The total is 32 bits wide: half + half + 1 is 4294967295, and 6 more make 4294967301, which
    // less 4294967296 leaves 5.
    QTest::newRow("counts on after the wrap") << QList<int> {half, half, 1, 6} << "5";
}

// Runs the same counts through both directions in turn and checks each time that the other label
// stays at 0, so a swapped label would show.
void TestBaseForm::counters()
{
    QFETCH(QList<int>, counts);
    QFETCH(QString, shown);

    for (int bytes : counts)
        m_form->countRecv(bytes);
    QCOMPARE(m_form->labRecv->text(), shown);
    QCOMPARE(m_form->labSend->text(), QString("0"));

    // Resets the receive side first; otherwise its label would still hold the total of the first
    // half at the last check.
    m_form->countRecv(-1);
    for (int bytes : counts)
        m_form->countSend(bytes);
    QCOMPARE(m_form->labSend->text(), shown);
    QCOMPARE(m_form->labRecv->text(), QString("0"));
}

void TestBaseForm::clear_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("Clear button") << "button";
    QTest::newRow("Ctrl+D") << "key";
    QTest::newRow("Clear in the list menu") << "menu";
}

// All three ways must empty the list, the detail view and both counters, so each of them is filled
// first and checked to be filled.
void TestBaseForm::clear()
{
    QFETCH(QString, way);
    m_form->countRecv(10);
    m_form->countSend(20);
    emit m_form->output("message");
    // The plain message makes one top-level item, this datagram a second one with a child.
    // Selecting that child is what puts "Hi" into the detail view.
    emit m_form->output("[TCP]10.0.0.5:10061 <---", "Hi", 2);
    m_form->treeOutput->topLevelItem(1)->child(0)->setSelected(true);
    QCOMPARE(m_form->treeOutput->topLevelItemCount(), 2);
    QCOMPARE(m_form->txtOutput->toPlainText(), QString("Hi"));

    if (way == "button") {
        QTest::mouseClick(m_form->btnClear, Qt::LeftButton);
    } else if (way == "key") {
        QTest::keyClick(m_form.get(), Qt::Key_D, Qt::ControlModifier);
    } else {
        // The action is found by its text among the logger's children and triggered without
        // opening the menu, so a new caption for it needs a change here too.
        const QList<QAction *> actions = m_form->logger().findChildren<QAction *>();
        auto clearAction = std::find_if(actions.begin(), actions.end(),
                                        [](QAction *a) { return a->text() == "Clear"; });
        QVERIFY(clearAction != actions.end());
        (*clearAction)->trigger();
    }

    QCOMPARE(m_form->treeOutput->topLevelItemCount(), 0);
    QCOMPARE(m_form->txtOutput->toPlainText(), QString());
    QCOMPARE(m_form->labRecv->text(), QString("0"));
    QCOMPARE(m_form->labSend->text(), QString("0"));
    m_form->countSend(3); // counts from zero again
    QCOMPARE(m_form->labSend->text(), QString("3"));
}

// Datagrams the receive queue turned away and dumps the daily file did not get, together; the
// label appears with the first loss and goes with Clear.
void TestBaseForm::droppedShowsLossesUntilClear()
{
    QVERIFY(!m_form->labDropped->isVisible());
    // The first part of the sum: three losses counted directly, to which the failed dumps below
    // are added.
    m_form->countDropped(3);
    QVERIFY(m_form->labDropped->isVisible());
    QCOMPARE(m_form->labDropped->text(), QString("dropped: 3"));

    QFile blocker(settingsDir() + "/blocker"); // no folder can be made below it
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    // The parent of this folder is a plain file, so the folder cannot be made and dumps sent to it
    // are lost.
    m_form->logger().setProperty("dir", "blocker/logs");
    m_form->chkLog->click();
    emit m_form->output("[UDP]10.0.0.5:10061 --->", "Hi", 2);
    // A plain message is no datagram, so its loss is not counted: 3 from above and the two dumps
    // around this line make 5.
    emit m_form->output("not a datagram");
    emit m_form->output("[UDP]10.0.0.5:10061 <---", "Ho", 2);
    // Waits for the writer to finish with the entries. The label may follow only when events are
    // handled, hence the comparison that retries.
    QVERIFY(m_form->logger().fileWriter().flush());
    QTRY_COMPARE(m_form->labDropped->text(), QString("dropped: 5"));
    // Later tests share the settings folder, so the blocking file must go; remove() closes it
    // first.
    QVERIFY(blocker.remove());

    // Clear sets the count back as well as hiding the label, so the text reads 0 even while it
    // cannot be seen.
    QTest::keyClick(m_form.get(), Qt::Key_D, Qt::ControlModifier);
    QVERIFY(!m_form->labDropped->isVisible());
    QCOMPARE(m_form->labDropped->text(), QString("dropped: 0"));
    m_form->countDropped(1); // counts from zero again
    QCOMPARE(m_form->labDropped->text(), QString("dropped: 1"));
}

void TestBaseForm::sendRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("encoding");

    QTest::newRow("Ctrl+0") << 0 << true << "row 0"
                            << "";
    // The é takes two bytes in UTF-8, so a row that converted its text to Latin-1 would fail here.
    QTest::newRow("Ctrl+1, row with selector")
        << 1 << true << QString::fromUtf8("{\"a\":\"é\"}") << "RAW";
    // An empty line edit is still sent, as an empty buffer.
    QTest::newRow("Ctrl+2, empty row") << 2 << true << ""
                                       << "";
    // The brackets go out as the ten characters typed; at this level they are not turned into
    // three bytes.
    QTest::newRow("Ctrl+3") << 3 << true << "[ce 00 ce]"
                            << "";
    QTest::newRow("click on row 2") << 2 << false << "clicked"
                                    << "";
}

void TestBaseForm::sendRow()
{
    QFETCH(int, row);
    QFETCH(bool, byKey);
    QFETCH(QString, text);
    QFETCH(QString, encoding);

    m_form->edits[row]->setText(text);
    // The digit keys have consecutive values, so Key_0 + 2 is Key_2. The key goes to the form, not
    // to the row's line edit, so only a shortcut can bring it to the row.
    if (byKey)
        QTest::keyClick(m_form.get(), Qt::Key(Qt::Key_0 + row), Qt::ControlModifier);
    else
        QTest::mouseClick(m_form->buttons[row], Qt::LeftButton);

    // Exactly one record: a key or click that fired twice would fail here.
    QCOMPARE(m_form->sent.size(), 1);
    QCOMPARE(m_form->sent[0].data, text.toUtf8());
    QCOMPARE(m_form->sent[0].encoding, encoding);
    QCOMPARE(m_form->sent[0].show, true);
}

void TestBaseForm::enterSendsItsRow()
{
    for (int row = 0; row < rowCount; ++row) {
        // Without this the records of the earlier rows would add up and the size would be 1 for
        // the first row only.
        m_form->sent.clear();
        QTest::keyClick(m_form->edits[row], Qt::Key_Return);
        QCOMPARE(m_form->sent.size(), 1);
        QCOMPARE(m_form->sent.first().data, QStringLiteral("row %1").arg(row).toUtf8());
    }
}

void TestBaseForm::sendWithoutItsRowDoesNothing_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("called with no sender") << "direct";
    QTest::newRow("a button that is no send row") << "foreign";
    QTest::newRow("a row whose line edit went") << "edit gone";
}

// The slot has to find its row through the sender. Here there is no sender, one that belongs to no
// row, or one whose line edit has been deleted; each time nothing may be sent and nothing may
// crash.
void TestBaseForm::sendWithoutItsRowDoesNothing()
{
    QFETCH(QString, way);

    if (way == "direct") {
        // The call by name reaches the slot without a signal, so sender() is null inside it.
        QVERIFY(QMetaObject::invokeMethod(m_form.get(), "send"));
    } else if (way == "foreign") {
        auto *button = new QToolButton(m_form.get());
        // A connection by name is resolved only at run time and returns false when the slot is not
        // found, hence the check.
        QVERIFY(connect(button, SIGNAL(released()), m_form.get(), SLOT(send())));
        button->click();
    } else {
        // The pointer in the list dangles from here on, so nothing after this may use edits[3];
        // the form drops the deleted child by itself.
        delete m_form->edits[3];
        m_form->buttons[3]->click();
    }

    QVERIFY(m_form->sent.isEmpty());
}

void TestBaseForm::focusKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("focused");

    const int ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;
    QTest::newRow("Alt+2") << int(Qt::Key_2) << int(Qt::AltModifier) << "edtBuf2";
    QTest::newRow("Alt+3") << int(Qt::Key_3) << int(Qt::AltModifier) << "edtBuf3";
    QTest::newRow("Ctrl+Shift+1") << int(Qt::Key_1) << ctrlShift << "selector";
    // Row 2 has no selector, so the focus stays where the test first put it, on row 0.
    QTest::newRow("Ctrl+Shift+2, no selector") << int(Qt::Key_2) << ctrlShift << "edtBuf0";
    QTest::newRow("F3") << int(Qt::Key_F3) << int(Qt::NoModifier) << "treeOutput";
    QTest::newRow("F4") << int(Qt::Key_F4) << int(Qt::NoModifier) << "txtOutput";
}

void TestBaseForm::focusKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, focused);

    // Gives every row of the table the same known start, which differs from each widget a key
    // should reach.
    m_form->edits[0]->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), m_form->edits[0]);
    QTest::keyClick(m_form.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QTRY_COMPARE(QApplication::focusWidget()->objectName(), focused);
    // Ctrl+Shift+2 shares its digit with the send key Ctrl+2 and must not set it off.
    QVERIFY(m_form->sent.isEmpty());
}

void TestBaseForm::f4SelectsTheDetailView()
{
    m_form->txtOutput->setPlainText("first line\nsecond line");
    QTest::keyClick(m_form.get(), Qt::Key_F4);
    // selectedText() gives a line break as the paragraph separator U+2029, not as "\n". Both lines
    // being there shows that F4 selects the whole text.
    QCOMPARE(m_form->txtOutput->textCursor().selectedText(),
             QString("first line") + QChar::ParagraphSeparator + "second line");
}

void TestBaseForm::ctrlWTogglesTheLogFile()
{
    // No dir is set on this form, so the day's file lies in the settings folder itself; the
    // doubled slash names the same path.
    const QString file = settingsDir() + "//" + QDate::currentDate().toString("yyyyMMdd") + ".log";
    QFile::remove(file);
    // The fixed time makes the stamp predictable, while the date stays today's so that the entry
    // goes into the file named above.
    m_form->logger().setClock([] { return QDateTime(QDate::currentDate(), QTime(8, 0)); });
    QVERIFY(!m_form->chkLog->isVisible());

    QTest::keyClick(m_form.get(), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(m_form->chkLog->isChecked());
    emit m_form->output("written");
    QTest::keyClick(m_form.get(), Qt::Key_W, Qt::ControlModifier);
    QVERIFY(!m_form->chkLog->isChecked());
    emit m_form->output("not written");

    QVERIFY(m_form->logger().fileWriter().flush());
    QFile log(file);
    QVERIFY(log.open(QIODevice::ReadOnly));
    // The whole file is compared, so the second message, sent after the log was switched off, must
    // have left nothing.
    QCOMPARE(log.readAll(), QByteArray("08:00:00.000 MSG written\n\n"));
}

void TestBaseForm::select_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withTarget");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");

    // With three entries, -1 steps from 2 round to 0, and in the next row from 0 to 1.
    QTest::newRow("-1 at the last entry") << "-1" << true << true << 2 << 0;
    QTest::newRow("-1 steps on") << "-1" << true << true << 0 << 1;
    QTest::newRow("2") << "2" << true << true << 0 << 2;
    // Starts at 2 so that a jump to entry 0 differs from a box left alone.
    QTest::newRow("not a number") << "next" << true << true << 2 << 0;
    QTest::newRow("disabled box") << "2" << true << false << 0 << 0;
    QTest::newRow("no target") << "2" << false << true << 0 << 0;
}

// The slot takes its orders from the shortcut that called it: the object name says which entry to
// select, and the target says in which box. A disabled box or a missing target leaves the index
// unchanged.
void TestBaseForm::select()
{
    QFETCH(QString, name);
    QFETCH(bool, withTarget);
    QFETCH(bool, enabled);
    QFETCH(int, before);
    QFETCH(int, after);

    auto *box = new QComboBox(m_form.get());
    box->addItems({"a", "b", "c"});
    box->setCurrentIndex(before);
    box->setEnabled(enabled);
    const QKeySequence key(Qt::CTRL | Qt::Key_K);
    // A shortcut whose target is the box, or a plain one without a target.
    if (withTarget)
        m_form->addFocusKey(box, key[0]);
    else
        new QShortcut(key, m_form.get());
    // Either branch leaves its shortcut as a child of the form, so it is looked up by its key
    // sequence.
    const QList<QShortcut *> shortcuts = m_form->findChildren<QShortcut *>();
    auto shortcut = std::find_if(shortcuts.begin(), shortcuts.end(),
                                 [&key](QShortcut *s) { return s->key() == key; });
    QVERIFY(shortcut != shortcuts.end());
    (*shortcut)->setObjectName(name);
    QVERIFY(connect(*shortcut, SIGNAL(activated()), m_form.get(), SLOT(select())));

    QTest::keyClick(m_form.get(), Qt::Key_K, Qt::ControlModifier);

    QCOMPARE(box->currentIndex(), after);
}

// The calls must find their slots, yet neither add nor remove a child object, nor send anything.
void TestBaseForm::listerSlotsDoNothing()
{
    const QList<QObject *> children = m_form->findChildren<QObject *>();
    QVERIFY(QMetaObject::invokeMethod(m_form.get(), "listerAdd", Q_ARG(QString, "peer")));
    QVERIFY(QMetaObject::invokeMethod(m_form.get(), "listerRemove", Q_ARG(QString, "peer")));
    QVERIFY(QMetaObject::invokeMethod(m_form.get(), "kill"));
    QCOMPARE(m_form->findChildren<QObject *>(), children);
    QVERIFY(m_form->sent.isEmpty());
}

// Makes a QApplication, which the widgets need. The classes with Q_OBJECT stand in this source
// file, so their moc output has to be included below.
QTEST_MAIN(TestBaseForm)
#include "tst_baseform.moc"
