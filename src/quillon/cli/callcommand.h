#pragma once

#include "channelsession.h"
#include "command.h"

#include <QTimer>

#include <memory>

class CommandLine;

// call: one device JSON call as the panel makes it (framed, and prefixed over TCP), and the
// device's answer taken out of its frame. The answer is what the called endpoint sends back:
// not a datagram from anywhere else, nor the call itself coming back.
class CallCommand : public Command
{
    Q_OBJECT

public:
    struct Settings
    {
        Endpoint endpoint;
        bool tcp = true;
        ChannelSend send;
        qint64 waitMs = 2000;
    };

    CallCommand(const Settings &settings, LineOutput &output);

    static void declare(CommandLine &line);
    static std::unique_ptr<Command> make(CommandLine &line, LineOutput &output);
    // {"call":METHOD} or {"call":METHOD,"arg":ARGS}, "call" first as the panel writes it.
    static QByteArray callText(const QString &method, const QByteArray &args);

    void start() override;

private:
    void take(const QByteArray &bytes, ChannelSession::Origin origin, const Endpoint &from);
    void consider(const QByteArray &unit, const Endpoint &from);
    void ignore(const QString &why, const QByteArray &bytes, const Endpoint &from);
    void answer(const QByteArray &unit);

    const Settings m_settings;
    ChannelSession m_session;
    QTimer m_timer;
    QByteArray m_stream; // TCP: what came so far of the prefixed answer
};
