// A file streamed through a connection: read as the connection takes it, never whole.
#include "filestream.h"

#include "streamtarget.h"

#include <QFile>

namespace {

constexpr qint64 pieceSize = 64 * 1024; // bytes read and handed on at a time
// Bytes left waiting in Qt's buffer before the next piece is read: enough to keep the system's
// queue full between two of Qt's writes, little beside a file of hundreds of megabytes.
constexpr qint64 queueLimit = 1024 * 1024;

} // namespace

FileStream::FileStream(std::unique_ptr<QFile> file, const QByteArray &head, QObject *parent)
    : QObject(parent)
    , m_file(std::move(file))
    , m_size(m_file->isSequential() ? -1 : m_file->size())
    , m_head(head)
{
}

FileStream::~FileStream() = default;

QString FileStream::path() const
{
    return m_file->fileName();
}

void FileStream::sendThrough(StreamTarget &channel)
{
    m_sent = 0;
    // The head is the file's start: read again from there when it has gone already.
    if (m_head.isEmpty() && !m_file->seek(0)) {
        emit failed(QStringLiteral("cannot read %1 again: %2").arg(path(), m_file->errorString()));
        return;
    }
    m_channel = &channel;
    connect(m_channel, &StreamTarget::written, this, &FileStream::pump);
    pump();
}

// The connection's taking bytes out of Qt's buffer calls for the next pieces.
void FileStream::pump()
{
    while (m_channel && m_channel->bytesToWrite() < queueLimit) {
        const QByteArray piece
            = m_head.isEmpty() ? m_file->read(pieceSize) : std::exchange(m_head, {});
        if (piece.isEmpty()) {
            ended();
            return;
        }
        if (!m_channel->sendPiece(piece)) {
            const QString why = m_channel->lastMessage();
            stop();
            emit failed(why);
            return;
        }
        m_sent += piece.size();
    }
}

// Nothing more came from the file: its end, or a failed read.
void FileStream::ended()
{
    const qint64 sent = m_sent;
    stop();
    if (m_file->error() != QFileDevice::NoError)
        emit failed(QStringLiteral("cannot read %1: %2").arg(path(), m_file->errorString()));
    else if (m_size >= 0 && sent != m_size)
        emit failed(QStringLiteral("%1 changed while it was sent: %2 bytes, not %3")
                        .arg(path())
                        .arg(sent)
                        .arg(m_size));
    else
        emit done(sent);
}

void FileStream::stop()
{
    if (m_channel)
        disconnect(m_channel, &StreamTarget::written, this, &FileStream::pump);
    m_channel = nullptr;
}
