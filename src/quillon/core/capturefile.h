#pragma once

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHostAddress>
#include <QString>

#include <map>
#include <tuple>

struct pcap;
struct pcap_dumper;
struct IPv4Endpoint;

struct CaptureEndpoint
{
    QHostAddress address; // IPv4, or IPv4-mapped IPv6
    quint16 port = 0;
};

enum class CaptureDirection { Sent, Received };

// The day's capture file, "yyyyMMdd.pcap" in a folder, written with libpcap: raw IPv4 packets
// with UDP or TCP headers synthesized around what was sent and received, at the time stamps the
// caller gives, each in the file of its own day. A file of the same day is appended to. Every
// TCP connection gets a handshake before its first bytes and sequence numbers that run on with
// them, so a reader can follow the stream whole.
// It holds no shared state and touches no widget: one thread at a time may use it, any thread.
// Each write returns the error to report, once: empty unless this write failed and the one
// before it did not.
class CaptureFile
{
public:
    explicit CaptureFile(const QString &folder);
    ~CaptureFile();
    Q_DISABLE_COPY_MOVE(CaptureFile)

    QString path(const QDate &day) const;

    QString writeUdp(const QDateTime &time, const CaptureEndpoint &from, const CaptureEndpoint &to,
                     const QByteArray &bytes);
    // The local side opened the connection, as a client channel does.
    QString writeTcp(const QDateTime &time, const CaptureEndpoint &local,
                     const CaptureEndpoint &peer, CaptureDirection direction,
                     const QByteArray &bytes);
    // Both sides close; the next bytes between the two endpoints start a new connection.
    QString closeTcp(const QDateTime &time, const CaptureEndpoint &local,
                     const CaptureEndpoint &peer);

private:
    using FlowKey = std::tuple<quint32, quint16, quint32, quint16>; // local, then peer
    struct Flow
    {
        quint32 localNext = 0; // the sequence number of the local side's next byte
        quint32 peerNext = 0;
    };
    struct Conversation; // the endpoints of a connection and its flow, while a write lasts

    bool tcpBytes(const QDateTime &time, Conversation &conversation, CaptureDirection direction,
                  const QByteArray &bytes);
    bool writeSegment(const QDateTime &time, Conversation &conversation, CaptureDirection direction,
                      quint8 flags, const char *payload, int size);
    bool writePacket(const QDateTime &time, const QByteArray &packet, int originalSize);
    bool openFor(const QDate &day);
    void closeFile();
    QString reported(bool written);

    QString m_folder;
    pcap *m_pcap = nullptr; // a dead handle: only the file's link type and snapshot length
    pcap_dumper *m_dumper = nullptr; // open while the day's file is written
    QDate m_day; // of the open file
    QString m_error; // why the last write failed
    bool m_failing = false; // the last write failed, and said so
    quint16 m_identification = 0; // of the next IPv4 packet
    std::map<FlowKey, Flow> m_flows;
};
