// A command-line program's standard output in its three forms, and its error line.
#include "lineoutput.h"

#include "visibletext.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

// A field as a spreadsheet may open it: on one line, as oneLineText writes it; never read as a
// formula, an apostrophe before what would start one (and before an apostrophe of its own, so
// that the reader takes exactly one off); quoted where it holds a comma or a quote.
QString csvField(const QString &field)
{
    QString text = oneLineText(field);
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r'").contains(text.at(0)))
        text.prepend(QLatin1Char('\''));
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')))
        return text;
    text.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

// QJsonDocument escapes the C0 controls alone: whatever else would act on a terminal (DEL, C1
// controls, bidirectional overrides, separators) is written as \uXXXX too, which keeps the value.
QByteArray visibleJson(const QByteArray &json)
{
    if (std::none_of(json.cbegin(), json.cend(), [](char c) { return uchar(c) >= 0x7f; }))
        return json; // ASCII that QJsonDocument escaped
    const QString text = QString::fromUtf8(json);
    QString visible;
    visible.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const bool pair = text.at(i).isHighSurrogate() && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate();
        const uint code
            = pair ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1)) : text.at(i).unicode();
        for (int unit = i; unit <= i + int(pair); ++unit) {
            if (actsUnseen(code))
                visible += QString::asprintf("\\u%04X", text.at(unit).unicode());
            else
                visible += text.at(unit);
        }
        i += int(pair);
    }
    return visible.toUtf8();
}

} // namespace

LineOutput::LineOutput(Format format)
    : m_format(format)
{
}

LineOutput::~LineOutput()
{
    flush();
}

void LineOutput::line(const QString &text)
{
    write(text.toUtf8() + '\n');
}

void LineOutput::json(const QJsonObject &object)
{
    write(visibleJson(QJsonDocument(object).toJson(QJsonDocument::Compact)) + '\n');
}

void LineOutput::csvRow(const QStringList &fields)
{
    QStringList quoted;
    for (const QString &field : fields)
        quoted << csvField(field);
    line(quoted.join(QLatin1Char(',')));
}

void LineOutput::error(const QString &why)
{
    std::fflush(stdout);
    const QByteArray text
        = (QCoreApplication::applicationName() + QLatin1String(": ") + oneLineText(why)).toUtf8()
        + '\n';
    std::fwrite(text.constData(), 1, static_cast<size_t>(text.size()), stderr);
    std::fflush(stderr);
}

// The error mark stays once a write failed, also one of error()'s: the failure is found here.
bool LineOutput::flush()
{
    m_flushQueued = false;
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout))
        noteFailure(errno);
    if (!m_failure.isEmpty() && m_onFailure)
        std::exchange(m_onFailure, nullptr)(m_failure);
    return m_failure.isEmpty();
}

void LineOutput::write(const QByteArray &bytes)
{
    errno = 0;
    if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout)
        != static_cast<size_t>(bytes.size()))
        noteFailure(errno);
    if (m_flushQueued || !QCoreApplication::instance())
        return;
    m_flushQueued = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this] { flush(); }, Qt::QueuedConnection);
}

// The first reason counts; the failure is told from flush(), never inside a write.
void LineOutput::noteFailure(int error)
{
    if (m_failure.isEmpty())
        m_failure = QStringLiteral("standard output cannot be written: ")
            + (error != 0 ? qt_error_string(error) : QStringLiteral("a write was refused"));
}
