#pragma once

#include "channelsession.h"
#include "clilog.h"
#include "command.h"
#include "deliverywatch.h"
#include "serialsettings.h"

#include <QTimer>

#include <memory>

class CommandLine;
class FileStream;
class SerialSession;

// send: one buffer to a device as a send row of the page sends it, repeated when asked, and what
// comes back within the wait. Over TCP it is done once the device has acknowledged every byte and
// the connection is closed; through a serial port once the system has taken every byte and the
// port is closed.
class SendCommand : public Command
{
    Q_OBJECT

public:
    struct Settings
    {
        Endpoint endpoint;
        bool tcp = true;
        SerialSettings serial; // set: the buffer goes through this port, not the network
        ChannelSend send;
        QByteArray serialBytes; // what a serial port sends: the buffer, framed when asked
        qint64 wireSize = 0; // bytes each send puts on the wire
        qint64 repeat = 1;
        qint64 intervalMs = 1000;
        qint64 waitMs = 0; // for what comes back after the last send; 0: none awaited
        qint64 connectMs = 5000; // also the longest a peer may take none of what it is owed
    };

    // A stream, when given, is sent instead of the settings' buffer.
    SendCommand(const Settings &settings, LineOutput &output,
                std::unique_ptr<FileStream> stream = nullptr);
    ~SendCommand() override;

    static void declare(CommandLine &line);
    static std::unique_ptr<Command> make(CommandLine &line, LineOutput &output);

    void start() override;

private:
    void sendOnce();
    void sentOnce();
    void streamed(qint64 bytes);
    void lastSent();
    void delivered();
    void failSending(const QString &why);
    QString peerText() const;
    void openSerial();
    void sendSerial();
    void serialWritten();
    StreamTarget &streamTarget();

    const Settings m_settings;
    CliLog m_log;
    ChannelSession m_session;
    DeliveryWatch m_watch;
    std::unique_ptr<FileStream> m_stream;
    std::unique_ptr<SerialSession> m_serial;
    QTimer m_timer;
    QTimer m_serialStall; // runs while a serial port holds bytes it has not handed on
    qint64 m_sent = 0;
    bool m_opened = false;
    bool m_answered = false;
    bool m_allSent = false; // every repeat went to the channel
    bool m_lastSent = false; // and the wait after them is over
};
