#pragma once

#include <QJsonObject>
#include <QStringList>

class LineOutput;

// Converter records as rows: for people, as JSON objects, or as CSV under the header that
// apply reads back. The version is written as the window shows it, appVersion(romVersion); the
// mode is the plug-in name the converter reports.
class RecordPrinter
{
public:
    explicit RecordPrinter(LineOutput &output);

    static QStringList columns(); // uuid, ip, version, baud, mode

    // The CSV header; nothing in the other forms.
    void header();
    void print(const QJsonObject &record);

private:
    LineOutput &m_output;
};
