#pragma once

#include "ipv4packet.h"
#include "wiretraffic.h"

#include <QDateTime>

#include <functional>
#include <map>
#include <tuple>

// The TCP connections of a capture, made into segments a reader can follow as streams: a
// connection seen for the first time gets its handshake, opened by the side that opened it,
// before its first bytes; sequence and acknowledgement numbers run on with the bytes; a close
// ends it with both sides' FIN. It only makes the segments: what each becomes on the wire is
// the writer's job.
class TcpStreams
{
public:
    // Writes one segment of the connection between local and peer; false when it failed.
    using SegmentWriter
        = std::function<bool(const IPv4Endpoint &from, const IPv4Endpoint &to,
                             const TcpSegment &segment, const char *payload, int size)>;

    explicit TcpStreams(SegmentWriter writer);

    // Bytes one side sent; a connection not seen before is first opened by opener.
    bool bytes(const QDateTime &time, const IPv4Endpoint &local, const IPv4Endpoint &peer,
               TcpOpener opener, CaptureDirection direction, const QByteArray &bytes);
    bool knows(const IPv4Endpoint &local, const IPv4Endpoint &peer) const
    {
        return m_streams.count(keyOf(local, peer)) > 0;
    }
    // Both sides close, the one that closes first (Sent: the local side) first; the next bytes
    // between the two endpoints start a new connection. Nothing for a connection not seen.
    bool close(const IPv4Endpoint &local, const IPv4Endpoint &peer, CaptureDirection closing);

private:
    using Key = std::tuple<quint32, quint16, quint32, quint16>; // local, then peer
    struct Stream
    {
        IPv4Endpoint local;
        IPv4Endpoint peer;
        quint32 localNext = 0; // the sequence number of the local side's next byte
        quint32 peerNext = 0;
    };

    bool handshake(Stream &stream, TcpOpener opener);
    bool segment(Stream &stream, CaptureDirection direction, quint8 flags, const char *payload,
                 int size);
    static Key keyOf(const IPv4Endpoint &local, const IPv4Endpoint &peer);

    SegmentWriter m_write;
    std::map<Key, Stream> m_streams;
};
