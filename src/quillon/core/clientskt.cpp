// The channels: the base that sends and reports, and its TCP and UDP kinds.
#include "clientskt.h"

#include "broadcasttargets.h"
#include "codec.h"
#include "reportbatch.h"
#include "trace.h"
#include "wireencoding.h"

#include <QScopedValueRollback>

namespace {

constexpr qint64 sendBacklogLimit = 4 * 1024 * 1024; // bytes waiting for the peer; more refuse

QString sendFailure(const QHostAddress &to, quint16 toPort, qint64 taken)
{
    return QStringLiteral("failed to send data to %1:%2 [%3]")
        .arg(to.toString(), QString::number(toPort), QString::number(taken));
}

} // namespace

ClientSkt::ClientSkt(QObject *parent)
    : QObject(parent)
{
}

QString ClientSkt::name() const
{
    return QStringLiteral("General");
}

void ClientSkt::transmitTo(quint16, const QByteArray &) { }

bool ClientSkt::plug(const QHostAddress &remoteAddress, quint16 remotePort)
{
    address = remoteAddress;
    port = remotePort;
    return open();
}

void ClientSkt::unplug()
{
    close();
    // A UDP socket reports a refused datagram inside the send, while the form holds its
    // non-recursive lock around it: the end is then reported from the event loop.
    if (m_sending)
        QMetaObject::invokeMethod(
            this, [this] { emit unpluged(); }, Qt::QueuedConnection);
    else
        emit unpluged();
}

void ClientSkt::send(const QByteArray &data, quint8 mode)
{
    const WireBytes wire = encodeForWire(data, mode, WireRoute::Send);
    if (!wire.error.isEmpty()) {
        emit message(wire.error);
        return;
    }
    qCDebug(lcChannel) << "send:" << wire.bytes.toHex();
    const QScopedValueRollback<bool> inSend(m_sending, true);
    transmit(wire.bytes);
}

void ClientSkt::boardcastSend(quint16 broadcastPort, const QString &text, quint8 mode)
{
    const WireBytes wire = encodeForWire(text.toUtf8(), mode, WireRoute::Broadcast);
    if (!wire.error.isEmpty()) {
        emit message(wire.error);
        return;
    }
    qCDebug(lcChannel) << "boardcast:" << wire.bytes.toHex();
    const QScopedValueRollback<bool> inSend(m_sending, true);
    transmitTo(broadcastPort, wire.bytes);
}

void ClientSkt::dump(const QHostAddress &peer, quint16 peerPort, const char *data, qint32 len,
                     bool outgoing, bool tcp)
{
    const QString title = dumpTitle(peer, peerPort, outgoing, tcp);
    emit dumpbin(title, data, static_cast<quint32>(len));
}

void ClientSkt::reportTraffic(WireTraffic::Kind kind, const CaptureEndpoint &local,
                              const CaptureEndpoint &peer, bool outgoing, const char *data,
                              qint32 len)
{
    WireTraffic report;
    report.kind = kind;
    report.direction = outgoing ? CaptureDirection::Sent : CaptureDirection::Received;
    report.local = local;
    report.peer = peer;
    report.data = data;
    report.len = len;
    emit traffic(report);
}

// The socket's own end as it names it: none while a connection is still being made.
CaptureEndpoint ClientSkt::localEnd(const QAbstractSocket &socket)
{
    const bool named = socket.socketType() == QAbstractSocket::UdpSocket
        || socket.state() == QAbstractSocket::ConnectedState;
    return named ? CaptureEndpoint {socket.localAddress(), socket.localPort()} : CaptureEndpoint();
}

// Called from a socket's error signal: reports that socket's error, then ends the channel.
void ClientSkt::unplugOnSocketError(const QString &kind)
{
    auto *source = qobject_cast<QAbstractSocket *>(sender());
    if (!source)
        return;
    emit message(QStringLiteral("%1 socket error %2, %3")
                     .arg(kind, QString::number(source->error()), source->errorString()));
    unplug();
}

ClientSktTcp::ClientSktTcp(QObject *parent)
    : ClientSkt(parent)
{
    // Qt stops reading at this size, so the rest waits in the system and TCP slows the sender.
    socket.setReadBufferSize(receiveLimit);
}

ClientSktTcp::~ClientSktTcp()
{
    // Destroying a connected socket emits disconnected(): none of our slots may run after this.
    socket.disconnect(this);
}

