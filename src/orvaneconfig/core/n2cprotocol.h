#pragma once

#include "visibletext.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>

class QHostAddress;

// The converter protocol: one compact JSON text per UDP datagram, no framing. A request is
// {"call":NAME} with an optional "arg" object; a converter answers to the request's address and
// port with {"ack":NAME}, and for n2c.info also an "arg" object, its record.
namespace N2CProtocol {

constexpr quint16 converterPort = 12166; // UDP; every converter listens there

inline constexpr char infoCall[] = "n2c.info";
inline constexpr char setCall[] = "n2c.set";
inline constexpr char uploadLogCall[] = "n2c.uploadLog";
inline constexpr char updateCall[] = "n2c.update";
inline constexpr char factoryCall[] = "n2c.factory";

// Sent byte for byte as written; only n2c.set carries arguments.
inline constexpr char infoQuery[] = R"({"call":"n2c.info"})";
inline constexpr char uploadLogRequest[] = R"({"call":"n2c.uploadLog"})";
inline constexpr char updateRequest[] = R"({"call":"n2c.update"})";
inline constexpr char factoryRequest[] = R"({"call":"n2c.factory"})";

// The modes a converter's RS-485 side runs, by the plug-in name it reports, and the index of each
// in the window's mode box; the empty name is the box's "other" item. A bijection.
const QMap<QString, int> &pluginIndex();
constexpr int otherMode = 4; // the mode box's item for the empty plug-in name

// The baud rates n2c.set offers, as the window's baud box lists them.
const QList<int> &baudRates();

QJsonObject setRequest(int baud, const QString &pluginName);
// The datagram of a built request: compact, keys in ascending order.
QByteArray toDatagram(const QJsonObject &request);

// One datagram read as an answer. Nothing but "ack" and, for n2c.info, "arg" is read.
struct Answer
{
    enum class Kind {
        NotAnAnswer, // not a JSON object, or no "ack" text
        Acknowledgement, // of the call named by call; also of calls no converter knows
        Record, // the n2c.info answer
    };

    Kind kind = Kind::NotAnAnswer;
    QString call; // the "ack" text
    QJsonObject arg; // Record: the "arg" object as the converter sent it
    QJsonObject record; // Record: arg with its "ip" set to the sender's address text
    QString uuid; // Record: the record's "uuid" text, "" when absent or not a string
};

Answer readAnswer(const QByteArray &datagram, const QHostAddress &sender);

// A record's fields as the window shows them. A key that is absent or of another type reads as
// "" (texts) or 0 (numbers); numbers are written as printf's %g writes them: 115200, 1.5,
// 1.23457e+06.
struct RecordTexts
{
    QString uuid;
    QString ip;
    QString version; // appVersion(romVersion), e.g. 1.5(V2.0)
    QString baud;
    QString pluginName;
};

RecordTexts recordTexts(const QJsonObject &record);

// Shared with the command-line programs, which print such texts to a terminal.
using ::actsUnseen;
using ::oneLineText;

} // namespace N2CProtocol
