#pragma once

#include "udpreceiver.h"
#include "wiretraffic.h"

#include <QHostAddress>
#include <QObject>
#include <QTcpSocket>
#include <QUdpSocket>

// A channel: the workbench's link to one remote endpoint. It never shows anything; it reports
// through its signals. The form creates it without a parent, plugs it, sends through it and
// deletes it (deferred) after unpluged().
//
// The data pointer of dumpbin and newRecvData is valid only while the signal is delivered:
// receivers copy what they keep.
class ClientSkt : public QObject
{
    Q_OBJECT

public:
    // Flags of send and boardcastSend; other bits are ignored.
    enum SendMode : quint8 {
        ModeJson = 0x01, // a non-empty JSON object goes out as a device frame
        ModeLengthPrefix = 0x20, // send only: a 16-bit big-endian byte count goes first
    };

    explicit ClientSkt(QObject *parent = nullptr);

    virtual QString name() const;
    virtual bool open() = 0;
    virtual void close() = 0;
    virtual void transmit(const QByteArray &bytes) = 0;
    virtual void transmitTo(quint16 port, const QByteArray &bytes);

    bool plug(const QHostAddress &address, quint16 port);
    void unplug();
    void send(const QByteArray &data, quint8 mode);
    void boardcastSend(quint16 port, const QString &text, quint8 mode);

    QHostAddress address; // remote endpoint, set by plug
    quint16 port = 0;

signals:
    void unpluged();
    void message(const QString &msg);
    void dumpbin(const QString &title, const char *data, quint32 len);
    void countRecv(qint32 bytes);
    void countSend(qint32 bytes);
    // Received datagrams turned away before they were reported, for the form's count of losses.
    void dropped(quint64 datagrams);
    // The bytes of each dump again, right after it, with both ends as the socket names them;
    // and a TCP connection's start and end. For a capture and for the frames in the bytes.
    void traffic(const WireTraffic &report);

protected:
    void dump(const QHostAddress &peer, quint16 port, const char *data, qint32 len, bool outgoing,
              bool tcp);
    void reportTraffic(WireTraffic::Kind kind, const CaptureEndpoint &local,
                       const CaptureEndpoint &peer, bool outgoing, const char *data = nullptr,
                       qint32 len = 0);
    static CaptureEndpoint localEnd(const QAbstractSocket &socket);
    void unplugOnSocketError(const QString &kind);

private:
    // True while send or boardcastSend runs: the form holds its lock around them.
    bool m_sending = false;
};

// A channel over one TCP connection.
class ClientSktTcp : public ClientSkt
{
    Q_OBJECT

public:
    explicit ClientSktTcp(QObject *parent = nullptr);
    ~ClientSktTcp() override;

    QString name() const override;
    bool open() override;
    void close() override;
    void transmit(const QByteArray &bytes) override;

    QTcpSocket socket;

private slots:
    void asynConn();
    void newData();
    void closed();
    void error();

private:
    bool readPiece(QTcpSocket &source);
    CaptureEndpoint peerEnd() const;
};

// A channel of datagrams. The channel socket talks to the plugged endpoint; the broadcast socket
// sends broadcasts and hears their answers for the channel's whole life, plugged or not.
class ClientSktUdp : public ClientSkt
{
    Q_OBJECT

public:
    explicit ClientSktUdp(QObject *parent = nullptr);
    ~ClientSktUdp() override;

    QString name() const override;
    bool open() override;
    void close() override;
    void transmit(const QByteArray &bytes) override;
    void transmitTo(quint16 port, const QByteArray &bytes) override;

    QUdpSocket channelSocket;
    QUdpSocket broadcastSocket;

signals:
    void newRecvData(const QString &ip, quint16 port, const char *data, qint32 len);

private slots:
    void newData();
    void error();

private:
    bool bindChannelSocket(quint16 localPort);
    void listen(UdpReceiver &receiver);
    void report(const QHostAddress &from, quint16 fromPort, const char *data, qint32 len);
    void handOn(const WireTraffic &record);
    void sendDatagrams(QUdpSocket &socket, const QHostAddress &to, quint16 toPort,
                       const QByteArray &bytes);

    // Declared after the sockets they read, so they stop reading before the sockets go.
    UdpReceiver m_channelReceiver {channelSocket}; // while the channel is open
    UdpReceiver m_broadcastReceiver {broadcastSocket}; // once the system has bound it
};
