#pragma once

#include "wiretraffic.h"

#include <QHostAddress>
#include <QObject>
#include <QUdpSocket>

#include <memory>

class CliLog;
class ServeAnswers;
class UdpReceiver;

// One UDP port of a server: every datagram logged with its sender and answered by the rules,
// from the same port. Replies waiting for their delay are bounded: past the cap one is dropped,
// and that is said.
class ServeUdpPort : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxDelayedReplies = 10000;

    ServeUdpPort(CliLog &log, ServeAnswers &answers, QObject *parent = nullptr);
    ~ServeUdpPort() override;

    // Empty, or why the port cannot be listened on.
    QString listen(const QHostAddress &address, quint16 port);

signals:
    void received();
    void traffic(const WireTraffic &report);

private:
    void take(const QHostAddress &from, quint16 fromPort, const QByteArray &datagram);
    void reply(const QHostAddress &to, quint16 toPort, const QByteArray &wire);
    CaptureEndpoint localEnd() const;

    CliLog &m_log;
    ServeAnswers &m_answers;
    QUdpSocket m_socket;
    std::unique_ptr<UdpReceiver> m_receiver; // declared after the socket it reads
    int m_delayed = 0;
};
