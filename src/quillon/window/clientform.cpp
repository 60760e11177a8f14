// The workbench page: its wiring, the client channel's life, and what goes on the wire.
#include "clientform.h"

#include "capturewriter.h"
#include "clientskt.h"
#include "codec.h"
#include "codecwidgets.h"
#include "connectioncontrols.h"
#include "devicefinder.h"
#include "framing.h"
#include "logfilesbutton.h"
#include "trace.h"
#include "ui_clientform.h"

#include <QHostAddress>
#include <QShortcut>

#include <mutex>
#include <utility>

namespace {

constexpr std::chrono::milliseconds sendLockWait(1000); // a send or broadcast waits for the lock

bool isDeviceAddress(const QString &text)
{
    QHostAddress address;
    return address.setAddress(text.trimmed()) && address.protocol() == QAbstractSocket::IPv4Protocol
        && address != QHostAddress(QHostAddress::AnyIPv4);
}

// A frame built by the page or left to the channel: either way the channel is told.
quint8 channelMode(Framing framing)
{
    return framing == Framing::DeviceFrame ? ClientSkt::ModeJson : 0;
}

} // namespace

ClientForm::ClientForm(QWidget *parent, Qt::WindowFlags flags)
    : BaseForm(parent, flags)
    , m_ui(std::make_unique<Ui::ClientForm>())
    , m_capture(new CaptureWriter(this))
{
    m_capture->setObjectName(QStringLiteral("captureWriter"));
    m_ui->setupUi(this);
    m_controls = std::make_unique<ConnectionControls>(*m_ui);
    m_panel = std::make_unique<DevicePanel>(*m_ui, [this](const QString &call) {
        if (!hasChannel())
            return false;
        sendDeviceCmd(call);
        return true;
    });
    m_search = std::make_unique<DeviceSearch>(
        DeviceSearch::Controls {m_ui->cmbAddr, m_ui->cmbPort, m_ui->boardCastData,
                                m_ui->boardcastPort, m_ui->boardCastJson},
        [this](quint16 port, const QString &data, const QString &encoding) {
            boardcastSend(port, data, encoding);
        });
    m_autoSender = std::make_unique<AutoSender>(
        AutoSender::Controls {m_ui->autoSend, m_ui->autoSendBuf, m_ui->spinBox, m_ui->checkBoxAuto},
        [this](const QByteArray &data, const QString &encoding) { send(data, encoding, false); },
        this);
    // The first device search runs once the event loop does, after init().
    QMetaObject::invokeMethod(this, &ClientForm::searchBtnClick, Qt::QueuedConnection);
}

ClientForm::~ClientForm()
{
    closeChannel();
}

bool ClientForm::wireWidgets()
{
    setCounterLabels(m_ui->labRecv, m_ui->labSend);
    setDroppedLabel(m_ui->labDropped, tr("丢弃: %1"));
    // Writing the daily log file stays reachable through Ctrl+W.
    m_ui->chkLog->hide();
    setupOutput(m_ui->chkLog, m_ui->btnClear, m_ui->treeOutput, m_ui->txtOutput);
    addLogFilesButton();
    QLineEdit *const edits[] = {m_ui->edtBuf0, m_ui->edtBuf1, m_ui->edtBuf2, m_ui->edtBuf3};
    QAbstractButton *const buttons[]
        = {m_ui->btnSend0, m_ui->btnSend1, m_ui->btnSend2, m_ui->btnSend3};
    for (int row = 0; row < int(std::size(edits)); ++row)
        addSendRow(row, edits[row], buttons[row], nullptr);

    connect(m_ui->btnTcp, &QAbstractButton::clicked, this, &ClientForm::trigger);
    connect(m_ui->btnUdp, &QAbstractButton::clicked, this, &ClientForm::trigger);
    connect(m_ui->checkBox, &QAbstractButton::clicked, this, &ClientForm::wrap);
    connect(m_ui->autoSend, &QAbstractButton::clicked, this, &ClientForm::autoSend);
    connect(m_ui->boardcastBtn, &QAbstractButton::clicked, this,
            QOverload<>::of(&ClientForm::boardcastSend));
    // The volume does not track: a drag sends on release, each key or page step at once.
    connect(m_ui->volumeSlider, &QAbstractSlider::valueChanged, this, &ClientForm::volumeChange);
    connect(m_ui->timeSlider, &QAbstractSlider::sliderReleased, this, &ClientForm::playTimeChange);
    // wrap() takes the json setting from the box.
    emit m_ui->checkBox->clicked(m_ui->checkBox->isChecked());

    connectPanel();
    connect(m_ui->copyBtn, &QAbstractButton::clicked, this, &ClientForm::copyBtnClick);
    connect(m_ui->autoExpandBox, &QAbstractButton::clicked, this, &ClientForm::autoExpand);
    connect(m_ui->noRecvBox, &QAbstractButton::clicked, this, &ClientForm::noRecv);
    connect(m_ui->autoScrollCheckBox, &QAbstractButton::clicked, this, &ClientForm::autoScroll);
    // The logger's scroll and hide-received flags already match their boxes.
    autoExpand(m_ui->autoExpandBox->isChecked());
    return true;
}

