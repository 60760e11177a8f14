#pragma once

#include "codec.h"
#include "framing.h"
#include "wiretraffic.h"

#include <QObject>

#include <memory>

class ClientSkt;
class CliLog;

// One channel to a device, TCP or UDP, as the workbench's page holds it: opened, sent through,
// and everything it reports logged. Tells when it is open, what comes back, and why it ended.
class ChannelSession : public QObject
{
    Q_OBJECT

public:
    // log may be null: nothing is logged.
    ChannelSession(CliLog *log, bool tcp, QObject *parent = nullptr);
    ~ChannelSession() override;

    bool isTcp() const { return m_tcp; }
    void open(const Endpoint &endpoint);
    void send(const ChannelSend &send);
    // Ends the channel as the page does when the user disconnects; nothing once it has ended.
    void close();

signals:
    void opened();
    // Bytes that came back: one datagram, or one read of the connection.
    void received(const QByteArray &bytes);
    // The channel ended; why is the last thing it said.
    void ended(const QString &why);
    // What went on the wire, right after its dump; a connection's start and end too.
    void traffic(const WireTraffic &report);

private:
    void relay(ClientSkt *channel);
    void end();

    CliLog *const m_log;
    const bool m_tcp;
    std::unique_ptr<ClientSkt> m_channel;
    QString m_lastMessage;
    bool m_ended = false;
    bool m_receiving = false; // a reception's count came: its dump follows
};
