#pragma once

#include "dailylogfile.h"
#include "logentry.h"

#include <QDate>
#include <QMenu>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <optional>
#include <vector>

class QAbstractButton;
class QPlainTextEdit;
class QPoint;
class QTreeWidget;

// The output pane of a workbench form: one time-stamped entry per message or byte dump in the
// entry list, the selected entry's full text in the detail view, and the daily log file.
// The widgets belong to the form; the Logger only drives them. Inside a report batch the rows
// and the file appends of its entries wait for the batch to close and are made in one go.
class Logger : public QObject
{
    Q_OBJECT

public:
    explicit Logger(QObject *parent = nullptr);

    void setup(QTreeWidget *list, QAbstractButton *writeLogBox, QPlainTextEdit *detail);
    void clear();

    void setAutoExpand(bool b);
    void setAutoScroll(bool b);
    void setNoRecv(bool b);

    // Time stamps and file names read this clock; local time unless a test sets another.
    void setClock(const DailyLogFile::Clock &clock);

    // Shows the newest entry in the detail view as its header, separator and payload, when the
    // newest entry is a dump shown with its payload; otherwise leaves the detail view alone.
    void showLastDump(const QString &separator);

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
    // A top-level row waiting for its batch to close.
    struct Row
    {
        LogEntry entry;
        bool payloadShown = false; // a dump's child
    };
    // An entry waiting for its batch to close to be written, in the file of its day.
    struct FileEntry
    {
        LogEntry entry;
        QDate day;
    };

    bool bound() const;
    void dropBinding();
    void buildMenus();
    void take(const LogEntry &entry, const QDate &day);
    void queueRow(Row row);
    void flush();
    void showRows();
    void writeFileEntries();
    void scrollToBottomIfAuto();

    DailyLogFile m_logFile;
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
    // The rows of the open batch's entries that one-by-one trimming would leave, and how many of
    // the list's oldest rows it would have removed.
    std::deque<Row> m_rows;
    int m_staleRows = 0;
    std::vector<FileEntry> m_fileEntries; // of the open batch
    // The newest top-level entry, while it is a dump with its payload shown; kept so that the
    // form can show it without reading the list back.
    std::optional<LogEntry> m_lastDump;
};
