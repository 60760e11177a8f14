// Any text: the parser never crashes; what it accepts survives a round trip through the bracket
// syntax, and what it refuses is named by an offset inside the text's UTF-8.
#include "codec.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    QByteArray bytes;
    QString error;
    if (!parseSendBuffer(text, bytes, error)) {
        require(bytes.isEmpty(), "a refused text gives no bytes");
        bool isNumber = false;
        const int offset = error.mid(6, error.size() - 7).toInt(&isNumber);
        require(isNumber && error == QStringLiteral("ERROR[%1]").arg(offset),
                "the error reads ERROR[offset]");
        require(offset >= 0 && offset < text.toUtf8().size(), "the offset lies inside the text");
        return 0;
    }
    require(error.isEmpty(), "an accepted text gives no error");
    const QString bracketed
        = QLatin1Char('[') + QString::fromLatin1(bytes.toHex(' ')) + QLatin1Char(']');
    QByteArray again;
    require(parseSendBuffer(bracketed, again, error) && again == bytes,
            "the bytes come back through the bracket syntax");
    return 0;
}
