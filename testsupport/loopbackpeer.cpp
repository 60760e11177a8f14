// The far ends of the channels' TCP and UDP links on 127.0.0.1, keeping what they get.

#include "loopbackpeer.h"

#include <QTcpSocket>

namespace {
const QHostAddress loopback(QHostAddress::LocalHost);
constexpr int acceptWait = 10000; // milliseconds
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
    return socket.bind(loopback, port, QAbstractSocket::DontShareAddress);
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
