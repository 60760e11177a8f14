#pragma once

#include <QJsonObject>
#include <QMap>
#include <QUdpSocket>
#include <QWidget>

#include <memory>

namespace Ui {
class n2cform;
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

    void sendData(const QByteArray &bytes, const QHostAddress &address, quint16 port);
    void onRecvData();
    void showCurrentDevice();

    void config();
    void uploadLog();
    void updateApp();
    void factory();

public slots:
    void search();

private:
    void handleDatagram(const QByteArray &datagram, const QHostAddress &sender);
    void listConverter(const QJsonObject &answer, const QHostAddress &sender);
    bool isListed(const QString &uuid) const;
    void acknowledge(const QString &call);
    void sendToCurrent(const QByteArray &request);

    QUdpSocket socket; // bound by its first send; every answer comes back to its port
    QMap<QString, QJsonObject> devices; // converter records by UUID
    const std::unique_ptr<Ui::n2cform> ui;
};
