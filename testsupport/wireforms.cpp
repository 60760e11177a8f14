// The device frame and the length prefix, as the tests write them.
#include "wireforms.h"

QByteArray framed(const QByteArray &payload, int channel)
{
    const int length = payload.size() + 5;
    QByteArray frame;
    frame.append('\x0F').append(char(channel)).append(char(length >> 8)).append(char(length));
    frame.append(payload);
    char check = 0;
    for (const char c : frame)
        check ^= c;
    return frame.append(check);
}

QByteArray prefixed(const QByteArray &bytes)
{
    QByteArray prefix(2, '\0');
    prefix[0] = static_cast<char>(bytes.size() >> 8);
    prefix[1] = static_cast<char>(bytes.size() & 0xFF);
    return prefix.append(bytes);
}
