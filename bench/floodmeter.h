#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QStringList>
#include <QTcpServer>
#include <QTimer>

#include <optional>
#include <vector>

class QTcpSocket;
class QWidget;

// Inside quillon under the flood benchmark, and inside either program under the hostile-peer
// suite: times how late the event loop runs a 10 ms timer, counts the entries the output list
// takes, reads the received-bytes counter and works and reads the windows' widgets by their
// names. Listens on 127.0.0.1 (the port goes to the file named at start) for one command a line.
// Each starts with a tag that its one-line answer repeats, so that a caller who gave up waiting
// can tell a late answer from the one it waits for.
//   TAG reset           starts a new measurement                                  -> TAG ok
//   TAG report          -> TAG recv=R entries=E added=A ticks=T paints=P p50_ms=X p95_ms=Y
//                       max_ms=Z: R the received-bytes counter's text, E the list's top-level
//                       entries, A those added, T the timer's ticks and P the list's paints
//                       since reset, then how late the ticks came
//   TAG check NAME      ticks a check box by clicking it, as its shortcut does    -> TAG ok
//   TAG click NAME      clicks a button                                           -> TAG ok
//   TAG set NAME TEXT   types into a combo box or line edit                       -> TAG ok
//   TAG close NAME      closes a combo box's open list                            -> TAG ok
//   TAG quit            ends the program's event loop                             -> TAG ok
//   TAG value NAME N    sets a spin box or slider to N                            -> TAG ok
//   TAG count NAME      -> TAG items=N distinct=D: a combo box's items or a tree's top-level
//                       entries, and how many different texts they show
//   TAG has NAME TEXT   -> TAG yes or TAG no: whether one of those items or entries holds TEXT
//   TAG text NAME       -> TAG T: the text a label, button or line edit shows
//   TAG size            -> TAG WxH: the main window's size, the first visible plain window
//   TAG dialogs         -> TAG N: the dialogs (message boxes included) open now
//   TAG pid             -> TAG N: the process's id, telling a live program from a stale port
//   TAG closewindow     closes the main window, as its close button does   -> TAG ok (or none)
//   TAG watch TEXT      from now on counts the messages (entries without children) the output
//                       list takes whose text holds TEXT, however soon they scroll away -> TAG ok
//   TAG seen            -> TAG N: those counted since the last watch
// A widget that is not there answers "TAG missing NAME"; anything else "TAG unknown".
class FloodMeter : public QObject
{
    Q_OBJECT

public:
    explicit FloodMeter(const QString &portFile, QObject *parent = nullptr);

private:
    void acceptLinks();
    void readCommands(QTcpSocket *link);
    QString run(const QString &command);
    static QString work(const QString &verb, QWidget *widget, const QString &text);
    static std::optional<QString> read(const QString &verb, QWidget *widget, const QString &text);
    static std::optional<QString> shownText(const QWidget *widget);
    static std::optional<QStringList> entryTexts(const QWidget *widget);
    static std::optional<QString> windows(const QString &verb);
    void reset();
    QString watch(const QString &text);
    QString report() const;
    void tick();
    bool eventFilter(QObject *watched, QEvent *event) override;
    static QString checkAction(const QString &name);
    static QWidget *find(const QString &name);

    QTcpServer m_server;
    QTimer m_ticker;
    QElapsedTimer m_clock;
    qint64 m_dueNs = 0; // when Qt means to fire the next tick
    std::vector<qint64> m_lateNs; // one per tick since reset
    qint64 m_added = 0;
    qint64 m_paints = 0; // of the list's viewport
    QObject *m_paintWatch = nullptr; // the viewport watched
    QMetaObject::Connection m_listWatch;
    QMetaObject::Connection m_messageWatch;
    qint64 m_seen = 0;
};
