#pragma once

#include <QByteArray>
#include <QString>

// A send goes to the channel's endpoint and takes the length prefix when its mode asks for it;
// a broadcast never does.
enum class WireRoute { Send, Broadcast };

// What a buffer puts on the wire: the bytes, or, when error is not empty, the log message that
// says why nothing goes.
struct WireBytes
{
    QByteArray bytes;
    QString error;
};

// data is the buffer as UTF-8, mode the channel's SendMode flags. In JSON mode a non-empty JSON
// object becomes a device frame addressed by its "to" text and anything else goes as it is;
// otherwise data is in the send-buffer syntax, for a send only up to its first zero byte.
WireBytes encodeForWire(const QByteArray &data, quint8 mode, WireRoute route);

// The first unit of a stream whose units each carry the length prefix, taken off the stream once
// all its bytes have come; false while they have not.
bool takeLengthPrefixed(QByteArray &stream, QByteArray &unit);
