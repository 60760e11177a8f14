// Tracks the commands awaiting their acknowledgement and reports those given up.
#include "pendingacks.h"

#include <QTimer>

PendingAcks::PendingAcks(QObject *parent)
    : QObject(parent)
{
}

void PendingAcks::expect(const QHostAddress &converter, const QString &call)
{
    auto *timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer] { giveUp(timer); });
    m_waits.append({converter, call, timer});
    timer->start(m_timeout);
}

void PendingAcks::acknowledge(const QHostAddress &converter, const QString &call)
{
    int index = oldestWait(call, &converter);
    if (index < 0)
        index = oldestWait(call, nullptr);
    if (index >= 0)
        end(index);
}

// The index of the oldest wait for the call, at the converter if one is given; -1 if none.
int PendingAcks::oldestWait(const QString &call, const QHostAddress *converter) const
{
    for (int i = 0; i < m_waits.size(); ++i) {
        const Wait &wait = m_waits[i];
        if (wait.call == call
            && (!converter || wait.converter.isEqual(*converter, QHostAddress::TolerantConversion)))
            return i;
    }
    return -1;
}

void PendingAcks::end(int index)
{
    // Deleted later: the timer may be the one whose timeout is being delivered.
    QTimer *timer = m_waits.takeAt(index).timer;
    timer->stop();
    timer->deleteLater();
}

void PendingAcks::giveUp(const QTimer *timer)
{
    for (int i = 0; i < m_waits.size(); ++i) {
        if (m_waits[i].timer != timer)
            continue;
        const Wait wait = m_waits[i];
        end(i);
        emit unanswered(wait.converter.toString(), wait.call);
        return;
    }
}
