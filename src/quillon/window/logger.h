#pragma once

#include "dailylogwriter.h"
#include "logentry.h"
#include "logmenus.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QTimer>

#include <deque>
#include <optional>

class QAbstractButton;
class QPlainTextEdit;
class QPoint;
class QTreeWidget;

// The output pane of a workbench form: one time-stamped entry per message or byte dump in the
// entry list, the selected entry's full text in the detail view, and the daily log file.
// The widgets belong to the form; the Logger only drives them. Inside a report batch the rows
// of its entries wait for the batch to close and are made in one go; its file entries go to the
// file's own thread then. While batches follow one another (a flood), their rows reach the list
// at most framesPerSecond times a second, so that the list is laid out and painted at that rate
// however fast entries come. When the file loses entries, the pane says so (fileMessage).
class Logger : public QObject
{
    Q_OBJECT

public:
    static constexpr int framesPerSecond = 10; // list updates a second at most during a flood

    explicit Logger(QObject *parent = nullptr);

    void setup(QTreeWidget *list, QAbstractButton *writeLogBox, QPlainTextEdit *detail);
    void clear();

    void setAutoExpand(bool b);
    void setAutoScroll(bool b);
    void setNoRecv(bool b);

    // Time stamps and file names read this clock; local time unless a test sets another.
    void setClock(const DailyLogWriter::Clock &clock);
    // Where the entries go while the "Write log" box is ticked.
    DailyLogWriter &fileWriter() { return m_fileWriter; }

    // The time stamp of the newest dump, which its bytes share wherever else they go.
    QDateTime lastDumpTime() const { return m_lastDumpTime; }
    // A tool tip for the newest entry's rows, when it is a dump that the list shows; the entry's
    // texts stay as they are.
    void setLastDumpTip(const QString &tip);

    // Shows the newest entry in the detail view as its header, separator and payload, when the
    // newest entry is a dump shown with its payload; otherwise leaves the detail view alone.
    void showLastDump(const QString &separator);

    // Puts the rows still held back for the frame rate into the list now: for whoever reads the
    // list's items.
    void showRows();

protected:
    // The owner names the daily file's folder by the dynamic property "dir", a subfolder of the
    // settings folder; it reaches the writer as its folder.
    bool event(QEvent *event) override;

signals:
    void clearLog();

public slots:
    void output(const QString &info);
    void output(const QString &title, const char *buf, quint32 len);

private slots:
    // The daily file's word that entries are lost, or written again: an entry like any message,
    // which the file gets too while it can, without its counting as an entry lost or written.
    void fileMessage(const QString &text);
    void ctxmenu(const QPoint &pos);
    void copy();
    void syncOutput();

private:
    // A top-level row waiting for its batch to close.
    struct Row
    {
        LogEntry entry;
        bool payloadShown = false; // a dump's child
        QString tip;
    };
    bool bound() const;
    void dropBinding();
    void takeMessage(const QString &info, bool fileNotice);
    void take(const LogEntry &entry, const QDate &day, bool fileNotice = false);
    void queueRow(Row row);
    void showRowsInTime();
    void showFrame();
    void scrollToBottomIfAuto();

    DailyLogWriter m_fileWriter;
    bool m_autoExpand = false;
    bool m_autoScroll = true;
    bool m_noRecv = false;
    LogMenus m_menus;
    QAbstractButton *m_writeLogBox = nullptr; // the form's, only read
    QTreeWidget *m_list = nullptr; // the form's
    QPlainTextEdit *m_detail = nullptr; // the form's
    QTimer m_scrollTimer; // one scroll, and so one layout of the list, per event loop turn
    QTimer m_frameTimer; // shows the rows held back once the frame's time is up
    QElapsedTimer m_lastFrame; // since batches' rows last reached the list
    // The rows of the open batch's entries that one-by-one trimming would leave, and how many of
    // the list's oldest rows it would have removed.
    std::deque<Row> m_rows;
    int m_staleRows = 0;
    // The newest top-level entry, while it is a dump with its payload shown; kept so that the
    // form can show it without reading the list back.
    std::optional<LogEntry> m_lastDump;
    QDateTime m_lastDumpTime;
    bool m_lastIsShownDump = false; // the newest entry taken is a dump with a row
};
