// The device search: the probe broadcast, and the device list its answers fill.
#include "devicesearch.h"

#include "devicecalls.h"
#include "devicefinder.h"
#include "framing.h"
#include "trace.h"

#include <QComboBox>

#include <utility>

DeviceSearch::DeviceSearch(QComboBox *devices, QComboBox *port, Broadcast broadcast)
    : m_devices(devices)
    , m_port(port)
    , m_broadcast(std::move(broadcast))
{
}

quint16 DeviceSearch::portOf(const QComboBox *box)
{
    return static_cast<quint16>(box->currentText().toInt());
}

// Empties the device list, typed text included, and broadcasts the probe.
void DeviceSearch::search()
{
    m_devices->clear();
    m_devices->clearEditText();
    const quint16 port = portOf(m_port);
    qCDebug(lcForm) << "search on port" << port;
    m_broadcast(port, DeviceFinder::probe(), encodingText(BufferEncoding::SendBufferSyntax));
}

void DeviceSearch::searchWithInfo()
{
    search();
    m_broadcast(portOf(m_port), QLatin1String(DeviceCalls::systemInfo),
                encodingText(BufferEncoding::Wrappable));
}

// The list opens on a new device, so the user sees it at once.
void DeviceSearch::takeAnswer(const QString &ip, const char *data, qint32 len)
{
    if (!m_devices->isEnabled() || !DeviceFinder::isDeviceAnswer(data, len))
        return;
    if (m_devices->findText(ip) >= 0)
        return;
    m_devices->addItem(ip);
    m_devices->showPopup();
}
