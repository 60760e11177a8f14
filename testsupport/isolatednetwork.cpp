// Tells whether this host's addresses are all the isolated network's, and stops a peer program
// that finds they are not.

#include "isolatednetwork.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The cables of tools/isolated: to the peer host, to the second one, and from the peer to the
// routed one.
bool onIsolatedCable(const QHostAddress &address)
{
    static const QList<QPair<QHostAddress, int>> cables {
        QHostAddress::parseSubnet(QStringLiteral("198.51.100.0/24")),
        QHostAddress::parseSubnet(QStringLiteral("203.0.113.0/24")),
        QHostAddress::parseSubnet(QStringLiteral("192.0.2.0/24")),
    };
    return std::any_of(cables.cbegin(), cables.cend(),
                       [&address](const auto &net) { return address.isInSubnet(net); });
}

// Documentation addresses are also what real machines are given, this build machine's own card
// among them: a card counts as the isolated network's only by its name too, "lan" and a number,
// as tools/isolated names its cables.
bool isIsolatedCable(const QNetworkInterface &card)
{
    static const QRegularExpression cableName(QStringLiteral("^lan[0-9]+$"));
    const QList<QNetworkAddressEntry> entries = card.addressEntries();
    return std::all_of(entries.cbegin(), entries.cend(), [&card](const QNetworkAddressEntry &e) {
        const QHostAddress &a = e.ip();
        return a.protocol() != QAbstractSocket::IPv4Protocol || a.isLoopback()
            || (cableName.match(card.name()).hasMatch() && onIsolatedCable(a));
    });
}

} // namespace

bool hasOnlyIsolatedAddresses()
{
    const QList<QNetworkInterface> cards = QNetworkInterface::allInterfaces();
    return std::all_of(cards.cbegin(), cards.cend(), isIsolatedCable);
}

void refuseOutsideIsolatedNetwork(const char *program)
{
    if (hasOnlyIsolatedAddresses())
        return;
    std::fprintf(stderr, "%s: run me inside tools/isolated\n", program);
    std::exit(2);
}
