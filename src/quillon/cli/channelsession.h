#pragma once

#include "codec.h"
#include "framing.h"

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

signals:
    void opened();
    // Bytes that came back: one datagram, or one read of the connection.
    void received(const QByteArray &bytes);
    // The channel ended; why is the last thing it said.
    void ended(const QString &why);

private:
    void relay(ClientSkt *channel);

    CliLog *const m_log;
    const bool m_tcp;
    std::unique_ptr<ClientSkt> m_channel;
    QString m_lastMessage;
    bool m_receiving = false; // a reception's count came: its dump follows
};
