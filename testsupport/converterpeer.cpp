// The stand-in converter on a peer host, as the configurator's tests start and read it.
#include "converterpeer.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

QStringList withUuid(const QStringList &arguments)
{
    return arguments.contains(QStringLiteral("--uuid"))
        ? arguments
        : QStringList {QStringLiteral("--uuid"), QStringLiteral("00-11-22-33-44-55")} + arguments;
}

} // namespace

Converter::Converter(const QStringList &arguments, PeerHost host)
    : PeerProgram(QStringLiteral(ORVANECONFIG_CLI),
                  QStringList {QStringLiteral("simulate"), QStringLiteral("converter"),
                               QStringLiteral("--json")}
                      + withUuid(arguments),
                  host)
{
}

bool Converter::ready() const
{
    for (const QString &line : lines()) {
        if (QJsonDocument::fromJson(line.toLatin1()).object().contains(QLatin1String("listening")))
            return true;
    }
    return false;
}

// The lines were kept as Latin-1: toLatin1 gives back their bytes, the log's UTF-8.
QList<Received> Converter::received() const
{
    QList<Received> datagrams;
    for (const QString &line : lines()) {
        const QJsonObject entry = QJsonDocument::fromJson(line.toLatin1()).object();
        if (!entry.contains(QLatin1String("received")))
            continue;
        datagrams.append(
            {entry.value(QLatin1String("from")).toString(),
             quint16(entry.value(QLatin1String("port")).toInt()),
             entry.value(QLatin1String("to")).toString(),
             QByteArray::fromHex(entry.value(QLatin1String("hex")).toString().toLatin1())});
    }
    return datagrams;
}