// Each panel and search button to its slot, which hands the click to the panel or the search.
void ClientForm::connectPanel()
{
    const std::pair<QAbstractButton *, void (ClientForm::*)()> clicks[] = {
        {m_ui->openBtn, &ClientForm::openBtnClick},
        {m_ui->infoBtn, &ClientForm::infoBtnClick},
        {m_ui->systemInfoBtn, &ClientForm::systemInfoBtnClick},
        {m_ui->playBtn, &ClientForm::playBtnClick},
        {m_ui->nextBtn, &ClientForm::nextBtnClick},
        {m_ui->playRandomBtn, &ClientForm::playRandomBtnClick},
        {m_ui->prevBtn, &ClientForm::prevBtnClick},
        {m_ui->volAddBtn, &ClientForm::volAddBtnClick},
        {m_ui->volDecBtn, &ClientForm::volDecBtnClick},
        {m_ui->muteBtn, &ClientForm::muteBtnClick},
        {m_ui->sourceBtn, &ClientForm::sourceBtnClick},
        {m_ui->playIdBtn, &ClientForm::playIdBtnClick},
        {m_ui->playPosBtn, &ClientForm::playPosBtnClick},
        {m_ui->playUrlBtn, &ClientForm::playUrlBtnClick},
        {m_ui->searchBtn, &ClientForm::searchBtnClick},
        {m_ui->searchAndInfoBtn, &ClientForm::searchAndInfoBtnClick},
        {m_ui->searchAndPlayBtn, &ClientForm::searchAndPlayBtnClick},
        {m_ui->playListBtn, &ClientForm::playListBtnClick},
        {m_ui->openPartyBtn, &ClientForm::openPartyBtnClick},
        {m_ui->closePartyBtn, &ClientForm::closePartyBtnClick},
        {m_ui->nextAlbumBtn, &ClientForm::nextAlbumBtnClick},
        {m_ui->updateBtn, &ClientForm::updateBtnClick},
    };
    for (const auto &[button, slot] : clicks)
        connect(button, &QAbstractButton::clicked, this, slot);
}

// At the end of the counters' row. Ctrl+Shift+W records, beside Ctrl+W for the daily file.
void ClientForm::addLogFilesButton()
{
    DailyLogWriter &log = logger().fileWriter();
    m_filesButton = new LogFilesButton(
        m_ui->chkLog,
        {[&log] { return log.folderPath(); },
         [&log] { return DailyLogFile::pathIn(log.folderPath(), log.now().date()); },
         [&log] { return CaptureFile::pathIn(log.folderPath(), log.now().date()); }},
        this);
    m_ui->layout2->addWidget(m_filesButton);
    connect(m_filesButton->recordAction(), &QAction::toggled, this, &ClientForm::record);
    auto *recordKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_W), this);
    connect(recordKey, &QShortcut::activated, m_filesButton->recordAction(), &QAction::trigger);
    connect(m_capture, &CaptureWriter::message, this,
            QOverload<const QString &>::of(&ClientForm::output));
    connect(m_capture, &CaptureWriter::mended, this,
            QOverload<const QString &>::of(&ClientForm::output));
}

// The capture goes where the daily file does, in the folder of the moment it starts.
void ClientForm::record(bool on)
{
    qCDebug(lcForm) << "record capture" << on;
    if (on)
        m_capture->setFolder(logger().fileWriter().folderPath());
}

void ClientForm::takeTraffic(const WireTraffic &traffic)
{
    if (traffic.carriesBytes())
        logger().setLastDumpTip(m_frameTips.tip(traffic));
    if (m_filesButton->isRecording())
        m_capture->record(traffic,
                          traffic.carriesBytes() ? logger().lastDumpTime()
                                                 : logger().fileWriter().now());
}

