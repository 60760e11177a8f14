// Tests of the notes page and its keys.
#include "notepadform.h"

#include <QPlainTextEdit>
#include <QShortcut>
#include <QSignalSpy>
#include <QTabWidget>
#include <QtTest>

// The notepad as the shell hosts it: the second page of a tab widget.
class TestNotepadForm : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after each test function and each data row, so no
    // notes, focus or page carry over.
    void init();
    void cleanup();
    void jumpKeysBringTheFirstPageBack_data();
    void jumpKeysBringTheFirstPageBack();
    void jumpKeysSleepWhileAnotherPageIsShown();
    void updateTextReplacesNotesAndTheirHistory();
    void tabKeyInsertsATab();

private:
    void showPage(int index);

    // Owns the whole window: addTab makes each page its child, and the editor lives inside the
    // notepad. The other two pointers are only borrowed.
    QTabWidget *m_tabs = nullptr;
    NotepadForm *m_notepad = nullptr;
    QPlainTextEdit *m_editor = nullptr;
};

void TestNotepadForm::init()
{
    m_tabs = new QTabWidget;
    m_notepad = new NotepadForm;
    m_tabs->addTab(new QWidget, "NetworkControl");
    m_tabs->addTab(m_notepad, m_notepad->windowTitle());
    m_editor = m_notepad->findChild<QPlainTextEdit *>();
    QVERIFY(m_editor);
    QVERIFY(m_notepad->init());
    // Shortcuts fire only in an active window, so the tests wait until this one is.
    m_tabs->show();
    QApplication::setActiveWindow(m_tabs);
    QVERIFY(QTest::qWaitForWindowActive(m_tabs));
}

void TestNotepadForm::cleanup()
{
    // Takes both pages with it; deleting m_notepad as well would free it twice.
    delete m_tabs;
}

void TestNotepadForm::showPage(int index)
{
    m_tabs->setCurrentIndex(index);
    QApplication::setActiveWindow(m_tabs);
    QVERIFY(QTest::qWaitForWindowActive(m_tabs));
}

void TestNotepadForm::jumpKeysBringTheFirstPageBack_data()
{
    QTest::addColumn<int>("modifiers");
    // With two pages, next from index 1 wraps to 0 and previous also gives 0, so both rows expect
    // the same page.
    QTest::newRow("Ctrl+Tab: next, wrapping to the first") << int(Qt::ControlModifier);
    QTest::newRow("Ctrl+Shift+Tab: previous") << int(Qt::ControlModifier | Qt::ShiftModifier);
}

void TestNotepadForm::jumpKeysBringTheFirstPageBack()
{
    QFETCH(int, modifiers);
    showPage(1);
    m_editor->setFocus();
    QTest::keyClick(m_editor, Qt::Key_Tab, Qt::KeyboardModifiers(modifiers));
    QCOMPARE(m_tabs->currentIndex(), 0);
    // An empty editor shows that the key was not typed as a tab too.
    QCOMPARE(m_editor->toPlainText(), QString());
}

void TestNotepadForm::jumpKeysSleepWhileAnotherPageIsShown()
{
    auto *next = m_notepad->findChild<QShortcut *>("n");
    auto *previous = m_notepad->findChild<QShortcut *>("l");
    QVERIFY(next && previous);
    QSignalSpy nextSpy(next, &QShortcut::activated);
    QSignalSpy previousSpy(previous, &QShortcut::activated);
    // One key each: the tab widget itself may turn to the notepad on Ctrl+Tab.
    showPage(0);
    QTest::keyClick(m_tabs, Qt::Key_Tab, Qt::ControlModifier);
    // Goes back in case the first key turned to the notepad, where the second shortcut may fire.
    showPage(0);
    QTest::keyClick(m_tabs, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(nextSpy.count(), 0);
    QCOMPARE(previousSpy.count(), 0);
}

void TestNotepadForm::updateTextReplacesNotesAndTheirHistory()
{
    showPage(1);
    m_editor->setFocus();
    QTest::keyClicks(m_editor, "my notes");
    m_notepad->updateText("the log");
    QCOMPARE(m_editor->toPlainText(), QString("the log"));
    // Were the old notes still in the undo history, Ctrl+Z would bring back "my notes".
    QTest::keyClick(m_editor, Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(m_editor->toPlainText(), QString("the log"));
}

// A plain Tab must be typed into the notes, neither moving the focus nor turning the page.
void TestNotepadForm::tabKeyInsertsATab()
{
    showPage(1);
    m_editor->setFocus();
    QTest::keyClick(m_editor, Qt::Key_Tab);
    QCOMPARE(m_editor->toPlainText(), QString("\t"));
    QCOMPARE(m_tabs->currentIndex(), 1);
}

// Widgets need a full QApplication.
QTEST_MAIN(TestNotepadForm)
#include "tst_notepadform.moc"
