#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// What n2c.set is to make of a converter: a baud rate and a mode (plug-in name), each given or
// left as its record has it. n2c.set always carries both.
struct ConverterChange
{
    std::optional<int> baud;
    std::optional<QString> mode;

    int baudFor(const QJsonObject &record) const;
    QString modeFor(const QJsonObject &record) const;
    // Whether the record already reports what the change asks for.
    bool heldBy(const QJsonObject &record) const;
    // "baud 9600 -> 19200, mode OvTcp485 -> Net485": what differs from the record.
    QString differenceFrom(const QJsonObject &record) const;
};

int recordBaud(const QJsonObject &record);
// "baud 9600, mode OvTcp485"
QString settingsText(const QJsonObject &record);
QString recordMode(const QJsonObject &record);
