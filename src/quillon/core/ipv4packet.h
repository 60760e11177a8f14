#pragma once

#include <QByteArray>

// An IPv4 address and a port, both in host order.
struct IPv4Endpoint
{
    quint32 address = 0;
    quint16 port = 0;
};

enum TcpFlag : quint8 { TcpFin = 0x01, TcpSyn = 0x02, TcpPush = 0x08, TcpAck = 0x10 };

constexpr int ipv4HeaderSize = 20; // bytes, no options
constexpr int udpHeaderSize = 8; // bytes
constexpr int tcpHeaderSize = 20; // bytes, no options
constexpr int maxIPv4PacketSize = 0xFFFF; // bytes, headers included: the total length field
constexpr int maxUdpPayload = maxIPv4PacketSize - ipv4HeaderSize - udpHeaderSize; // bytes
constexpr int maxTcpPayload = maxIPv4PacketSize - ipv4HeaderSize - tcpHeaderSize; // bytes

// Whole IPv4 packets, as a capture stores them, with every length and checksum right. The
// payload must fit: at most maxUdpPayload or maxTcpPayload bytes.
QByteArray udpPacket(const IPv4Endpoint &from, const IPv4Endpoint &to, quint16 identification,
                     const char *payload, int size);

struct TcpSegment
{
    quint32 sequence = 0;
    quint32 acknowledgement = 0;
    quint8 flags = 0; // TcpFlag values
};

QByteArray tcpPacket(const IPv4Endpoint &from, const IPv4Endpoint &to, quint16 identification,
                     const TcpSegment &segment, const char *payload, int size);
