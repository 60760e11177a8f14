#pragma once

#include <QDateTime>
#include <QFile>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

class QAbstractButton;
class QPlainTextEdit;
class QPoint;
class QTreeWidget;
class QTreeWidgetItem;

// The output pane of a workbench form: one time-stamped entry per message or byte dump in the
// entry list, the selected entry's full text in the detail view, and the daily log file.
// The widgets belong to the form; the Logger only drives them.
class Logger : public QObject
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit Logger(QObject *parent = nullptr);
    ~Logger() override;

    void setup(QTreeWidget *list, QAbstractButton *writeLogBox, QPlainTextEdit *detail);
    void clear();

    void setAutoExpand(bool b);
    void setAutoScroll(bool b);
    void setNoRecv(bool b);

    // Time stamps and file names read this clock; local time unless a test sets another.
    void setClock(const Clock &clock);

signals:
    void clearLog();

public slots:
    void output(const QString &info);
    void output(const QString &title, const char *buf, quint32 len);

private slots:
    void ctxmenu(const QPoint &pos);
    void copy();
    void syncOutput();

private:
    QDateTime localNow();
    bool bound() const;
    void dropBinding();
    void buildMenus();
    QTreeWidgetItem *addEntry(QTreeWidgetItem *parent, const QString &text);
    void trimOutput();
    void scrollToBottomIfAuto();
    void writeLogFile(const QString &text, const QDate &day);
    QString logFilePath(const QDate &day);

    QString m_logDir; // cached folder of the daily log file
    QFile m_logFile; // open only while one entry is appended
    bool m_autoExpand = false;
    bool m_autoScroll = true;
    bool m_noRecv = false;
    QMenu m_listMenu;
    QMenu m_detailMenu;
    QAbstractButton *m_writeLogBox = nullptr; // the form's, only read
    QTreeWidget *m_list = nullptr; // the form's
    QPlainTextEdit *m_detail = nullptr; // the form's
    QObject *m_menuOwner = nullptr; // the widget whose context menu was opened last
    QTimer m_scrollTimer; // one scroll, and so one layout of the list, per event loop turn
    qint64 m_offsetSecond = -1; // the second since the epoch for which m_utcOffset holds
    int m_utcOffset = 0; // seconds
    Clock m_clock;
};
