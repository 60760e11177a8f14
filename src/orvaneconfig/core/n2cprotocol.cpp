// The converter protocol's requests and answers, and how a record's texts are shown.
#include "n2cprotocol.h"

#include "hostaddresses.h"

#include <QHostAddress>
#include <QJsonDocument>

namespace N2CProtocol {

namespace {

    QString text(const QJsonObject &object, QLatin1String key)
    {
        return object.value(key).toString();
    }

    QString numberText(const QJsonObject &record, QLatin1String key)
    {
        return QString::asprintf("%g", record.value(key).toDouble());
    }

    QString escape(uint code)
    {
        switch (code) {
        case '\\':
            return QStringLiteral("\\\\");
        case '\n':
            return QStringLiteral("\\n");
        case '\r':
            return QStringLiteral("\\r");
        case '\t':
            return QStringLiteral("\\t");
        default:
            return code > 0xffff ? QString::asprintf("\\U%08X", code)
                                 : QString::asprintf("\\u%04X", code);
        }
    }

} // namespace

bool actsUnseen(uint code)
{
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate: // a paired one is read as the character it makes
        return true;
    default:
        return false;
    }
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
    answer.arg = object.value(QLatin1String("arg")).toObject();
    answer.record = answer.arg;
    // Commands go where the answer came from, whatever "ip" the converter claims.
    answer.record.insert(QLatin1String("ip"), plainAddressText(sender));
    answer.uuid = text(answer.record, QLatin1String("uuid"));
    return answer;
}

RecordTexts recordTexts(const QJsonObject &record)
{
    return {
        text(record, QLatin1String("uuid")),
        text(record, QLatin1String("ip")),
        numberText(record, QLatin1String("appVersion")) + QLatin1Char('(')
            + text(record, QLatin1String("romVersion")) + QLatin1Char(')'),
        numberText(record, QLatin1String("baud")),
        text(record, QLatin1String("pluginName")),
    };
}

QString oneLineText(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (int i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate();
        const int units = pair ? 2 : 1;
        const uint code
            = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        if (code == '\\' || actsUnseen(code))
            line += escape(code);
        else
            line.append(text.constData() + i, units);
        i += units;
    }
    return line;
}

} // namespace N2CProtocol
