#pragma once

#include <QObject>

#include <chrono>
#include <functional>

// Work that comes in floods, one piece at a time (a datagram read, a queued datagram taken), done
// in slices of time: when a slice runs out the event loop gets its turn (painting, input, timers)
// and a queued call resumes the work, so a flood never freezes the window.
class SlicedLoop
{
public:
    using Step = std::function<bool()>; // does one piece of work; false when none was left
    using Resume = std::function<void()>; // what the queued call runs, usually the owner's handler

    // The queued call is the context's: it is dropped when the context is gone.
    SlicedLoop(QObject *context, std::chrono::milliseconds slice, Step step, Resume resume);
    Q_DISABLE_COPY_MOVE(SlicedLoop)

    // Steps until a step finds nothing left (true), or until the slice has run out (false); then
    // one queued call of resume follows, however many slices run out before it runs.
    bool run();

private:
    QObject *const m_context;
    const std::chrono::milliseconds m_slice;
    const Step m_step;
    const Resume m_resume;
    bool m_resumeQueued = false;
};
