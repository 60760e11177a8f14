// A channel to one device, opened and sent through as the workbench's page does, logged.
#include "channelsession.h"

#include "clientskt.h"
#include "clilog.h"

#include <QNetworkInterface>

namespace {

// An IPv4-mapped address as the IPv4 address it maps; any other as it is.
QHostAddress plainAddress(const QHostAddress &address)
{
    // QHostAddress tells a mapped ::ffff:a.b.c.d from the plain a.b.c.d when compared with ==, so
    // addresses are brought to one form before they are matched.
    bool isIPv4 = false;
    const quint32 ipv4 = address.toIPv4Address(&isIPv4);
    return isIPv4 ? QHostAddress(ipv4) : address;
}

bool isThisMachine(const QHostAddress &address)
{
    const QHostAddress plain = plainAddress(address);
    return plain.isLoopback() || QNetworkInterface::allAddresses().contains(plain);
}

} // namespace

ChannelSession::ChannelSession(CliLog *log, bool tcp, QObject *parent)
    : StreamTarget(parent)
    , m_log(log)
    , m_tcp(tcp)
{
}

// The members declared after m_channel, the message strings among them, are destroyed before it.
// Without these disconnects, a signal sent while the channel closes would reach handlers that use
// them.
ChannelSession::~ChannelSession()
{
    if (m_tcpChannel)
        m_tcpChannel->socket.disconnect(this);
    if (m_channel)
        m_channel->disconnect(this);
}

// Relays are connected before plug(), so messages sent during it are caught. The results are
// queued, so opened() or a failed plug's ended() comes only after open() has returned. A session
// serves one channel: m_ended is never cleared again.
void ChannelSession::open(const Endpoint &endpoint)
{
    m_endpoint = endpoint;
    if (m_tcp) {
        auto tcp = std::make_unique<ClientSktTcp>();
        follow(*tcp);
        m_tcpChannel = tcp.get();
        m_channel = std::move(tcp);
    } else {
        m_channel = std::make_unique<ClientSktUdp>();
    }
    relay(m_channel.get());
    // A TCP channel is open once it connects; a UDP one at once, or never.
    if (!m_channel->plug(endpoint.address, endpoint.port))
        QMetaObject::invokeMethod(this, &ChannelSession::end, Qt::QueuedConnection);
    else if (!m_tcp)
        QMetaObject::invokeMethod(this, &ChannelSession::opened, Qt::QueuedConnection);
}

bool ChannelSession::send(const ChannelSend &send)
{
    if (!m_channel || m_ended)
        return false;
    // The channel's countSend handler sets this during the call below, so a buffer that was
    // refused leaves it false.
    m_took = false;
    m_channel->send(send.bytes, send.mode);
    return m_took;
}

bool ChannelSession::sendPiece(const QByteArray &bytes)
{
    if (!m_channel || m_ended)
        return false;
    m_took = false;
    // Only the dump is held back while this is set; messages, counts and traffic records still
    // pass.
    m_quiet = true;
    m_channel->transmit(bytes);
    m_quiet = false;
    return m_took;
}

qint64 ChannelSession::bytesToWrite() const
{
    return m_tcpChannel ? m_tcpChannel->socket.bytesToWrite() : 0;
}

// Call it after open(): before that, as over UDP, there is no socket to follow and nothing
// happens.
void ChannelSession::followAcknowledgements()
{
    if (m_tcpChannel)
        m_acknowledged.follow(m_tcpChannel->socket);
}

qint64 ChannelSession::acknowledged()
{
    return m_acknowledged.count();
}

// The relays stay connected, unlike in finish(), so the channel's closing is still reported.
void ChannelSession::close()
{
    if (m_channel && !m_ended)
        m_channel->unplug();
}

// The disconnects come first, so the closing does not emit ended(). With bytes still waiting,
// disconnectFromHost() only begins to close and the result is false; the session owns the socket
// and must live until they are out.
bool ChannelSession::finish()
{
    if (!m_tcpChannel)
        return true;
    if (m_ended)
        return false;
    QTcpSocket &socket = m_tcpChannel->socket;
    socket.disconnect(this);
    m_channel->disconnect(this);
    m_ended = true;
    m_acknowledged.release();
    socket.disconnectFromHost();
    return socket.state() == QAbstractSocket::UnconnectedState;
}

// Every channel reports a reception by its count and dump, then by its traffic record, which
// names both ends.
void ChannelSession::relay(ClientSkt *channel)
{
    connect(channel, &ClientSkt::message, this, [this](const QString &text) {
        m_lastMessage = text;
        // Only the first message after a socket error is kept, so the closing message that follows
        // cannot replace the cause.
        if (m_failing && m_failure.isEmpty())
            m_failure = text;
        if (m_log)
            m_log->message(text);
    });
    connect(channel, &ClientSkt::countSend, this, [this](qint32 bytes) {
        m_taken += bytes;
        m_took = true;
    });
    connect(channel, &ClientSkt::dumpbin, this,
            [this](const QString &title, const char *data, quint32 len) {
                if (m_log && !m_quiet)
                    m_log->dump(title, data, len);
            });
    connect(channel, &ClientSkt::traffic, this, &ChannelSession::relayTraffic);
    connect(channel, &ClientSkt::unpluged, this, &ChannelSession::end);
}

// Connected before the channel's own handlers: an error's message is known as such.
void ChannelSession::follow(ClientSktTcp &channel)
{
    connect(&channel.socket, &QTcpSocket::connected, this, &ChannelSession::opened);
    // Also what Qt writes while it tells of an earlier write, which bytesWritten() leaves out.
    connect(&channel.socket, &QTcpSocket::channelBytesWritten, this, [this](int, qint64 bytes) {
        // Counted before written() is emitted, so a slot that asks for acknowledged() finds this
        // write included.
        m_acknowledged.written(bytes);
        emit written();
    });
    connect(&channel.socket, &QTcpSocket::errorOccurred, this, [this] { m_failing = true; });
}

void ChannelSession::relayTraffic(const WireTraffic &report)
{
    // The record goes out before the bytes: a listener that stops at a count has then recorded the
    // read that reached it. A connection's start and end carry no bytes and stop here.
    emit traffic(report);
    if (!report.carriesBytes() || report.direction != CaptureDirection::Received)
        return;
    emit received(QByteArray(report.data, report.len), originOf(report),
                  {plainAddress(report.peer.address), report.peer.port});
}

ChannelSession::Origin ChannelSession::originOf(const WireTraffic &report) const
{
    if (m_tcp)
        return Origin::Peer;
    const CaptureEndpoint &from = report.peer;
    // Tested before the peer, because a channel opened to its own address and port matches both.
    if (from.port == report.local.port && isThisMachine(from.address))
        return Origin::Itself;
    // The port must match too: with the endpoint on port 10061, a datagram from port 10062 of the
    // same device is Elsewhere. Only the sender's address is unmapped, so the endpoint's must be
    // plain IPv4 already.
    if (from.port == m_endpoint.port && plainAddress(from.address) == m_endpoint.address)
        return Origin::Peer;
    return Origin::Elsewhere;
}

void ChannelSession::end()
{
    // Set before the signal, so a slot that calls send() or close() gets a refusal or nothing.
    m_ended = true;
    m_acknowledged.release();
    emit ended(m_lastMessage);
}
