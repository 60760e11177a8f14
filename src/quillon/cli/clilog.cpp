// The command line's log: entries printed, and written to the daily file when asked.
#include "clilog.h"

#include "lineoutput.h"
#include "logentry.h"
#include "settings.h"
#include "visibletext.h"

#include <QDir>
#include <QJsonObject>
#include <QTemporaryFile>

namespace {

QString timeText(const QDateTime &time)
{
    return time.toString(Qt::ISODateWithMs);
}

// Empty when folder takes a new file; else the system's reason.
QString refusal(const QString &folder)
{
    QTemporaryFile probe(folder + QStringLiteral("/.quillon-cli-XXXXXX"));
    return probe.open() ? QString() : probe.errorString();
}

// Why a folder cannot take the daily file: one that cannot be made is asked of the nearest folder
// above it that is there, which names the reason (read-only, no permission, a file in the way).
QString folderProblem(const QString &folder)
{
    if (QDir().mkpath(folder))
        return refusal(folder);
    QFileInfo there(folder);
    while (!there.exists() && !there.isRoot())
        there.setFile(there.absolutePath());
    if (!there.isDir())
        return there.filePath() == folder
            ? QStringLiteral("it is not a folder")
            : QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(there.filePath()));
    const QString reason = refusal(there.filePath());
    return reason.isEmpty() ? QStringLiteral("it cannot be made") : reason;
}

} // namespace

CliLog::CliLog(LineOutput &output)
    : m_output(output)
{
}

QString CliLog::writeDailyFile(const QString &folder)
{
    const QString problem = folderProblem(folder);
    if (!problem.isEmpty())
        return QStringLiteral("log folder %1 cannot be written: %2")
            .arg(QDir::toNativeSeparators(folder), problem);
    // The writer's folder is relative to the settings folder; the way there and back down
    // names any folder.
    m_file.setFolder(QDir(settingsDir()).relativeFilePath(folder));
    m_writing = true;
    return {};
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
