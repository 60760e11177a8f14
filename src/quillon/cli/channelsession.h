#pragma once

#include "acknowledgedbytes.h"
#include "codec.h"
#include "framing.h"
#include "streamtarget.h"
#include "wiretraffic.h"

#include <memory>

class ClientSkt;
class ClientSktTcp;
class CliLog;

// One channel to a device, TCP or UDP, as the workbench's page holds it: opened, sent through,
// and everything it reports logged. Tells when it is open, what comes back and from where, and
// why it ended.
class ChannelSession : public StreamTarget
{
    Q_OBJECT

public:
    // Who sent what came back. A UDP socket takes datagrams from anyone, its own sends included
    // when the endpoint is its own address and port; a connection hears its peer alone.
    enum class Origin {
        Peer, // the endpoint the channel was opened to
        Elsewhere, // another address, or another port of it
        Itself, // this channel's own socket: what it sent, looped back
    };

    // log may be null: nothing is logged.
    ChannelSession(CliLog *log, bool tcp, QObject *parent = nullptr);
    ~ChannelSession() override;

    bool isTcp() const { return m_tcp; }
    void open(const Endpoint &endpoint);
    // Whether the channel took the buffer; when not, its last message says why.
    bool send(const ChannelSend &send);
    // Bytes as they are, one piece of a stream too long to dump: not logged. Whether the channel
    // took them.
    bool sendPiece(const QByteArray &bytes) override;
    QString lastMessage() const override { return m_lastMessage; }
    // Why the channel failed: its socket's error, not the closing that follows it; the last
    // message when no socket erred.
    QString failure() const { return m_failure.isEmpty() ? m_lastMessage : m_failure; }

    // Bytes the channel took, in all.
    qint64 taken() const { return m_taken; }
    // TCP: of those, the bytes still waiting in Qt's buffer.
    qint64 bytesToWrite() const override;
    // TCP: of those, the bytes the peer has acknowledged, from when it is asked to follow them
    // on; after the connection's end, as they were at its end.
    void followAcknowledgements();
    qint64 acknowledged();

    // Ends the channel as the page does when the user disconnects; nothing once it has ended.
    void close();
    // TCP: closes the connection once its bytes are out, as a program that is done does: nothing
    // more is reported. Whether it closed cleanly, at once.
    bool finish();

signals:
    void opened();
    // Bytes that came back: one datagram, or one read of the connection, and who sent them.
    void received(const QByteArray &bytes, ChannelSession::Origin origin, const Endpoint &from);
    // The channel ended; why is the last thing it said.
    void ended(const QString &why);
    // What went on the wire, right after its dump; a connection's start and end too.
    void traffic(const WireTraffic &report);

private:
    void relay(ClientSkt *channel);
    void follow(ClientSktTcp &channel);
    void relayTraffic(const WireTraffic &report);
    Origin originOf(const WireTraffic &report) const;
    void end();

    CliLog *const m_log;
    const bool m_tcp;
    Endpoint m_endpoint;
    std::unique_ptr<ClientSkt> m_channel;
    ClientSktTcp *m_tcpChannel = nullptr; // m_channel, when it is a connection
    QString m_lastMessage;
    QString m_failure; // the first message once the socket erred
    bool m_failing = false;
    bool m_ended = false;
    bool m_quiet = false; // a piece is being sent: its dump is not logged
    AcknowledgedBytes m_acknowledged;
    qint64 m_taken = 0;
    bool m_took = false; // the channel counted the send just made
};
