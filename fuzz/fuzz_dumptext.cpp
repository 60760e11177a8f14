// Any bytes: the dump text has 3n + 2 characters, and, being valid send-buffer syntax, parses
// back to the same bytes.
#include "codec.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString dump = dumpText(reinterpret_cast<const char *>(data), quint32(size));
    require(dump.size() == 3 * int(size) + 2, "a dump has 3n + 2 characters");
    QByteArray bytes;
    QString error;
    require(parseSendBuffer(dump, bytes, error), "a dump is valid send-buffer syntax");
    require(bytes == QByteArray(reinterpret_cast<const char *>(data), int(size)),
            "a dump parses back to its bytes");
    return 0;
}
