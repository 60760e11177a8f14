#pragma once

#include <QList>
#include <QString>

#include <optional>

// The CSV that list --csv writes and apply reads: a header line naming columns of
// RecordPrinter::columns() (uuid among them), then one converter a line. A row says what its
// converter should be: an empty baud or mode leaves that as it is. A row that cannot be read
// keeps its error, with its line number.
class ConverterCsv
{
public:
    struct Row
    {
        int line = 0;
        QString uuid;
        QString ip; // where to ask for it, when the broadcast does not reach it
        std::optional<int> baud;
        std::optional<QString> mode; // a plug-in name
        QString error; // not empty: nothing is sent for this row
    };

    // False, with error set, when the file as a whole cannot be read (its header).
    bool read(const QString &text);

    const QString &error() const { return m_error; }
    const QList<Row> &rows() const { return m_rows; }

    // One line's fields, quotes as RFC 4180 writes them; false for an unclosed quote.
    static bool splitFields(const QString &line, QStringList &fields);

private:
    Row readRow(int line, const QStringList &fields) const;

    QStringList m_columns;
    QList<Row> m_rows;
    QString m_error;
};
