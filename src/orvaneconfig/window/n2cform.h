#pragma once

#include "answeraddresses.h"
#include "converterlink.h"

#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QVector>
#include <QWidget>

#include <memory>

namespace Ui {
class n2cform;
}

class LabelElider;

// The configurator's one window: lists the converters that answer the n2c.info broadcast, shows
// the selected one's settings and sends it the n2c commands, all through its ConverterLink.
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

    // Sends the n2c.info query to the address typed in addressEdit, or says in statusLabel why
    // it does not. The list is kept: only a search empties it.
    void queryAddress();

public slots:
    void search();

private:
    void listConverter(const QString &uuid, const QJsonObject &record);
    void appendUuidItem(const QString &uuid);
    bool isListed(const QString &uuid) const;
    void showWhatCame();
    void openListForNew();
    QString currentUuid() const;
    QHostAddress currentAddress() const;
    void showTwin();
    void acknowledge(const QString &call);
    void openBoxesDue();

    ConverterLink m_link;
    QUdpSocket &socket; // the link's; bound by its first send, every answer comes back to its port
    QMap<QString, QJsonObject> devices; // converter records by UUID
    AnswerAddresses m_answeredFrom; // every address each UUID answered from, by UUID
    // The UUIDs in uuidBox, so that a lookup costs the same at any size.
    QSet<QString> m_listedUuids;
    bool m_newListed = false; // a converter was listed since the drop-down was last opened
    int m_ackBoxes = 0; // acknowledgement boxes due, queued or open
    QVector<int> m_boxesDue; // acknowledgements read, by their row, whose boxes are not queued yet
    const std::unique_ptr<Ui::n2cform> m_ui;
    // The selected converter's texts, each kept to one line the layout sizes.
    LabelElider *m_uuidLine = nullptr;
    LabelElider *m_ipLine = nullptr;
    LabelElider *m_versionLine = nullptr;
    LabelElider *m_twinLine = nullptr; // the selected UUID's addresses, when it has more than one
};
