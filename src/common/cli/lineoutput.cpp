// A command-line program's standard output in its three forms, and its error line.
#include "lineoutput.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace {

QString csvField(const QString &field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"'))
        && !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
        return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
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
    write(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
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
        = (QCoreApplication::applicationName() + QLatin1String(": ") + why).toUtf8() + '\n';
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
