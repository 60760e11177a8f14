// Any payload and address: the frame is start byte, address, 16-bit length, payload, and a check
// byte that makes the XOR of the whole frame zero.
#include "codec.h"
#include "fuzzcheck.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    int address = 0;
    const size_t addressSize = size < sizeof address ? size : sizeof address;
    std::memcpy(&address, data, addressSize);
    const QByteArray payload(reinterpret_cast<const char *>(data) + addressSize,
                             int(size - addressSize));

    const QByteArray frame = buildFrame(payload, address);

    require(frame.size() == payload.size() + 5, "the frame is 5 bytes longer than its payload");
    require(uchar(frame.at(0)) == 0x0F, "the frame starts with 0F");
    require(uchar(frame.at(1)) == (address & 0xFF), "the address byte is the address's low byte");
    const int length = uchar(frame.at(2)) << 8 | uchar(frame.at(3));
    require(length == ((payload.size() + 5) & 0xFFFF), "the length field is the frame length");
    require(frame.mid(4, payload.size()) == payload, "the payload is carried unchanged");
    char check = 0;
    for (const char byte : frame)
        check ^= byte;
    require(check == 0, "the check byte is the XOR of all before it");
    return 0;
}
