#pragma once

#include <QtGlobal>

class QAbstractSocket;

// How many of the bytes the system took for a connection its peer has acknowledged. Qt closes its
// descriptor when the connection fails, before it says so; this keeps a descriptor of its own to
// the socket, so that the count is read then too. That descriptor holds the socket open: it is
// released before the connection is meant to close. Where the system does not tell, the bytes it
// took are all that is known.
class AcknowledgedBytes
{
public:
    AcknowledgedBytes() = default;
    ~AcknowledgedBytes();
    Q_DISABLE_COPY_MOVE(AcknowledgedBytes)

    // From now on, the connected socket's.
    void follow(const QAbstractSocket &socket);
    // The system took this many more bytes.
    void written(qint64 bytes) { m_written += bytes; }
    // As of now; once released, as of the release.
    qint64 count();
    void release();

private:
    int m_descriptor = -1;
    qint64 m_written = 0;
    qint64 m_acknowledged = 0;
};
