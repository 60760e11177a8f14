// The converter protocol's requests and answers, and how a record's texts are shown.
#include "n2cprotocol.h"

#include "hostaddresses.h"

#include <QHostAddress>
#include <QJsonDocument>

namespace N2CProtocol {

namespace {

    QString text(const QJsonObject &object, QLatin1String key)
    {
        // toString() does not convert: a number or object under the key gives "", so an answer
        // whose "ack" is 5 counts as no answer.
        return object.value(key).toString();
    }

    QString numberText(const QJsonObject &record, QLatin1String key)
    {
        // %g keeps six significant digits, just enough for 115200 to come out whole and match a
        // baud box item by its text; 1234567 would become 1.23457e+06.
        return QString::asprintf("%g", record.value(key).toDouble());
    }
} // namespace

const QMap<QString, int> &pluginIndex()
{
    // Built on the first call, so N2CForm::pluginIndex can be initialised from it before main()
    // whatever the order of the files. Indexes must stay unique, since N2CForm::config() turns one
    // back into its name with key().
    static const QMap<QString, int> index = {
        {QStringLiteral("OvUdp485"), 0}, {QStringLiteral("OvCom485"), 1},
        {QStringLiteral("OvTcp485"), 2}, {QStringLiteral("Net485"), 3},
        {QString(), otherMode},
    };
    return index;
}

const QList<int> &baudRates()
{
    static const QList<int> rates = {4800, 9600, 19200, 38400, 115200};
    return rates;
}

QJsonObject setRequest(int baud, const QString &pluginName)
{
    const QJsonObject arg {
        {QStringLiteral("baud"), baud},
        {QStringLiteral("pluginName"), pluginName},
    };
    return {
        {QStringLiteral("arg"), arg},
        {QStringLiteral("call"), QLatin1String(setCall)},
    };
}

QByteArray toDatagram(const QJsonObject &request)
{
    // setRequest(9600, "Net485") becomes
    // {"arg":{"baud":9600,"pluginName":"Net485"},"call":"n2c.set"}.
    return QJsonDocument(request).toJson(QJsonDocument::Compact);
}

Answer readAnswer(const QByteArray &datagram, const QHostAddress &sender)
{
    // Not JSON, or JSON whose top level is no object, reads as the empty object.
    const QJsonObject object = QJsonDocument::fromJson(datagram).object();
    Answer answer;
    answer.call = text(object, QLatin1String("ack"));
    if (answer.call.isEmpty())
        return answer;
    if (answer.call != QLatin1String(infoCall)) {
        answer.kind = Answer::Kind::Acknowledgement;
        return answer;
    }
    answer.kind = Answer::Kind::Record;
    // A missing or non-object "arg" gives an empty object: the answer is still a Record, with "ip"
    // as its one field and an empty uuid.
    answer.arg = object.value(QLatin1String("arg")).toObject();
    answer.record = answer.arg;
    // Commands go where the answer came from, whatever "ip" the converter claims.
    answer.record.insert(QLatin1String("ip"), plainAddressText(sender));
    answer.uuid = text(answer.record, QLatin1String("uuid"));
    return answer;
}

RecordTexts recordTexts(const QJsonObject &record)
{
    // The order must follow the members of RecordTexts: all are QString, so a swapped pair would
    // still compile. An empty record gives version "0()" and baud "0".
    return {
        text(record, QLatin1String("uuid")),
        text(record, QLatin1String("ip")),
        numberText(record, QLatin1String("appVersion")) + QLatin1Char('(')
            + text(record, QLatin1String("romVersion")) + QLatin1Char(')'),
        numberText(record, QLatin1String("baud")),
        text(record, QLatin1String("pluginName")),
    };
}

} // namespace N2CProtocol
