// The stand-in converter's answers, and the settings n2c.set may give it.
#include "convertersimulation.h"

#include "n2cprotocol.h"

#include <QJsonDocument>
#include <QNetworkAddressEntry>

#include <algorithm>

namespace {

const QString baudKey = QStringLiteral("baud");
const QString pluginKey = QStringLiteral("pluginName");

bool isCall(const QString &call)
{
    for (const char *known :
         {N2CProtocol::infoCall, N2CProtocol::setCall, N2CProtocol::uploadLogCall,
          N2CProtocol::updateCall, N2CProtocol::factoryCall}) {
        if (call == QLatin1String(known))
            return true;
    }
    return false;
}

} // namespace

ConverterSimulation::ConverterSimulation(const Settings &settings)
    : m_settings(settings)
{
}

ConverterSimulation::Outcome ConverterSimulation::take(const QByteArray &datagram)
{
    Outcome outcome;
    // Not JSON, or JSON whose top level is no object, reads as the empty object: no call.
    const QJsonObject request = QJsonDocument::fromJson(datagram).object();
    const QJsonValue call = request.value(QLatin1String("call"));
    if (!call.isString() || !isCall(call.toString())) {
        outcome.refusal = QStringLiteral("not a converter call");
        return outcome;
    }
    // Named from the list above, not from the wire.
    outcome.call = call.toString();
    QJsonObject answer {{QStringLiteral("ack"), outcome.call}};
    int count = m_settings.acks;
    if (outcome.call == QLatin1String(N2CProtocol::infoCall)) {
        answer.insert(QStringLiteral("arg"), m_settings.record);
        count = 1;
    } else if (outcome.call == QLatin1String(N2CProtocol::setCall)) {
        const QJsonValue arg = request.value(QLatin1String("arg"));
        outcome.refusal = arg.isObject() ? refusalOfSet(arg.toObject())
                                         : QStringLiteral("n2c.set without an \"arg\" object");
        if (!outcome.refusal.isEmpty())
            return outcome;
        if (m_settings.keepsSettings) {
            for (const QString &key : {baudKey, pluginKey}) {
                if (arg.toObject().contains(key))
                    m_settings.record.insert(key, arg.toObject().value(key));
            }
            outcome.kept = true;
        }
    }
    if (count == 0)
        outcome.refusal = QStringLiteral("it acknowledges nothing (--acks 0)");
    const QByteArray bytes = N2CProtocol::toDatagram(answer);
    for (int i = 0; i < count; ++i)
        outcome.answers << bytes;
    return outcome;
}

// A converter takes a baud rate it offers and a mode it knows: a plug-in name, the empty name
// of "other", or the name it already reports (the configurator sends back what it was told).
QString ConverterSimulation::refusalOfSet(const QJsonObject &arg) const
{
    if (arg.contains(baudKey)) {
        const QJsonValue baud = arg.value(baudKey);
        const QList<int> &rates = N2CProtocol::baudRates();
        // Compared as doubles: any number may come, 1e300 and 9600.5 among them.
        if (!baud.isDouble() || std::none_of(rates.cbegin(), rates.cend(), [&baud](int rate) {
                return double(rate) == baud.toDouble();
            }))
            return QStringLiteral("n2c.set with a baud rate not offered");
    }
    if (arg.contains(pluginKey)) {
        const QJsonValue mode = arg.value(pluginKey);
        if (!mode.isString()
            || !(N2CProtocol::pluginIndex().contains(mode.toString())
                 || mode == m_settings.record.value(pluginKey)))
            return QStringLiteral("n2c.set with an unknown mode");
    }
    return {};
}

bool ConverterSimulation::reachesOneHost(const QHostAddress &sender, int port,
                                         const QList<QNetworkAddressEntry> &entries)
{
    if (port <= 0 || port > 65535 || sender.protocol() != QAbstractSocket::IPv4Protocol
        || sender.isBroadcast() || sender.isMulticast() || sender == QHostAddress::AnyIPv4)
        return false;
    return std::none_of(entries.cbegin(), entries.cend(), [&sender](const QNetworkAddressEntry &e) {
        return e.broadcast() == sender;
    });
}
