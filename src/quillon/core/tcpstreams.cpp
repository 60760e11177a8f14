// TCP connections of a capture, made into segments that a reader follows as streams.
#include "tcpstreams.h"

#include <utility>

namespace {

constexpr quint32 localSide = 0;
constexpr quint32 peerSide = 0x80000000; // half the sequence space away from the local side's

// The first sequence number of a side: from the time the connection is first seen, so a later
// connection between the same two ports does not seem to go on with the earlier one.
quint32 initialSequence(const QDateTime &time, quint32 side)
{
    return static_cast<quint32>(time.toMSecsSinceEpoch()) ^ side;
}

CaptureDirection other(CaptureDirection direction)
{
    return direction == CaptureDirection::Sent ? CaptureDirection::Received
                                               : CaptureDirection::Sent;
}

} // namespace

TcpStreams::TcpStreams(SegmentWriter writer)
    : m_write(std::move(writer))
{
}

// Bytes beyond what one IPv4 packet carries go in several segments, so every byte is kept. No
// bytes, no segment: nothing went.
bool TcpStreams::bytes(const QDateTime &time, const IPv4Endpoint &local, const IPv4Endpoint &peer,
                       TcpOpener opener, CaptureDirection direction, const QByteArray &bytes)
{
    const Key key = keyOf(local, peer);
    auto found = m_streams.find(key);
    const bool isNew = found == m_streams.end();
    if (isNew) {
        const Stream stream {local, peer, initialSequence(time, localSide),
                             initialSequence(time, peerSide)};
        found = m_streams.emplace(key, stream).first;
        if (!handshake(found->second, opener))
            return false;
    }
    for (int at = 0; at < bytes.size(); at += maxTcpPayload) {
        const int size = qMin(bytes.size() - at, maxTcpPayload);
        if (!segment(found->second, direction, TcpPush | TcpAck, bytes.constData() + at, size))
            return false;
    }
    return true;
}

bool TcpStreams::close(const IPv4Endpoint &local, const IPv4Endpoint &peer,
                       CaptureDirection closing)
{
    const auto found = m_streams.find(keyOf(local, peer));
    if (found == m_streams.end())
        return true;
    Stream &stream = found->second;
    const bool written = segment(stream, closing, TcpFin | TcpAck, nullptr, 0)
        && segment(stream, other(closing), TcpFin | TcpAck, nullptr, 0)
        && segment(stream, closing, TcpAck, nullptr, 0);
    m_streams.erase(found);
    return written;
}

bool TcpStreams::handshake(Stream &stream, TcpOpener opener)
{
    const CaptureDirection opening
        = opener == TcpOpener::Local ? CaptureDirection::Sent : CaptureDirection::Received;
    return segment(stream, opening, TcpSyn, nullptr, 0)
        && segment(stream, other(opening), TcpSyn | TcpAck, nullptr, 0)
        && segment(stream, opening, TcpAck, nullptr, 0);
}

bool TcpStreams::segment(Stream &stream, CaptureDirection direction, quint8 flags,
                         const char *payload, int size)
{
    const bool sent = direction == CaptureDirection::Sent;
    quint32 &next = sent ? stream.localNext : stream.peerNext;
    TcpSegment header;
    header.sequence = next;
    header.acknowledgement = (flags & TcpAck) ? (sent ? stream.peerNext : stream.localNext) : 0;
    header.flags = flags;
    // SYN and FIN take a sequence number of their own.
    next += static_cast<quint32>(size) + ((flags & (TcpSyn | TcpFin)) ? 1 : 0);
    return sent ? m_write(stream.local, stream.peer, header, payload, size)
                : m_write(stream.peer, stream.local, header, payload, size);
}

TcpStreams::Key TcpStreams::keyOf(const IPv4Endpoint &local, const IPv4Endpoint &peer)
{
    return {local.address, local.port, peer.address, peer.port};
}
