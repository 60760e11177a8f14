// The addresses both programs show: this machine's own, and a peer's without its IPv6 mapping.
#include "hostaddresses.h"

#include <QNetworkInterface>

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

QString plainAddressText(const QHostAddress &address)
{
    return address.toString().section(QLatin1Char(':'), -1);
}
