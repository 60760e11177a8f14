// Any address and port text (split at the first line feed), as typed into the two boxes: the
// port is always stored, and an accepted address survives a round trip through its text.
#include "codec.h"
#include "fuzzcheck.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString input = QString::fromUtf8(reinterpret_cast<const char *>(data), int(size));
    const int split = input.indexOf(QLatin1Char('\n'));
    const QString addressText = input.left(split);
    const QString portText = split < 0 ? QString() : input.mid(split + 1);

    Endpoint endpoint;
    const bool accepted = parseEndpoint(addressText, portText, endpoint);

    bool portIsNumber = false;
    const quint16 port = portText.trimmed().toUShort(&portIsNumber, 10);
    require(endpoint.port == (portIsNumber ? port : 0), "the port is stored, 0 when invalid");
    require(!accepted || portIsNumber, "no endpoint without a valid port");
    if (accepted)
        require(QHostAddress(endpoint.address.toString()) == endpoint.address,
                "an accepted address reads back from its text");
    return 0;
}
