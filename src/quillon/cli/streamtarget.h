#pragma once

#include <QObject>

// Where a file is streamed to: a channel that takes bytes piece by piece, says how many still
// wait in its buffer, and tells when it has handed some of them on.
class StreamTarget : public QObject
{
    Q_OBJECT

public:
    explicit StreamTarget(QObject *parent = nullptr);

    // Whether the channel took the bytes, which are not logged; when not, lastMessage says why.
    virtual bool sendPiece(const QByteArray &bytes) = 0;
    virtual qint64 bytesToWrite() const = 0;
    virtual QString lastMessage() const = 0;

signals:
    // The system took more of the bytes waiting in the channel's buffer.
    void written();
};
