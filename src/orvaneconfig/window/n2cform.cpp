#include "n2cform.h"

#include "broadcasttargets.h"
#include "hostaddresses.h"
#include "elidingcombostyle.h"
#include "labelelider.h"
#include "n2cprotocol.h"
#include "n2ctrace.h"
#include "ui_n2cform.h"

#include <QDeadlineTimer>
#include <QListView>
#include <QMessageBox>
#include <QStandardItemModel>

#include <algorithm>
#include <utility>

using namespace N2cProtocol;

namespace {

constexpr int otherMode = 4; // pluginBox item "其他", the empty plug-in name

// Datagrams are handled for this long at most before the event loop gets its turn, so that
// painting, input and timers wait no longer than that for a flood.
constexpr int readSliceMs = 5;
constexpr int datagramRoom = 65536; // bytes: any UDP datagram fits

// What the window says when a converter acknowledges a command.
struct Acknowledgement
{
    const char *call;
    const char *title;
    const char *text;
};

constexpr Acknowledgement acknowledgements[] = {
    {setCall, QT_TRANSLATE_NOOP("N2CForm", "配置"),
     QT_TRANSLATE_NOOP("N2CForm", "配置已经更新, 30s后请重新搜索!")},
    {uploadLogCall, QT_TRANSLATE_NOOP("N2CForm", "上传日志"),
     QT_TRANSLATE_NOOP("N2CForm", "日志已经上传!")},
    {updateCall, QT_TRANSLATE_NOOP("N2CForm", "更新"),
     QT_TRANSLATE_NOOP("N2CForm", "设备检测更新中,2分钟后请重新搜索!")},
    {factoryCall, QT_TRANSLATE_NOOP("N2CForm", "恢复出厂"),
     QT_TRANSLATE_NOOP("N2CForm", "恢复出厂中,请等待设备重启(2~3分钟)!")},
};

// How wide a list must be to show a whole UUID (36 characters) on a row of its own.
int wholeUuidWidth(const QAbstractItemView *list)
{
    constexpr int uuidLength = 36;
    int widest = 0;
    for (const QChar c : QStringLiteral("0123456789abcdefABCDEF-"))
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(c));
    const QStyle *style = list->style();
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list) + 1;
    const int scrollBar = style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, list);
    return uuidLength * widest + 2 * textMargin + 2 * list->frameWidth() + scrollBar;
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
    uuidLine = new LabelElider(ui->macLabel);
    ipLine = new LabelElider(ui->ipLabel);
    versionLine = new LabelElider(ui->versionLabel);
    ElidingComboStyle::install(ui->uuidBox);
    // Every row one line high: the list lays out thousands of converters without asking each.
    if (auto *list = qobject_cast<QListView *>(ui->uuidBox->view()))
        list->setUniformItemSizes(true);
    // The box keeps its place in the layout; its list opens wide enough for a whole UUID,
    // whether or not the style sizes popups to their contents.
    ui->uuidBox->view()->setMinimumWidth(wholeUuidWidth(ui->uuidBox->view()));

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
    const QList<QNetworkAddressEntry> entries = localIPv4Entries();
    const QString text = entries.isEmpty() ? QString() : plainAddressText(entries.first().ip());
    return text.isEmpty() ? QStringLiteral("0.0.0.0") : text;
}

void N2CForm::sendData(const QByteArray &bytes, const QHostAddress &address, quint16 port)
{
    qCDebug(lcN2c) << "sendData" << bytes << address.toString() << port;
    // The first send binds the socket to 0.0.0.0 and a port of the system's choice. A failure
    // shows nothing in the window, the search just gets no answer; the trace tells why.
    if (socket.state() == QAbstractSocket::UnconnectedState
        && !socket.bind(QHostAddress(QHostAddress::AnyIPv4)))
        qCDebug(lcN2c) << "bind failed:" << socket.errorString();
    if (socket.writeDatagram(bytes, address, port) < 0)
        qCDebug(lcN2c) << "writeDatagram failed:" << socket.errorString();
}

void N2CForm::search()
{
    qCDebug(lcN2c) << "search";
    devices.clear();
    listedUuids.clear();
    ui->uuidBox->clear();
    for (const QHostAddress &target : broadcastTargets())
        sendData(infoQuery, target, converterPort);
    ui->configGroup->setEnabled(false);
    ui->systemGroup->setEnabled(false);
}

void N2CForm::onRecvData()
{
    // Reads until a read finds nothing: that read turns the read notification back on, also
    // when readyRead came for datagrams a queued call has read meanwhile (left off, the socket
    // would go deaf). After a slice of work the event loop gets its turn first.
    const QDeadlineTimer slice(readSliceMs, Qt::PreciseTimer);
    for (;;) {
        // With nothing waiting there is room for a datagram that comes before the read.
        const qint64 pending = socket.pendingDatagramSize();
        QByteArray datagram(pending < 0 ? datagramRoom : pending, Qt::Uninitialized);
        QHostAddress sender;
        const qint64 size = socket.readDatagram(datagram.data(), datagram.size(), &sender);
        if (size < 0) {
            openBoxesDue(); // nothing waits any more
            break;
        }
        if (size > 0)
            handleDatagram(datagram.left(size), sender);
        if (slice.hasExpired()) {
            readOnLater();
            break;
        }
    }
    openListForNew();
}

