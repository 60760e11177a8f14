#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// A CSV text read as RFC 4180 and LineOutput::csvRow write it: fields split at commas, a quoted
// field holding commas, doubled quotes and line breaks, each record handed over with the line it
// starts on as soon as it is read, so that a site's list is held once.
// A text that cannot be read whole (not UTF-8, a NUL or another control character, a quote left
// open or out of place) is refused with the line where reading stopped, so that nothing of it is
// taken for what it is not.
class CsvReader
{
public:
    // A record's line and its fields as written, the quoting undone; false stops the reading.
    using Take = std::function<bool(int line, const QStringList &fields)>;

    // False for a text that cannot be read whole, with error set, or when take stopped it. Blank
    // lines are no records.
    bool read(const QByteArray &bytes, const Take &take);

    const QString &error() const { return m_error; } // "line N: why"

    // The text csvRow wrote a field from: the apostrophe that keeps a spreadsheet from running a
    // formula taken off, the escapes of oneLineText undone; false for a backslash that starts no
    // escape.
    static bool fieldText(const QString &field, QString &text);

private:
    bool checkCharacters(const QByteArray &bytes, const QString &text);
    bool split(const QString &text, const Take &take);
    bool refuse(int line, const QString &why);

    QString m_error;
};
