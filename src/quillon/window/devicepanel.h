#pragma once

#include "devicecalls.h"

#include <QObject>

#include <functional>

class QAbstractButton;

namespace Ui {
class ClientForm;
}

// The page's music-player panel: every control sends one device call through the page, and
// nothing at all while no channel is open. The toggle and source buttons keep the panel's only
// state in their labels, which name what the next click does.
class DevicePanel : public QObject
{
    Q_OBJECT

public:
    // Hands a call to the page; false when no channel is open, and then nothing went.
    using SendCall = std::function<bool(const QString &call)>;

    // Uses the panel's widgets of ui, which outlives the panel.
    explicit DevicePanel(const Ui::ClientForm &ui, SendCall sendCall, QObject *parent = nullptr);

    void sendFixedCall(const char *call);
    void toggleChannel();
    void togglePlay();
    void toggleMute();
    void cycleSource();
    void sendVolume();
    void seek();
    void playPosition();
    void playId();
    void playUrl();
    void searchAndPlay();

private:
    bool sendCall(const QString &call);
    void toggle(QAbstractButton *button, const char *when, const char *then, const char *whenCall,
                const char *otherwiseCall);
    DeviceCalls::PlayOptions playOptions() const;

    const Ui::ClientForm &m_ui;
    SendCall m_sendCall;
};
