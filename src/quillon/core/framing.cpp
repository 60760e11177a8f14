// The framing choice for a buffer, made from its encoding text and the page's two boxes.
#include "framing.h"

#include "clientskt.h"
#include "codec.h"

namespace {
const QString rawEncoding = QStringLiteral("RAW");
}

QString encodingText(BufferEncoding encoding)
{
    return encoding == BufferEncoding::SendBufferSyntax ? rawEncoding : QString();
}

Framing chooseFraming(const QString &encoding, bool wrapJson, bool raw)
{
    return wrapJson && encoding != rawEncoding && !raw ? Framing::DeviceFrame : Framing::None;
}

ChannelSend channelSend(const QByteArray &data, Framing framing, int channelNumber, bool tcp,
                        bool raw)
{
    ChannelSend send {data, 0, QString()};
    if (framing == Framing::DeviceFrame) {
        if (!fitsInCount(data.size() + frameOverhead))
            return {QByteArray(), 0, tooLongToSend(data.size() + frameOverhead)};
        send.bytes = buildFrame(data, frameAddress(data, channelNumber));
        // The frame is no JSON object, so the channel sends it as it is.
        send.mode = ClientSkt::ModeJson;
    }
    if (tcp && !raw)
        send.mode |= ClientSkt::ModeLengthPrefix;
    return send;
}
