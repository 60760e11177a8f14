// Turns what the user asked to send into the bytes a channel puts on the wire.
#include "wireencoding.h"

#include "clientskt.h"
#include "codec.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The text a send parses: the form hands over C strings, which end at their first zero byte.
QString sendBufferText(const QByteArray &data, WireRoute route)
{
    const int size = route == WireRoute::Send
        ? static_cast<int>(qstrnlen(data.constData(), static_cast<uint>(data.size())))
        : data.size();
    return QString::fromUtf8(data.constData(), size);
}

QByteArray lengthPrefix(int count)
{
    const char prefix[] = {static_cast<char>((count >> 8) & 0xFF), static_cast<char>(count & 0xFF)};
    return QByteArray(prefix, sizeof prefix);
}

// A length field or prefix that kept only the low 16 bits would garble the device's stream
// for everything after the buffer.
bool countable(qint64 size, WireBytes &wire)
{
    if (fitsInCount(size))
        return true;
    wire = {QByteArray(), tooLongToSend(size)};
    return false;
}

WireBytes jsonPayload(const QByteArray &utf8)
{
    if (QJsonDocument::fromJson(utf8).object().isEmpty())
        return {utf8, QString()};
    WireBytes wire;
    if (countable(utf8.size() + frameOverhead, wire))
        wire.bytes = buildFrame(utf8, frameAddress(utf8, 0));
    return wire;
}

WireBytes sendBuffer(const QString &text)
{
    WireBytes wire;
    QString error;
    if (!parseSendBuffer(text, wire.bytes, error))
        wire.error = QStringLiteral("bad data format to send: ") + error;
    return wire;
}

} // namespace

WireBytes encodeForWire(const QByteArray &data, quint8 mode, WireRoute route)
{
    WireBytes wire
        = mode & ClientSkt::ModeJson ? jsonPayload(data) : sendBuffer(sendBufferText(data, route));
    if (!wire.error.isEmpty() || route == WireRoute::Broadcast
        || !(mode & ClientSkt::ModeLengthPrefix))
        return wire;
    if (countable(wire.bytes.size(), wire))
        wire.bytes.prepend(lengthPrefix(wire.bytes.size()));
    return wire;
}
