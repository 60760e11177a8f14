// Counts what a file did not get and says when to tell the user.
#include "lossepisode.h"

#include <QLocale>

#include <utility>

const LossEpisode::Wording LossEpisode::dailyLog {
    QStringLiteral("daily log file"), QStringLiteral("entry"), QStringLiteral("entries"),
    QStringLiteral("entries come faster than they can be written")};

bool LossEpisode::lose(quint64 sequence)
{
    ++m_lost;
    m_lastLost = sequence;
    return !std::exchange(m_open, true);
}

std::optional<quint64> LossEpisode::written(quint64 sequence)
{
    if (!m_open || sequence <= m_lastLost)
        return std::nullopt;
    m_open = false;
    return std::exchange(m_lost, 0);
}

QString LossEpisode::openingText(const Wording &wording, const QString &path, const QString &reason)
{
    return QStringLiteral("%1 %2: %3 \u2014 %4 are not being written")
        .arg(wording.file, path, reason, wording.items);
}

// The log's texts are English whatever the interface language, with grouped digits.
QString LossEpisode::closingText(const Wording &wording, const QString &path, quint64 lost)
{
    QLocale english = QLocale::c();
    english.setNumberOptions(QLocale::DefaultNumberOptions);
    const QString count = english.toString(static_cast<qulonglong>(lost));
    return lost == 1 ? QStringLiteral("%1 %2 written again; 1 %3 was not written")
                           .arg(wording.file, path, wording.item)
                     : QStringLiteral("%1 %2 written again; %3 %4 were not written")
                           .arg(wording.file, path, count, wording.items);
}
