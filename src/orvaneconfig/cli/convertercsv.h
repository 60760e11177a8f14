#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The CSV that list --csv writes and apply reads: a header line naming columns of
// RecordPrinter::columns() (uuid among them), then one converter a row. A row says what its
// converter should be: an empty baud or mode leaves that as it is. A row that cannot be read
// keeps its error, with its line number; a file that cannot be read whole, or that names one
// converter on two rows, is refused.
class ConverterCsv
{
public:
    struct Row
    {
        int line = 0; // where the row starts
        QString uuid;
        QString ip; // where to ask for it, when the broadcast does not reach it
        std::optional<int> baud;
        std::optional<QString> mode; // a plug-in name
        QString error; // not empty: nothing is sent for this row
    };

    // False, with error set, when the file as a whole cannot be read.
    bool read(const QByteArray &bytes);

    const QString &error() const { return m_error; }
    const QList<Row> &rows() const { return m_rows; }

private:
    // False, with error set, unless the fields name columns of the list, uuid among them.
    bool readHeader(int line, const QStringList &fields);
    Row readRow(int line, const QStringList &fields) const;
    // Two rows with one UUID are one converter unless both give ips and they differ.
    bool refuseSecondRows();

    QStringList m_columns;
    QList<Row> m_rows;
    QString m_error;
};
