#pragma once

#include <QHostAddress>
#include <QList>
#include <QNetworkAddressEntry>
#include <QString>

// This machine's IPv4 address entries other than 127.0.0.1, card by card in the system's order.
QList<QNetworkAddressEntry> localIPv4Entries();

// What follows the address text's last colon: an IPv4-mapped peer of a dual-stack socket
// ("::ffff:192.168.1.20") shows as plain IPv4.
QString plainAddressText(const QHostAddress &address);

// A typed IPv4 address in dotted-quad form ("192.0.2.7"), blanks around it allowed; a null
// address for any other text, the short forms such as "10.1" or "3221225985" included.
QHostAddress dottedIPv4Address(const QString &text);
