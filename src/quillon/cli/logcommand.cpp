// The log command: daily files read back, filtered, printed and recorded as a capture.
#include "logcommand.h"

#include "commandline.h"
#include "dailylogfile.h"
#include "lineoutput.h"
#include "logcapture.h"
#include "logentry.h"
#include "settingsfolder.h"
#include "visibletext.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

namespace {

constexpr std::chrono::milliseconds slice {20}; // of reading, between turns of the event loop
const QString dayOption = QStringLiteral("day");
const QString pcapOption = QStringLiteral("pcap");
const QString timeOfDayFormat = QStringLiteral("HH:mm:ss.zzz");
// A file whose name gives no day: its times of day in a capture fall on the first day of 1970.
const QDate capturedUndated(1970, 1, 1);

} // namespace

LogCommand::LogCommand(const Settings &settings, LineOutput &output)
    : Command(output)
    , m_settings(settings)
    , m_loop(
          this, slice, [this] { return step(); }, [this] { readOn(); })
{
}

LogCommand::~LogCommand() = default;

void LogCommand::declare(CommandLine &line)
{
    line.offerCsv();
    line.addOption({dayOption,
                    QStringLiteral("Also read that day's file in the settings folder, where the "
                                   "window writes it."),
                    QStringLiteral("yyyyMMdd")});
    line.addOption({pcapOption,
                    QStringLiteral("Also record the dumps into this pcap file, made anew: a "
                                   "packet each between the title's peer and 0.0.0.0:49152."),
                    QStringLiteral("OUT")});
    LogFilter::declare(line);
}

std::unique_ptr<Command> LogCommand::make(CommandLine &line, LineOutput &output)
{
    Settings settings;
    if (!settings.filter.read(line) || !readFiles(line, settings.files)
        || !readCapture(line, settings))
        return nullptr;
    return std::make_unique<LogCommand>(settings, output);
}

// Each file can be opened before anything is printed. A day's file is looked up where the window
// keeps it, without making the folder.
bool LogCommand::readFiles(CommandLine &line, QStringList &files)
{
    for (const QString &file : line.positional())
        files << QFileInfo(file).absoluteFilePath();
    for (const QString &dayText : line.values(dayOption)) {
        const QDate day = QDate::fromString(dayText, QStringLiteral("yyyyMMdd"));
        if (!day.isValid() || dayText.size() != 8) {
            line.setError(
                QStringLiteral("--day takes a date as yyyyMMdd, not \"%1\"").arg(dayText));
            return false;
        }
        files << QDir::cleanPath(DailyLogFile::pathIn(SettingsFolder::lookUp(), day));
    }
    if (files.isEmpty()) {
        line.setError(QStringLiteral("give the files to read, or --day yyyyMMdd"));
        return false;
    }
    for (const QString &path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            line.setError(QStringLiteral("cannot read %1: %2")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
            return false;
        }
    }
    return true;
}

// The capture is made anew: never in place of a file being read.
bool LogCommand::readCapture(CommandLine &line, Settings &settings)
{
    if (!line.isSet(pcapOption))
        return true;
    const QString file = line.value(pcapOption);
    if (file.isEmpty()) {
        line.setError(QStringLiteral("--pcap takes the name of a file"));
        return false;
    }
    settings.pcapFile = QFileInfo(file).absoluteFilePath();
    const QString canonical = QFileInfo(settings.pcapFile).canonicalFilePath();
    for (const QString &read : settings.files) {
        if (!canonical.isEmpty() && QFileInfo(read).canonicalFilePath() == canonical) {
            line.setError(QStringLiteral("--pcap %1 is a file to read").arg(file));
            return false;
        }
    }
    return true;
}

void LogCommand::start()
{
    if (!m_settings.pcapFile.isEmpty()) {
        m_capture = std::make_unique<LogCapture>(m_settings.pcapFile);
        const QString error = m_capture->create();
        if (!error.isEmpty()) {
            fail(error);
            return;
        }
    }
    if (output().format() == LineOutput::Format::Csv)
        output().csvRow({QStringLiteral("time"), QStringLiteral("title"), QStringLiteral("length"),
                         QStringLiteral("hex"), QStringLiteral("text"), QStringLiteral("message")});
    readOn();
}

void LogCommand::readOn()
{
    if (!isFinished() && m_loop.run() && !isFinished())
        end();
}

