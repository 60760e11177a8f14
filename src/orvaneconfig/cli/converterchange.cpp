// A change of a converter's baud rate and mode, set against what its record reports.
#include "converterchange.h"

#include <QStringList>

int recordBaud(const QJsonObject &record)
{
    // A baud that is missing or not a number, the string "9600" included, reads as 0.
    return record.value(QLatin1String("baud")).toInt();
}

QString recordMode(const QJsonObject &record)
{
    return record.value(QLatin1String("pluginName")).toString();
}

int ConverterChange::baudFor(const QJsonObject &record) const
{
    // An open baud becomes the record's own, so it never counts as a difference.
    return baud.value_or(recordBaud(record));
}

QString ConverterChange::modeFor(const QJsonObject &record) const
{
    return mode.value_or(recordMode(record));
}

bool ConverterChange::heldBy(const QJsonObject &record) const
{
    // Baud 19200 with the mode left open, against a record of 9600 and OvTcp485: the mode is
    // compared with itself and agrees, 19200 with 9600 does not, so the result is false.
    return baudFor(record) == recordBaud(record) && modeFor(record) == recordMode(record);
}

QString ConverterChange::differenceFrom(const QJsonObject &record) const
{
    QStringList differences;
    if (baudFor(record) != recordBaud(record))
        differences << QStringLiteral("baud %1 -> %2").arg(recordBaud(record)).arg(baudFor(record));
    // Both modes go in with one arg() call, so a "%2" within the first is not replaced.
    if (modeFor(record) != recordMode(record))
        differences << QStringLiteral("mode %1 -> %2").arg(recordMode(record), modeFor(record));
    return differences.join(QLatin1String(", "));
}

QString settingsText(const QJsonObject &record)
{
    return QStringLiteral("baud %1, mode %2").arg(recordBaud(record)).arg(recordMode(record));
}
