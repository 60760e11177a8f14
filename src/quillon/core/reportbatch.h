#pragma once

#include <QObject>
#include <QPointer>

#include <functional>
#include <vector>

// A run of reports that come together, such as a socket drained of every datagram waiting.
// While one is open, a receiver may hold back what it pays per report on screen or on disk
// (rows, labels, file appends) and pay it once when the run closes, still before control goes
// back to the event loop. Outside a run everything happens at once, as before. Runs nest; only
// the outermost one's end runs the held-back work. GUI thread only.
class ReportBatch
{
public:
    ReportBatch();
    ~ReportBatch();
    Q_DISABLE_COPY_MOVE(ReportBatch)

    static bool isOpen();
    // Runs work when the outermost run closes, or at once when none is open. Work deferred
    // again for the same context before that runs only once, in the place of its first request;
    // work of a context destroyed meanwhile does not run.
    static void defer(QObject *context, const std::function<void()> &work);

private:
    struct Deferred
    {
        QPointer<QObject> context;
        std::function<void()> work;
    };

    static void runDeferred();

    static int s_depth;
    static std::vector<Deferred> s_deferred;
    static size_t s_next; // the first deferred work not run yet
};
