// Counts the entries the daily file did not get and says when to tell the user.
#include "lossepisode.h"

#include <QLocale>

#include <utility>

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

QString LossEpisode::openingText(const QString &path, const QString &reason)
{
    return QStringLiteral("daily log file %1: %2 \u2014 entries are not being written")
        .arg(path, reason);
}

// The log's texts are English whatever the interface language, with grouped digits.
QString LossEpisode::closingText(const QString &path, quint64 lost)
{
    QLocale english = QLocale::c();
    english.setNumberOptions(QLocale::DefaultNumberOptions);
    const QString count = english.toString(static_cast<qulonglong>(lost));
    return lost == 1
        ? QStringLiteral("daily log file %1 written again; 1 entry was not written").arg(path)
        : QStringLiteral("daily log file %1 written again; %2 entries were not written")
              .arg(path, count);
}
