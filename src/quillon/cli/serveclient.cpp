// A client of a TCP server: read, taken apart, answered, and kept within bounds.
#include "serveclient.h"

#include "clilog.h"
#include "codec.h"
#include "framedecoder.h"
#include "serveanswers.h"
#include "wireencoding.h"

#include <QTcpSocket>
#include <QTimer>

ServeClient::ServeClient(QTcpSocket *socket, CliLog &log, ServeAnswers &answers, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
    , m_log(log)
    , m_answers(answers)
    , m_local {socket->localAddress(), socket->localPort()}
    , m_peer {socket->peerAddress(), socket->peerPort()}
{
    m_socket->setParent(this);
    // Qt buffers no more than one piece: the rest waits in the system, which slows the sender.
    m_socket->setReadBufferSize(readPiece);
    connect(m_socket, &QTcpSocket::readyRead, this, &ServeClient::readAll);
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        end(QStringLiteral("closed by the peer"), Ending::Abruptly, CaptureDirection::Received);
    });
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (m_socket->error() != QAbstractSocket::RemoteHostClosedError)
            end(m_socket->errorString());
    });
}

// Bytes that came with the connection wait in Qt's buffer or the system's: read after the
// opening is logged.
void ServeClient::start()
{
    m_log.message(QStringLiteral("TCP connection from %1 accepted").arg(peerText()));
    report(WireTraffic::TcpOpened, CaptureDirection::Received, {});
    QMetaObject::invokeMethod(this, &ServeClient::readAll, Qt::QueuedConnection);
}

ServeClient::~ServeClient()
{
    m_socket->disconnect(this);
}

void ServeClient::close()
{
    end(QStringLiteral("closed as the server ends"), Ending::Gently);
}

// Qt raises readyRead only for bytes new to its buffer: whatever waits is taken now.
void ServeClient::readAll()
{
    while (!m_closed && m_socket->bytesAvailable() > 0) {
        const QByteArray piece = m_socket->read(readPiece);
        if (piece.isEmpty())
            return;
        m_log.dump(dumpTitle(m_peer.address, m_peer.port, false, true), piece.constData(),
                   static_cast<quint32>(piece.size()));
        report(WireTraffic::Tcp, CaptureDirection::Received, piece);
        if (m_answers.isRaw()) {
            take(piece);
        } else {
            // A unit is at most a prefix and what it counts: the stream never holds more than
            // that and one piece.
            m_stream += piece;
            QByteArray unit;
            while (!m_closed && takeLengthPrefixed(m_stream, unit))
                take(unit);
        }
        // Counted once answered: the read that reaches the count has its reply.
        emit received();
    }
}

void ServeClient::take(const QByteArray &unit)
{
    ServeAnswers::Reply answer;
    if (!m_answers.respond(unit, true, m_log, answer))
        return;
    const QByteArray &wire = answer.wire;
    if (!answer.error.isEmpty()) {
        m_log.message(QStringLiteral("no reply to %1: %2").arg(peerText(), answer.error));
        return;
    }
    if (answer.delayMs == 0) {
        reply(wire);
        return;
    }
    if (m_delayed >= maxDelayedReplies
        || m_delayedBytes + m_socket->bytesToWrite() + wire.size() > maxWaitingBytes) {
        end(QStringLiteral("closed: %1 replies wait for their delay").arg(m_delayed));
        return;
    }
    ++m_delayed;
    m_delayedBytes += wire.size();
    // Timed by the client: a reply whose client went goes with it.
    QTimer::singleShot(answer.delayMs, this, [this, wire] {
        --m_delayed;
        m_delayedBytes -= wire.size();
        reply(wire);
    });
}

void ServeClient::reply(const QByteArray &wire)
{
    if (m_closed)
        return;
    if (m_socket->bytesToWrite() + m_delayedBytes + wire.size() > maxWaitingBytes) {
        end(QStringLiteral("closed: it does not read its replies (%1 bytes wait)")
                .arg(m_socket->bytesToWrite()));
        return;
    }
    if (m_socket->write(wire) != wire.size()) {
        m_log.message(
            QStringLiteral("reply to %1 not sent: %2").arg(peerText(), m_socket->errorString()));
        return;
    }
    m_log.dump(dumpTitle(m_peer.address, m_peer.port, true, true), wire.constData(),
               static_cast<quint32>(wire.size()));
    report(WireTraffic::Tcp, CaptureDirection::Sent, wire);
}

// Once: the close is logged and recorded. A client that misbehaved is cut off, unread bytes and
// all; at the server's end the replies already written still go out.
void ServeClient::end(const QString &why, Ending ending, CaptureDirection closer)
{
    if (m_closed)
        return;
    m_closed = true;
    m_socket->disconnect(this);
    if (ending == Ending::Gently)
        m_socket->disconnectFromHost();
    else
        m_socket->abort();
    m_log.message(QStringLiteral("TCP connection from %1 %2").arg(peerText(), why));
    report(WireTraffic::TcpClosed, closer, {});
    emit closed();
}

void ServeClient::report(WireTraffic::Kind kind, CaptureDirection direction,
                         const QByteArray &bytes)
{
    WireTraffic report;
    report.kind = kind;
    report.direction = direction;
    report.local = m_local;
    report.peer = m_peer;
    report.data = bytes.constData();
    report.len = bytes.size();
    report.opener = TcpOpener::Peer;
    emit traffic(report);
}

QString ServeClient::peerText() const
{
    return QStringLiteral("%1:%2").arg(peerAddressText(m_peer.address)).arg(m_peer.port);
}
