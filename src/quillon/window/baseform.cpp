// The workbench form's base: output log, byte counters, re-entry lock and keyboard plumbing.
#include "baseform.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTreeWidget>

namespace {

// The entry a table holds for this sender, or null.
template <typename Entry>
const Entry *entryFor(const QHash<const QObject *, Entry> &table, const QObject *sender)
{
    const auto it = table.constFind(sender);
    return it != table.cend() && it->sender == sender ? &*it : nullptr;
}

} // namespace

BaseForm::BaseForm(QWidget *parent, Qt::WindowFlags flags)
    : QWidget(parent, flags)
{
}

bool BaseForm::init()
{
    if (!wireWidgets() || !prepareChannels())
        return false;
    initDone();
    m_logger.setProperty("dir", property("dir").toString());
    return true;
}

// No form of this workbench attaches a list of peer captions, so there is nothing to kill.
void BaseForm::killListed(QStringList &captions)
{
    Q_UNUSED(captions)
}

void BaseForm::setCounterLabels(QLabel *received, QLabel *sent)
{
    m_received.setLabel(received);
    m_sent.setLabel(sent);
}

void BaseForm::setDroppedLabel(QLabel *label, const QString &format)
{
    m_dropped.setLabel(label, format);
}

void BaseForm::setupOutput(QAbstractButton *writeLogBox, QAbstractButton *clearButton,
                           QTreeWidget *list, QPlainTextEdit *detail)
{
    m_logger.setup(list, writeLogBox, detail);
    connect(clearButton, &QAbstractButton::released, this, &BaseForm::clear);
    connect(&m_logger, &Logger::clearLog, this, &BaseForm::clear);
    connect(&m_logger.fileWriter(), &DailyLogWriter::dumpsLost, this, &BaseForm::countDropped);

    addFocusKey(list, Qt::Key_F3);
    // Toggles the daily log file; works while the box itself is hidden.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this), &QShortcut::activated,
            writeLogBox, &QAbstractButton::click);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this), &QShortcut::activated, this,
            &BaseForm::clear);
    connect(addTargetKey(detail, Qt::Key_F4), &QShortcut::activated, this, &BaseForm::hotOutput);

    connect(this, QOverload<const QString &>::of(&BaseForm::output), &m_logger,
            QOverload<const QString &>::of(&Logger::output));
    connect(this, QOverload<const QString &, const char *, quint32>::of(&BaseForm::output),
            &m_logger, QOverload<const QString &, const char *, quint32>::of(&Logger::output));
}

void BaseForm::addSendRow(int index, QLineEdit *edit, QAbstractButton *button, QComboBox *selector)
{
    m_sendRows.insert(button, {button, edit, selector});
    // A click emits released() before clicked().
    connect(button, &QAbstractButton::released, this, QOverload<>::of(&BaseForm::send));
    // Enter in the row does what its button does.
    connect(edit, &QLineEdit::returnPressed, button, &QAbstractButton::click);
    const int digit = Qt::Key_0 + index;
    addClickKey(button, Qt::CTRL | digit);
    addFocusKey(edit, Qt::ALT | digit);
    addFocusKey(selector, Qt::CTRL | Qt::SHIFT | digit);
}

void BaseForm::addFocusKey(QWidget *target, int key)
{
    connect(addTargetKey(target, key), &QShortcut::activated, this, &BaseForm::focus);
}

void BaseForm::addClickKey(QAbstractButton *button, int key)
{
    connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, button,
            &QAbstractButton::click);
}

// A shortcut of the form whose slots act on target, which may be null.
QShortcut *BaseForm::addTargetKey(QWidget *target, int key)
{
    auto *shortcut = new QShortcut(QKeySequence(key), this);
    m_keyTargets.insert(shortcut, {shortcut, target});
    return shortcut;
}

QWidget *BaseForm::senderTarget() const
{
    const KeyTarget *entry = entryFor(m_keyTargets, sender());
    return entry ? entry->target.data() : nullptr;
}

void BaseForm::send()
{
    const SendRow *row = entryFor(m_sendRows, sender());
    if (!row || !row->edit)
        return;
    send(row->edit->text().toUtf8(), row->selector ? row->selector->currentText() : QString(),
         true);
}

// No lister is attached in this workbench: the lister slots stay in the interface and do nothing.
void BaseForm::kill() { }

void BaseForm::clear()
{
    m_logger.clear();
    QMutexLocker locker(&m_reentryLock);
    countRecv(-1);
    countSend(-1);
    m_dropped.reset();
}

void BaseForm::focus()
{
    if (QWidget *target = senderTarget())
        target->setFocus(Qt::TabFocusReason);
}

void BaseForm::select()
{
    auto *box = qobject_cast<QComboBox *>(senderTarget());
    if (!box || !box->isEnabled())
        return;
    const int number = sender()->objectName().toInt();
    int index = number;
    if (number < 0) {
        index = box->currentIndex() + 1;
        if (index >= box->count())
            index = 0;
    }
    box->setCurrentIndex(index);
}

void BaseForm::hotOutput()
{
    focus();
    if (auto *detail = qobject_cast<QPlainTextEdit *>(senderTarget()))
        detail->selectAll();
}

void BaseForm::countRecv(qint32 bytes)
{
    m_received.count(bytes);
}

void BaseForm::countSend(qint32 bytes)
{
    m_sent.count(bytes);
}

void BaseForm::countDropped(quint64 datagrams)
{
    m_dropped.count(datagrams);
}

void BaseForm::listerAdd(const QString &caption)
{
    Q_UNUSED(caption)
}

void BaseForm::listerRemove(const QString &caption)
{
    Q_UNUSED(caption)
}