QString ClientSktTcp::name() const
{
    return QStringLiteral("TCP");
}

bool ClientSktTcp::open()
{
    connect(&socket, &QTcpSocket::readyRead, this, &ClientSktTcp::newData);
    connect(&socket, &QTcpSocket::disconnected, this, &ClientSktTcp::closed);
    connect(&socket, &QTcpSocket::connected, this, &ClientSktTcp::asynConn);
    connect(&socket, &QTcpSocket::errorOccurred, this, &ClientSktTcp::error);
    socket.connectToHost(address, port, QIODevice::ReadWrite);
    return true;
}

void ClientSktTcp::close()
{
    // The ends as they were: a closed socket names none.
    const CaptureEndpoint local = localEnd(socket);
    const CaptureEndpoint peer = peerEnd();
    // Closed before the cut, so the disconnection it causes still reports "closed".
    socket.close();
    socket.disconnect(this);
    reportTraffic(WireTraffic::TcpClosed, local, peer, true);
}

// Bytes written while connecting wait for an endpoint the socket does not name yet.
CaptureEndpoint ClientSktTcp::peerEnd() const
{
    const bool named = !socket.peerAddress().isNull();
    return {named ? socket.peerAddress() : address, named ? socket.peerPort() : port};
}

void ClientSktTcp::transmit(const QByteArray &bytes)
{
    // A peer that does not read would have Qt buffer without end, and the count would call
    // sent what never left.
    if (socket.bytesToWrite() > sendBacklogLimit) {
        emit message(QStringLiteral("send refused: %1 bytes still wait to be sent")
                         .arg(socket.bytesToWrite()));
        return;
    }
    const qint64 size = bytes.size();
    qint64 written = 0;
    while (written < size) {
        const qint64 step = socket.write(bytes.constData() + written, size - written);
        if (step <= 0)
            break;
        written += step;
    }
    if (written != size) {
        emit message(sendFailure(address, port, written));
        return;
    }
    emit countSend(static_cast<qint32>(size));
    const CaptureEndpoint peer = peerEnd();
    dump(peer.address, peer.port, bytes.constData(), static_cast<qint32>(size), true, true);
    reportTraffic(WireTraffic::Tcp, localEnd(socket), peer, true, bytes.constData(),
                  static_cast<qint32>(size));
}

void ClientSktTcp::asynConn()
{
    emit message(QStringLiteral("TCP connection to %1:%2 opened!")
                     .arg(address.toString(), QString::number(port)));
    reportTraffic(WireTraffic::TcpOpened, localEnd(socket), peerEnd(), true);
}

void ClientSktTcp::newData()
{
    auto *source = qobject_cast<QTcpSocket *>(sender());
    if (!source)
        return;
    // Qt raises readyRead only for data new to its buffer: whatever waits is taken now, also
    // what came in while the receivers of the previous piece ran.
    const ReportBatch batch;
    do {
        if (!readPiece(*source))
            return;
    } while (source->bytesAvailable() > 0);
}

// Reads one piece of at most receiveLimit bytes and reports it; false when nothing could be read.
bool ClientSktTcp::readPiece(QTcpSocket &source)
{
    qint64 size = qMin(source.bytesAvailable(), receiveLimit);
    char *buffer = allocReceiveBuffer(size, receiveLimit);
    if (!buffer)
        return false;
    qint64 total = 0;
    while (total < size) {
        const qint64 got = source.read(buffer + total, size - total);
        if (got < 0) {
            freeReceiveBuffer(buffer);
            return false;
        }
        if (got == 0)
            break;
        total += got;
    }
    emit countRecv(static_cast<qint32>(total));
    dump(source.peerAddress(), source.peerPort(), buffer, static_cast<qint32>(total), false, true);
    reportTraffic(WireTraffic::Tcp, localEnd(source), {source.peerAddress(), source.peerPort()},
                  false, buffer, static_cast<qint32>(total));
    freeReceiveBuffer(buffer);
    return true;
}

void ClientSktTcp::closed()
{
    emit message(QStringLiteral("TCP connection closed!"));
}

void ClientSktTcp::error()
{
    unplugOnSocketError(QStringLiteral("TCP"));
}

