// The addresses both programs show: this machine's own, and a peer's without its IPv6 mapping.
#include "hostaddresses.h"

#include <QNetworkInterface>
#include <QRegularExpression>

QList<QNetworkAddressEntry> localIPv4Entries()
{
    QList<QNetworkAddressEntry> found;
    for (const QNetworkInterface &card : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry &entry : card.addressEntries()) {
            const QHostAddress ip = entry.ip();
            if (ip.protocol() == QAbstractSocket::IPv4Protocol && ip != QHostAddress::LocalHost)
                found.append(entry);
        }
    }
    return found;
}

// What follows the last colon, or all of it: a search from the end, where a section count would
// split the text up, for every datagram's title.
QString plainAddressText(const QHostAddress &address)
{
    const QString text = address.toString();
    return text.mid(text.lastIndexOf(QLatin1Char(':')) + 1);
}

QHostAddress dottedIPv4Address(const QString &text)
{
    static const QRegularExpression dottedQuad(QStringLiteral("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$"));
    const QString address = text.trimmed();
    if (!dottedQuad.match(address).hasMatch())
        return {};
    QHostAddress parsed;
    if (!parsed.setAddress(address) || parsed.protocol() != QAbstractSocket::IPv4Protocol)
        return {};
    return parsed;
}
