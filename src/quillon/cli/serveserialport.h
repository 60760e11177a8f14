#pragma once

#include "serialsettings.h"

#include <QObject>

#include <memory>

class CliLog;
class SerialSession;
class ServeAnswers;

// A serial port of a server: every entry that arrives logged and answered by the rules on the
// same port, as a datagram is (no length prefix). Replies waiting for their delay are bounded:
// past the cap one is dropped, and that is said.
class ServeSerialPort : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxDelayedReplies = 10000;

    ServeSerialPort(CliLog &log, ServeAnswers &answers, const SerialSettings &settings,
                    QObject *parent = nullptr);
    ~ServeSerialPort() override;

    const QString &device() const;
    // opened(), or ended() with why, from the event loop.
    void open();
    // Closes the port as the server ends; that is logged.
    void close();

signals:
    void opened();
    // One entry, logged and answered.
    void received();
    void ended(const QString &why);

private:
    void take(const QByteArray &entry);
    void reply(const QByteArray &wire);

    CliLog &m_log;
    ServeAnswers &m_answers;
    std::unique_ptr<SerialSession> m_session;
    int m_delayed = 0;
};
