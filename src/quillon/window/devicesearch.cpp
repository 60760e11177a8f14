// The device search: the probe and the broadcast group's buffer go out, answers fill the list.
#include "devicesearch.h"

#include "devicecalls.h"
#include "devicefinder.h"
#include "framing.h"
#include "trace.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

#include <utility>

namespace {

// A port box's text as a decimal number cut to 16 bits; no number gives port 0.
quint16 portOf(const QComboBox *box)
{
    return static_cast<quint16>(box->currentText().toInt());
}

} // namespace

DeviceSearch::DeviceSearch(const Controls &controls, Broadcast broadcast)
    : m_controls(controls)
    , m_broadcast(std::move(broadcast))
{
}

// Empties the device list, typed text included, and broadcasts the probe.
void DeviceSearch::search()
{
    m_controls.devices->clear();
    m_controls.devices->clearEditText();
    const quint16 port = portOf(m_controls.port);
    qCDebug(lcForm) << "search on port" << port;
    m_broadcast(port, DeviceFinder::probe(), encodingText(BufferEncoding::SendBufferSyntax));
}

void DeviceSearch::searchWithInfo()
{
    search();
    m_broadcast(portOf(m_controls.port), QLatin1String(DeviceCalls::systemInfo),
                encodingText(BufferEncoding::Wrappable));
}

void DeviceSearch::broadcastBuffer()
{
    m_broadcast(portOf(m_controls.broadcastPort), m_controls.broadcastData->text(),
                encodingText(encodingOfJsonBox(m_controls.broadcastJson->isChecked())));
}

// The list opens on a new device, so the user sees it at once.
void DeviceSearch::takeAnswer(const QString &ip, const char *data, qint32 len)
{
    QComboBox *devices = m_controls.devices;
    if (!devices->isEnabled() || !DeviceFinder::isDeviceAnswer(data, len))
        return;
    if (devices->findText(ip) >= 0)
        return;
    devices->addItem(ip);
    devices->showPopup();
}
