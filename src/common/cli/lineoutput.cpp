// A command-line program's standard output in its three forms, and its error line.
#include "lineoutput.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <cstdio>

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

void LineOutput::flush()
{
    m_flushQueued = false;
    std::fflush(stdout);
}

void LineOutput::write(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
    if (m_flushQueued || !QCoreApplication::instance())
        return;
    m_flushQueued = true;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [this] { flush(); }, Qt::QueuedConnection);
}
