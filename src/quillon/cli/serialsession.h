#pragma once

#include "serialsettings.h"
#include "streamtarget.h"

#include <QSerialPort>
#include <QTimer>

class CliLog;

// One serial port, as a terminal holds it: opened with its settings, sent through, and what
// arrives logged in entries, each the bytes that came together up to an idle gap (or a size, for
// a port that never goes quiet). Tells when it is open, what came, and why it ended: a port that
// cannot be opened or set, or one that vanished (an adapter pulled).
class SerialSession : public StreamTarget
{
    Q_OBJECT

public:
    static constexpr qint64 maxEntry = 64 * 1024; // bytes one entry holds at most
    static constexpr qint64 sendBacklogLimit = 4 * 1024 * 1024; // bytes waiting; more refuse
    static constexpr int closeWaitMs = 2000; // the longest a close waits for the port to take any

    // log may be null: nothing is logged.
    SerialSession(CliLog *log, const SerialSettings &settings, QObject *parent = nullptr);
    ~SerialSession() override;

    const QString &device() const { return m_settings.device; }
    // opened(), or ended() with why, from the event loop.
    void open();
    // Logged as a sent entry; whether the port took the bytes, and when not, lastMessage says why.
    bool send(const QByteArray &bytes);
    bool sendPiece(const QByteArray &bytes) override;
    qint64 bytesToWrite() const override;
    QString lastMessage() const override { return m_lastMessage; }
    // Bytes the port took, in all.
    qint64 taken() const { return m_taken; }

    // Ends the session as a user does: what came is logged, the port closed, and that said.
    void close();

signals:
    void opened();
    // One entry of what arrived, logged.
    void received(const QByteArray &entry);
    void ended(const QString &why);

private:
    QString openPort();
    QString applySettings();
    void readAll();
    void endEntry();
    void failed(QSerialPort::SerialPortError error);
    bool write(const QByteArray &bytes);
    void end(const QString &why);
    void say(const QString &text);

    CliLog *const m_log;
    const SerialSettings m_settings;
    QSerialPort m_port;
    QTimer m_gap;
    QByteArray m_entry; // what came since the last gap
    QString m_lastMessage;
    qint64 m_taken = 0;
    bool m_ended = false;
};
