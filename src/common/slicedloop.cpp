// The time-sliced loop both programs read their floods of datagrams with.
#include "slicedloop.h"

#include <QDeadlineTimer>

#include <utility>

SlicedLoop::SlicedLoop(QObject *context, std::chrono::milliseconds slice, Step step, Resume resume)
    : m_context(context)
    , m_slice(slice)
    , m_step(std::move(step))
    , m_resume(std::move(resume))
{
}

bool SlicedLoop::run()
{
    // The clock is read after a step, so even a slice of 0 ms gets one piece done.
    const QDeadlineTimer deadline(m_slice, Qt::PreciseTimer);
    do {
        if (!m_step())
            return true;
    } while (!deadline.hasExpired());
    if (!m_resumeQueued) {
        m_resumeQueued = true;
        QMetaObject::invokeMethod(
            m_context,
            [this] {
                // Cleared before the handler, which may call run() again: a slice running out in
                // there must be able to queue the next call.
                m_resumeQueued = false;
                m_resume();
            },
            Qt::QueuedConnection);
    }
    return false;
}
