// A UDP port of a server: datagrams logged and answered.
#include "serveudpport.h"

#include "clilog.h"
#include "codec.h"
#include "serveanswers.h"
#include "udpreceiver.h"

#include <QTimer>

ServeUdpPort::ServeUdpPort(CliLog &log, ServeAnswers &answers, QObject *parent)
    : QObject(parent)
    , m_log(log)
    , m_answers(answers)
{
}

// The reader's thread stops before the socket goes.
ServeUdpPort::~ServeUdpPort()
{
    m_receiver.reset();
}

QString ServeUdpPort::listen(const QHostAddress &address, quint16 port)
{
    // Bound exclusively: with DontShareAddress no other socket may bind the same address and port
    // and take datagrams meant for this one.
    if (!m_socket.bind(address, port, QAbstractSocket::DontShareAddress))
        return QStringLiteral("cannot listen on UDP port %1: %2")
            .arg(port)
            .arg(m_socket.errorString());
    // Made only once the bind has succeeded: after a failed listen() there is no reader to stop.
    m_receiver = std::make_unique<UdpReceiver>(m_socket);
    connect(m_receiver.get(), &UdpReceiver::received, this,
            [this](const QHostAddress &from, quint16 fromPort, const char *data, qint32 len) {
                m_log.dump(dumpTitle(from, fromPort, false, false), data,
                           static_cast<quint32>(len));
            });
    // The record follows the dump at once; the datagram is counted once answered.
    connect(m_receiver.get(), &UdpReceiver::traffic, this, [this](const WireTraffic &report) {
        // The datagram is reported before take(), which sends and reports an undelayed reply
        // within the same call: the other way round, listeners to traffic() would get the answer
        // before its question.
        emit traffic(report);
        take(report.peer.address, report.peer.port, QByteArray(report.data, report.len));
        emit received();
    });
    connect(m_receiver.get(), &UdpReceiver::message, this,
            [this](const QString &text) { m_log.message(text); });
    return {};
}

void ServeUdpPort::take(const QHostAddress &from, quint16 fromPort, const QByteArray &datagram)
{
    ServeAnswers::Reply answer;
    if (!m_answers.respond(datagram, false, m_log, answer))
        return;
    const QByteArray &wire = answer.wire;
    const QString peer = QStringLiteral("%1:%2").arg(peerAddressText(from)).arg(fromPort);
    if (!answer.error.isEmpty()) {
        m_log.message(QStringLiteral("no reply to %1: %2").arg(peer, answer.error));
        return;
    }
    // An undelayed reply is sent before take() returns, so received() follows it; a delayed one
    // leaves after received() has been emitted.
    if (answer.delayMs == 0) {
        reply(from, fromPort, wire);
        return;
    }
    // Checked before counting: with 9999 waiting one more is queued and makes 10000, and the next
    // is dropped.
    if (m_delayed >= maxDelayedReplies) {
        m_log.message(QStringLiteral("reply to %1 dropped: %2 replies wait for their delay")
                          .arg(peer)
                          .arg(m_delayed));
        return;
    }
    ++m_delayed;
    // The timer has this port as its context, so a reply still waiting when the port is destroyed
    // is not sent; wire is captured by value because answer is gone by then.
    QTimer::singleShot(answer.delayMs, this, [this, from, fromPort, wire] {
        --m_delayed;
        reply(from, fromPort, wire);
    });
}

void ServeUdpPort::reply(const QHostAddress &to, quint16 toPort, const QByteArray &wire)
{
    if (m_socket.writeDatagram(wire, to, toPort) != wire.size()) {
        m_log.message(QStringLiteral("reply to %1:%2 not sent: %3")
                          .arg(peerAddressText(to))
                          .arg(toPort)
                          .arg(m_socket.errorString()));
        return;
    }
    m_log.dump(dumpTitle(to, toPort, true, false), wire.constData(),
               static_cast<quint32>(wire.size()));
    WireTraffic report;
    report.kind = WireTraffic::Udp;
    report.direction = CaptureDirection::Sent;
    report.local = localEnd();
    report.peer = {to, toPort};
    // Points into wire without copying: sure to be valid only while the signal is being handled,
    // so a slot that keeps the bytes must copy them.
    report.data = wire.constData();
    report.len = wire.size();
    emit traffic(report);
}

CaptureEndpoint ServeUdpPort::localEnd() const
{
    return {m_socket.localAddress(), m_socket.localPort()};
}
