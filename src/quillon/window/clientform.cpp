#include "clientform.h"

#include "clientskt.h"
#include "codec.h"
#include "devicecalls.h"
#include "devicefinder.h"
#include "trace.h"
#include "ui_clientform.h"

#include <QColor>
#include <QHostAddress>
#include <QPalette>
#include <QTimer>

#include <mutex>
#include <utility>

namespace {

// The encoding text of a buffer in the send-buffer syntax, which is never wrapped.
const QString rawEncoding = QStringLiteral("RAW");
constexpr std::chrono::milliseconds sendLockWait(1000); // a send or broadcast waits for the lock
const QColor lostColour(0xF0, 0xA0, 0x30); // the toggle of a connection that is gone: amber

bool isDeviceAddress(const QString &text)
{
    QHostAddress address;
    return address.setAddress(text.trimmed()) && address.protocol() == QAbstractSocket::IPv4Protocol
        && address != QHostAddress(QHostAddress::AnyIPv4);
}

} // namespace

ClientForm::ClientForm(QWidget *parent, Qt::WindowFlags flags)
    : BaseForm(parent, flags)
    , ui(std::make_unique<Ui::ClientForm>())
{
    ui->setupUi(this);
    // The first device search runs once the event loop does, after init().
    QMetaObject::invokeMethod(this, &ClientForm::searchBtnClick, Qt::QueuedConnection);
}

ClientForm::~ClientForm()
{
    closeChannel();
}

bool ClientForm::wireWidgets()
{
    setCounterLabels(ui->labRecv, ui->labSend);
    // Writing the daily log file stays reachable through Ctrl+W.
    ui->chkLog->hide();
    setupOutput(ui->chkLog, ui->btnClear, ui->treeOutput, ui->txtOutput);
    QLineEdit *const edits[] = {ui->edtBuf0, ui->edtBuf1, ui->edtBuf2, ui->edtBuf3};
    QAbstractButton *const buttons[] = {ui->btnSend0, ui->btnSend1, ui->btnSend2, ui->btnSend3};
    for (int row = 0; row < int(std::size(edits)); ++row)
        addSendRow(row, edits[row], buttons[row], nullptr);

    connect(ui->btnTcp, &QAbstractButton::clicked, this, &ClientForm::trigger);
    connect(ui->btnUdp, &QAbstractButton::clicked, this, &ClientForm::trigger);
    connect(ui->checkBox, &QAbstractButton::clicked, this, &ClientForm::wrap);
    connect(ui->autoSend, &QAbstractButton::clicked, this, &ClientForm::autoSend);
    connect(ui->boardcastBtn, &QAbstractButton::clicked, this,
            QOverload<>::of(&ClientForm::boardcastSend));
    // The volume does not track: a drag sends on release, each key or page step at once.
    connect(ui->volumeSlider, &QAbstractSlider::valueChanged, this, &ClientForm::volumeChange);
    connect(ui->timeSlider, &QAbstractSlider::sliderReleased, this, &ClientForm::playTimeChange);
    // wrap() takes the json setting from the box.
    emit ui->checkBox->clicked(ui->checkBox->isChecked());

    connectPanel();
    connect(ui->copyBtn, &QAbstractButton::clicked, this, &ClientForm::copyBtnClick);
    connect(ui->autoExpandBox, &QAbstractButton::clicked, this, &ClientForm::autoExpand);
    connect(ui->noRecvBox, &QAbstractButton::clicked, this, &ClientForm::noRecv);
    connect(ui->autoScrollCheckBox, &QAbstractButton::clicked, this, &ClientForm::autoScroll);
    // The logger's scroll and hide-received flags already match their boxes.
    autoExpand(ui->autoExpandBox->isChecked());
    return true;
}