ClientSktUdp::ClientSktUdp(QObject *parent)
    : ClientSkt(parent)
{
    listen(m_channelReceiver);
    listen(m_broadcastReceiver);
}

ClientSktUdp::~ClientSktUdp()
{
    // Destroying a bound socket changes its state: none of our slots may run after this.
    channelSocket.disconnect(this);
}

// A datagram is counted and dumped as it is received; its record, with the socket's own end,
// follows at once and is handed on.
void ClientSktUdp::listen(UdpReceiver &receiver)
{
    connect(&receiver, &UdpReceiver::received, this, &ClientSktUdp::report);
    connect(&receiver, &UdpReceiver::traffic, this, &ClientSktUdp::handOn);
    connect(&receiver, &UdpReceiver::message, this, &ClientSkt::message);
    connect(&receiver, &UdpReceiver::dropped, this, &ClientSkt::dropped);
}

QString ClientSktUdp::name() const
{
    return QStringLiteral("UDP");
}

bool ClientSktUdp::open()
{
    channelSocket.disconnect(this);
    // The device's own port when it is free; a device on this machine keeps it to itself.
    if (!bindChannelSocket(port) && !bindChannelSocket(static_cast<quint16>(port + 1))) {
        emit message(
            QStringLiteral("UDP channel to %1:%2 opened faile, %3!")
                .arg(address.toString(), QString::number(port), channelSocket.errorString()));
        return false;
    }
    connect(&channelSocket, &QUdpSocket::errorOccurred, this, &ClientSktUdp::error);
    emit message(QStringLiteral("UDP channel from %1 to %2:%3 opened!")
                     .arg(peerAddressText(firstLocalIPv4().ip()), address.toString(),
                          QString::number(port)));
    return true;
}

bool ClientSktUdp::bindChannelSocket(quint16 localPort)
{
    return channelSocket.bind(QHostAddress::Any, localPort, QAbstractSocket::DontShareAddress);
}

void ClientSktUdp::close()
{
    channelSocket.close();
    channelSocket.disconnect(this);
    emit message(QStringLiteral("UDP channel closed!"));
}

void ClientSktUdp::transmit(const QByteArray &bytes)
{
    if (address.isNull() || port == 0) {
        emit message(QStringLiteral("failed to send data, invalid ip or port %1:%2")
                         .arg(address.toString(), QString::number(port)));
        return;
    }
    sendDatagrams(channelSocket, address, port, bytes);
}

// Each copy is counted and logged as a datagram of its own.
void ClientSktUdp::transmitTo(quint16 broadcastPort, const QByteArray &bytes)
{
    for (const QHostAddress &target : broadcastTargets())
        sendDatagrams(broadcastSocket, target, broadcastPort, bytes);
}

void ClientSktUdp::sendDatagrams(QUdpSocket &socket, const QHostAddress &to, quint16 toPort,
                                 const QByteArray &bytes)
{
    const qint64 size = bytes.size();
    qint64 taken = 0;
    qint64 step = 0;
    // What the system takes in part goes on as further datagrams; an empty one is sent too.
    do {
        step = socket.writeDatagram(bytes.constData() + taken, size - taken, to, toPort);
        if (step > 0)
            taken += step;
    } while (step > 0 && taken < size);
    if (step < 0 || taken != size) {
        emit message(sendFailure(to, toPort, taken));
        return;
    }
    emit countSend(static_cast<qint32>(size));
    dump(to, toPort, bytes.constData(), static_cast<qint32>(size), true, false);
    reportTraffic(WireTraffic::Udp, localEnd(socket), {to, toPort}, true, bytes.constData(),
                  static_cast<qint32>(size));
}

// The receivers report by themselves as datagrams come; this reports at once what waits.
void ClientSktUdp::newData()
{
    m_channelReceiver.reportWaiting();
    m_broadcastReceiver.reportWaiting();
}

void ClientSktUdp::report(const QHostAddress &from, quint16 fromPort, const char *data, qint32 len)
{
    emit countRecv(len);
    dump(from, fromPort, data, len, false, false);
}

void ClientSktUdp::handOn(const WireTraffic &record)
{
    emit traffic(record);
    emit newRecvData(peerAddressText(record.peer.address), record.peer.port, record.data,
                     record.len);
}

void ClientSktUdp::error()
{
    unplugOnSocketError(QStringLiteral("UDP"));
}
