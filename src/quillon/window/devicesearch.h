#pragma once

#include <QString>

#include <functional>

class QAbstractButton;
class QComboBox;
class QLineEdit;

// Finds the music devices for the page. A search empties the device list and broadcasts the
// probe through the page; each device that answers is listed once, in order of first answer.
// While the list is disabled (the page is connected) answers are not listed. The broadcast
// group sends any buffer the same way, so a probe typed there fills the list too.
class DeviceSearch
{
public:
    struct Controls
    {
        QComboBox *devices = nullptr; // the device list, also the connection's address
        QComboBox *port = nullptr; // the search's port, also the connection's
        QLineEdit *broadcastData = nullptr;
        QComboBox *broadcastPort = nullptr;
        QAbstractButton *broadcastJson = nullptr; // ticked: the buffer is a JSON call
    };
    using Broadcast
        = std::function<void(quint16 port, const QString &data, const QString &encoding)>;

    explicit DeviceSearch(const Controls &controls, Broadcast broadcast);

    void search();
    // The probe, then the information query, framed as the page's json setting says.
    void searchWithInfo();
    void broadcastBuffer();
    void takeAnswer(const QString &ip, const char *data, qint32 len);

private:
    Controls m_controls;
    Broadcast m_broadcast;
};
