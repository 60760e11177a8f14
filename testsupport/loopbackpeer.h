#pragma once

#include <QList>
#include <QNetworkDatagram>
#include <QTcpServer>
#include <QUdpSocket>

// The far end of a TCP link on 127.0.0.1: takes every connection and keeps every byte it reads,
// from all of them, in order.
class TcpPeer : public QObject
{
public:
    TcpPeer();

    bool listen();
    quint16 port() const { return server.serverPort(); }
    // Waits for the next connection not yet accepted. It blocks: the kernel completes the
    // handshake while the channel's own loop waits.
    bool accept();
    bool closed(int connection) const;

    QTcpServer server;
    QList<QTcpSocket *> connections;
    QByteArray received;

private:
    void takeConnections();

    int m_accepted = 0;
};

// The far end of a UDP link on 127.0.0.1: keeps every datagram and answers the last sender.
class UdpPeer : public QObject
{
public:
    UdpPeer();

    // On port, or without one on a port whose next one a channel plugged to it can bind.
    bool bind(quint16 port = 0);
    quint16 port() const { return socket.localPort(); }
    QList<QByteArray> payloads() const;
    void answer(const QByteArray &bytes);

    QUdpSocket socket;
    QList<QNetworkDatagram> received;
};
