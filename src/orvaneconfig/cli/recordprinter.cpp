// Converter records printed in the command line's three forms.
#include "recordprinter.h"

#include "lineoutput.h"
#include "n2cprotocol.h"

// Turns a converter record into one row in the form the LineOutput was given. Every form starts
// from the same five texts, which print() takes from the record once and then lays out by format.
// For CSV, header() goes before the first print().
RecordPrinter::RecordPrinter(LineOutput &output)
    : m_output(output)
{
}

QStringList RecordPrinter::columns()
{
    return {QStringLiteral("uuid"), QStringLiteral("ip"), QStringLiteral("version"),
            QStringLiteral("baud"), QStringLiteral("mode")};
}

void RecordPrinter::header()
{
    if (m_output.format() == LineOutput::Format::Csv)
        m_output.csvRow(columns());
}

void RecordPrinter::print(const QJsonObject &record)
{
    const N2CProtocol::RecordTexts texts = N2CProtocol::recordTexts(record);
    // In the order of columns(): the JSON branch pairs the two lists by index, and the CSV rows
    // stand under that header.
    const QStringList fields = {texts.uuid, texts.ip, texts.version, texts.baud, texts.pluginName};
    switch (m_output.format()) {
    case LineOutput::Format::Csv:
        m_output.csvRow(fields);
        break;
    case LineOutput::Format::JsonLines: {
        QJsonObject line;
        for (int i = 0; i < fields.size(); ++i)
            line.insert(columns().at(i), fields.at(i));
        // The record goes in whole, so fields without a column reach the reader too.
        line.insert(QStringLiteral("record"), record);
        m_output.json(line);
        break;
    }
    case LineOutput::Format::People: {
        // Texts from the wire never act on the terminal.
        QStringList shown;
        for (const QString &field : fields)
            shown << (field.isEmpty() ? QStringLiteral("-") : N2CProtocol::oneLineText(field));
        m_output.line(shown.join(QLatin1String("  ")));
        break;
    }
    }
}
