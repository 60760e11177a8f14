#pragma once

#include "baseform.h"
#include "devicecalls.h"

#include <memory>

class ClientSkt;
class DeviceFinder;
class QAbstractButton;
class QComboBox;
class QTimer;

namespace Ui {
class ClientForm;
}

// The workbench page: connects to a device by TCP or UDP, sends the four buffer rows and the
// timed buffer, broadcasts, drives a music player from its button panel, finds the devices on
// the network, and shows everything in its output log.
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
    bool prepareChannels() override;
    void initDone() override;
    void spareHook() override;
    void send(const QByteArray &data, const QString &encoding, bool show) override;

    virtual void boardcastSend(quint16 port, const QString &data, const QString &encoding);

private slots:
    void trigger(bool checked);
    void unpluged();
    void wrap(bool checked);
    void autoSend();
    void _autoSend();
    void boardcastSend();
    void autoExpand(bool b);
    void autoScroll(bool b);
    void noRecv(bool b);
    void sendDeviceCmd(const QString &cmd);
    void openBtnClick();
    void infoBtnClick();
    void systemInfoBtnClick();
    void copyBtnClick();
    void playBtnClick();
    void nextBtnClick();
    void playRandomBtnClick();
    void prevBtnClick();
    void volAddBtnClick();
    void volDecBtnClick();
    void muteBtnClick();
    void sourceBtnClick();
    void playIdBtnClick();
    void playPosBtnClick();
    void playUrlBtnClick();
    void searchBtnClick();
    void searchAndInfoBtnClick();
    void searchAndPlayBtnClick();
    void playListBtnClick();
    void openPartyBtnClick();
    void closePartyBtnClick();
    void nextAlbumBtnClick();
    void updateBtnClick();
    void volumeChange();
    void playTimeChange();
    void newRecvData2(const QString &ip, quint16 port, const char *data, qint32 len);

private:
    bool openChannel(bool tcp);
    void closeChannel();
    bool hasChannel() const;
    void showLost(bool lost);
    bool wrapsFor(const QString &encoding) const;
    void setAutoSendRunning(bool running);
    void createFinder();
    void relayReports(ClientSkt *source);
    void connectPanel();
    bool sendPanelCmd(const QString &cmd);
    void toggleCmd(QAbstractButton *button, const QString &when, const QString &then,
                   const char *whenCall, const char *otherwiseCall);
    DeviceCalls::PlayOptions playOptions() const;
    void search();
    quint16 portOf(const QComboBox *box) const;

    std::unique_ptr<DeviceFinder> finder; // made by the first broadcast
    ClientSkt *channel = nullptr; // the open channel, no parent; guarded by reentryLock()
    std::unique_ptr<Ui::ClientForm> ui;
    QTimer *autoTimer = nullptr; // child; exists exactly while auto-send runs
    bool wrapJson = false;
};
