#pragma once

#include <QHostAddress>

struct CaptureEndpoint
{
    QHostAddress address; // IPv4, or IPv4-mapped IPv6
    quint16 port = 0;
};

enum class CaptureDirection { Sent, Received };

// Which side opened a TCP connection: a channel opens its own, a server is opened to.
enum class TcpOpener : quint8 { Local, Peer };

// What a channel put on the wire or took from it, with both ends as its socket names them, for
// a capture of it and for the frames in it. A TCP connection also says when it is up and when
// it is closed, and which side closed first (Sent: this one). A local port of 0 means the socket
// does not name its end yet: bytes written while a connection is still being made.
struct WireTraffic
{
    enum Kind : quint8 { Udp, Tcp, TcpOpened, TcpClosed };

    Kind kind = Udp;
    CaptureDirection direction = CaptureDirection::Sent;
    CaptureEndpoint local;
    CaptureEndpoint peer;
    const char *data = nullptr; // valid only while the report is delivered
    qint32 len = 0;
    TcpOpener opener = TcpOpener::Local; // TCP: which side opened the connection

    bool carriesBytes() const { return kind == Udp || kind == Tcp; }
};
