#pragma once

#include "channelsession.h"
#include "clilog.h"
#include "command.h"

#include <QTimer>

#include <memory>

class CommandLine;

// send: one buffer to a device as a send row of the page sends it, repeated when asked, and what
// comes back within the wait.
class SendCommand : public Command
{
    Q_OBJECT

public:
    struct Settings
    {
        Endpoint endpoint;
        bool tcp = true;
        ChannelSend send;
        qint64 repeat = 1;
        qint64 intervalMs = 1000;
        qint64 waitMs = 0; // for what comes back after the last send; 0: none awaited
        qint64 connectMs = 5000;
    };

    SendCommand(const Settings &settings, LineOutput &output);

    static void declare(CommandLine &line);
    static std::unique_ptr<Command> make(CommandLine &line, LineOutput &output);

    void start() override;

private:
    void sendOnce();
    void lastSent();

    const Settings m_settings;
    CliLog m_log;
    ChannelSession m_session;
    QTimer m_timer;
    qint64 m_sent = 0;
    bool m_answered = false;
};
