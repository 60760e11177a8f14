#pragma once

#include "tcpstreams.h"
#include "wiretraffic.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

struct pcap;
struct pcap_dumper;

// Where a capture goes: each day's file in a folder, or one file whatever the day.
struct CapturePlace
{
    QString path; // the folder, or the one file
    bool oneFile = false;

    static CapturePlace daily(const QString &folder) { return {folder, false}; }
    static CapturePlace file(const QString &file) { return {file, true}; }

    QString fileFor(const QDate &day) const;
    bool operator==(const CapturePlace &other) const
    {
        return path == other.path && oneFile == other.oneFile;
    }
};

// A capture file written with libpcap: the day's file, "yyyyMMdd.pcap" in a folder, or one
// fixed file. Raw IPv4 packets with UDP or TCP headers synthesized around what was sent and
// received, at the time stamps the caller gives, each in the file of its own day unless the file
// is fixed. An existing file is appended to; one that ends in a packet (or a header) cut short
// is first cut back to its last whole packet, and that is said. The TCP connections are made
// into streams a reader can follow whole (TcpStreams).
// It holds no shared state and touches no widget: one thread at a time may use it, any thread.
// Each write returns the error to report, once: empty unless this write failed and the one
// before it did not.
class CaptureFile
{
public:
    explicit CaptureFile(const QString &folder); // each day's file in folder
    explicit CaptureFile(const CapturePlace &place);
    ~CaptureFile();
    Q_DISABLE_COPY_MOVE(CaptureFile)

    QString path(const QDate &day) const { return m_place.fileFor(day); }
    static QString pathIn(const QString &folder, const QDate &day);
    // Packets from now on go there; an open file of another place is closed.
    void setPlace(const CapturePlace &place);
    // Opens the file of day at once, as a write would: empty, or the error, every time.
    QString open(const QDate &day);
    // The open file, if any, is closed; the next write opens it again. The connections stay.
    void close();
    // Whether the last write failed, and why: the system's or libpcap's reason alone.
    bool failing() const { return m_failing; }
    QString reason() const { return m_reason; }
    // What the opens since the last call found cut short and cut off, one line a file.
    QStringList takeMended();

    QString writeUdp(const QDateTime &time, const CaptureEndpoint &from, const CaptureEndpoint &to,
                     const QByteArray &bytes);
    // A connection not seen before was opened by opener: the local side, as a channel does,
    // or the peer, as to a server.
    QString writeTcp(const QDateTime &time, const CaptureEndpoint &local,
                     const CaptureEndpoint &peer, CaptureDirection direction,
                     const QByteArray &bytes, TcpOpener opener = TcpOpener::Local);
    // Both sides close, closing first (Sent: the local side); the next bytes between the two
    // endpoints start a new connection.
    QString closeTcp(const QDateTime &time, const CaptureEndpoint &local,
                     const CaptureEndpoint &peer,
                     CaptureDirection closing = CaptureDirection::Sent);

private:
    // A file as the system describes it: opened again unchanged, it is not walked again.
    struct Left
    {
        quint64 device = 0;
        quint64 inode = 0;
        qint64 size = -1;
        qint64 modifiedNs = 0;
        bool operator==(const Left &other) const
        {
            return device == other.device && inode == other.inode && size == other.size
                && modifiedNs == other.modifiedNs;
        }
    };

    bool writeSegment(const IPv4Endpoint &from, const IPv4Endpoint &to, const TcpSegment &segment,
                      const char *payload, int size);
    bool writePacket(const QDateTime &time, const QByteArray &packet, int originalSize);
    void cutBack();
    bool openFor(const QDate &day);
    bool mendHeader(const QString &file, const QString &cannotOpen);
    bool mendRecords(const QString &file, const QString &cannotOpen);
    void mended(const QString &file, const QString &what, qint64 bytes);
    static Left leftAs(int fd);
    bool notIPv4(const CaptureEndpoint &from, const CaptureEndpoint &to);
    bool fail(const QString &what, const QString &reason);
    QString reported(bool written);

    CapturePlace m_place;
    pcap *m_pcap = nullptr; // a dead handle: only the file's link type and snapshot length
    pcap_dumper *m_dumper = nullptr; // open while the day's file is written
    QByteArray m_newHeader; // what libpcap writes at the head of a new file of this kind
    Left m_left; // the file as this writer last closed it
    QStringList m_mended;
    QDate m_day; // of the open file
    qint64 m_end = 0; // of its last whole packet
    QString m_error; // why the last write failed
    QString m_reason; // the same without the file's name
    bool m_failing = false; // the last write failed, and said so
    quint16 m_identification = 0; // of the next IPv4 packet
    QDateTime m_segmentTime; // of the TCP segments being written
    TcpStreams m_streams;
};
