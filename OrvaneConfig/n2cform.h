#pragma once

#include <QJsonObject>
#include <QMap>
#include <QUdpSocket>
#include <QWidget>

#include <memory>

namespace Ui {
class n2cform;
}

namespace N2cProtocol {
struct Answer;
}

// The configurator's one window: finds the converters that answer the n2c.info broadcast, shows
// the selected one's settings and sends it the n2c commands.
class N2CForm : public QWidget
{
    Q_OBJECT

public:
    explicit N2CForm(QWidget *parent = nullptr);
    ~N2CForm() override;

    // Converter plug-in name -> index of its item in pluginBox; "" is "其他".
    static const QMap<QString, int> pluginIndex;

    static QString localIpText();

    // Acknowledgement boxes queued or open at once. Each open box runs an event loop on top of
    // the last, so a flood of acknowledgements beyond this is dropped rather than nested.
    static constexpr int ackBoxLimit = 10;

    void sendData(const QByteArray &bytes, const QHostAddress &address, quint16 port);
    void onRecvData();
    QStringList deviceUuids() const; // the keys of devices, in their order
    void showCurrentDevice();

    void config();
    void uploadLog();
    void updateApp();
    void factory();

public slots:
    void search();

private:
    void handleDatagram(const QByteArray &datagram, const QHostAddress &sender);
    void listConverter(const N2cProtocol::Answer &answer);
    bool isListed(const QString &uuid) const;
    void acknowledge(const QString &call);
    void sendToCurrent(const QByteArray &request);

    QUdpSocket socket; // bound by its first send; every answer comes back to its port
    QMap<QString, QJsonObject> devices; // converter records by UUID
    int ackBoxes = 0; // acknowledgement boxes queued or open
    const std::unique_ptr<Ui::n2cform> ui;
};
