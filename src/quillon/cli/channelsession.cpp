// A channel to one device, opened and sent through as the workbench's page does, logged.
#include "channelsession.h"

#include "clientskt.h"
#include "clilog.h"

ChannelSession::ChannelSession(CliLog *log, bool tcp, QObject *parent)
    : QObject(parent)
    , m_log(log)
    , m_tcp(tcp)
{
}

ChannelSession::~ChannelSession()
{
    if (m_channel)
        m_channel->disconnect(this);
}

void ChannelSession::open(const Endpoint &endpoint)
{
    if (m_tcp) {
        auto tcp = std::make_unique<ClientSktTcp>();
        connect(&tcp->socket, &QTcpSocket::connected, this, &ChannelSession::opened);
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

void ChannelSession::send(const ChannelSend &send)
{
    if (m_channel)
        m_channel->send(send.bytes, send.mode);
}

void ChannelSession::close()
{
    if (m_channel && !m_ended)
        m_channel->unplug();
}

// Every channel reports a reception by its count and then its dump.
void ChannelSession::relay(ClientSkt *channel)
{
    connect(channel, &ClientSkt::message, this, [this](const QString &text) {
        m_lastMessage = text;
        if (m_log)
            m_log->message(text);
    });
    connect(channel, &ClientSkt::countRecv, this, [this] { m_receiving = true; });
    connect(channel, &ClientSkt::dumpbin, this,
            [this](const QString &title, const char *data, quint32 len) {
                if (m_log)
                    m_log->dump(title, data, len);
                if (std::exchange(m_receiving, false))
                    emit received(QByteArray(data, static_cast<int>(len)));
            });
    connect(channel, &ClientSkt::traffic, this, &ChannelSession::traffic);
    connect(channel, &ClientSkt::unpluged, this, &ChannelSession::end);
}

void ChannelSession::end()
{
    m_ended = true;
    emit ended(m_lastMessage);
}