void ClientForm::connectPanel()
{
    const std::pair<QAbstractButton *, void (ClientForm::*)()> clicks[] = {
        {ui->openBtn, &ClientForm::openBtnClick},
        {ui->infoBtn, &ClientForm::infoBtnClick},
        {ui->systemInfoBtn, &ClientForm::systemInfoBtnClick},
        {ui->playBtn, &ClientForm::playBtnClick},
        {ui->nextBtn, &ClientForm::nextBtnClick},
        {ui->playRandomBtn, &ClientForm::playRandomBtnClick},
        {ui->prevBtn, &ClientForm::prevBtnClick},
        {ui->volAddBtn, &ClientForm::volAddBtnClick},
        {ui->volDecBtn, &ClientForm::volDecBtnClick},
        {ui->muteBtn, &ClientForm::muteBtnClick},
        {ui->sourceBtn, &ClientForm::sourceBtnClick},
        {ui->playIdBtn, &ClientForm::playIdBtnClick},
        {ui->playPosBtn, &ClientForm::playPosBtnClick},
        {ui->playUrlBtn, &ClientForm::playUrlBtnClick},
        {ui->searchBtn, &ClientForm::searchBtnClick},
        {ui->searchAndInfoBtn, &ClientForm::searchAndInfoBtnClick},
        {ui->searchAndPlayBtn, &ClientForm::searchAndPlayBtnClick},
        {ui->playListBtn, &ClientForm::playListBtnClick},
        {ui->openPartyBtn, &ClientForm::openPartyBtnClick},
        {ui->closePartyBtn, &ClientForm::closePartyBtnClick},
        {ui->nextAlbumBtn, &ClientForm::nextAlbumBtnClick},
        {ui->updateBtn, &ClientForm::updateBtnClick},
    };
    for (const auto &[button, slot] : clicks)
        connect(button, &QAbstractButton::clicked, this, slot);
}

bool ClientForm::prepareChannels()
{
    return true; // channels open on demand
}

void ClientForm::initDone() { }

void ClientForm::spareHook() { }

// The TCP or UDP toggle was clicked.
void ClientForm::trigger(bool checked)
{
    // Any sender but the TCP button counts as the UDP one, so a click-back always has a target.
    const bool tcp = sender() == ui->btnTcp;
    QAbstractButton *toggle = tcp ? ui->btnTcp : ui->btnUdp;
    if (checked && !isDeviceAddress(ui->cmbAddr->currentText())) {
        qCDebug(lcForm) << "refused device address" << ui->cmbAddr->currentText();
        toggle->setChecked(false);
        emit output(tr("device ip is invalid!"));
        return;
    }
    closeChannel();
    showLost(false);
    for (QWidget *control : std::initializer_list<QWidget *> {ui->cmbAddr, ui->cmbPort,
                                                              ui->searchBtn, ui->searchAndInfoBtn})
        control->setEnabled(!checked);
    ui->controlBox->setTitle(!checked  ? tr("Control")
                                 : tcp ? tr("TCP Control")
                                       : tr("UDP Control"));
    ui->btnTcp->setChecked(tcp && checked);
    ui->btnUdp->setChecked(!tcp && checked);
    if (checked) {
        if (openChannel(tcp)) {
            send(DeviceFinder::probe().toUtf8(), rawEncoding, false);
            // Starts auto-send, or stops one left running by a lost connection.
            autoSend();
        } else {
            // Unchecks the toggle and so runs trigger(false), which restores the idle controls.
            toggle->click();
        }
    }
    const bool connected = ui->btnTcp->isChecked() || ui->btnUdp->isChecked();
    ui->controlFrame->setEnabled(connected);
    ui->cmdFrame->setEnabled(connected);
}

bool ClientForm::openChannel(bool tcp)
{
    Endpoint endpoint;
    ClientSkt *opened = nullptr;
    {
        QMutexLocker locker(&reentryLock());
        if (channel) {
            channel->disconnect(this);
            channel->deleteLater();
            channel = nullptr;
        }
        if (!parseEndpoint(ui->cmbAddr, ui->cmbPort, endpoint)) {
            qCDebug(lcForm) << "refused port" << ui->cmbPort->currentText();
            return false;
        }
        if (tcp)
            opened = new ClientSktTcp;
        else
            opened = new ClientSktUdp;
        channel = opened;
        connect(opened, &ClientSkt::unpluged, this, &ClientForm::unpluged);
        relayReports(opened);
    }
    qCDebug(lcForm) << "open" << opened->name() << endpoint.address << endpoint.port;
    // A failed open leaves the channel in place: the click-back in trigger() releases it.
    return opened->plug(endpoint.address, endpoint.port);
}

