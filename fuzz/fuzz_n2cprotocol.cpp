// Any datagram, read as an answer from a few senders: it reads the same whichever sent it, as its
// "ack" text says; a record's "ip" is the sender's dotted address, its UUID the "arg" object's
// "uuid" string, and the window's texts of it read back. The same bytes, as a baud (the first
// four) and a plug-in name, make an n2c.set request that reads back as built, its keys in order.
// Any text (the bytes as UTF-8 and as UTF-16, and a record's texts) made one line holds no
// character that acts unseen and reads back whole.
#include "fuzzcheck.h"
#include "n2cprotocol.h"

#include <QHash>
#include <QHostAddress>
#include <QJsonDocument>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using N2CProtocol::actsUnseen;
using N2CProtocol::Answer;

// The address goes into readAnswer and dotted is the text expected back, so the two can be written
// differently, as with an IPv4 address in its IPv6-mapped form.
struct Sender
{
    QHostAddress address;
    QString dotted; // what a record's "ip" must be
};

// A number text of the window is the number to 6 significant digits.
bool readsBack(const QString &text, double number)
{
    // Half a unit in the sixth digit is at most 5e-6 of the number. 1234567 shown as 1.23457e+06
    // is off by 3, within the allowed 6.17 or so. Text that is no number at all, the empty text
    // included, fails through ok.
    bool ok = false;
    const double back = text.toDouble(&ok);
    return ok && (back == number || std::fabs(back - number) <= std::fabs(number) * 5e-6);
}

// The text a one-line text was made from; false for a backslash that starts no escape.
bool readBack(const QString &line, QString &text)
{
    // Keyed by the letter after the backslash. The backslash stands for itself, so that a typed
    // backslash followed by "n" stays distinct from an escaped line feed.
    static const QHash<QChar, QChar> named {{QLatin1Char('\\'), QLatin1Char('\\')},
                                            {QLatin1Char('n'), QLatin1Char('\n')},
                                            {QLatin1Char('r'), QLatin1Char('\r')},
                                            {QLatin1Char('t'), QLatin1Char('\t')}};
    text.clear();
    for (int i = 0; i < line.size(); ++i) {
        if (line.at(i) != QLatin1Char('\\')) {
            text += line.at(i);
            continue;
        }
        // Steps onto the escape's letter. A backslash at the very end gives a null character,
        // which is in neither table nor digit count, so the line is refused below.
        const QChar kind = ++i < line.size() ? line.at(i) : QChar();
        if (named.contains(kind)) {
            text += named.value(kind);
            continue;
        }
        // Zero digits marks an unknown escape. Near the end of the line mid() returns fewer digits
        // than asked for, hence the size check before the code is used.
        const int digits = kind == QLatin1Char('u') ? 4 : kind == QLatin1Char('U') ? 8 : 0;
        const QString hex = line.mid(i + 1, digits);
        bool ok = false;
        const uint code = hex.toUInt(&ok, 16);
        if (digits == 0 || hex.size() != digits || !ok)
            return false;
        // A code above FFFF does not fit one QChar: \U0001F600 becomes the two units D83D DE00.
        if (QChar::requiresSurrogates(code))
            text += QString::fromUcs4(&code, 1);
        else
            text += QChar(code);
        i += digits;
    }
    return true;
}

void checkOneLine(const QString &text)
{
    const QString line = N2CProtocol::oneLineText(text);
    for (int i = 0; i < line.size(); ++i) {
        const QChar unit = line.at(i);
        // A surrogate pair is judged as the one character it encodes, since its halves alone would
        // hide which character it is. A lone surrogate is judged by its own value.
        const bool pair
            = unit.isHighSurrogate() && i + 1 < line.size() && line.at(i + 1).isLowSurrogate();
        const uint code = pair ? QChar::surrogateToUcs4(unit, line.at(i + 1)) : unit.unicode();
        require(!actsUnseen(code), "a one-line text holds no character that acts unseen");
        if (pair)
            ++i;
    }
    QString back;
    // Comparing with the source text also catches an escape that loses something, such as a
    // backslash left single.
    require(readBack(line, back) && back == text, "a one-line text reads back whole");
}

