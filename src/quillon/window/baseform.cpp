#include "baseform.h"

#include "reportbatch.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTreeWidget>

namespace {

// Shortcuts and send buttons name their widgets through dynamic properties holding an untyped
// pointer; the slots read them back through the signal's sender.
const char targetProperty[] = "targ";
const char editProperty[] = "edit";
const char selectorProperty[] = "dirt";

QVariant pointerValue(QObject *object)
{
    return QVariant::fromValue(static_cast<void *>(object));
}

// Null when the property is missing or holds anything but a pointer to a T.
template <typename T> T *pointerProperty(const QObject *holder, const char *name)
{
    const QVariant value = holder ? holder->property(name) : QVariant();
    if (value.userType() != QMetaType::VoidStar)
        return nullptr;
    return qobject_cast<T *>(static_cast<QObject *>(value.value<void *>()));
}

// A label whose text changes asks its layout to run again, and in the main window's tab widget
// that repaints the whole page. Held at the size its text needs, the counter asks only when a
// total needs more or less room than the last.
void showTotal(QLabel *label, quint32 total)
{
    label->setText(QString::number(total));
    const QSize needed = label->sizeHint();
    if (label->minimumSize() != needed || label->maximumSize() != needed)
        label->setFixedSize(needed);
}

// Adds to a byte total, or resets it for a negative count; the total wraps at 2^32. In a run of
// reports the label shows the total once, at the run's end.
void count(quint32 &total, QLabel *label, qint32 bytes)
{
    total = bytes < 0 ? 0 : total + static_cast<quint32>(bytes);
    if (label)
        ReportBatch::defer(label, [label, &total] { showTotal(label, total); });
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
    m_receivedLabel = received;
    m_sentLabel = sent;
}

void BaseForm::setupOutput(QAbstractButton *writeLogBox, QAbstractButton *clearButton,
                           QTreeWidget *list, QPlainTextEdit *detail)
{
    m_logger.setup(list, writeLogBox, detail);
    connect(clearButton, &QAbstractButton::released, this, &BaseForm::clear);
    connect(&m_logger, &Logger::clearLog, this, &BaseForm::clear);

    addFocusKey(list, Qt::Key_F3);
    // Toggles the daily log file; works while the box itself is hidden.
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_W), this), &QShortcut::activated,
            writeLogBox, &QAbstractButton::click);
    connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_D), this), &QShortcut::activated, this,
            &BaseForm::clear);
    auto *hotKey = new QShortcut(QKeySequence(Qt::Key_F4), this);
    hotKey->setProperty(targetProperty, pointerValue(detail));
    connect(hotKey, &QShortcut::activated, this, &BaseForm::hotOutput);

    connect(this, QOverload<const QString &>::of(&BaseForm::output), &m_logger,
            QOverload<const QString &>::of(&Logger::output));
    connect(this, QOverload<const QString &, const char *, quint32>::of(&BaseForm::output),
            &m_logger, QOverload<const QString &, const char *, quint32>::of(&Logger::output));
}

void BaseForm::addSendRow(int index, QLineEdit *edit, QAbstractButton *button, QComboBox *selector)
{
    button->setProperty(editProperty, pointerValue(edit));
    button->setProperty(selectorProperty, pointerValue(selector));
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
    auto *shortcut = new QShortcut(QKeySequence(key), this);
    shortcut->setProperty(targetProperty, pointerValue(target));
    connect(shortcut, &QShortcut::activated, this, &BaseForm::focus);
}

void BaseForm::addClickKey(QAbstractButton *button, int key)
{
    connect(new QShortcut(QKeySequence(key), this), &QShortcut::activated, button,
            &QAbstractButton::click);
}

void BaseForm::send()
{
    auto *edit = pointerProperty<QLineEdit>(sender(), editProperty);
    if (!edit)
        return;
    auto *selector = pointerProperty<QComboBox>(sender(), selectorProperty);
    send(edit->text().toUtf8(), selector ? selector->currentText() : QString(), true);
}

// No lister is attached in this workbench: the lister slots stay in the interface and do nothing.
void BaseForm::kill() { }

void BaseForm::clear()
{
    m_logger.clear();
    QMutexLocker locker(&m_reentryLock);
    countRecv(-1);
    countSend(-1);
}

void BaseForm::focus()
{
    if (auto *target = pointerProperty<QWidget>(sender(), targetProperty))
        target->setFocus(Qt::TabFocusReason);
}

void BaseForm::select()
{
    auto *box = pointerProperty<QComboBox>(sender(), targetProperty);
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
    if (auto *detail = pointerProperty<QPlainTextEdit>(sender(), targetProperty))
        detail->selectAll();
}

void BaseForm::countRecv(qint32 bytes)
{
    count(m_receivedTotal, m_receivedLabel, bytes);
}

void BaseForm::countSend(qint32 bytes)
{
    count(m_sentTotal, m_sentLabel, bytes);
}

void BaseForm::listerAdd(const QString &caption)
{
    Q_UNUSED(caption)
}

void BaseForm::listerRemove(const QString &caption)
{
    Q_UNUSED(caption)
}