void ClientForm::closeChannel()
{
    ClientSkt *closing = nullptr;
    {
        QMutexLocker locker(&reentryLock());
        closing = std::exchange(channel, nullptr);
    }
    if (!closing)
        return;
    qCDebug(lcForm) << "close" << closing->name();
    // Reports unpluged(), which releases the channel.
    closing->unplug();
    if (autoTimer)
        autoSend();
}

// A channel reports that it is closed. The toggles stay as they are until the user clicks one,
// but the pressed one shows that its connection is gone.
void ClientForm::unpluged()
{
    auto *source = qobject_cast<ClientSkt *>(sender());
    if (!source)
        return;
    bool lost = false;
    {
        QMutexLocker locker(&reentryLock());
        if (source == channel) {
            qCDebug(lcForm) << "channel lost";
            channel = nullptr;
            lost = true;
        }
    }
    if (lost)
        showLost(true);
    source->disconnect(this);
    source->deleteLater();
}

// The lost state looks connected but is not: the pressed toggle takes a warning colour and says
// what a click does. Leaving the state takes both away.
void ClientForm::showLost(bool lost)
{
    for (QAbstractButton *toggle : {ui->btnTcp, ui->btnUdp}) {
        const bool marked = lost && toggle->isChecked();
        QPalette palette;
        if (marked)
            palette.setColor(QPalette::Button, lostColour);
        toggle->setPalette(palette);
        toggle->setToolTip(marked ? tr("The connection was lost: click to reset.") : QString());
    }
}

// The "json" box. A change while connected drops the connection, as a new framing starts anew.
void ClientForm::wrap(bool checked)
{
    Q_UNUSED(checked)
    wrapJson = ui->checkBox->isChecked();
    if (!channel)
        return;
    closeChannel();
    ui->btnUdp->setChecked(false);
    ui->btnTcp->setChecked(false);
}

void ClientForm::send(const QByteArray &data, const QString &encoding, bool show)
{
    qCDebug(lcForm) << "send" << data;
    if (!channel)
        return;
    std::unique_lock<QMutex> locked(reentryLock(), sendLockWait);
    if (!locked)
        return;
    quint8 mode = 0;
    QByteArray bytes = data;
    if (wrapsFor(encoding)) {
        if (!fitsInCount(data.size() + frameOverhead)) {
            emit output(tooLongToSend(data.size() + frameOverhead));
            return;
        }
        bytes = buildFrame(data, frameAddress(data, ui->channelSpin->value()));
        mode = ClientSkt::ModeJson;
    }
    if (ui->btnTcp->isChecked() && !ui->checkBoxRaw->isChecked())
        mode |= ClientSkt::ModeLengthPrefix;
    // A UDP channel that loses its socket here reports unpluged() only after this returns.
    channel->send(bytes, mode);
    locked.unlock();
    // The detail view shows the dump just logged for the send, with its payload as text.
    if (show)
        logger().showLastDump(QStringLiteral("\nASCII: "));
}

bool ClientForm::wrapsFor(const QString &encoding) const
{
    return wrapJson && encoding != rawEncoding && !ui->checkBoxRaw->isChecked();
}

// The Start button: starts auto-send, or stops it when it runs.
void ClientForm::autoSend()
{
    if (autoTimer) {
        setAutoSendRunning(false);
        delete autoTimer;
        autoTimer = nullptr;
        return;
    }
    if (!channel || ui->autoSendBuf->text().isEmpty())
        return;
    setAutoSendRunning(true);
    autoTimer = new QTimer(this);
    connect(autoTimer, &QTimer::timeout, this, &ClientForm::_autoSend);
    _autoSend();
    autoTimer->start(ui->spinBox->value());
}

// The timed buffer, its interval and its json box cannot change while auto-send runs.
void ClientForm::setAutoSendRunning(bool running)
{
    ui->autoSend->setText(running ? tr("stop") : tr("start"));
    ui->spinBox->setEnabled(!running);
    ui->autoSendBuf->setEnabled(!running);
    ui->checkBoxAuto->setEnabled(!running);
}

