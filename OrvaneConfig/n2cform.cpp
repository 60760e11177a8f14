#include "n2cform.h"

#include "n2ctrace.h"
#include "ui_n2cform.h"

#include <QJsonDocument>
#include <QMessageBox>
#include <QNetworkInterface>

namespace {

constexpr quint16 converterPort = 12166; // UDP; every converter listens there
constexpr int otherMode = 4; // pluginBox item "其他", the empty plug-in name

constexpr char infoQuery[] = R"({"call":"n2c.info"})";
constexpr char uploadLogRequest[] = R"({"call":"n2c.uploadLog"})";
constexpr char updateRequest[] = R"({"call":"n2c.update"})";
constexpr char factoryRequest[] = R"({"call":"n2c.factory"})";

// What the window says when a converter acknowledges a command.
struct Acknowledgement
{
    const char *call;
    const char *title;
    const char *text;
};

constexpr Acknowledgement acknowledgements[] = {
    {"n2c.set", QT_TRANSLATE_NOOP("N2CForm", "配置"),
     QT_TRANSLATE_NOOP("N2CForm", "配置已经更新, 30s后请重新搜索!")},
    {"n2c.uploadLog", QT_TRANSLATE_NOOP("N2CForm", "上传日志"),
     QT_TRANSLATE_NOOP("N2CForm", "日志已经上传!")},
    {"n2c.update", QT_TRANSLATE_NOOP("N2CForm", "更新"),
     QT_TRANSLATE_NOOP("N2CForm", "设备检测更新中,2分钟后请重新搜索!")},
    {"n2c.factory", QT_TRANSLATE_NOOP("N2CForm", "恢复出厂"),
     QT_TRANSLATE_NOOP("N2CForm", "恢复出厂中,请等待设备重启(2~3分钟)!")},
};

// An IPv4-mapped address text ("::ffff:198.51.100.2") keeps only its dotted part.
QString afterLastColon(const QString &address)
{
    return address.mid(address.lastIndexOf(QLatin1Char(':')) + 1);
}

// A record's number as printf's %g writes it: 115200, 1.5, 1.23457e+06; 0 when absent.
QString numberText(const QJsonObject &record, QLatin1String key)
{
    return QString::asprintf("%g", record.value(key).toDouble());
}

QString text(const QJsonObject &record, QLatin1String key)
{
    return record.value(key).toString();
}

} // namespace

const QMap<QString, int> N2CForm::pluginIndex = {
    {QStringLiteral("OvUdp485"), 0}, {QStringLiteral("OvCom485"), 1},
    {QStringLiteral("OvTcp485"), 2}, {QStringLiteral("Net485"), 3},
    {QString(), otherMode},
};

N2CForm::N2CForm(QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::n2cform)
{
    ui->setupUi(this);

    connect(&socket, &QUdpSocket::readyRead, this, &N2CForm::onRecvData);
    connect(ui->searchBtn, &QPushButton::clicked, this, &N2CForm::search);
    connect(ui->uuidBox, &QComboBox::currentTextChanged, this, &N2CForm::showCurrentDevice);
    connect(ui->configBtn, &QPushButton::clicked, this, &N2CForm::config);
    connect(ui->uploadLogBtn, &QPushButton::clicked, this, &N2CForm::uploadLog);
    connect(ui->factoryBtn, &QPushButton::clicked, this, &N2CForm::factory);
    connect(ui->updateBtn, &QPushButton::clicked, this, &N2CForm::updateApp);

    // The first search goes out once the event loop runs, after the window is shown.
    QMetaObject::invokeMethod(this, "search", Qt::QueuedConnection);
    ui->ip->setText(localIpText());
}

N2CForm::~N2CForm() = default;

QString N2CForm::localIpText()
{
    const QHostAddress loopback(QHostAddress::LocalHost);
    for (const QNetworkInterface &netInterface : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry &entry : netInterface.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.protocol() != QAbstractSocket::IPv4Protocol || address == loopback)
                continue;
            const QString addressText = address.toString();
            return addressText.isEmpty() ? QStringLiteral("0.0.0.0") : afterLastColon(addressText);
        }
    }
    return QStringLiteral("0.0.0.0");
}

void N2CForm::sendData(const QByteArray &bytes, const QHostAddress &address, quint16 port)
{
    qCDebug(lcN2c) << "sendData" << bytes << address.toString() << port;
    // The first send binds the socket to 0.0.0.0 and a port of the system's choice. A failed
    // send shows nothing: the search just gets no answer.
    if (socket.state() == QAbstractSocket::UnconnectedState)
        socket.bind(QHostAddress(QHostAddress::AnyIPv4));
    socket.writeDatagram(bytes, address, port);
}

void N2CForm::search()
{
    qCDebug(lcN2c) << "search";
    devices.clear();
    ui->uuidBox->clear();
    sendData(infoQuery, QHostAddress::Broadcast, converterPort);
    ui->configGroup->setEnabled(false);
    ui->systemGroup->setEnabled(false);
}

