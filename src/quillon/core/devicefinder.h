#pragma once

#include <QObject>
#include <QString>

#include <memory>

class ClientSktUdp;

// Finds the music devices on the network. Its UDP channel, never plugged, broadcasts the probe
// (and whatever else the user broadcasts) and hears the answers for the finder's whole life;
// a device answers the probe with a datagram that starts with 0xEF. The owner wires the
// channel's reports and keeps the list of devices found.
class DeviceFinder : public QObject
{
    Q_OBJECT

public:
    explicit DeviceFinder(QObject *parent = nullptr);
    ~DeviceFinder() override;

    // Search for hosts (opcode CE, argument 00, check CE) in the send-buffer syntax.
    static QString probe();
    static bool isDeviceAnswer(const char *data, qint32 len);

    // Made without a parent and deleted with the finder.
    ClientSktUdp *channel() const { return m_channel.get(); }
    void broadcast(quint16 port, const QString &text, quint8 mode);

private:
    std::unique_ptr<ClientSktUdp> m_channel;
};
