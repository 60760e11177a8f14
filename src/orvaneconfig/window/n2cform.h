#pragma once

#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QUdpSocket>
#include <QVector>
#include <QWidget>

#include <memory>

namespace Ui {
class n2cform;
}

namespace N2cProtocol {
struct Answer;
}

class LabelElider;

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
    void readOnLater();
    void handleDatagram(const QByteArray &datagram, const QHostAddress &sender);
    void listConverter(const N2cProtocol::Answer &answer);
    void appendUuidItem(const QString &uuid);
    bool isListed(const QString &uuid) const;
    void openListForNew();
    QString currentUuid() const;
    void acknowledge(const QString &call);
    void openBoxesDue();
    void sendToCurrent(const QByteArray &request);

    QUdpSocket socket; // bound by its first send; every answer comes back to its port
    QMap<QString, QJsonObject> devices; // converter records by UUID
    QSet<QString> listedUuids; // the UUIDs in uuidBox, so that a lookup costs the same at any size
    bool newListed = false; // a converter was listed since the drop-down was last opened
    bool readQueued = false; // a queued onRecvData reads what still waits
    int ackBoxes = 0; // acknowledgement boxes due, queued or open
    QVector<int> boxesDue; // acknowledgements read, by their row, whose boxes are not queued yet
    const std::unique_ptr<Ui::n2cform> ui;
    // The selected converter's texts, each kept to one line the layout sizes.
    LabelElider *uuidLine = nullptr;
    LabelElider *ipLine = nullptr;
    LabelElider *versionLine = nullptr;
};
