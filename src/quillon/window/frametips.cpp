// Decoded device frames as the tool tip of the dump that carried them.
#include "frametips.h"

#include <QStringList>

namespace {

QString hexByte(char byte)
{
    // A plain char may be signed, so the cast keeps bytes from 0x80 up positive: the byte 0xCE
    // becomes 0xce. Two digits with zero fill make 7 read 0x07.
    return QStringLiteral("0x%1").arg(static_cast<quint8>(byte), 2, 16, QLatin1Char('0'));
}

} // namespace

QString FrameTips::tip(const WireTraffic &traffic)
{
    // Wraps the caller's buffer without copying it, so traffic.data must stay valid while the
    // frames are decoded.
    const QByteArray bytes = QByteArray::fromRawData(traffic.data, traffic.len);
    switch (traffic.kind) {
    case WireTraffic::Udp:
        return lines(FrameDecoder::decodeDatagram(bytes));
    case WireTraffic::Tcp: {
        // The reference matters: the chosen decoder must keep its progress for the next read in
        // that direction.
        FrameDecoder &decoder = traffic.direction == CaptureDirection::Sent ? m_sent : m_received;
        return lines(decoder.decodeRead(bytes));
    }
    // Opening and closing carry no frames and give an empty tip; the decoders are not cleared here
    // but in reset().
    case WireTraffic::TcpOpened:
    case WireTraffic::TcpClosed:
        break;
    }
    return {};
}

void FrameTips::reset()
{
    m_sent.reset();
    m_received.reset();
}

QString FrameTips::lines(const QVector<DecodedFrame> &frames)
{
    QStringList shown;
    for (const DecodedFrame &frame : frames.mid(0, maxLines)) {
        const QString check = frame.checkOk()
            ? tr("校验正确")
            : tr("校验 %1, 应为 %2").arg(hexByte(frame.check), hexByte(frame.expectedCheck));
        QString payload = QString::fromUtf8(frame.payload);
        // The limit counts UTF-16 units after decoding, not bytes; a payload of 600 shows 512 and
        // an ellipsis.
        if (payload.size() > maxPayloadText)
            payload = payload.left(maxPayloadText) + QChar(0x2026);
        // The numbers are turned into strings so that one arg() call fills all four places at
        // once, and a payload holding text such as %1 is not substituted again.
        shown << tr("通道 %1, 长度 %2, %3: %4")
                     .arg(QString::number(frame.channel), QString::number(frame.length), check,
                          payload);
    }
    // With 40 frames the tip has 32 lines and a last one counting the other 8.
    if (frames.size() > maxLines)
        shown << tr("另有 %1 帧").arg(frames.size() - maxLines);
    return shown.join(QLatin1Char('\n'));
}