void N2CForm::onRecvData()
{
    // Every pending datagram is read here: readyRead does not come again for those waiting.
    while (socket.hasPendingDatagrams()) {
        QByteArray datagram(qMax<qint64>(socket.pendingDatagramSize(), 0), Qt::Uninitialized);
        QHostAddress sender;
        const qint64 size = socket.readDatagram(datagram.data(), datagram.size(), &sender);
        if (size < 0)
            return; // the read notification is back on; a datagram still waiting raises it
        if (size > 0)
            handleDatagram(datagram.left(size), sender);
    }
}

void N2CForm::handleDatagram(const QByteArray &datagram, const QHostAddress &sender)
{
    qCDebug(lcN2c) << "onRecvData" << datagram;
    const QJsonObject answer = QJsonDocument::fromJson(datagram).object();
    const QString call = text(answer, QLatin1String("ack"));
    if (call == QLatin1String("n2c.info"))
        listConverter(answer, sender);
    else
        acknowledge(call);
}

void N2CForm::listConverter(const QJsonObject &answer, const QHostAddress &sender)
{
    QJsonObject record = answer.value(QLatin1String("arg")).toObject();
    qCDebug(lcN2c) << record;
    const QString uuid = text(record, QLatin1String("uuid"));
    if (!isListed(uuid)) {
        ui->uuidBox->addItem(uuid);
        ui->uuidBox->showPopup();
    }
    record.insert(QLatin1String("ip"), afterLastColon(sender.toString()));
    devices.insert(uuid, record);
    // Another converter's answer must not put back the baud and mode the user is choosing.
    if (uuid == ui->uuidBox->currentText())
        showCurrentDevice();
    ui->configGroup->setEnabled(true);
    ui->systemGroup->setEnabled(true);
}

QStringList N2CForm::deviceUuids() const
{
    return devices.keys();
}

bool N2CForm::isListed(const QString &uuid) const
{
    for (int i = 0; i < ui->uuidBox->count(); ++i) {
        if (ui->uuidBox->itemText(i) == uuid)
            return true;
    }
    return false;
}

void N2CForm::acknowledge(const QString &call)
{
    for (const Acknowledgement &ack : acknowledgements) {
        if (call != QLatin1String(ack.call))
            continue;
        if (ackBoxes >= ackBoxLimit)
            return;
        ++ackBoxes;
        // Opened from the event loop, not from the socket's handler, so that the socket keeps
        // receiving while the box is open.
        QMetaObject::invokeMethod(
            this,
            [this, ack] {
                QMessageBox::information(this, tr(ack.title), tr(ack.text));
                --ackBoxes;
            },
            Qt::QueuedConnection);
        return;
    }
}

void N2CForm::showCurrentDevice()
{
    const QJsonObject record = devices.value(ui->uuidBox->currentText());
    ui->macLabel->setText(text(record, QLatin1String("uuid")));
    ui->ipLabel->setText(text(record, QLatin1String("ip")));
    ui->versionLabel->setText(numberText(record, QLatin1String("appVersion")) + QLatin1Char('(')
                              + text(record, QLatin1String("romVersion")) + QLatin1Char(')'));
    const int baud = ui->baudBox->findText(numberText(record, QLatin1String("baud")));
    if (baud >= 0)
        ui->baudBox->setCurrentIndex(baud);
    ui->pluginBox->setCurrentIndex(
        pluginIndex.value(text(record, QLatin1String("pluginName")), otherMode));
}

void N2CForm::config()
{
    const QJsonObject arg {
        {QStringLiteral("baud"), ui->baudBox->currentText().toInt()},
        {QStringLiteral("pluginName"), pluginIndex.key(ui->pluginBox->currentIndex())},
    };
    const QJsonObject request {
        {QStringLiteral("arg"), arg},
        {QStringLiteral("call"), QStringLiteral("n2c.set")},
    };
    qCDebug(lcN2c) << "config" << request;
    sendToCurrent(QJsonDocument(request).toJson(QJsonDocument::Compact));
}

void N2CForm::uploadLog()
{
    qCDebug(lcN2c) << "uploadLog";
    sendToCurrent(uploadLogRequest);
}

void N2CForm::updateApp()
{
    qCDebug(lcN2c) << "updateApp";
    sendToCurrent(updateRequest);
}

void N2CForm::factory()
{
    qCDebug(lcN2c) << "factory";
    QMessageBox box(QMessageBox::Warning, tr("恢复出厂"),
                    tr("确定恢复出厂吗,保存配置和数据都会丢失!!"),
                    QMessageBox::Yes | QMessageBox::No, this);
    // A reflex Enter must not wipe the converter's configuration.
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return;
    sendToCurrent(factoryRequest);
}

// Commands go to the address of the converter selected in uuidBox.
void N2CForm::sendToCurrent(const QByteArray &request)
{
    const QJsonObject record = devices.value(ui->uuidBox->currentText());
    sendData(request, QHostAddress(text(record, QLatin1String("ip"))), converterPort);
}
