// The end of a capture file that is to be appended to: whole, cut short or damaged.
#include "capturetail.h"

#include <QtEndian>

#include <unistd.h>

#include <cerrno>
#include <vector>

namespace {

constexpr qint64 readSize = 64 * 1024; // bytes read at once: the headers of many small packets
constexpr qint64 capturedLengthAt = 8; // in a record's header, after the time stamp
constexpr int ignoredFrom = 8; // the file header's time zone and accuracy fields
constexpr int ignoredTo = 16;

} // namespace

CaptureTail CaptureTail::walk(int fd, qint64 from, qint64 size, quint32 snapshotLength)
{
    std::vector<char> chunk(static_cast<size_t>(readSize));
    qint64 chunkStart = 0; // where in the file the chunk was read
    qint64 chunkLength = 0;
    CaptureTail tail;
    tail.wholeEnd = from;
    qint64 &at = tail.wholeEnd; // the next record's header
    while (at < size) {
        if (at + recordHeaderSize > size) {
            tail.kind = Kind::CutShort;
            return tail;
        }
        if (at + recordHeaderSize > chunkStart + chunkLength) {
            const ssize_t got = ::pread(fd, chunk.data(), chunk.size(), at);
            if (got < 0) {
                tail.kind = Kind::Unreadable;
                tail.reason = qt_error_string(errno);
                return tail;
            }
            chunkStart = at;
            chunkLength = got;
            if (chunkLength < recordHeaderSize) { // shorter than it was a moment ago
                tail.kind = Kind::CutShort;
                return tail;
            }
        }
        // libpcap appends only to files in this machine's byte order.
        const quint32 captured
            = qFromUnaligned<quint32>(chunk.data() + (at - chunkStart) + capturedLengthAt);
        if (captured > snapshotLength) {
            tail.kind = Kind::Damaged;
            return tail;
        }
        const qint64 next = at + recordHeaderSize + captured;
        if (next > size) {
            tail.kind = Kind::CutShort;
            return tail;
        }
        at = next;
    }
    return tail;
}

bool CaptureTail::isHeaderStart(const QByteArray &start, const QByteArray &header)
{
    if (start.isEmpty() || start.size() >= header.size())
        return false;
    for (int i = 0; i < start.size(); ++i) {
        if ((i < ignoredFrom || i >= ignoredTo) && start.at(i) != header.at(i))
            return false;
    }
    return true;
}
