// The daily file as its thread writes it.
#include "dailylogthread.h"

DailyLogSink::DailyLogSink()
    : m_file([this] { return m_folder; })
{
}

// A day's run of what waited costs one open and close of its file.
bool DailyLogSink::write(const Item &item)
{
    if (!m_run)
        m_run.emplace(m_file);
    m_folder = item.folder;
    return m_file.appendUtf8(item.entry.fileText(), item.day);
}
