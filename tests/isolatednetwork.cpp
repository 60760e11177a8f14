/*
 * Judges by the machine's own interface addresses whether the program is in the isolated test
 * network, and ends it with status 2 when it is not.
 */
#include "isolatednetwork.h"

#include <QHostAddress>
#include <QNetworkInterface>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

bool inIsolatedNetwork()
{
    const auto testNet = QHostAddress::parseSubnet(QStringLiteral("198.51.100.0/24"));
    const QList<QHostAddress> addresses = QNetworkInterface::allAddresses();
    // IPv6 addresses do not count; one IPv4 address outside both ranges is enough for false.
    return std::all_of(addresses.cbegin(), addresses.cend(), [&testNet](const QHostAddress &a) {
        return a.protocol() != QAbstractSocket::IPv4Protocol || a.isLoopback()
            || a.isInSubnet(testNet);
    });
}

void refuseOutsideIsolatedNetwork(const char *program)
{
    if (inIsolatedNetwork())
        return;
    std::fprintf(stderr, "%s: run me inside tools/isolated\n", program);
    std::exit(2);
}
