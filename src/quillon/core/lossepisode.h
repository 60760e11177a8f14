#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// A stretch of entries the daily file did not get: it opens with the first entry lost and closes
// when an entry handed in after the last one lost is written. Entries are known by the order in
// which they were handed in, so that older entries still waiting to be written, written while
// newer ones are being turned away, do not close it. The user hears of it twice: when it opens
// and when it closes.
class LossEpisode
{
public:
    // An entry lost; true when that opens the episode.
    bool lose(quint64 sequence);
    // An entry written; when that closes the episode, the count of entries it lost.
    std::optional<quint64> written(quint64 sequence);

    // The log's messages for the two moments: the file's path, then why, or how many were lost.
    static QString openingText(const QString &path, const QString &reason);
    static QString closingText(const QString &path, quint64 lost);

private:
    bool m_open = false;
    quint64 m_lost = 0;
    quint64 m_lastLost = 0; // the sequence of the last entry lost
};
