// Any bytes as a capture file's records after its header, as another program may have left them:
// the walk ends inside the file, where a whole record ends, and says Whole only when that is the
// file's end; cut back there, the file walks whole.
#include "capturetail.h"
#include "fuzzcheck.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

namespace {

constexpr quint32 snapshotLength = 65535; // bytes: the captures' own

CaptureTail walkOf(int fd, qint64 size)
{
    return CaptureTail::walk(fd, CaptureTail::fileHeaderSize, size, snapshotLength);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int fd = memfd_create("capture", 0);
    require(fd >= 0, "a file in memory to walk");
    const QByteArray header(int(CaptureTail::fileHeaderSize), '\0');
    const qint64 length = CaptureTail::fileHeaderSize + qint64(size);
    require(::write(fd, header.constData(), size_t(header.size())) == header.size()
                && ::write(fd, data, size) == ssize_t(size),
            "the file is written");

    const CaptureTail tail = walkOf(fd, length);
    require(tail.kind != CaptureTail::Kind::Unreadable, "a file in memory reads");
    require(tail.wholeEnd >= CaptureTail::fileHeaderSize && tail.wholeEnd <= length,
            "the walk ends inside the file");
    require((tail.kind == CaptureTail::Kind::Whole) == (tail.wholeEnd == length),
            "whole exactly when the last record ends the file");
    if (tail.kind == CaptureTail::Kind::CutShort) {
        require(ftruncate(fd, tail.wholeEnd) == 0, "the file is cut back");
        const CaptureTail cut = walkOf(fd, tail.wholeEnd);
        require(cut.kind == CaptureTail::Kind::Whole && cut.wholeEnd == tail.wholeEnd,
                "cut back, the file walks whole");
    }
    ::close(fd);
    return 0;
}
