// The framing choice for a buffer, made from its encoding text and the page's two boxes.
#include "framing.h"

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
