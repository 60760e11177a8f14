// Reading a CSV text whole, or refusing it where it stops being one.
#include "csvreader.h"

#include "visibletext.h"

namespace {

const QByteArray byteOrderMark = QByteArrayLiteral("\xEF\xBB\xBF"); // a spreadsheet may write it

} // namespace

bool CsvReader::read(const QByteArray &bytes, const Take &take)
{
    m_error.clear();
    // The mark is cut off before decoding, so that it can neither become part of the first
    // column's name nor upset the byte comparison in checkCharacters().
    const QByteArray body
        = bytes.startsWith(byteOrderMark) ? bytes.mid(byteOrderMark.size()) : bytes;
    // The size given: the QByteArray overload would stop at a NUL byte.
    const QString text = QString::fromUtf8(body.constData(), body.size());
    // No record is handed over until every character has passed. A misplaced quote is found only
    // while splitting, when earlier records are already out, so the caller must drop those on
    // false.
    return checkCharacters(body, text) && split(text, take);
}

bool CsvReader::fieldText(const QString &field, QString &text)
{
    // One leading apostrophe is taken off, no more: '=1+2 becomes =1+2.
    return readOneLineText(field.startsWith(QLatin1Char('\'')) ? field.mid(1) : field, text);
}

// Line ends and tabs are the only control characters a list may hold.
bool CsvReader::checkCharacters(const QByteArray &bytes, const QString &text)
{
    // Decoding replaces a malformed byte by U+FFFD, which encodes as EF BF BD, so a stray FF does
    // not survive the round trip. A U+FFFD really in the text does, and is accepted.
    if (text.toUtf8() != bytes) {
        int line = 1;
        // A line feed byte is never part of a longer UTF-8 sequence, so the bytes can be split
        // there and each line tried alone to find the first bad one.
        for (const QByteArray &part : bytes.split('\n')) {
            if (QString::fromUtf8(part.constData(), part.size()).toUtf8() != part)
                break;
            ++line;
        }
        return refuse(line, QStringLiteral("not UTF-8 text"));
    }
    int line = 1;
    for (const QChar c : text) {
        if (c == QLatin1Char('\n'))
            ++line;
        else if (c.category() == QChar::Other_Control && c != QLatin1Char('\r')
                 && c != QLatin1Char('\t'))
            return refuse(
                line,
                QString::asprintf("control character U+%04X, which no list holds", c.unicode()));
    }
    return true;
}

bool CsvReader::split(const QString &text, const Take &take)
{
    // A blank line is no record.
    const auto taken = [&take](int line, const QStringList &fields) {
        // A blank line answers true without reaching take, so the reading goes on. Only a single
        // field counts: a line of commas is a record.
        return (fields.size() == 1 && fields.first().trimmed().isEmpty()) || take(line, fields);
    };
    int line = 1;
    int recordLine = 1;
    int quoteLine = 0; // where the open quoted field began; 0 outside one
    bool closed = false; // just after a quoted field's closing quote
    QStringList fields;
    QString field;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < text.size() ? text.at(i + 1) : QChar();
        // Inside quotes, commas and line breaks are plain text, and a quote counts as text only
        // when doubled. The input "a ""b"", c",d gives the fields a "b", c and d.
        if (quoteLine > 0) {
            if (c != QLatin1Char('"'))
                field += c;
            else if (next == QLatin1Char('"'))
                field += text.at(++i);
            else
                quoteLine = 0;
            closed = quoteLine == 0;
            line += c == QLatin1Char('\n') ? 1 : 0;
        } else if (c == QLatin1Char(',')) {
            fields << field;
            field.clear();
            closed = false;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && next != QLatin1Char('\n'))
                return refuse(line, QStringLiteral("a carriage return without a line feed"));
            // Steps over the line feed of a CR LF pair, which would otherwise end a second record
            // and count the line twice.
            i += c == QLatin1Char('\r') ? 1 : 0;
            if (!taken(recordLine, fields << field))
                return false;
            fields.clear();
            field.clear();
            closed = false;
            recordLine = ++line;
        } else if (closed) {
            // Reached only after commas and line ends were ruled out, the two things that may
            // follow a closing quote. "a"b is refused, and so is a space after the quote.
            return refuse(line, QStringLiteral("text after a closing quote"));
        } else if (c == QLatin1Char('"') && !field.isEmpty()) {
            return refuse(line,
                          QStringLiteral("a quote inside a field that does not start "
                                         "with one"));
        } else if (c == QLatin1Char('"')) {
            quoteLine = line;
        } else {
            field += c;
        }
    }
    // Names the line where the quote opened, as the end of the text says nothing of where the
    // mistake is.
    if (quoteLine > 0)
        return refuse(quoteLine, QStringLiteral("a quote is not closed"));
    // The last record may lack a line end. After a final line end, what is left is one empty
    // field, which counts as blank.
    return taken(recordLine, fields << field);
}

bool CsvReader::refuse(int line, const QString &why)
{
    m_error = QStringLiteral("line %1: %2").arg(line).arg(why);
    return false;
}
