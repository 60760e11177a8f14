#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class ChannelSession;

// Follows the bytes a connection took until its peer has acknowledged them all: how many it has,
// as of the last look, and when it has taken none of those owed to it for too long.
class DeliveryWatch : public QObject
{
    Q_OBJECT

public:
    DeliveryWatch(ChannelSession &session, qint64 stallMs, QObject *parent = nullptr);

    // From the connection's opening on.
    void start();
    // Bytes the peer has acknowledged, as of the last look.
    qint64 delivered() const { return m_delivered; }
    // Looks now: whether the peer has acknowledged every byte the connection took.
    bool look();
    // allDelivered() once it has, at once when it has already.
    void awaitAll();

signals:
    void allDelivered();
    void stalled();

private:
    void tick();

    ChannelSession &m_session;
    const qint64 m_stallMs;
    QTimer m_timer;
    QElapsedTimer m_sinceProgress;
    qint64 m_delivered = 0;
    bool m_awaiting = false;
};
