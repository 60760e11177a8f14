// Reading the converter list's CSV back: its header, and each row checked on its own.
#include "convertercsv.h"

#include "n2cprotocol.h"
#include "recordprinter.h"

namespace {

QString baudList()
{
    QStringList rates;
    for (const int rate : N2CProtocol::baudRates())
        rates << QString::number(rate);
    return rates.join(QLatin1String(", "));
}

QString modeList()
{
    QStringList modes = N2CProtocol::pluginIndex().keys();
    modes.removeAll(QString());
    return modes.join(QLatin1String(", "));
}

} // namespace

bool ConverterCsv::splitFields(const QString &line, QStringList &fields)
{
    fields.clear();
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted && c == QLatin1Char('"')) {
            if (i + 1 < line.size() && line.at(i + 1) == QLatin1Char('"'))
                field += line.at(++i);
            else
                quoted = false;
        } else if (!quoted && c == QLatin1Char('"')) {
            quoted = true;
        } else if (!quoted && c == QLatin1Char(',')) {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return !quoted;
}

bool ConverterCsv::read(const QString &text)
{
    m_rows.clear();
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (!splitFields(lines.value(0), m_columns) || !m_columns.contains(QLatin1String("uuid"))) {
        m_error = QStringLiteral("line 1: the header must name the columns, uuid among them");
        return false;
    }
    for (const QString &column : qAsConst(m_columns)) {
        if (!RecordPrinter::columns().contains(column)) {
            m_error = QStringLiteral("line 1: unknown column \"%1\" (the columns are %2)")
                          .arg(column, RecordPrinter::columns().join(QLatin1Char(',')));
            return false;
        }
    }
    for (int i = 1; i < lines.size(); ++i) {
        if (lines.at(i).trimmed().isEmpty())
            continue;
        QStringList fields;
        Row row = splitFields(lines.at(i), fields)
            ? readRow(i + 1, fields)
            : Row {i + 1, {}, {}, {}, {}, QStringLiteral("a quote is not closed")};
        m_rows << row;
    }
    return true;
}

ConverterCsv::Row ConverterCsv::readRow(int line, const QStringList &fields) const
{
    Row row;
    row.line = line;
    if (fields.size() != m_columns.size()) {
        row.error = QStringLiteral("%1 fields, the header names %2")
                        .arg(fields.size())
                        .arg(m_columns.size());
        return row;
    }
    const auto field = [&](const char *column) {
        const int at = m_columns.indexOf(QLatin1String(column));
        return at < 0 ? QString() : fields.at(at).trimmed();
    };
    row.uuid = fields.at(m_columns.indexOf(QLatin1String("uuid")));
    row.ip = field("ip");
    if (row.uuid.isEmpty())
        row.error = QStringLiteral("no uuid");
    const QString baud = field("baud");
    bool number = false;
    const int rate = baud.toInt(&number);
    if (!baud.isEmpty() && !(number && N2CProtocol::baudRates().contains(rate)))
        row.error = QStringLiteral("baud \"%1\" is not one of %2").arg(baud, baudList());
    else if (!baud.isEmpty())
        row.baud = rate;
    const QString mode = field("mode");
    if (!mode.isEmpty() && !N2CProtocol::pluginIndex().contains(mode))
        row.error = QStringLiteral("unknown mode \"%1\" (the modes are %2)").arg(mode, modeList());
    else if (!mode.isEmpty())
        row.mode = mode;
    return row;
}