// The event loop gets its turn, then reading goes on without waiting for another datagram.
void N2CForm::readOnLater()
{
    if (readQueued)
        return;
    readQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            readQueued = false;
            onRecvData();
        },
        Qt::QueuedConnection);
}

void N2CForm::handleDatagram(const QByteArray &datagram, const QHostAddress &sender)
{
    qCDebug(lcN2c) << "onRecvData" << datagram;
    const Answer answer = readAnswer(datagram, sender);
    switch (answer.kind) {
    case Answer::Kind::Record:
        listConverter(answer);
        break;
    case Answer::Kind::Acknowledgement:
        acknowledge(answer.call);
        break;
    case Answer::Kind::NotAnAnswer:
        break;
    }
}

void N2CForm::listConverter(const Answer &answer)
{
    qCDebug(lcN2c) << answer.arg;
    if (!isListed(answer.uuid)) {
        appendUuidItem(answer.uuid);
        newListed = true; // the drop-down opens once the datagrams waiting are handled
    }
    devices.insert(answer.uuid, answer.record);
    // Another converter's answer must not put back the baud and mode the user is choosing.
    if (answer.uuid == currentUuid())
        showCurrentDevice();
    ui->configGroup->setEnabled(true);
    ui->systemGroup->setEnabled(true);
}

QStringList N2CForm::deviceUuids() const
{
    return devices.keys();
}

// The item shows the UUID as one line and whole in its tooltip, and keeps it as it came for
// the lookups: two UUIDs never show alike, but the one sent is the one used.
void N2CForm::appendUuidItem(const QString &uuid)
{
    const QString line = oneLineText(uuid);
    auto *item = new QStandardItem(line);
    item->setData(uuid, Qt::UserRole);
    item->setToolTip(wholeLineTip(line));
    // One insertion with every role set: the box takes the item, and the first one becomes
    // current, only once it is complete.
    qobject_cast<QStandardItemModel *>(ui->uuidBox->model())->appendRow(item);
    listedUuids.insert(uuid);
}

bool N2CForm::isListed(const QString &uuid) const
{
    // UUIDs compare exactly, as the keys of devices do.
    return listedUuids.contains(uuid);
}

// Each newly found converter pops the list open: once for all the datagrams handled in one
// go, and only while it is closed, since opening it lays out the whole list again.
void N2CForm::openListForNew()
{
    if (!newListed)
        return;
    newListed = false;
    if (!ui->uuidBox->view()->isVisible())
        ui->uuidBox->showPopup();
}

QString N2CForm::currentUuid() const
{
    return ui->uuidBox->currentData().toString();
}

void N2CForm::acknowledge(const QString &call)
{
    for (const Acknowledgement &ack : acknowledgements) {
        if (call != QLatin1String(ack.call))
            continue;
        if (ackBoxes >= ackBoxLimit)
            return;
        ++ackBoxes;
        boxesDue.append(int(&ack - acknowledgements));
        return;
    }
}

// Opened from the event loop, not from the socket's handler, so that the socket keeps receiving
// while a box is open; and once every datagram waiting is read, so that the limit holds for a
// whole burst however many slices it takes to read.
void N2CForm::openBoxesDue()
{
    for (const int row : std::exchange(boxesDue, {})) {
        const Acknowledgement &ack = acknowledgements[row];
        QMetaObject::invokeMethod(
            this,
            [this, ack] {
                QMessageBox::information(this, tr(ack.title), tr(ack.text));
                --ackBoxes;
            },
            Qt::QueuedConnection);
    }
}

void N2CForm::showCurrentDevice()
{
    const RecordTexts record = recordTexts(devices.value(currentUuid()));
    uuidLine->setText(record.uuid);
    ipLine->setText(record.ip);
    versionLine->setText(record.version);
    const int baud = ui->baudBox->findText(record.baud);
    if (baud >= 0)
        ui->baudBox->setCurrentIndex(baud);
    ui->pluginBox->setCurrentIndex(pluginIndex.value(record.pluginName, otherMode));
}

void N2CForm::config()
{
    const QJsonObject request = setRequest(ui->baudBox->currentText().toInt(),
                                           pluginIndex.key(ui->pluginBox->currentIndex()));
    qCDebug(lcN2c) << "config" << request;
    sendToCurrent(toDatagram(request));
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
    const QString ip = recordTexts(devices.value(currentUuid())).ip;
    sendData(request, QHostAddress(ip), converterPort);
}
