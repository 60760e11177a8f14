#pragma once

#include "autosender.h"
#include "baseform.h"
#include "devicecalls.h"
#include "devicepanel.h"
#include "devicesearch.h"
#include "frametips.h"

#include <memory>

class CaptureWriter;
class ClientSkt;
class ConnectionControls;
class LogFilesButton;
struct WireTraffic;
class DeviceFinder;
enum class Framing;

namespace Ui {
class ClientForm;
}

// The workbench page: connects to a device by TCP or UDP, sends the four buffer rows, frames
// what it sends, broadcasts, and shows everything in its output log. What its connection
// controls show, the device panel, the device search and auto-send each live in a class of their
// own; the page's slots named after those controls hand over to them.
class ClientForm : public BaseForm
{
    Q_OBJECT

public:
    explicit ClientForm(QWidget *parent = nullptr, Qt::WindowFlags flags = {});
    ~ClientForm() override;

signals:
    void updateNoteText(const QString &text);

protected:
    bool wireWidgets() override;
    bool prepareChannels() override { return true; } // channels open on demand
    void initDone() override { }
    void spareHook() override { }
    void send(const QByteArray &data, const QString &encoding, bool show) override;

    virtual void boardcastSend(quint16 port, const QString &data, const QString &encoding);

private slots:
    void trigger(bool checked);
    void unpluged();
    void wrap(bool checked);
    void autoSend() { m_autoSender->toggle(hasChannel()); }
    void _autoSend() { m_autoSender->sendOnce(); }
    void boardcastSend() { m_search->broadcastBuffer(); }
    void autoExpand(bool b) { logger().setAutoExpand(b); }
    void autoScroll(bool b) { logger().setAutoScroll(b); }
    void noRecv(bool b) { logger().setNoRecv(b); }
    void sendDeviceCmd(const QString &cmd) { send(cmd.toUtf8(), QString(), true); }
    void openBtnClick() { m_panel->toggleChannel(); }
    void infoBtnClick() { m_panel->sendFixedCall(DeviceCalls::channelInfo); }
    void systemInfoBtnClick() { m_panel->sendFixedCall(DeviceCalls::systemInfoInDetail); }
    void copyBtnClick();
    void playBtnClick() { m_panel->togglePlay(); }
    void nextBtnClick() { m_panel->sendFixedCall(DeviceCalls::playNext); }
    void playRandomBtnClick() { m_panel->sendFixedCall(DeviceCalls::playRandom); }
    void prevBtnClick() { m_panel->sendFixedCall(DeviceCalls::playPrev); }
    void volAddBtnClick() { m_panel->sendFixedCall(DeviceCalls::volumeUp); }
    void volDecBtnClick() { m_panel->sendFixedCall(DeviceCalls::volumeDown); }
    void muteBtnClick() { m_panel->toggleMute(); }
    void sourceBtnClick() { m_panel->cycleSource(); }
    void playIdBtnClick() { m_panel->playId(); }
    void playPosBtnClick() { m_panel->playPosition(); }
    void playUrlBtnClick() { m_panel->playUrl(); }
    void searchBtnClick() { m_search->search(); }
    void searchAndInfoBtnClick() { m_search->searchWithInfo(); }
    void searchAndPlayBtnClick() { m_panel->searchAndPlay(); }
    void playListBtnClick() { m_panel->sendFixedCall(DeviceCalls::playList); }
    void openPartyBtnClick() { m_panel->sendFixedCall(DeviceCalls::partyOpen); }
    void closePartyBtnClick() { m_panel->sendFixedCall(DeviceCalls::partyClose); }
    void nextAlbumBtnClick() { m_panel->sendFixedCall(DeviceCalls::playNextAlbum); }
    void updateBtnClick() { m_panel->sendFixedCall(DeviceCalls::update); }
    void volumeChange() { m_panel->sendVolume(); }
    void playTimeChange() { m_panel->seek(); }
    // The answer's source port says nothing about the device's own ports.
    void newRecvData2(const QString &ip, [[maybe_unused]] quint16 port, const char *data,
                      qint32 len)
    {
        m_search->takeAnswer(ip, data, len);
    }

private:
    bool openChannel(bool tcp);
    void closeChannel();
    bool hasChannel() const { return channel != nullptr; }
    void connectPanel();
    Framing framing(const QString &encoding) const;
    void createBroadcastChannel();
    void relayReports(ClientSkt *source);
    void addLogFilesButton();
    void record(bool on);
    // A channel's bytes on the wire: into the capture while it records, and their frames into
    // the tool tip of the dump just logged.
    void takeTraffic(const WireTraffic &traffic);

    // The finder and its broadcast channel, made by the first broadcast.
    std::unique_ptr<DeviceFinder> m_finder;
    ClientSkt *channel = nullptr; // the open channel, no parent; guarded by reentryLock()
    std::unique_ptr<Ui::ClientForm> m_ui;
    // Declared after m_ui, whose widgets they use, so they are destroyed first.
    std::unique_ptr<ConnectionControls> m_controls;
    std::unique_ptr<DevicePanel> m_panel;
    std::unique_ptr<DeviceSearch> m_search;
    std::unique_ptr<AutoSender> m_autoSender;
    CaptureWriter *m_capture; // a child: it writes what waits once the page is gone
    LogFilesButton *m_filesButton = nullptr; // in the counters' row
    FrameTips m_frameTips; // of the client channel's connection
    bool wrapJson = false;
};
