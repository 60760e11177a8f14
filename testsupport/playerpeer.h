#pragma once

#include "peerprogram.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One datagram, or one read of a connection, as the stand-in player logged it.
struct Heard
{
    QString kind; // "tcp" or "udp"
    QString sender; // "ip:port"
    QByteArray bytes;
};

// The shipped stand-in player, quillon-cli simulate player, started on a peer host on one TCP and
// UDP port with its command line's options (--reply, --rules); reads its --json log for what it
// got.
class Player : public PeerProgram
{
public:
    Player(quint16 port, const QStringList &options, PeerHost host = PeerHost::First);

    // Both ports listened on.
    bool ready() const;
    QList<Heard> heard() const;
    // Where the player got exactly these bytes from ("ip:port"), by "tcp" or "udp"; empty while
    // it has not got them.
    QString senderOf(const char *kind, const QByteArray &bytes) const;

private:
    const quint16 m_port;
};
