// The thread that empties a UDP socket into a bounded queue, and that queue.
#include "datagramreader.h"

#include "trace.h"

#include <QSemaphore>
#include <QThread>
#include <QUdpSocket>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <utility>

namespace {

constexpr int receiveBufferSize = 8 * 1024 * 1024; // bytes asked of the system, which may cap it

// Its socket lives and dies on the thread, reading through the duplicate descriptor it owns.
class ReaderThread : public QThread
{
public:
    using ReadOne = std::function<bool(QUdpSocket &)>; // false when a read failed

    ReaderThread(int descriptor, ReadOne readOne)
        : m_descriptor(descriptor)
        , m_readOne(std::move(readOne))
    {
    }

    // Starts the thread and returns once it holds the descriptor, or has given up on it.
    bool startReading()
    {
        start();
        if (!isRunning() && !isFinished()) { // the system made no thread
            ::close(m_descriptor);
            return false;
        }
        m_handedOver.acquire();
        return m_taken;
    }

protected:
    void run() override
    {
        QUdpSocket reading;
        m_taken = reading.setSocketDescriptor(m_descriptor, QAbstractSocket::BoundState,
                                              QIODevice::ReadOnly);
        if (!m_taken) {
            ::close(m_descriptor);
            qCDebug(lcChannel) << "reader could not take the socket:" << reading.errorString();
            m_handedOver.release();
            return;
        }
        // Room for bursts the thread cannot take at once, as far as the system allows.
        reading.setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, receiveBufferSize);
        connect(&reading, &QUdpSocket::readyRead, &reading, [this, &reading] { drain(reading); });
        m_handedOver.release();
        drain(reading); // what came before the thread ran
        exec();
    }

private:
    // A peer sending as fast as we read would keep the thread here for good, never back in its
    // event loop to see quit(): stop() interrupts it as well.
    void drain(QUdpSocket &reading)
    {
        while (!isInterruptionRequested() && reading.hasPendingDatagrams()) {
            if (!m_readOne(reading))
                return; // the read notification is back on; a datagram still waiting raises it
        }
    }

    const int m_descriptor;
    const ReadOne m_readOne;
    QSemaphore m_handedOver;
    bool m_taken = false; // written before m_handedOver is released
};

} // namespace

DatagramReader::DatagramReader(qint64 queueLimit, QObject *parent)
    : QObject(parent)
    , m_queueLimit(queueLimit)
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
    // Close-on-exec, as Qt's own sockets are: a started program must not keep the port.
    const int descriptor = ::fcntl(static_cast<int>(socket.socketDescriptor()), F_DUPFD_CLOEXEC, 0);
    if (descriptor < 0)
        return false;
    auto thread = std::make_unique<ReaderThread>(
        descriptor, [this](QUdpSocket &reading) { return readOne(reading); });
    if (!thread->startReading()) {
        thread->wait();
        return false;
    }
    m_thread = std::move(thread);
    return true;
}

void DatagramReader::stop()
{
    if (!m_thread)
        return;
    m_thread->requestInterruption();
    m_thread->quit();
    m_thread->wait();
    m_thread.reset();
    const QMutexLocker locker(&m_mutex);
    m_queue.clear();
    m_queuedBytes = 0;
    m_dropped = 0;
    m_announced = false;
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

// On the reader's thread: reads one datagram into the queue; false when the read failed.
bool DatagramReader::readOne(QUdpSocket &socket)
{
    Datagram datagram;
    datagram.data.resize(static_cast<int>(qMax<qint64>(socket.pendingDatagramSize(), 0)));
    const qint64 got = socket.readDatagram(datagram.data.data(), datagram.data.size(),
                                           &datagram.sender, &datagram.senderPort);
    if (got < 0)
        return false;
    datagram.data.truncate(static_cast<int>(got));
    push(std::move(datagram));
    return true;
}

// On the reader's thread.
void DatagramReader::push(Datagram &&datagram)
{
    const qint64 cost = datagram.data.size() + datagramOverhead;
    bool announce = false;
    {
        const QMutexLocker locker(&m_mutex);
        if (m_queuedBytes + cost > m_queueLimit) {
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