// The TCP or UDP toggle was clicked.
void ClientForm::trigger(bool checked)
{
    // Any sender but the TCP button counts as the UDP one, so a click-back always has a target.
    const bool tcp = sender() == m_ui->btnTcp;
    QAbstractButton *toggle = tcp ? m_ui->btnTcp : m_ui->btnUdp;
    if (checked && !isDeviceAddress(m_ui->cmbAddr->currentText())) {
        qCDebug(lcForm) << "refused device address" << m_ui->cmbAddr->currentText();
        toggle->setChecked(false);
        emit output(tr("device ip is invalid!"));
        return;
    }
    closeChannel();
    m_controls->showChosen(tcp, checked);
    if (checked) {
        if (openChannel(tcp)) {
            send(DeviceFinder::probe().toUtf8(), encodingText(BufferEncoding::SendBufferSyntax),
                 false);
            // Starts auto-send, or stops one left running by a lost connection.
            autoSend();
        } else {
            // Unchecks the toggle and so runs trigger(false), which restores the idle controls.
            toggle->click();
        }
    }
    m_controls->showFrames();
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
        if (!parseEndpoint(m_ui->cmbAddr, m_ui->cmbPort, endpoint)) {
            qCDebug(lcForm) << "refused port" << m_ui->cmbPort->currentText();
            return false;
        }
        if (tcp)
            opened = new ClientSktTcp;
        else
            opened = new ClientSktUdp;
        channel = opened;
        m_frameTips.reset();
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
    m_autoSender->stop();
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
        m_controls->showLost(true);
    source->disconnect(this);
    source->deleteLater();
}

// The "json" box. A change while connected drops the connection, as a new framing starts anew.
void ClientForm::wrap(bool checked)
{
    Q_UNUSED(checked)
    wrapJson = m_ui->checkBox->isChecked();
    if (!channel)
        return;
    closeChannel();
    m_ui->btnUdp->setChecked(false);
    m_ui->btnTcp->setChecked(false);
}

void ClientForm::send(const QByteArray &data, const QString &encoding, bool show)
{
    qCDebug(lcForm) << "send" << data;
    if (!channel)
        return;
    std::unique_lock<QMutex> locked(reentryLock(), sendLockWait);
    if (!locked)
        return;
    const ChannelSend out = channelSend(data, framing(encoding), m_ui->channelSpin->value(),
                                        m_ui->btnTcp->isChecked(), m_ui->checkBoxRaw->isChecked());
    if (!out.error.isEmpty()) {
        emit output(out.error);
        return;
    }
    // A UDP channel that loses its socket here reports unpluged() only after this returns.
    channel->send(out.bytes, out.mode);
    locked.unlock();
    // The detail view shows the dump just logged for the send, with its payload as text.
    if (show)
        logger().showLastDump(QStringLiteral("\nASCII: "));
}

Framing ClientForm::framing(const QString &encoding) const
{
    return chooseFraming(encoding, wrapJson, m_ui->checkBoxRaw->isChecked());
}

void ClientForm::boardcastSend(quint16 port, const QString &data, const QString &encoding)
{
    qCDebug(lcForm) << "boardcast" << port << data;
    if (!m_finder)
        createBroadcastChannel();
    std::unique_lock<QMutex> locked(reentryLock(), sendLockWait);
    if (!locked)
        return;
    // Any wrapping is the channel's; a broadcast never takes the length prefix.
    m_finder->broadcast(port, data, channelMode(framing(encoding)));
}

// Made by the first broadcast; its channel lives as long as the form.
void ClientForm::createBroadcastChannel()
{
    m_finder = std::make_unique<DeviceFinder>();
    relayReports(m_finder->channel());
    connect(m_finder->channel(), &ClientSktUdp::newRecvData, this, &ClientForm::newRecvData2);
}

// A channel's messages and dumps go to the log, its byte counts and losses to the counters.
void ClientForm::relayReports(ClientSkt *source)
{
    connect(source, &ClientSkt::message, this, QOverload<const QString &>::of(&ClientForm::output));
    connect(source, &ClientSkt::dumpbin, this,
            QOverload<const QString &, const char *, quint32>::of(&ClientForm::output));
    connect(source, &ClientSkt::countRecv, this, &ClientForm::countRecv);
    connect(source, &ClientSkt::countSend, this, &ClientForm::countSend);
    connect(source, &ClientSkt::dropped, this, &ClientForm::countDropped);
    connect(source, &ClientSkt::traffic, this, &ClientForm::takeTraffic);
}

// "ToNote": the whole log, every entry followed by its children, one per line.
void ClientForm::copyBtnClick()
{
    logger().showRows(); // rows held back during a flood belong to the log too
    QStringList lines;
    const QTreeWidget *list = m_ui->treeOutput;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *entry = list->topLevelItem(i);
        lines << entry->text(0);
        for (int j = 0; j < entry->childCount(); ++j)
            lines << entry->child(j)->text(0);
    }
    emit updateNoteText(lines.join(QLatin1Char('\n')));
}
