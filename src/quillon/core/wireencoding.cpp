// Turns what the user asked to send into the bytes a channel puts on the wire.
#include "wireencoding.h"

#include "clientskt.h"
#include "codec.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

// A send's buffer is text up to its first zero byte; a broadcast's is text as a whole.
QString sendBufferText(const QByteArray &data, WireRoute route)
{
    const int size = route == WireRoute::Send
        ? static_cast<int>(qstrnlen(data.constData(), static_cast<uint>(data.size())))
        : data.size();
    return QString::fromUtf8(data.constData(), size);
}

constexpr int lengthPrefixSize = 2; // bytes

QByteArray lengthPrefix(int count)
{
    const char prefix[] = {static_cast<char>((count >> 8) & 0xFF), static_cast<char>(count & 0xFF)};
    return QByteArray(prefix, sizeof prefix);
}

// A length field or prefix that kept only the low 16 bits would garble the device's stream
// for everything after the buffer: such a buffer does not go at all.
WireBytes tooLong(qint64 size)
{
    return {QByteArray(), tooLongToSend(size)};
}

WireBytes jsonPayload(const QByteArray &utf8)
{
    if (QJsonDocument::fromJson(utf8).object().isEmpty())
        return {utf8, QString()};
    const qint64 frameSize = utf8.size() + frameOverhead;
    if (!fitsInCount(frameSize))
        return tooLong(frameSize);
    return {buildFrame(utf8, frameAddress(utf8, 0)), QString()};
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
    if (!fitsInCount(wire.bytes.size()))
        return tooLong(wire.bytes.size());
    wire.bytes.prepend(lengthPrefix(wire.bytes.size()));
    return wire;
}

bool takeLengthPrefixed(QByteArray &stream, QByteArray &unit)
{
    if (stream.size() < lengthPrefixSize)
        return false;
    const int count = (static_cast<uchar>(stream.at(0)) << 8) | static_cast<uchar>(stream.at(1));
    if (stream.size() < lengthPrefixSize + count)
        return false;
    unit = stream.mid(lengthPrefixSize, count);
    stream.remove(0, lengthPrefixSize + count);
    return true;
}
