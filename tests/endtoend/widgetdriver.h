#pragma once

#include <QLocalSocket>
#include <QObject>

class QWidget;

// Inside the program under test: reads one command a line from the test's local server, works
// the widget it names and answers one line.
//   click NAME        clicks a button                         -> ok
//   set NAME TEXT     types into a line edit or combo box,    -> ok
//                     or sets a spin box
//   items NAME        a combo box's items, comma-separated    -> items A,B
//   quit              ends the program's event loop           -> ok
// A widget that is not there answers "missing NAME"; anything else "unknown".
class WidgetDriver : public QObject
{
    Q_OBJECT

public:
    explicit WidgetDriver(const QString &serverName, QObject *parent = nullptr);

private:
    void readCommands();
    QString run(const QString &command);
    static QWidget *find(const QString &name);

    QLocalSocket m_socket;
};
