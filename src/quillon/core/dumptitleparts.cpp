// A dump's title taken apart: kind, address, port and direction.
#include "dumptitleparts.h"

#include <QHostAddress>

#include <algorithm>

namespace {

const QLatin1String receivedArrow(" --->");
const QLatin1String sentArrow(" <---");
constexpr int maxPort = 65535;

} // namespace

DumpTitleParts DumpTitleParts::read(const QString &title)
{
    DumpTitleParts parts;
    QString rest = title;
    if (rest.endsWith(receivedArrow))
        parts.direction = Direction::Received;
    else if (rest.endsWith(sentArrow))
        parts.direction = Direction::Sent;
    if (parts.direction != Direction::Unknown)
        rest.chop(receivedArrow.size());
    const int kindEnd = rest.startsWith(QLatin1Char('[')) ? rest.indexOf(QLatin1Char(']')) : -1;
    if (kindEnd > 0) {
        parts.kind = rest.mid(1, kindEnd - 1);
        rest.remove(0, kindEnd + 1);
    }
    // The port is the digits after the last colon; an address without one keeps its colons.
    const int colon = rest.lastIndexOf(QLatin1Char(':'));
    bool isNumber = false;
    const int port = colon >= 0 ? rest.midRef(colon + 1).toInt(&isNumber, 10) : -1;
    const bool digitsOnly = colon >= 0 && colon + 1 < rest.size()
        && std::all_of(rest.cbegin() + colon + 1, rest.cend(),
                       [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
    if (isNumber && digitsOnly && port <= maxPort) {
        parts.port = port;
        rest.truncate(colon);
    }
    parts.address = rest;
    return parts;
}

bool DumpTitleParts::namesIPv4Peer(CaptureEndpoint &peer) const
{
    if ((kind != QLatin1String("TCP") && kind != QLatin1String("UDP")) || port < 0)
        return false;
    // Only the dotted form the log writes: "1", what is left of an IPv6 peer, would read as
    // 0.0.0.1.
    const QHostAddress address(this->address);
    if (address.protocol() != QAbstractSocket::IPv4Protocol || address.toString() != this->address)
        return false;
    peer = {address, static_cast<quint16>(port)};
    return true;
}
