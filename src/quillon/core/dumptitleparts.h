#pragma once

#include "wiretraffic.h"

#include <QString>

// A dump's title read back into what it names: "[TCP]192.168.1.20:10081 <---" is kind TCP,
// address 192.168.1.20, port 10081, sent; "[Serial]/dev/ttyUSB0 --->" is kind Serial, address
// /dev/ttyUSB0, no port, received. A title that says less leaves the rest empty.
struct DumpTitleParts
{
    enum class Direction { Unknown, Received, Sent };

    QString kind; // between the leading brackets
    QString address; // what follows them, up to the port or the arrow
    int port = -1; // -1: none
    Direction direction = Direction::Unknown;

    static DumpTitleParts read(const QString &title);

    // The peer as a capture takes it: a TCP or UDP title with an IPv4 address and a port.
    bool isTcp() const { return kind == QLatin1String("TCP"); }
    bool namesIPv4Peer(CaptureEndpoint &peer) const;
};
