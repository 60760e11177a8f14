#pragma once

#include "wiretraffic.h"

#include <QByteArray>
#include <QObject>

class CliLog;
class QTcpSocket;
class ServeAnswers;
struct ReplyRequest;

// One client of a TCP server: its connection, every read and its close logged, the bytes taken
// apart by the length prefix (unless raw) and each unit answered by the rules. What it holds is
// bounded: a unit waits for its bytes up to the longest a prefix counts, and replies wait for a
// client that does not read them up to a cap; past it the client is closed, and that is said.
class ServeClient : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 readPiece = 64 * 1024; // bytes read and logged at most at once
    static constexpr qint64 maxWaitingBytes = 1024 * 1024; // replies not yet taken by the client
    static constexpr int maxDelayedReplies = 1000; // replies waiting for their delay

    // Takes socket, a connection just accepted.
    ServeClient(QTcpSocket *socket, CliLog &log, ServeAnswers &answers, QObject *parent = nullptr);
    ~ServeClient() override;

    // Logs the opening and starts reading; the traffic signal is connected by then.
    void start();
    // Closes the connection as the server ends; the close is logged and recorded.
    void close();

signals:
    // One read, logged; its traffic was reported before.
    void received();
    // What went on the wire, right after its dump; the connection's start and end too.
    void traffic(const WireTraffic &report);
    // The connection is closed and logged; the client may go.
    void closed();

private:
    void readAll();
    void take(const QByteArray &unit);
    void reply(const QByteArray &wire);
    enum class Ending { Gently, Abruptly };
    // closer: who closed first, for the capture (Sent: this server).
    void end(const QString &why, Ending ending = Ending::Abruptly,
             CaptureDirection closer = CaptureDirection::Sent);
    void report(WireTraffic::Kind kind, CaptureDirection direction, const QByteArray &bytes);
    QString peerText() const;

    QTcpSocket *m_socket = nullptr;
    CliLog &m_log;
    ServeAnswers &m_answers;
    CaptureEndpoint m_local;
    CaptureEndpoint m_peer;
    QByteArray m_stream; // the start of a unit whose bytes have not all come
    qint64 m_delayedBytes = 0; // in replies waiting for their delay
    int m_delayed = 0;
    bool m_closed = false;
};