void ClientForm::_autoSend()
{
    send(ui->autoSendBuf->text().toUtf8(), ui->checkBoxAuto->isChecked() ? QString() : rawEncoding,
         false);
}

// The "Boardcast" button.
void ClientForm::boardcastSend()
{
    boardcastSend(portOf(ui->boardcastPort), ui->boardCastData->text(),
                  ui->boardCastJson->isChecked() ? QString() : rawEncoding);
}

// A port box's text as a decimal number cut to 16 bits; no number gives port 0.
quint16 ClientForm::portOf(const QComboBox *box) const
{
    return static_cast<quint16>(box->currentText().toInt());
}

void ClientForm::boardcastSend(quint16 port, const QString &data, const QString &encoding)
{
    qCDebug(lcForm) << "boardcast" << port << data;
    if (!finder)
        createFinder();
    std::unique_lock<QMutex> locked(reentryLock(), sendLockWait);
    if (!locked)
        return;
    // Any wrapping is the channel's; a broadcast never takes the length prefix.
    finder->broadcast(port, data, wrapsFor(encoding) ? ClientSkt::ModeJson : 0);
}

// Made by the first broadcast; its channel lives as long as the form.
void ClientForm::createFinder()
{
    finder = std::make_unique<DeviceFinder>();
    relayReports(finder->channel());
    connect(finder->channel(), &ClientSktUdp::newRecvData, this, &ClientForm::newRecvData2);
}

// A channel's messages and dumps go to the log, its byte counts to the counters.
void ClientForm::relayReports(ClientSkt *source)
{
    connect(source, &ClientSkt::message, this, QOverload<const QString &>::of(&ClientForm::output));
    connect(source, &ClientSkt::dumpbin, this,
            QOverload<const QString &, const char *, quint32>::of(&ClientForm::output));
    connect(source, &ClientSkt::countRecv, this, &ClientForm::countRecv);
    connect(source, &ClientSkt::countSend, this, &ClientForm::countSend);
}

void ClientForm::autoExpand(bool b)
{
    logger().setAutoExpand(b);
}

void ClientForm::autoScroll(bool b)
{
    logger().setAutoScroll(b);
}

void ClientForm::noRecv(bool b)
{
    logger().setNoRecv(b);
}

// "ToNote": the whole log, every entry followed by its children, one per line.
void ClientForm::copyBtnClick()
{
    QStringList lines;
    const QTreeWidget *list = ui->treeOutput;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *entry = list->topLevelItem(i);
        lines << entry->text(0);
        for (int j = 0; j < entry->childCount(); ++j)
            lines << entry->child(j)->text(0);
    }
    emit updateNoteText(lines.join(QLatin1Char('\n')));
}

// An answer on the broadcast channel: a device is listed once, in order of first answer.
void ClientForm::newRecvData2(const QString &ip, quint16 port, const char *data, qint32 len)
{
    Q_UNUSED(port)
    QComboBox *devices = ui->cmbAddr;
    // While connected the address box is disabled and answers are not listed.
    if (!devices->isEnabled() || !DeviceFinder::isDeviceAnswer(data, len))
        return;
    if (devices->findText(ip) >= 0)
        return;
    devices->addItem(ip);
    devices->showPopup();
}

bool ClientForm::hasChannel() const
{
    return channel != nullptr;
}

void ClientForm::sendDeviceCmd(const QString &cmd)
{
    send(cmd.toUtf8(), QString(), true);
}

// Every panel control does nothing without an open channel.
bool ClientForm::sendPanelCmd(const QString &cmd)
{
    if (!hasChannel()) {
        qCDebug(lcForm) << "no channel for" << cmd;
        return false;
    }
    sendDeviceCmd(cmd);
    return true;
}

// A toggle's label names what the click does; it changes once the call is on its way.
void ClientForm::toggleCmd(QAbstractButton *button, const QString &when, const QString &then,
                           const char *whenCall, const char *otherwiseCall)
{
    const bool matches = button->text() == when;
    if (sendPanelCmd(QLatin1String(matches ? whenCall : otherwiseCall)))
        button->setText(matches ? then : when);
}

void ClientForm::openBtnClick()
{
    toggleCmd(ui->openBtn, tr("打开"), tr("关闭"), DeviceCalls::channelOpen,
              DeviceCalls::channelClose);
}