// One entry, or the step to the next file; false when there is nothing more to read.
bool LogCommand::step()
{
    if (isFinished() || (!m_reader && !openNext()))
        return false;
    if (m_reader->next(m_entry)) {
        take(m_entry);
        return !isFinished();
    }
    if (!m_reader->error().isEmpty()) {
        fail(QStringLiteral("%1, %2: nothing after that is read")
                 .arg(QDir::toNativeSeparators(m_file.fileName()), m_reader->error()));
        return false;
    }
    m_reader.reset();
    m_file.close();
    return true;
}

bool LogCommand::openNext()
{
    if (m_next >= m_settings.files.size())
        return false;
    m_file.setFileName(m_settings.files.at(m_next++));
    if (!m_file.open(QIODevice::ReadOnly)) {
        fail(QStringLiteral("cannot read %1: %2")
                 .arg(QDir::toNativeSeparators(m_file.fileName()), m_file.errorString()));
        return false;
    }
    m_day = DailyLogReader::dayOf(m_file.fileName());
    m_reader = std::make_unique<DailyLogReader>(m_file);
    return true;
}

void LogCommand::take(const DailyLogReader::Entry &entry)
{
    if (!m_settings.filter.passes(entry))
        return;
    print(entry);
    if (m_capture && !m_capture->record(timeOf(entry), entry))
        fail(m_capture->error());
}

// The file's day and the entry's time of day, in local time as the log stamped it.
QDateTime LogCommand::timeOf(const DailyLogReader::Entry &entry) const
{
    return m_day.isValid() ? QDateTime(m_day, entry.time)
                           : QDateTime(capturedUndated, entry.time, Qt::UTC);
}

// As listen writes it; the time of day alone when the file's name gives no day.
QString LogCommand::timeText(const DailyLogReader::Entry &entry) const
{
    return m_day.isValid() ? QDateTime(m_day, entry.time).toString(Qt::ISODateWithMs)
                           : entry.time.toString(timeOfDayFormat);
}

void LogCommand::print(const DailyLogReader::Entry &entry)
{
    switch (output().format()) {
    case LineOutput::Format::People:
        printPeople(entry);
        break;
    case LineOutput::Format::JsonLines:
        printJson(entry);
        break;
    case LineOutput::Format::Csv:
        printCsv(entry);
        break;
    }
}

// As the log shows the entry; the file's texts may hold anything, so the header too is made
// one line.
void LogCommand::printPeople(const DailyLogReader::Entry &entry)
{
    const QDateTime stamp(capturedUndated, entry.time);
    if (!entry.isDump) {
        output().line(oneLineText(LogEntry::messageAt(stamp, entry.message).text()));
        return;
    }
    const LogEntry logged = LogEntry::dumpAt(stamp, entry.title, entry.bytes.constData(),
                                             static_cast<quint32>(entry.bytes.size()));
    output().line(oneLineText(logged.text()));
    output().line(QLatin1String("  ") + oneLineText(logged.payload()));
}

// The fields of listen --json.
void LogCommand::printJson(const DailyLogReader::Entry &entry)
{
    if (!entry.isDump) {
        output().json({{QStringLiteral("time"), timeText(entry)},
                       {QStringLiteral("message"), entry.message}});
        return;
    }
    output().json({{QStringLiteral("time"), timeText(entry)},
                   {QStringLiteral("title"), entry.title},
                   {QStringLiteral("length"), static_cast<qint64>(entry.bytes.size())},
                   {QStringLiteral("hex"), QString::fromLatin1(entry.bytes.toHex())},
                   {QStringLiteral("text"), payloadText(entry)}});
}

void LogCommand::printCsv(const DailyLogReader::Entry &entry)
{
    if (!entry.isDump) {
        output().csvRow({timeText(entry), {}, {}, {}, {}, entry.message});
        return;
    }
    output().csvRow({timeText(entry),
                     entry.title,
                     QString::number(entry.bytes.size()),
                     QString::fromLatin1(entry.bytes.toHex()),
                     payloadText(entry),
                     {}});
}

// Decoded with its size: Qt 5 decodes a QByteArray only up to its first zero byte.
QString LogCommand::payloadText(const DailyLogReader::Entry &entry)
{
    return QString::fromUtf8(entry.bytes.constData(), entry.bytes.size());
}

// The capture's packets are in its file before the status; what it left out is said.
void LogCommand::end()
{
    if (m_capture) {
        m_capture->close();
        if (m_capture->leftOut() > 0)
            LineOutput::error(QStringLiteral("%1 entries without a TCP or UDP address (messages, "
                                             "serial ports) are not in the capture")
                                  .arg(m_capture->leftOut()));
    }
    succeed();
}
