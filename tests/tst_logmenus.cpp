// Tests of the log pane's context menus and their Copy.
#include "logmenus.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

const QString untouched = QStringLiteral("untouched");

// Opens the menu of widget as a right click would and closes it unpicked: the menus now copy
// from that widget.
void openAndCloseMenu(LogMenus &menus, QWidget *widget)
{
    bool opened = false;
    QTimer::singleShot(0, widget, [&opened] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        opened = menu != nullptr;
        if (menu)
            QTest::keyClick(menu, Qt::Key_Escape);
    });
    menus.popup(widget, QPoint(2, 2));
    QVERIFY(opened);
}

} // namespace

class TestLogMenus : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void copyBeforeAnyMenuDoesNothing();
    void copyFollowsTheMenuOpenedLast();
    void rebindingReplacesTheActions();

private:
    QWidget m_window;
    QTreeWidget *m_list = new QTreeWidget(&m_window);
    QPlainTextEdit *m_detail = new QPlainTextEdit(&m_window);
};

void TestLogMenus::init()
{
    m_list->clear();
    m_list->addTopLevelItem(new QTreeWidgetItem(QStringList {QStringLiteral("entry")}));
    m_list->topLevelItem(0)->setSelected(true);
    m_detail->setPlainText(QStringLiteral("detail"));
    m_detail->selectAll();
    QApplication::clipboard()->setText(untouched);
}

void TestLogMenus::copyBeforeAnyMenuDoesNothing()
{
    LogMenus menus;
    menus.copy(); // unbound
    menus.bind(m_list, m_detail);
    menus.copy(); // bound, no menu opened yet
    QCOMPARE(QApplication::clipboard()->text(), untouched);
}

void TestLogMenus::copyFollowsTheMenuOpenedLast()
{
    LogMenus menus;
    menus.bind(m_list, m_detail);

    openAndCloseMenu(menus, m_detail);
    menus.copy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("detail"));

    openAndCloseMenu(menus, m_list);
    menus.copy();
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("entry"));
}

// A rebinding drops the old actions, and with them whatever was connected to them.
void TestLogMenus::rebindingReplacesTheActions()
{
    LogMenus menus;
    menus.bind(m_list, m_detail);
    const QPointer<QAction> oldCopy = menus.copyAction();
    openAndCloseMenu(menus, m_list);

    menus.bind(m_list, m_detail);

    QVERIFY(oldCopy.isNull());
    QCOMPARE(menus.findChildren<QAction *>().size(), 3);
    menus.copy(); // the menu opened before the rebinding no longer counts
    QCOMPARE(QApplication::clipboard()->text(), untouched);
}

QTEST_MAIN(TestLogMenus)
#include "tst_logmenus.moc"
