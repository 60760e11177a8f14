// The configurator's window: the converter list, the selected converter's fields and the boxes.
#include "n2cform.h"

#include "elidingcombostyle.h"
#include "hostaddresses.h"
#include "labelelider.h"
#include "n2cprotocol.h"
#include "n2ctrace.h"
#include "ui_n2cform.h"

#include <QListView>
#include <QMessageBox>
#include <QStandardItemModel>

#include <algorithm>
#include <utility>

using namespace N2CProtocol;

namespace {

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

const QMap<QString, int> N2CForm::pluginIndex = N2CProtocol::pluginIndex();

N2CForm::N2CForm(QWidget *parent)
    : QWidget(parent)
    , socket(m_link.socket())
    , m_ui(new Ui::n2cform)
{
    m_ui->setupUi(this);
    m_uuidLine = new LabelElider(m_ui->macLabel);
    m_ipLine = new LabelElider(m_ui->ipLabel);
    m_versionLine = new LabelElider(m_ui->versionLabel);
    m_twinLine = new LabelElider(m_ui->twinLabel);
    ElidingComboStyle::install(m_ui->uuidBox);
    // Every row one line high: the list lays out thousands of converters without asking each.
    if (auto *list = qobject_cast<QListView *>(m_ui->uuidBox->view()))
        list->setUniformItemSizes(true);
    // The box keeps its place in the layout; its list opens wide enough for a whole UUID,
    // whether or not the style sizes popups to their contents.
    m_ui->uuidBox->view()->setMinimumWidth(wholeUuidWidth(m_ui->uuidBox->view()));

    // The link reads the socket, a whole burst at a time, and reports each answer.
    connect(&m_link, &ConverterLink::converterAnswered, this, &N2CForm::listConverter);
    connect(&m_link, &ConverterLink::acknowledged, this, &N2CForm::acknowledge);
    connect(&m_link, &ConverterLink::drained, this, &N2CForm::showWhatCame);
    connect(m_ui->searchBtn, &QPushButton::clicked, this, &N2CForm::search);
    connect(m_ui->uuidBox, &QComboBox::currentTextChanged, this, &N2CForm::showCurrentDevice);
    connect(m_ui->configBtn, &QPushButton::clicked, this, &N2CForm::config);
    connect(m_ui->uploadLogBtn, &QPushButton::clicked, this, &N2CForm::uploadLog);
    connect(m_ui->factoryBtn, &QPushButton::clicked, this, &N2CForm::factory);
    connect(m_ui->updateBtn, &QPushButton::clicked, this, &N2CForm::updateApp);
    connect(m_ui->addressBtn, &QPushButton::clicked, this, &N2CForm::queryAddress);
    connect(m_ui->addressEdit, &QLineEdit::returnPressed, this, &N2CForm::queryAddress);

    // The first search goes out once the event loop runs, after the window is shown.
    QMetaObject::invokeMethod(this, "search", Qt::QueuedConnection);
    m_ui->ip->setText(localIpText());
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
    m_link.sendData(bytes, address, port);
}

void N2CForm::search()
{
    qCDebug(lcN2c) << "search";
    devices.clear();
    m_answeredFrom.clear();
    m_listedUuids.clear();
    m_ui->uuidBox->clear();
    m_ui->statusLabel->clear();
    m_link.search();
    m_ui->configGroup->setEnabled(false);
    m_ui->systemGroup->setEnabled(false);
}

void N2CForm::onRecvData()
{
    m_link.readDatagrams();
}

void N2CForm::listConverter(const QString &uuid, const QJsonObject &record)
{
    if (!isListed(uuid)) {
        appendUuidItem(uuid);
        m_newListed = true; // the drop-down opens once the datagrams waiting are handled
    }
    devices.insert(uuid, record);
    m_answeredFrom.note(uuid, recordTexts(record).ip);
    // Another converter's answer must not put back the baud and mode the user is choosing.
    if (uuid == currentUuid())
        showCurrentDevice();
    m_ui->configGroup->setEnabled(true);
    m_ui->systemGroup->setEnabled(true);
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
    qobject_cast<QStandardItemModel *>(m_ui->uuidBox->model())->appendRow(item);
    m_listedUuids.insert(uuid);
}

bool N2CForm::isListed(const QString &uuid) const
{
    // UUIDs compare exactly, as the keys of devices do.
    return m_listedUuids.contains(uuid);
}

// Once a burst is read: its acknowledgements' boxes, and the list opened for its new converters.
void N2CForm::showWhatCame()
{
    openBoxesDue();
    openListForNew();
}

// Each newly found converter pops the list open: once for all the datagrams handled in one
// go, and only while it is closed, since opening it lays out the whole list again.
void N2CForm::openListForNew()
{
    if (!m_newListed)
        return;
    m_newListed = false;
    if (!m_ui->uuidBox->view()->isVisible())
        m_ui->uuidBox->showPopup();
}

QString N2CForm::currentUuid() const
{
    return m_ui->uuidBox->currentData().toString();
}

// Commands go to the address of the converter selected in uuidBox.
QHostAddress N2CForm::currentAddress() const
{
    return QHostAddress(recordTexts(devices.value(currentUuid())).ip);
}

void N2CForm::acknowledge(const QString &call)
{
    for (const Acknowledgement &ack : acknowledgements) {
        if (call != QLatin1String(ack.call))
            continue;
        if (m_ackBoxes >= ackBoxLimit)
            return;
        ++m_ackBoxes;
        m_boxesDue.append(int(&ack - acknowledgements));
        return;
    }
}

// Opened from the event loop, not from the socket's handler, so that the socket keeps receiving
// while a box is open; and once every datagram waiting is read, so that the limit holds for a
// whole burst however many slices it takes to read.
void N2CForm::openBoxesDue()
{
    for (const int row : std::exchange(m_boxesDue, {})) {
        const Acknowledgement &ack = acknowledgements[row];
        QMetaObject::invokeMethod(
            this,
            [this, ack] {
                QMessageBox::information(this, tr(ack.title), tr(ack.text));
                --m_ackBoxes;
            },
            Qt::QueuedConnection);
    }
}

void N2CForm::showCurrentDevice()
{
    const RecordTexts record = recordTexts(devices.value(currentUuid()));
    m_uuidLine->setText(record.uuid);
    m_ipLine->setText(record.ip);
    m_versionLine->setText(record.version);
    showTwin();
    const int baud = m_ui->baudBox->findText(record.baud);
    if (baud >= 0)
        m_ui->baudBox->setCurrentIndex(baud);
    m_ui->pluginBox->setCurrentIndex(pluginIndex.value(record.pluginName, otherMode));
}

// The record keeps the latest answer's address, which commands go to; a UUID that answered from
// others too is named with all of them, so that the user knows the target may be the wrong unit.
void N2CForm::showTwin()
{
    const QStringList addresses = m_answeredFrom.of(currentUuid());
    m_twinLine->setText(
        addresses.size() > 1
            ? tr("此UUID的应答地址: %1").arg(addresses.join(QStringLiteral(", ")))
            : QString());
}

void N2CForm::queryAddress()
{
    const QHostAddress address = dottedIPv4Address(m_ui->addressEdit->text());
    if (address.isNull()) {
        m_ui->statusLabel->setText(tr("不是IPv4地址"));
        return;
    }
    m_ui->statusLabel->clear();
    m_link.query(address);
}

void N2CForm::config()
{
    const int baud = m_ui->baudBox->currentText().toInt();
    const QString pluginName = pluginIndex.key(m_ui->pluginBox->currentIndex());
    qCDebug(lcN2c) << "config" << setRequest(baud, pluginName);
    m_link.set(currentAddress(), baud, pluginName);
}

void N2CForm::uploadLog()
{
    qCDebug(lcN2c) << "uploadLog";
    m_link.uploadLog(currentAddress());
}

void N2CForm::updateApp()
{
    qCDebug(lcN2c) << "updateApp";
    m_link.update(currentAddress());
}

void N2CForm::factory()
{
    qCDebug(lcN2c) << "factory";
    // The converter shown now: answers go on arriving while the box is open, and may move the
    // record to another address.
    const QHostAddress target = currentAddress();
    QMessageBox box(QMessageBox::Warning, tr("恢复出厂"),
                    tr("确定恢复出厂吗,保存配置和数据都会丢失!!"),
                    QMessageBox::Yes | QMessageBox::No, this);
    // A reflex Enter must not wipe the converter's configuration.
    box.setDefaultButton(QMessageBox::No);
    if (box.exec() != QMessageBox::Yes)
        return;
    m_link.factory(target);
}
