// Any bytes, cut into three reads at places the input chooses, with a small or the default
// bound: the connection gives the frames that one read of it all gives, keeps no more than its
// bound, and every frame it finds is whole.
#include "codec.h"
#include "framedecoder.h"
#include "fuzzcheck.h"

#include <cstdint>

namespace {

constexpr int smallBound = 64; // bytes

bool sameFrames(const QVector<DecodedFrame> &a, const QVector<DecodedFrame> &b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a[i].channel != b[i].channel || a[i].length != b[i].length || a[i].check != b[i].check
            || a[i].payload != b[i].payload)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 3)
        return 0;
    const int bound = data[0] & 1 ? smallBound : maxKeptBytes;
    const QByteArray bytes(reinterpret_cast<const char *>(data) + 3, int(size - 3));
    const int first = bytes.isEmpty() ? 0 : data[1] % (bytes.size() + 1);
    const int second
        = first + (bytes.size() - first == 0 ? 0 : data[2] % (bytes.size() - first + 1));

    FrameDecoder whole(bound);
    const QVector<DecodedFrame> expected = whole.decodeRead(bytes);
    FrameDecoder pieces(bound);
    QVector<DecodedFrame> found;
    for (const QByteArray &read :
         {bytes.left(first), bytes.mid(first, second - first), bytes.mid(second)}) {
        found += pieces.decodeRead(read);
        require(pieces.keptBytes() <= qMax(bound, frameOverhead), "kept no more than the bound");
    }
    require(sameFrames(found, expected), "a split read decodes as the whole one");
    require(pieces.keptBytes() == whole.keptBytes(), "both keep the same start");

    for (const DecodedFrame &frame : found) {
        require(frame.length >= frameOverhead && frame.length <= bound,
                "a length a frame can have");
        require(frame.payload.size() == frame.length - frameOverhead,
                "the payload fills the frame");
        const QByteArray rebuilt = buildFrame(frame.payload, frame.channel);
        require(frame.checkOk() == (rebuilt.back() == frame.check),
                "the check byte is right exactly when the frame builder makes the same one");
    }
    for (const DecodedFrame &frame : FrameDecoder::decodeDatagram(bytes))
        require(frame.payload.size() == frame.length - frameOverhead,
                "a datagram's frames are whole");
    return 0;
}
