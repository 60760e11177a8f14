#pragma once

#include <QByteArray>
#include <QVector>

// One device frame read back from the wire.
struct DecodedFrame
{
    int channel = 0; // the address byte
    int length = 0; // the length field: the whole frame, payload + 5
    char check = 0; // the check byte as received
    char expectedCheck = 0; // the XOR of the bytes before it
    QByteArray payload;

    bool checkOk() const { return check == expectedCheck; }
};

constexpr int lengthPrefixSize = 2; // bytes of the count in front of a TCP buffer
// The longest unit a length field can count, with the prefix in front of it: what a decoder
// keeps between two reads at most.
constexpr int maxKeptBytes = lengthPrefixSize + 0xFFFF; // bytes

// Finds device frames in bytes, bare or behind the TCP length prefix. Anything else (a prefix
// whose buffer is no frame, text, noise) is passed over a byte at a time until a frame starts.
// Over TCP one decoder follows one connection: a frame split across reads comes out whole with
// the read that ends it, and several frames in one read come out together.
class FrameDecoder
{
public:
    // A unit longer than keepLimit bytes is not waited for but passed over like noise.
    explicit FrameDecoder(int keepLimit = maxKeptBytes);

    // The frames in one datagram, or in bytes that stand alone: nothing waits for more.
    static QVector<DecodedFrame> decodeDatagram(const QByteArray &bytes);

    // The frames that this read of the connection completes; the start of one that is not yet
    // whole is kept for the next read.
    QVector<DecodedFrame> decodeRead(const QByteArray &bytes);
    int keptBytes() const { return m_kept.size(); }
    // A new connection: what was kept is dropped.
    void reset() { m_kept.clear(); }

private:
    enum class Input { Whole, MoreMayFollow };
    static int decode(const QByteArray &bytes, int keepLimit, Input input,
                      QVector<DecodedFrame> &frames);

    int m_keepLimit;
    QByteArray m_kept; // the start of a unit that the next read may complete
};