void ClientForm::playBtnClick()
{
    toggleCmd(ui->playBtn, tr("播放"), tr("暂停"), DeviceCalls::resume, DeviceCalls::pause);
}

void ClientForm::muteBtnClick()
{
    toggleCmd(ui->muteBtn, tr("静音"), tr("取消静音"), DeviceCalls::muteOn, DeviceCalls::muteOff);
}

void ClientForm::sourceBtnClick()
{
    const DeviceCalls::SourceStep step = DeviceCalls::sourceStep(ui->sourceBtn->text());
    if (sendPanelCmd(DeviceCalls::setSource(step.source)))
        ui->sourceBtn->setText(step.nextLabel);
}

void ClientForm::infoBtnClick()
{
    sendPanelCmd(QLatin1String(DeviceCalls::channelInfo));
}

void ClientForm::systemInfoBtnClick()
{
    sendPanelCmd(QLatin1String(DeviceCalls::systemInfoInDetail));
}

void ClientForm::nextBtnClick()
{
    sendPanelCmd(QLatin1String(DeviceCalls::playNext));
}

void ClientForm::prevBtnClick()
{
    sendPanelCmd(QLatin1String(DeviceCalls::playPrev));
}

void ClientForm::playRandomBtnClick()
{
    sendPanelCmd(QLatin1String(DeviceCalls::playRandom));
}

void ClientForm::volAddBtnClick()
{
    sendPanelCmd(QLatin1String(DeviceCalls::volumeUp));
}

void ClientForm::volDecBtnClick()
{
    sendPanelCmd(QLatin1String(DeviceCalls::volumeDown));
}

void ClientForm::playListBtnClick()
{
    sendPanelCmd(QLatin1String(DeviceCalls::playList));
}

void ClientForm::nextAlbumBtnClick()
{
    sendPanelCmd(QLatin1String(DeviceCalls::playNextAlbum));
}

void ClientForm::openPartyBtnClick()
{
    sendPanelCmd(QLatin1String(DeviceCalls::partyOpen));
}

void ClientForm::closePartyBtnClick()
{
    sendPanelCmd(QLatin1String(DeviceCalls::partyClose));
}

void ClientForm::updateBtnClick()
{
    sendPanelCmd(QLatin1String(DeviceCalls::update));
}

void ClientForm::volumeChange()
{
    sendPanelCmd(DeviceCalls::setVolume(ui->volumeSlider->value()));
}

void ClientForm::playTimeChange()
{
    sendPanelCmd(DeviceCalls::seek(ui->timeSlider->value()));
}

DeviceCalls::PlayOptions ClientForm::playOptions() const
{
    return {ui->sourceSpin->value(), ui->tmpPlayCheckBox->isChecked(), ui->tmpPlayVolSpin->value()};
}

void ClientForm::playPosBtnClick()
{
    sendPanelCmd(DeviceCalls::playPosition(ui->mediaPosSpin->value(), playOptions()));
}

void ClientForm::playIdBtnClick()
{
    sendPanelCmd(DeviceCalls::playId(ui->mediaIdSpin->value(), playOptions()));
}

void ClientForm::playUrlBtnClick()
{
    sendPanelCmd(DeviceCalls::playUrl(ui->mediaUrlEdit->text(), ui->albumUrlLineEdit->text(),
                                      playOptions()));
}

void ClientForm::searchAndPlayBtnClick()
{
    sendPanelCmd(DeviceCalls::searchAndPlay(ui->searchEdit->text()));
}

// Empties the device list, typed text included, and broadcasts the probe.
void ClientForm::search()
{
    ui->cmbAddr->clear();
    ui->cmbAddr->clearEditText();
    const quint16 port = portOf(ui->cmbPort);
    qCDebug(lcForm) << "search on port" << port;
    boardcastSend(port, DeviceFinder::probe(), rawEncoding);
}

void ClientForm::searchBtnClick()
{
    search();
}

// The information query follows the probe, framed as the json setting says.
void ClientForm::searchAndInfoBtnClick()
{
    search();
    boardcastSend(portOf(ui->cmbPort), QLatin1String(DeviceCalls::systemInfo), QString());
}
