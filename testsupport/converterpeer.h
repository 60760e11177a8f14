#pragma once

#include "peerprogram.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One datagram as the stand-in converter logged it.
struct Received
{
    QString sender;
    quint16 port = 0;
    QString destination;
    QByteArray bytes;
};

// The shipped stand-in converter, orvaneconfig-cli simulate converter, started on a peer host
// with its command line's options (its --uuid 00-11-22-33-44-55 unless they give one); reads
// its --json log for what it got.
class Converter : public PeerProgram
{
public:
    explicit Converter(const QStringList &arguments, PeerHost host = PeerHost::First);

    bool ready() const;
    QList<Received> received() const;
};
