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
