// Tells whether this host's addresses are all the isolated network's, and stops a peer program
// that finds they are not.

#include "isolatednetwork.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

bool hasOnlyIsolatedAddresses()
{
    // The cables of tools/isolated: to the peer host, to the second one, and from the peer to
    // the routed one.
    const QList<QPair<QHostAddress, int>> cables {
        QHostAddress::parseSubnet(QStringLiteral("198.51.100.0/24")),
        QHostAddress::parseSubnet(QStringLiteral("203.0.113.0/24")),
        QHostAddress::parseSubnet(QStringLiteral("192.0.2.0/24")),
    };
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    return std::all_of(addresses.cbegin(), addresses.cend(), [&](const QHostAddress &a) {
        return a.protocol() != QAbstractSocket::IPv4Protocol || a.isLoopback()
            || std::any_of(cables.cbegin(), cables.cend(),
                           [&a](const QPair<QHostAddress, int> &net) { return a.isInSubnet(net); });
    });
}

void refuseOutsideIsolatedNetwork(const char *program)
{
    if (hasOnlyIsolatedAddresses())
        return;
    std::fprintf(stderr, "%s: run me inside tools/isolated\n", program);
    std::exit(2);
}
