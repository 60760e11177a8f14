// The command line's log: entries printed, and written to the daily file when asked.
#include "clilog.h"

#include "lineoutput.h"
#include "logentry.h"
#include "settings.h"
#include "visibletext.h"

#include <QDir>
#include <QJsonObject>

namespace {

QString timeText(const QDateTime &time)
{
    return time.toString(Qt::ISODateWithMs);
}

} // namespace

CliLog::CliLog(LineOutput &output)
    : m_output(output)
{
}

void CliLog::writeDailyFile(const QString &folder)
{
    // The writer's folder is relative to the settings folder; the way there and back down
    // names any folder.
    m_file.setFolder(QDir(settingsDir()).relativeFilePath(folder));
    m_writing = true;
}

void CliLog::message(const QString &text)
{
    const QDateTime now = m_file.now();
    const LogEntry entry = LogEntry::messageAt(now, text);
    if (m_output.format() == LineOutput::Format::JsonLines)
        m_output.json({{QStringLiteral("time"), timeText(now)}, {QStringLiteral("message"), text}});
    else
        m_output.line(oneLineText(entry.text()));
    if (m_writing)
        m_file.write(entry, now.date());
}

void CliLog::dump(const QString &title, const char *data, quint32 len)
{
    const QDateTime now = m_file.now();
    m_lastDumpTime = now;
    const LogEntry entry = LogEntry::dumpAt(now, title, data, len);
    if (m_output.format() == LineOutput::Format::JsonLines) {
        m_output.json(
            {{QStringLiteral("time"), timeText(now)},
             {QStringLiteral("title"), title},
             {QStringLiteral("length"), static_cast<qint64>(len)},
             {QStringLiteral("hex"),
              QString::fromLatin1(QByteArray::fromRawData(data, static_cast<int>(len)).toHex())},
             {QStringLiteral("text"), entry.payload()}});
    } else {
        // The payload below its header, as the log's child row; what would act on a terminal
        // is escaped.
        m_output.line(entry.text());
        m_output.line(QLatin1String("  ") + oneLineText(entry.payload()));
    }
    if (m_writing)
        m_file.write(entry, now.date());
}
