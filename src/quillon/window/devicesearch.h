#pragma once

#include <QString>

#include <functional>

class QComboBox;

// Finds the music devices for the page. A search empties the device list and broadcasts the
// probe through the page; each device that answers is listed once, in order of first answer.
// While the list is disabled (the page is connected) answers are not listed.
class DeviceSearch
{
public:
    using Broadcast
        = std::function<void(quint16 port, const QString &data, const QString &encoding)>;

    explicit DeviceSearch(QComboBox *devices, QComboBox *port, Broadcast broadcast);

    void search();
    // The probe, then the information query, framed as the page's json setting says.
    void searchWithInfo();
    void takeAnswer(const QString &ip, const char *data, qint32 len);

    // A port box's text as a decimal number cut to 16 bits; no number gives port 0.
    static quint16 portOf(const QComboBox *box);

private:
    QComboBox *m_devices = nullptr;
    QComboBox *m_port = nullptr;
    Broadcast m_broadcast;
};
