// Reading one UDP socket, on a thread or on the owner's, and reporting its datagrams in runs.
#include "udpreceiver.h"

#include "codec.h"
#include "reportbatch.h"

#include <QTimer>
#include <QUdpSocket>

#include <chrono>

namespace {

using std::chrono::milliseconds;

constexpr milliseconds drainSlice(20); // of reporting datagrams before the window's turn
constexpr milliseconds gatherInterval(40); // queued datagrams wait to be reported together

} // namespace

UdpReceiver::UdpReceiver(QUdpSocket &socket, qint64 queueLimit, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_reader(queueLimit)
    , m_takeLoop(
          this, drainSlice, [this] { return takeOne(); }, [this] { takeWaiting(); })
    , m_readLoop(
          this, drainSlice, [this] { return readOne(); }, [this] { readWaiting(); })
{
    // What a reader queued is taken a moment later, with whatever follows it meanwhile: a
    // device sending a thousand datagrams a second costs the window 25 turns, not a thousand.
    connect(&m_reader, &DatagramReader::datagramsWaiting, this,
            [this] { QTimer::singleShot(gatherInterval, this, &UdpReceiver::takeWaiting); });
    // The system binds a socket that sends unbound, and a closed socket's descriptor is gone.
    connect(&m_socket, &QUdpSocket::stateChanged, this, &UdpReceiver::followState);
    followState(m_socket.state());
}

void UdpReceiver::reportWaiting()
{
    if (m_threaded)
        takeWaiting();
    else
        readWaiting();
}

void UdpReceiver::followState(QAbstractSocket::SocketState state)
{
    if (state == QAbstractSocket::BoundState)
        start();
    else
        stop();
}

void UdpReceiver::start()
{
    m_threaded = m_reader.start(m_socket);
    if (!m_threaded)
        connect(&m_socket, &QUdpSocket::readyRead, this, &UdpReceiver::readWaiting,
                Qt::UniqueConnection);
}

void UdpReceiver::stop()
{
    m_reader.stop();
    m_threaded = false;
    disconnect(&m_socket, &QUdpSocket::readyRead, this, &UdpReceiver::readWaiting);
}

// Everything queued is reported as one run, so that the receivers pay their per-entry window
// work once for the lot.
void UdpReceiver::takeWaiting()
{
    const ReportBatch batch;
    m_takeLoop.run();
    reportDropped();
}

// Everything waiting, not one datagram, since the socket notifies again only after a whole
// event-loop turn.
void UdpReceiver::readWaiting()
{
    const ReportBatch batch;
    m_readLoop.run();
}

bool UdpReceiver::takeOne()
{
    DatagramReader::Datagram datagram;
    if (!m_reader.take(datagram))
        return false;
    report(datagram.sender, datagram.senderPort, datagram.data.constData(),
           static_cast<qint32>(datagram.data.size()));
    return true;
}

// False when nothing waits or the read failed; the read notification is then back on, and a
// datagram still waiting raises it.
bool UdpReceiver::readOne()
{
    if (!m_socket.hasPendingDatagrams())
        return false;
    qint64 size = m_socket.pendingDatagramSize();
    char *buffer = allocReceiveBuffer(size, receiveLimit);
    if (!buffer)
        return false;
    QHostAddress from;
    quint16 fromPort = 0;
    const qint64 got = m_socket.readDatagram(buffer, size, &from, &fromPort);
    if (got >= 0)
        report(from, fromPort, buffer, static_cast<qint32>(got));
    freeReceiveBuffer(buffer);
    return got >= 0;
}

void UdpReceiver::report(const QHostAddress &sender, quint16 senderPort, const char *data,
                         qint32 len)
{
    // The end taken first: a receiver may close the socket.
    const WireTraffic record {WireTraffic::Udp,
                              CaptureDirection::Received,
                              {m_socket.localAddress(), m_socket.localPort()},
                              {sender, senderPort},
                              data,
                              len};
    emit received(sender, senderPort, data, len);
    emit traffic(record);
}

void UdpReceiver::reportDropped()
{
    if (const quint64 count = m_reader.takeDropped()) {
        emit message(QStringLiteral("UDP receive queue full, %1 datagrams dropped!").arg(count));
        emit dropped(count);
    }
}
