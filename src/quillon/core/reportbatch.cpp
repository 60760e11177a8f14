// Runs of reports whose on-screen and on-disk work is paid once, when the run closes.
#include "reportbatch.h"

#include <algorithm>
#include <utility>

int ReportBatch::s_depth = 0;
std::vector<ReportBatch::Deferred> ReportBatch::s_deferred;
size_t ReportBatch::s_next = 0;

ReportBatch::ReportBatch()
{
    ++s_depth;
}

ReportBatch::~ReportBatch()
{
    if (s_depth == 1)
        runDeferred();
    --s_depth;
}

bool ReportBatch::isOpen()
{
    return s_depth > 0;
}

void ReportBatch::defer(QObject *context, const std::function<void()> &work)
{
    if (!isOpen()) {
        work();
        return;
    }
    const bool known = std::any_of(s_deferred.cbegin() + s_next, s_deferred.cend(),
                                   [context](const Deferred &d) { return d.context == context; });
    if (!known)
        s_deferred.push_back({context, work});
}

// Still inside the run: work deferred while this runs (a flush that reports again) joins the
// queue behind what has not run yet, and runs in this same pass.
void ReportBatch::runDeferred()
{
    for (s_next = 0; s_next < s_deferred.size();) {
        const Deferred deferred = s_deferred[s_next++];
        if (deferred.context)
            deferred.work();
    }
    s_deferred.clear();
    s_next = 0;
}
