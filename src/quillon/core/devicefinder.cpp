// Device discovery: the probe, the answer test and the channel that broadcasts and listens.
#include "devicefinder.h"

#include "clientskt.h"

namespace {
constexpr uchar deviceAnswer = 0xEF; // first byte of a device's answer to the probe
}

DeviceFinder::DeviceFinder(QObject *parent)
    : QObject(parent)
    , m_channel(std::make_unique<ClientSktUdp>())
{
}

// Not a deferred delete: the finder goes when its window does, after the event loop has ended,
// and the channel's reader threads must end with it rather than run on into the program's exit.
DeviceFinder::~DeviceFinder()
{
    m_channel->disconnect();
}

QString DeviceFinder::probe()
{
    return QStringLiteral("[ce 00 ce]");
}

bool DeviceFinder::isDeviceAnswer(const char *data, qint32 len)
{
    return len > 0 && static_cast<uchar>(data[0]) == deviceAnswer;
}

void DeviceFinder::broadcast(quint16 port, const QString &text, quint8 mode)
{
    m_channel->boardcastSend(port, text, mode);
}
