#pragma once

#include "peerprogram.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// One datagram as the simulated converter reported it.
struct Received
{
    QString sender;
    quint16 port = 0;
    QString destination;
    QByteArray bytes;
};

// The simulated converter (testsupport/converter), started on a peer host with its command line's
// options; reports what it got.
class Converter : public PeerProgram
{
public:
    explicit Converter(const QStringList &arguments, PeerHost host = PeerHost::First);

    bool ready() const;
    QList<Received> received() const;
};
