#pragma once

#include "datagramreader.h"
#include "slicedloop.h"
#include "wiretraffic.h"

#include <QAbstractSocket>
#include <QObject>

class QHostAddress;
class QUdpSocket;

// Reads one UDP socket for as long as it is bound and reports every datagram, in arrival
// order, in runs of reports (ReportBatch). It reads on a thread of its own (DatagramReader),
// reporting what queued up every gather interval; where no thread can take the socket it reads
// it on the owner's thread. Either way a flood is taken in slices, so the window keeps its turns.
class UdpReceiver : public QObject
{
    Q_OBJECT

public:
    explicit UdpReceiver(QUdpSocket &socket, qint64 queueLimit = DatagramReader::defaultQueueLimit,
                         QObject *parent = nullptr);

    // Reports now what waits to be reported, however the socket is read.
    void reportWaiting();

signals:
    // data is valid only while the signal is delivered.
    void received(const QHostAddress &sender, quint16 senderPort, const char *data, qint32 len);
    // The same datagram again, right after it, with the socket's own end as it names it.
    void traffic(const WireTraffic &report);
    void message(const QString &msg);
    // Datagrams the full queue turned away, right after the message that says so.
    void dropped(quint64 datagrams);

private:
    void followState(QAbstractSocket::SocketState state);
    void start();
    void stop();
    void takeWaiting();
    void readWaiting();
    bool takeOne();
    bool readOne();
    void report(const QHostAddress &sender, quint16 senderPort, const char *data, qint32 len);
    void reportDropped();

    QUdpSocket &m_socket;
    DatagramReader m_reader;
    bool m_threaded = false; // the reader's thread holds the socket
    SlicedLoop m_takeLoop; // from the reader's queue
    SlicedLoop m_readLoop; // from the socket, on this thread
};
