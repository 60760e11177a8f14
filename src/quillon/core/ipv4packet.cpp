// IPv4 packets with UDP or TCP headers around given bytes, for the capture file.
#include "ipv4packet.h"

#include <QtEndian>

#include <array>

namespace {

constexpr quint8 udpProtocol = 17;
constexpr quint8 tcpProtocol = 6;
constexpr quint8 timeToLive = 64;
constexpr quint16 dontFragment = 0x4000;
constexpr quint16 tcpWindow = 0xFFFF; // bytes
constexpr int udpChecksumAt = 6; // byte offset in the UDP header
constexpr int tcpChecksumAt = 16; // byte offset in the TCP header

void put16(char *at, quint16 value)
{
    qToBigEndian(value, at);
}

void put32(char *at, quint32 value)
{
    qToBigEndian(value, at);
}

// The ones' complement sum of 16-bit big-endian words; an odd last byte is padded with zero.
quint32 addWords(const char *data, int size, quint32 sum)
{
    const auto *bytes = reinterpret_cast<const uchar *>(data);
    for (int i = 0; i + 1 < size; i += 2)
        sum += quint32(bytes[i]) << 8 | bytes[i + 1];
    if (size % 2)
        sum += quint32(bytes[size - 1]) << 8;
    return sum;
}

quint16 folded(quint32 sum)
{
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<quint16>(~sum);
}

using TransportHeader = std::array<char, tcpHeaderSize>; // the larger of the two

// The packet: the IPv4 header, the first headerSize bytes of the transport header, whose
// checksum at checksumAt is filled in here, and the payload.
QByteArray ipv4Packet(const IPv4Endpoint &from, const IPv4Endpoint &to, quint16 identification,
                      quint8 protocol, TransportHeader &transport, int headerSize, int checksumAt,
                      const char *payload, int size)
{
    const int transportSize = headerSize + size;
    std::array<char, ipv4HeaderSize> ip {};
    ip[0] = 0x45; // version 4, five 32-bit words of header
    put16(&ip[2], static_cast<quint16>(ipv4HeaderSize + transportSize));
    put16(&ip[4], identification);
    put16(&ip[6], dontFragment);
    ip[8] = static_cast<char>(timeToLive);
    ip[9] = static_cast<char>(protocol);
    put32(&ip[12], from.address);
    put32(&ip[16], to.address);
    put16(&ip[10], folded(addWords(ip.data(), ipv4HeaderSize, 0)));

    // The transport checksum covers a pseudo-header of the addresses, the protocol and the
    // length, then the transport header (even-sized) and the payload.
    quint32 sum = addWords(&ip[12], 8, 0);
    sum += protocol;
    sum += static_cast<quint32>(transportSize);
    sum = addWords(transport.data(), headerSize, sum);
    quint16 checksum = folded(addWords(payload, size, sum));
    // Zero would mean "no checksum" in UDP; its ones' complement twin says the same sum.
    if (checksum == 0 && protocol == udpProtocol)
        checksum = 0xFFFF;
    put16(&transport[static_cast<size_t>(checksumAt)], checksum);

    QByteArray packet;
    packet.reserve(ipv4HeaderSize + transportSize);
    packet.append(ip.data(), ipv4HeaderSize).append(transport.data(), headerSize);
    if (size > 0)
        packet.append(payload, size);
    return packet;
}

} // namespace

QByteArray udpPacket(const IPv4Endpoint &from, const IPv4Endpoint &to, quint16 identification,
                     const char *payload, int size)
{
    TransportHeader udp {};
    put16(&udp[0], from.port);
    put16(&udp[2], to.port);
    put16(&udp[4], static_cast<quint16>(udpHeaderSize + size));
    return ipv4Packet(from, to, identification, udpProtocol, udp, udpHeaderSize, udpChecksumAt,
                      payload, size);
}

QByteArray tcpPacket(const IPv4Endpoint &from, const IPv4Endpoint &to, quint16 identification,
                     const TcpSegment &segment, const char *payload, int size)
{
    TransportHeader tcp {};
    put16(&tcp[0], from.port);
    put16(&tcp[2], to.port);
    put32(&tcp[4], segment.sequence);
    put32(&tcp[8], segment.acknowledgement);
    tcp[12] = static_cast<char>((tcpHeaderSize / 4) << 4);
    tcp[13] = static_cast<char>(segment.flags);
    put16(&tcp[14], tcpWindow);
    return ipv4Packet(from, to, identification, tcpProtocol, tcp, tcpHeaderSize, tcpChecksumAt,
                      payload, size);
}
