#pragma once

#include "bytecounter.h"
#include "dropcounter.h"
#include "logger.h"

#include <QHash>
#include <QMutex>
#include <QPointer>
#include <QWidget>

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QShortcut;
class QTreeWidget;

// The abstract base of a workbench form: its output log, the byte counters, the lock around
// the subclass's channel and the keyboard plumbing of the send rows and the log.
class BaseForm : public QWidget
{
    Q_OBJECT

public:
    explicit BaseForm(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

    bool init();

signals:
    void output(const QString &info);
    void output(const QString &title, const char *buf, quint32 len);

protected:
    // init() runs the stages in this order and stops at the first that fails.
    virtual bool wireWidgets() = 0; // counters, log, send rows and the form's own controls
    virtual bool prepareChannels() = 0; // whatever must exist before the first send
    virtual void initDone() = 0; // last touches, once everything is wired
    virtual void spareHook() = 0;
    virtual void killListed(QStringList &captions);
    virtual void send(const QByteArray &data, const QString &encoding, bool show) = 0;

    void setCounterLabels(QLabel *received, QLabel *sent);
    // The datagrams lost since the last clear, through a format such as "dropped: %1"; the label
    // shows only once something was lost.
    void setDroppedLabel(QLabel *label, const QString &format);
    void setupOutput(QAbstractButton *writeLogBox, QAbstractButton *clearButton, QTreeWidget *list,
                     QPlainTextEdit *detail);
    void addSendRow(int index, QLineEdit *edit, QAbstractButton *button, QComboBox *selector);
    void addFocusKey(QWidget *target, int key);
    void addClickKey(QAbstractButton *button, int key);

    // Guards the subclass's channel and its sends against re-entry: a channel's signals can run
    // the form's code again inside a send. Only ever taken on the GUI thread; not recursive.
    QMutex &reentryLock() { return m_reentryLock; }
    Logger &logger() { return m_logger; }

protected slots:
    void send();
    void kill();
    void clear();
    void focus();
    void select();
    void hotOutput();
    void countRecv(qint32 bytes);
    void countSend(qint32 bytes);
    // Datagrams the receive queue turned away, or dumps the daily file did not get.
    void countDropped(quint64 datagrams);
    void listerAdd(const QString &caption);
    void listerRemove(const QString &caption);

private:
    // What a shortcut or a send button acts on, looked up through the signal's sender. Each
    // entry keeps its sender too: a dead sender's entry never answers for a new object that
    // happens to take its address.
    struct KeyTarget
    {
        QPointer<QObject> sender;
        QPointer<QWidget> target; // null for a row without selector
    };
    struct SendRow
    {
        QPointer<QObject> sender;
        QPointer<QLineEdit> edit;
        QPointer<QComboBox> selector; // null for a row without one
    };

    QWidget *senderTarget() const;
    QShortcut *addTargetKey(QWidget *target, int key);

    QMutex m_reentryLock;
    ByteCounter m_received;
    ByteCounter m_sent;
    DropCounter m_dropped;
    Logger m_logger;
    QHash<const QObject *, KeyTarget> m_keyTargets; // by shortcut
    QHash<const QObject *, SendRow> m_sendRows; // by send button
};
