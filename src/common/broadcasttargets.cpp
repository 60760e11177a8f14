// Where a broadcast goes: the limited address, and with more than one card each card's own.
#include "broadcasttargets.h"

#include <QNetworkInterface>

namespace {

bool carriesBroadcasts(const QNetworkInterface &card)
{
    const QNetworkInterface::InterfaceFlags flags = card.flags();
    return flags.testFlag(QNetworkInterface::IsUp) && flags.testFlag(QNetworkInterface::IsRunning)
        && flags.testFlag(QNetworkInterface::CanBroadcast)
        && !flags.testFlag(QNetworkInterface::IsLoopBack);
}

} // namespace

QList<QHostAddress> broadcastTargets()
{
    const QHostAddress limited(QHostAddress::Broadcast);
    QList<QHostAddress> directed;
    int cards = 0;
    for (const QNetworkInterface &card : QNetworkInterface::allInterfaces()) {
        if (!carriesBroadcasts(card))
            continue;
        bool hasIpv4 = false;
        for (const QNetworkAddressEntry &entry : card.addressEntries()) {
            if (entry.ip().protocol() != QAbstractSocket::IPv4Protocol)
                continue;
            hasIpv4 = true;
            // A card set up without a broadcast address has none to offer.
            const QHostAddress broadcast = entry.broadcast();
            if (!broadcast.isNull() && broadcast != limited && !directed.contains(broadcast))
                directed.append(broadcast);
        }
        cards += hasIpv4 ? 1 : 0;
    }
    return cards > 1 ? QList<QHostAddress> {limited} + directed : QList<QHostAddress> {limited};
}
