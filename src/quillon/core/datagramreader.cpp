#include "datagramreader.h"

#include "trace.h"

#include <QThread>
#include <QUdpSocket>

#include <unistd.h>

#include <functional>
#include <utility>

namespace {

constexpr qint64 datagramOverhead = 96; // bytes a queued datagram costs beyond its payload
constexpr int receiveBufferSize = 8 * 1024 * 1024; // bytes asked of the system, which may cap it

// Its socket lives and dies on the thread, reading through the duplicate descriptor it owns.
class ReaderThread : public QThread
{
public:
    using Drain = std::function<void(QUdpSocket &)>;

    ReaderThread(int descriptor, Drain drain)
        : m_descriptor(descriptor)
        , m_drain(std::move(drain))
    {
    }

protected:
    void run() override
    {
        QUdpSocket reading;
        if (!reading.setSocketDescriptor(m_descriptor, QAbstractSocket::BoundState,
                                         QIODevice::ReadOnly)) {
            ::close(m_descriptor);
            qCDebug(lcChannel) << "reader could not take the socket:" << reading.errorString();
            return;
        }
        // Room for bursts the thread cannot take at once, as far as the system allows.
        reading.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, receiveBufferSize);
        connect(&reading, &QUdpSocket::readyRead, &reading, [this, &reading] { m_drain(reading); });
        m_drain(reading); // what came before the thread ran
        exec();
    }

private:
    const int m_descriptor;
    const Drain m_drain;
};

} // namespace

DatagramReader::DatagramReader(QObject *parent)
    : QObject(parent)
{
}

DatagramReader::~DatagramReader()
{
    stop();
}

bool DatagramReader::start(const QUdpSocket &socket)
{
    stop();
    if (socket.state() != QAbstractSocket::BoundState)
        return false;
    const int descriptor = ::dup(static_cast<int>(socket.socketDescriptor()));
    if (descriptor < 0)
        return false;
    m_thread = std::make_unique<ReaderThread>(descriptor,
                                              [this](QUdpSocket &socket) { readAll(socket); });
    m_thread->start();
    return true;
}

void DatagramReader::stop()
{
    if (!m_thread)
        return;
    m_thread->quit();
    m_thread->wait();
    m_thread.reset();
    const QMutexLocker locker(&m_mutex);
    m_queue.clear();
    m_queuedBytes = 0;
    m_announced = false;
}

bool DatagramReader::isRunning() const
{
    return m_thread && m_thread->isRunning();
}

bool DatagramReader::take(Datagram &datagram)
{
    const QMutexLocker locker(&m_mutex);
    if (m_queue.empty()) {
        m_announced = false;
        return false;
    }
    datagram = std::move(m_queue.front());
    m_queue.pop_front();
    m_queuedBytes -= datagram.data.size() + datagramOverhead;
    return true;
}

quint64 DatagramReader::takeDropped()
{
    const QMutexLocker locker(&m_mutex);
    return std::exchange(m_dropped, 0);
}

// On the reader's thread.
void DatagramReader::readAll(QUdpSocket &socket)
{
    while (socket.hasPendingDatagrams()) {
        Datagram datagram;
        datagram.data.resize(static_cast<int>(qMax<qint64>(socket.pendingDatagramSize(), 0)));
        const qint64 got = socket.readDatagram(datagram.data.data(), datagram.data.size(),
                                               &datagram.sender, &datagram.senderPort);
        if (got < 0)
            return; // the read notification is back on; a datagram still waiting raises it
        datagram.data.truncate(static_cast<int>(got));
        push(std::move(datagram));
    }
}

// On the reader's thread.
void DatagramReader::push(Datagram &&datagram)
{
    const qint64 cost = datagram.data.size() + datagramOverhead;
    bool announce = false;
    {
        const QMutexLocker locker(&m_mutex);
        if (m_queuedBytes + cost > queueLimit) {
            ++m_dropped;
            return;
        }
        m_queue.push_back(std::move(datagram));
        m_queuedBytes += cost;
        announce = !std::exchange(m_announced, true);
    }
    if (announce)
        emit datagramsWaiting();
}
