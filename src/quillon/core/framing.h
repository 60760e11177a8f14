#pragma once

#include <QByteArray>
#include <QString>

// Whether a buffer goes out in the device frame. A buffer's encoding text says how it is
// written: exactly "RAW" marks the send-buffer syntax, which is never wrapped; any other text,
// usually empty, marks one that the json setting wraps unless the "raw" box is ticked.
enum class BufferEncoding { SendBufferSyntax, Wrappable };
enum class Framing { None, DeviceFrame };

QString encodingText(BufferEncoding encoding);

// The "json" box beside a buffer: ticked, the buffer is a JSON call; clear, send-buffer syntax.
inline BufferEncoding encodingOfJsonBox(bool ticked)
{
    return ticked ? BufferEncoding::Wrappable : BufferEncoding::SendBufferSyntax;
}

// The one place that reads an encoding text.
Framing chooseFraming(const QString &encoding, bool wrapJson, bool raw);

// What a buffer gives the channel to send: the bytes, wrapped here in the device frame when the
// framing asks for it (addressed by the call's "to", else by channelNumber), and the channel's
// send mode. Over TCP whatever is not raw takes the length prefix. When error is not empty
// nothing goes and it is the log's message.
struct ChannelSend
{
    QByteArray bytes;
    quint8 mode = 0;
    QString error;
};
ChannelSend channelSend(const QByteArray &data, Framing framing, int channelNumber, bool tcp,
                        bool raw);
