// The log pane's context menus and the Copy they offer.
#include "logmenus.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTreeWidget>

LogMenus::LogMenus(QObject *parent)
    : QObject(parent)
{
}

// The texts keep the pane's own translation context.
void LogMenus::bind(QTreeWidget *list, QPlainTextEdit *detail)
{
    unbind();
    m_list = list;
    m_detail = detail;

    m_copyAction = new QAction(QCoreApplication::translate("Logger", "Copy"), this);
    m_copyAction->setShortcut(QKeySequence::Copy);

    m_clearAction = new QAction(QCoreApplication::translate("Logger", "Clear"), this);
    m_clearAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));

    auto *selectAllAction = new QAction(QCoreApplication::translate("Logger", "Select All"), this);
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    connect(selectAllAction, &QAction::triggered, m_detail, &QPlainTextEdit::selectAll);

    m_listMenu.addAction(m_copyAction);
    m_listMenu.addSeparator();
    m_listMenu.addAction(m_clearAction);
    m_detailMenu.addAction(m_copyAction);
    m_detailMenu.addSeparator();
    m_detailMenu.addAction(selectAllAction);
}

// The actions go with the menus, and with them every connection made to them.
void LogMenus::unbind()
{
    m_listMenu.clear();
    m_detailMenu.clear();
    qDeleteAll(findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly));
    m_copyAction = nullptr;
    m_clearAction = nullptr;
    m_list = nullptr;
    m_detail = nullptr;
    m_menuOwner = nullptr;
}

void LogMenus::popup(QObject *requester, const QPoint &pos)
{
    m_menuOwner = requester;
    // Both widgets are scroll areas: the position comes in their viewport's coordinates.
    if (m_menuOwner == m_list)
        m_listMenu.exec(m_list->viewport()->mapToGlobal(pos));
    else if (m_menuOwner == m_detail)
        m_detailMenu.exec(m_detail->viewport()->mapToGlobal(pos));
}

void LogMenus::copy()
{
    if (!m_menuOwner)
        return;
    if (m_menuOwner == m_detail) {
        m_detail->copy();
        return;
    }
    if (m_menuOwner != m_list)
        return;
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (!selected.isEmpty())
        QGuiApplication::clipboard()->setText(selected.first()->text(0));
}
