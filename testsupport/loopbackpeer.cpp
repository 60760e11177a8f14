// The far ends of the channels' TCP and UDP links on 127.0.0.1, keeping what they get.

#include "loopbackpeer.h"

#include <QRandomGenerator>
#include <QTcpSocket>

namespace {
const QHostAddress loopback(QHostAddress::LocalHost);
constexpr int acceptWait = 10000; // milliseconds
// A UDP channel binds its remote port, and the port after it when that is taken (by the peer,
// on this machine). The peer's ports are even ones above the system's ephemeral range, so the
// port after is never one the system hands a socket that sends unbound, and no other peer's.
constexpr int peerPortsFrom = 61000;
constexpr int peerPortsTo = 65534;
constexpr int peerPortTries = 200;

bool bindsExclusively(const QHostAddress &address, quint16 port)
{
    QUdpSocket probe;
    return probe.bind(address, port, QAbstractSocket::DontShareAddress);
}
} // namespace

TcpPeer::TcpPeer()
{
    connect(&server, &QTcpServer::newConnection, this, &TcpPeer::takeConnections);
}

bool TcpPeer::listen()
{
    return server.listen(loopback);
}

bool TcpPeer::accept()
{
    if (connections.size() <= m_accepted)
        server.waitForNewConnection(acceptWait);
    if (connections.size() <= m_accepted)
        return false;
    ++m_accepted;
    return true;
}

bool TcpPeer::closed(int connection) const
{
    return connections.value(connection)
        && connections.at(connection)->state() == QAbstractSocket::UnconnectedState;
}

void TcpPeer::takeConnections()
{
    while (QTcpSocket *connection = server.nextPendingConnection()) {
        connections << connection;
        connect(connection, &QTcpSocket::readyRead, this,
                [this, connection] { received += connection->readAll(); });
    }
}

UdpPeer::UdpPeer()
{
    connect(&socket, &QUdpSocket::readyRead, this, [this] {
        while (socket.hasPendingDatagrams())
            received << socket.receiveDatagram();
    });
}

bool UdpPeer::bind(quint16 port)
{
    if (port != 0)
        return socket.bind(loopback, port, QAbstractSocket::DontShareAddress);
    for (int i = 0; i < peerPortTries; ++i) {
        const auto even = static_cast<quint16>(
            QRandomGenerator::global()->bounded(peerPortsFrom / 2, peerPortsTo / 2) * 2);
        if (!bindsExclusively(QHostAddress::Any, even + 1))
            continue;
        if (socket.bind(loopback, even, QAbstractSocket::DontShareAddress))
            return true;
    }
    return false;
}

QList<QByteArray> UdpPeer::payloads() const
{
    QList<QByteArray> payloads;
    for (const QNetworkDatagram &datagram : received)
        payloads << datagram.data();
    return payloads;
}

void UdpPeer::answer(const QByteArray &bytes)
{
    socket.writeDatagram(received.last().makeReply(bytes));
}
