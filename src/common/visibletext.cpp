// Texts from the wire made safe to show on one line: what would act instead of show is escaped.
#include "visibletext.h"

namespace {

QString escape(uint code)
{
    switch (code) {
    case '\\':
        return QStringLiteral("\\\\");
    case '\n':
        return QStringLiteral("\\n");
    case '\r':
        return QStringLiteral("\\r");
    case '\t':
        return QStringLiteral("\\t");
    default:
        return code > 0xffff ? QString::asprintf("\\U%08X", code)
                             : QString::asprintf("\\u%04X", code);
    }
}

// What oneLineText writes as a backslash and this letter; the null character for any other.
QChar namedEscape(QChar letter)
{
    switch (letter.unicode()) {
    case '\\':
        return QLatin1Char('\\');
    case 'n':
        return QLatin1Char('\n');
    case 'r':
        return QLatin1Char('\r');
    case 't':
        return QLatin1Char('\t');
    default:
        return {};
    }
}

// The code point of an escape's hex digits, 4 after \u and 8 after \U.
bool readHex(QStringRef digits, int count, uint &code)
{
    code = 0;
    if (digits.size() != count)
        return false;
    for (const QChar digit : digits) {
        const ushort c = digit.unicode();
        const int value = c >= '0' && c <= '9' ? c - '0'
            : c >= 'A' && c <= 'F'             ? c - 'A' + 10
            : c >= 'a' && c <= 'f'             ? c - 'a' + 10
                                               : -1;
        if (value < 0)
            return false;
        code = code * 16 + uint(value);
    }
    return code <= QChar::LastValidCodePoint;
}

} // namespace

bool actsUnseen(uint code)
{
    switch (QChar::category(code)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
    case QChar::Other_Surrogate: // a paired one is read as the character it makes
        return true;
    default:
        return false;
    }
}

QString oneLineText(const QString &text)
{
    QString line;
    line.reserve(text.size());
    for (int i = 0; i < text.size();) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate();
        const int units = pair ? 2 : 1;
        const uint code
            = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        if (code == '\\' || actsUnseen(code))
            line += escape(code);
        else
            line.append(text.constData() + i, units);
        i += units;
    }
    return line;
}

bool readOneLineText(const QString &line, QString &text)
{
    text.clear();
    text.reserve(line.size());
    for (int i = 0; i < line.size(); ++i) {
        if (line.at(i) != QLatin1Char('\\')) {
            text += line.at(i);
            continue;
        }
        const QChar kind = ++i < line.size() ? line.at(i) : QChar();
        if (!namedEscape(kind).isNull()) {
            text += namedEscape(kind);
            continue;
        }
        const int digits = kind == QLatin1Char('u') ? 4 : kind == QLatin1Char('U') ? 8 : 0;
        uint code = 0;
        if (digits == 0 || !readHex(line.midRef(i + 1, digits), digits, code))
            return false;
        // A surrogate stands for itself, as oneLineText wrote an unpaired one.
        if (QChar::requiresSurrogates(code)) {
            text += QChar(QChar::highSurrogate(code));
            text += QChar(QChar::lowSurrogate(code));
        } else {
            text += QChar(ushort(code));
        }
        i += digits;
    }
    return true;
}
