#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QMutex>
#include <QObject>

#include <deque>
#include <memory>
#include <vector>

class QThread;
class QUdpSocket;

// Reads the datagrams of one bound UDP socket on a thread of its own into a bounded queue that
// the owner takes them from on its thread, so that a busy window (a long paint, a menu, a
// resize) loses nothing while the queue has room: the system holds only a few hundred small
// datagrams. The socket stays the owner's, for sending; the reader reads through a duplicate of
// its descriptor, between start() and stop().
class DatagramReader : public QObject
{
    Q_OBJECT

public:
    struct Datagram
    {
        QByteArray data;
        QHostAddress sender;
        quint16 senderPort = 0;
    };

    static constexpr qint64 datagramOverhead = 96; // bytes a queued datagram costs beyond its data
    static constexpr qint64 defaultQueueLimit = 64 * 1024 * 1024; // bytes, with their overhead

    explicit DatagramReader(qint64 queueLimit = defaultQueueLimit, QObject *parent = nullptr);
    ~DatagramReader() override;

    // Returns once the thread holds the duplicate descriptor. False when the socket is not bound
    // or no thread could take it; the owner then reads the socket itself.
    bool start(const QUdpSocket &socket);
    // Ends the thread, also while a peer floods the socket, and waits for it. Datagrams not yet
    // taken go with it, and so does the count of those the full queue turned away.
    void stop();

    // Takes the oldest datagram waiting, false when none waits.
    bool take(Datagram &datagram);
    // Datagrams the full queue turned away since the last call.
    quint64 takeDropped();

signals:
    // The queue, empty until now, holds datagrams. Emitted from the reader's thread, so it
    // reaches the owner through its event loop.
    void datagramsWaiting();

private:
    void push(std::vector<Datagram> &&datagrams);

    const qint64 m_queueLimit;
    std::unique_ptr<QThread> m_thread;
    mutable QMutex m_mutex; // guards what follows
    std::deque<Datagram> m_queue;
    qint64 m_queuedBytes = 0;
    quint64 m_dropped = 0;
    bool m_announced = false; // datagramsWaiting was sent and the queue has not run empty since
};
