#pragma once

#include <QMenu>
#include <QObject>

class QAction;
class QPlainTextEdit;
class QPoint;
class QTreeWidget;

// The log pane's two context menus: "Copy" and "Clear" on the entry list, "Copy" and
// "Select All" on the detail view, sharing the one "Copy" action. Copy takes its text from the
// widget whose menu was opened last. The widgets are the form's; the menus only read them.
class LogMenus : public QObject
{
    Q_OBJECT

public:
    explicit LogMenus(QObject *parent = nullptr);

    // Builds the menus for these widgets, after dropping those of the widgets bound before.
    void bind(QTreeWidget *list, QPlainTextEdit *detail);
    void unbind();

    // Null while unbound; their owner connects them to what they ask for.
    QAction *copyAction() const { return m_copyAction; }
    QAction *clearAction() const { return m_clearAction; }

    // Runs the menu of the widget that asked for it; pos is in that widget's coordinates.
    void popup(QObject *requester, const QPoint &pos);
    void copy();

private:
    QMenu m_listMenu;
    QMenu m_detailMenu;
    QTreeWidget *m_list = nullptr; // the form's
    QPlainTextEdit *m_detail = nullptr; // the form's
    QAction *m_copyAction = nullptr; // this object's
    QAction *m_clearAction = nullptr; // this object's
    QObject *m_menuOwner = nullptr; // the widget whose context menu was opened last
};
