// The thread that empties a UDP socket into a bounded queue, and that queue.
#include "datagramreader.h"

#include "datagrambatch.h"

#include <QSemaphore>
#include <QSocketNotifier>
#include <QThread>
#include <QUdpSocket>

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <utility>

namespace {

constexpr int receiveBufferSize = 8 * 1024 * 1024; // bytes asked of the system, which may cap it
// After the socket is read dry, the reader waits this long before it looks again: a flood is
// then taken a run at a time, not with a wake-up per datagram. The socket holds a run easily.
constexpr unsigned long gatherPauseUs = 1000;

// Reads its descriptor, which it owns, on its thread, a run of datagrams at a time.
class ReaderThread : public QThread
{
public:
    using Push = std::function<void(std::vector<DatagramReader::Datagram> &&)>;

    ReaderThread(int descriptor, Push push)
        : m_descriptor(descriptor)
        , m_batch(descriptor)
        , m_push(std::move(push))
    {
        setObjectName(QStringLiteral("udp reader")); // Qt names the system's thread by it
    }
    ~ReaderThread() override { ::close(m_descriptor); }

    // Starts the thread and returns once it watches the descriptor; false when the system made
    // no thread.
    bool startReading()
    {
        start();
        if (!isRunning() && !isFinished())
            return false;
        m_handedOver.acquire();
        return true;
    }

protected:
    void run() override
    {
        // Room for bursts the thread cannot take at once, as far as the system allows.
        ::setsockopt(m_descriptor, SOL_SOCKET, SO_RCVBUF, &receiveBufferSize,
                     sizeof receiveBufferSize);
        QSocketNotifier readable(m_descriptor, QSocketNotifier::Read);
        connect(&readable, &QSocketNotifier::activated, &readable, [this] { drain(); });
        m_handedOver.release();
        drain(); // what came before the thread ran
        exec();
    }

private:
    // A peer sending as fast as we read would keep the thread here for good, never back in its
    // event loop to see quit(): stop() interrupts it as well.
    void drain()
    {
        std::vector<DatagramReader::Datagram> taken;
        DatagramBatch::Outcome outcome = DatagramBatch::Outcome::Taken;
        while (outcome == DatagramBatch::Outcome::Taken && !isInterruptionRequested()) {
            outcome = m_batch.take(taken);
            if (!taken.empty())
                m_push(std::exchange(taken, {}));
        }
        if (outcome == DatagramBatch::Outcome::Drained)
            QThread::usleep(gatherPauseUs);
    }

    const int m_descriptor;
    DatagramBatch m_batch;
    const Push m_push;
    QSemaphore m_handedOver;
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
        descriptor, [this](std::vector<Datagram> &&datagrams) { push(std::move(datagrams)); });
    if (!thread->startReading())
        return false;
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

// On the reader's thread: a run of datagrams goes into the queue as far as it has room.
void DatagramReader::push(std::vector<Datagram> &&datagrams)
{
    bool announce = false;
    {
        const QMutexLocker locker(&m_mutex);
        for (Datagram &datagram : datagrams) {
            const qint64 cost = datagram.data.size() + datagramOverhead;
            if (m_queuedBytes + cost > m_queueLimit) {
                ++m_dropped;
                continue;
            }
            m_queue.push_back(std::move(datagram));
            m_queuedBytes += cost;
        }
        announce = !m_queue.empty() && !std::exchange(m_announced, true);
    }
    if (announce)
        emit datagramsWaiting();
}
