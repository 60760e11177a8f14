#pragma once

#include <QHostAddress>
#include <QList>

// Where a broadcast goes. A datagram to the limited broadcast address 255.255.255.255 leaves by
// the one card the routing table picks; on a machine with more than one card that carries
// broadcasts (up, running, not loopback, with an IPv4 address), the same datagram goes to each
// card's directed broadcast address as well. The limited address always comes first, and is
// all there is with one such card.
QList<QHostAddress> broadcastTargets();