// arg comes from the harness's own parse of the datagram, so the record is compared with a second
// reading rather than with itself.
void checkRecord(const Answer &answer, const QJsonObject &arg, const Sender &sender)
{
    require(answer.arg == arg, "the record's arg is the answer's \"arg\" object");
    require(answer.uuid == arg.value(QLatin1String("uuid")).toString(),
            "the record's UUID is the \"arg\" object's \"uuid\" string");
    // The datagram may carry an "ip" of its own. It is taken out of both sides here, and the check
    // after it demands the sender's address whatever the datagram claimed.
    QJsonObject withoutIp = answer.record;
    withoutIp.remove(QLatin1String("ip"));
    QJsonObject argWithoutIp = arg;
    argWithoutIp.remove(QLatin1String("ip"));
    require(withoutIp == argWithoutIp, "the record is the \"arg\" object but for \"ip\"");
    require(answer.record.value(QLatin1String("ip")) == sender.dotted,
            "the record's ip is the sender's address text");

    const N2CProtocol::RecordTexts texts = N2CProtocol::recordTexts(answer.record);
    require(texts.uuid == answer.uuid, "the UUID shown is the one listed");
    require(texts.ip == sender.dotted, "the address shown is the sender's");
    // A missing baud, or one that is not a number, counts as 0 here, so its text must read back as
    // 0.
    require(readsBack(texts.baud, arg.value(QLatin1String("baud")).toDouble()),
            "the baud text reads back as the record's baud");
    const QString romVersion = arg.value(QLatin1String("romVersion")).toString();
    // An appVersion of 1.5 with the romVersion "2.0" must show as 1.5(2.0). Without a romVersion
    // string the brackets stay, empty.
    const QString suffix = QLatin1Char('(') + romVersion + QLatin1Char(')');
    require(texts.version.endsWith(suffix), "the version ends with the ROM version in brackets");
    // chopped() needs a text at least as long as the suffix. The endsWith check before it
    // guarantees that, because require aborts when it fails.
    require(readsBack(texts.version.chopped(suffix.size()),
                      arg.value(QLatin1String("appVersion")).toDouble()),
            "the version starts with the application version");
    checkOneLine(texts.uuid);
    checkOneLine(texts.version);
}

void checkAnswer(const QByteArray &datagram)
{
    // The second entry is the first one's IPv4 address mapped into IPv6, and both must give the
    // same dotted text.
    static const Sender senders[] = {
        {QHostAddress(QStringLiteral("198.51.100.2")), QStringLiteral("198.51.100.2")},
        {QHostAddress(QStringLiteral("::ffff:198.51.100.2")), QStringLiteral("198.51.100.2")},
        {QHostAddress(QHostAddress::LocalHost), QStringLiteral("127.0.0.1")},
    };
    // Bytes that are not JSON, or whose top level is not an object, give an empty object. The call
    // is then empty and NotAnAnswer is expected. An "ack" that is not a string ends the same way.
    const QJsonObject object = QJsonDocument::fromJson(datagram).object();
    const QString call = object.value(QLatin1String("ack")).toString();

    for (const Sender &sender : senders) {
        const Answer answer = N2CProtocol::readAnswer(datagram, sender.address);
        require(answer.call == call, "the call is the \"ack\" string");
        if (call.isEmpty()) {
            require(answer.kind == Answer::Kind::NotAnAnswer, "no \"ack\" text, no answer");
        } else if (call == QLatin1String("n2c.info")) {
            require(answer.kind == Answer::Kind::Record, "an info answer yields a record");
            checkRecord(answer, object.value(QLatin1String("arg")).toObject(), sender);
            // Skips the emptiness check below, which holds only for the other two kinds. An info
            // answer without an "arg" object still has to be a record, checked against an empty
            // object.
            continue;
        } else {
            require(answer.kind == Answer::Kind::Acknowledgement,
                    "any other \"ack\" text is an acknowledgement");
        }
        require(answer.arg.isEmpty() && answer.record.isEmpty() && answer.uuid.isEmpty(),
                "only an info answer carries a record");
    }
}

void checkSetRequest(const uint8_t *data, size_t size)
{
    // Starts at zero because fewer than four bytes may be copied over it. With two bytes of input
    // the other two stay zero and the plug-in name is empty.
    int baud = 0;
    const size_t baudSize = size < sizeof baud ? size : sizeof baud;
    std::memcpy(&baud, data, baudSize);
    // Invalid UTF-8 is replaced during decoding, so the request is compared with the decoded name,
    // not with the raw bytes.
    const QString pluginName
        = QString::fromUtf8(reinterpret_cast<const char *>(data) + baudSize, int(size - baudSize));

    const QByteArray datagram = N2CProtocol::toDatagram(N2CProtocol::setRequest(baud, pluginName));
    const QJsonObject request = QJsonDocument::fromJson(datagram).object();
    const QJsonObject arg = request.value(QLatin1String("arg")).toObject();
    // JSON numbers are doubles, which hold every 32-bit int exactly, so the baud can be compared
    // for equality. The two sizes rule out extra keys.
    require(request.size() == 2 && request.value(QLatin1String("call")) == QLatin1String("n2c.set")
                && arg.size() == 2 && arg.value(QLatin1String("baud")) == baud
                && arg.value(QLatin1String("pluginName")) == pluginName,
            "the n2c.set request reads back as built");
    // Only the text around the plug-in name is fixed here, as the name itself may be escaped. A
    // baud of 9600 must start the datagram with {"arg":{"baud":9600,"pluginName":" and nothing
    // between.
    require(
        datagram.startsWith(R"({"arg":{"baud":)" + QByteArray::number(baud) + R"(,"pluginName":")")
            && datagram.endsWith(R"("},"call":"n2c.set"})"),
        "the request is compact, its keys in ascending order, the baud in plain digits");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), int(size));
    checkAnswer(bytes);
    checkSetRequest(data, size);
    checkOneLine(QString::fromUtf8(bytes));
    // Halving the size drops an odd last byte. Arbitrary units bring in lone surrogates, which
    // decoding from UTF-8 does not produce.
    checkOneLine(QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData()),
                                    bytes.size() / 2));
    return 0;
}
