// Device frames found in datagrams and in the reads of a TCP connection, for the log's detail view.
#include "framedecoder.h"

#include "codec.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace {

enum class Verdict { NeedMore, NoFrame, Frame };

struct Unit
{
    Verdict verdict = Verdict::NoFrame;
    int frameOffset = 0; // lengthPrefixSize when the frame stands behind a prefix
    int frameLength = 0;
};

int bigEndian16(const char *data)
{
    return qFromBigEndian<quint16>(data);
}

Unit frameOf(int offset, int length, int available, int keepLimit)
{
    if (offset + length > keepLimit)
        return {};
    if (offset + length > available)
        return {Verdict::NeedMore, 0, 0};
    return {Verdict::Frame, offset, length};
}

// What starts at data: a frame behind its prefix (the prefix counts exactly the frame, whose
// length field says the same), a bare frame, or neither. The verdict never changes as more bytes
// arrive, so a split read decodes as the whole one does.
Unit unitAt(const char *data, int available, int keepLimit)
{
    if (available < lengthPrefixSize + 1)
        return {Verdict::NeedMore, 0, 0};
    if (data[lengthPrefixSize] == frameStart) {
        if (available < lengthPrefixSize + frameHeaderSize)
            return {Verdict::NeedMore, 0, 0};
        const int counted = bigEndian16(data);
        if (counted >= frameOverhead && bigEndian16(data + lengthPrefixSize + 2) == counted)
            return frameOf(lengthPrefixSize, counted, available, keepLimit);
    }
    if (data[0] == frameStart) {
        if (available < frameHeaderSize)
            return {Verdict::NeedMore, 0, 0};
        const int length = bigEndian16(data + 2);
        if (length >= frameOverhead)
            return frameOf(0, length, available, keepLimit);
    }
    return {};
}

DecodedFrame frameFrom(const char *frame, int length)
{
    DecodedFrame decoded;
    decoded.channel = static_cast<uchar>(frame[1]);
    decoded.length = length;
    decoded.payload = QByteArray(frame + frameHeaderSize, length - frameOverhead);
    decoded.check = frame[length - 1];
    decoded.expectedCheck = frameCheck(frame, length - 1);
    return decoded;
}

} // namespace

FrameDecoder::FrameDecoder(int keepLimit)
    : m_keepLimit(keepLimit)
{
}

QVector<DecodedFrame> FrameDecoder::decodeDatagram(const QByteArray &bytes)
{
    QVector<DecodedFrame> frames;
    decode(bytes, maxKeptBytes, Input::Whole, frames);
    return frames;
}

QVector<DecodedFrame> FrameDecoder::decodeRead(const QByteArray &bytes)
{
    QVector<DecodedFrame> frames;
    m_kept.append(bytes); // shares bytes when nothing was kept
    m_kept.remove(0, decode(m_kept, m_keepLimit, Input::MoreMayFollow, frames));
    return frames;
}

// Returns how many bytes were used up; with more to follow, the rest is a unit's start.
int FrameDecoder::decode(const QByteArray &bytes, int keepLimit, Input input,
                         QVector<DecodedFrame> &frames)
{
    const char *data = bytes.constData();
    int at = 0;
    while (at < bytes.size()) {
        // A unit starts only where a frame starts, bare or behind the prefix, or too near the
        // end to tell: the bytes before the next frame start but two are passed over at once.
        const auto *start = static_cast<const char *>(
            std::memchr(data + at, frameStart, static_cast<size_t>(bytes.size() - at)));
        at = std::max(at,
                      (start ? static_cast<int>(start - data) : bytes.size()) - lengthPrefixSize);
        const Unit unit = unitAt(data + at, bytes.size() - at, keepLimit);
        if (unit.verdict == Verdict::NeedMore && input == Input::MoreMayFollow)
            break;
        if (unit.verdict != Verdict::Frame) {
            ++at;
            continue;
        }
        frames.append(frameFrom(data + at + unit.frameOffset, unit.frameLength));
        at += unit.frameOffset + unit.frameLength;
    }
    return at;
}
