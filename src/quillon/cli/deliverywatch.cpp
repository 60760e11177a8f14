// What a connection's peer has acknowledged, looked at every few milliseconds.
#include "deliverywatch.h"

#include "channelsession.h"

namespace {
// The system tells of acknowledgements only when asked: often enough that the program ends
// soon after the last one, seldom enough to cost nothing.
constexpr int lookIntervalMs = 10;
} // namespace

DeliveryWatch::DeliveryWatch(ChannelSession &session, qint64 stallMs, QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_stallMs(stallMs)
{
    m_timer.setInterval(lookIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &DeliveryWatch::tick);
}

void DeliveryWatch::start()
{
    m_session.followAcknowledgements();
    m_sinceProgress.start();
    m_timer.start();
}

bool DeliveryWatch::look()
{
    const qint64 delivered = m_session.acknowledged();
    const bool all = delivered == m_session.taken();
    // Nothing owed is no stall: a pause between repeats, or the wait for an answer.
    if (delivered > m_delivered || all)
        m_sinceProgress.restart();
    m_delivered = qMax(m_delivered, delivered);
    return all;
}

void DeliveryWatch::awaitAll()
{
    m_awaiting = true;
    tick();
}

void DeliveryWatch::tick()
{
    const bool all = look();
    if (all && m_awaiting) {
        m_awaiting = false;
        m_timer.stop();
        emit allDelivered();
    } else if (!all && m_sinceProgress.elapsed() > m_stallMs) {
        m_timer.stop();
        emit stalled();
    }
}
