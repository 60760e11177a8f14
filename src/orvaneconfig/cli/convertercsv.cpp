// Reading the converter list's CSV back: its header, each row checked on its own, and one row
// a converter.
#include "convertercsv.h"

#include "csvreader.h"
#include "n2cprotocol.h"
#include "recordprinter.h"

#include <QHash>
#include <QPair>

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
    // The index also holds the empty name, which would show as a gap between two commas in the
    // message. It cannot be asked for in a list anyway: an empty mode field leaves the mode as it
    // is.
    modes.removeAll(QString());
    return modes.join(QLatin1String(", "));
}

} // namespace

bool ConverterCsv::read(const QByteArray &bytes)
{
    m_columns.clear();
    m_rows.clear();
    m_error.clear();
    CsvReader csv;
    // Until a header is accepted m_columns is empty, and that alone tells the first record from
    // the rows. A row always lets the reading go on, even with an error of its own; a refused
    // header stops it, and csv.read() then returns false with no error of its own.
    const bool whole = csv.read(bytes, [this](int line, const QStringList &fields) {
        if (!m_columns.isEmpty())
            m_rows << readRow(line, fields);
        return !m_columns.isEmpty() || readHeader(line, fields);
    });
    if (whole && m_columns.isEmpty())
        readHeader(1, {});
    if (whole && m_error.isEmpty())
        return refuseSecondRows();
    // A header refused inside the callback has already set m_error, and that message stands;
    // otherwise it was the CSV reader that stopped.
    if (m_error.isEmpty())
        m_error = csv.error();
    // Rows read before the fault go too, so that a caller never works through half a list.
    m_rows.clear();
    return false;
}

bool ConverterCsv::readHeader(int line, const QStringList &fields)
{
    // Names are compared exactly as written: "UUID" or " uuid" does not count as uuid.
    if (!fields.contains(QLatin1String("uuid"))) {
        m_error = QStringLiteral("line %1: the header must name the columns, uuid among them")
                      .arg(line);
        return false;
    }
    for (const QString &column : fields) {
        if (!RecordPrinter::columns().contains(column)) {
            // The column and the list go in by one arg call, so that a "%3" inside an unknown
            // column's name is not filled in.
            m_error = QStringLiteral("line %1: unknown column \"%2\" (the columns are %3)")
                          .arg(line)
                          .arg(column, RecordPrinter::columns().join(QLatin1Char(',')));
            return false;
        }
    }
    m_columns = fields;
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
    // Each field's text as it was before list --csv wrote it, or why it cannot be.
    const auto field = [&](const char *column) {
        // A column the header does not name reads as empty, just as an empty field does.
        const int at = m_columns.indexOf(QLatin1String(column));
        QString text;
        if (at < 0 || CsvReader::fieldText(fields.at(at), text))
            return text;
        if (row.error.isEmpty())
            row.error = QStringLiteral("%1 \"%2\" has a backslash that starts no escape (a "
                                       "backslash of its own is written twice)")
                            .arg(QLatin1String(column), fields.at(at));
        // The raw text is still returned, so a row with a bad escape keeps a uuid for the check
        // for second rows.
        return fields.at(at);
    };
    row.uuid = field("uuid");
    row.ip = field("ip").trimmed();
    if (row.uuid.isEmpty() && row.error.isEmpty())
        row.error = QStringLiteral("no uuid");
    const QString baud = field("baud").trimmed();
    bool number = false;
    const int rate = baud.toInt(&number);
    // An empty field is not an error and leaves row.baud unset. "9600.5" fails in toInt, so number
    // is needed beside the rate. A refused value is not stored in the row either.
    if (!baud.isEmpty() && !(number && N2CProtocol::baudRates().contains(rate)))
        row.error = QStringLiteral("baud \"%1\" is not one of %2").arg(baud, baudList());
    else if (!baud.isEmpty())
        row.baud = rate;
    const QString mode = field("mode").trimmed();
    if (!mode.isEmpty() && !N2CProtocol::pluginIndex().contains(mode))
        row.error = QStringLiteral("unknown mode \"%1\" (the modes are %2)").arg(mode, modeList());
    else if (!mode.isEmpty())
        row.mode = mode;
    return row;
}

bool ConverterCsv::refuseSecondRows()
{
    // The hashes hold line numbers, which start at 1, so the 0 that value() gives for a missing
    // key means "not seen yet".
    QHash<QString, int> firstLine; // by UUID
    QHash<QString, int> lineWithoutIp; // by UUID
    QHash<QPair<QString, QString>, int> lineAtIp; // by UUID and ip
    for (const Row &row : qAsConst(m_rows)) {
        if (row.uuid.isEmpty())
            continue;
        const int earlier = row.ip.isEmpty()
            ? firstLine.value(row.uuid)
            : lineWithoutIp.value(row.uuid, lineAtIp.value({row.uuid, row.ip}));
        if (earlier > 0) {
            m_error = QStringLiteral("lines %1 and %2 name the same converter, %3: give it one "
                                     "row (one UUID at two addresses: a row for each, with its "
                                     "ip)")
                          .arg(earlier)
                          .arg(row.line)
                          .arg(row.uuid);
            m_rows.clear();
            return false;
        }
        // Puts back the line already stored, if there is one, so the first row of a UUID stays the
        // one named.
        firstLine.insert(row.uuid, firstLine.value(row.uuid, row.line));
        if (row.ip.isEmpty())
            lineWithoutIp.insert(row.uuid, row.line);
        else
            lineAtIp.insert({row.uuid, row.ip}, row.line);
    }
    return true;
}
