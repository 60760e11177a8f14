// What a connection's peer has acknowledged, read from the system's queue for it.
#include "acknowledgedbytes.h"

#include <QAbstractSocket>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <linux/sockios.h>
#include <sys/ioctl.h>
#include <unistd.h>
#endif

AcknowledgedBytes::~AcknowledgedBytes()
{
    release();
}

void AcknowledgedBytes::follow(const QAbstractSocket &socket)
{
#ifdef Q_OS_LINUX
    if (m_descriptor < 0 && socket.isValid())
        m_descriptor = ::fcntl(static_cast<int>(socket.socketDescriptor()), F_DUPFD_CLOEXEC, 0);
#else
    Q_UNUSED(socket)
#endif
}

qint64 AcknowledgedBytes::count()
{
#ifdef Q_OS_LINUX
    // The queue holds what the system has not sent yet and what the peer has not acknowledged.
    int queued = 0;
    if (m_descriptor >= 0 && ::ioctl(m_descriptor, SIOCOUTQ, &queued) == 0)
        m_acknowledged = m_written - queued;
    return m_acknowledged;
#else
    return m_written;
#endif
}

void AcknowledgedBytes::release()
{
#ifdef Q_OS_LINUX
    if (m_descriptor < 0)
        return;
    count();
    ::close(m_descriptor);
    m_descriptor = -1;
#endif
}
