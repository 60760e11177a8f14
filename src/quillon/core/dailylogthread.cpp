// The daily file as its thread writes it.
#include "dailylogthread.h"

namespace {

// Held entries go to the file once their texts reach this size, or at the end of the pass: few
// writes for a flood, and little memory beyond the waiting entries themselves.
constexpr int heldBytes = 256 * 1024;

} // namespace

DailyLogSink::DailyLogSink()
    : m_file([this] { return m_folder; })
{
    m_held.reserve(heldBytes + heldBytes / 4);
}

void DailyLogSink::write(const Item &item, const FileThreadBase::Settle &settle)
{
    if (!m_heldEnds.empty()
        && (item.folder != m_folder || item.day != m_day || m_held.size() >= heldBytes))
        writeHeld(settle);
    m_folder = item.folder;
    m_day = item.day;
    item.entry.appendFileText(m_held);
    m_heldEnds.push_back(m_held.size());
}

void DailyLogSink::endRun(const FileThreadBase::Settle &settle)
{
    writeHeld(settle);
    m_run.reset();
}

// A day's run of what waited costs one open and close of its file.
void DailyLogSink::writeHeld(const FileThreadBase::Settle &settle)
{
    if (m_heldEnds.empty())
        return;
    if (!m_run)
        m_run.emplace(m_file);
    for (const bool written : m_file.appendEntries(m_held, m_heldEnds, m_day))
        settle(written);
    m_held.resize(0); // keeps its room, reserved once
    m_heldEnds.clear();
}
