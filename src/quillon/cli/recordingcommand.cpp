// What listen and serve share: the count, the time, Ctrl+C, the daily file and the capture.
#include "recordingcommand.h"

#include "capturefile.h"
#include "capturewriter.h"
#include "commandline.h"
#include "lineoutput.h"

#include <QDir>

namespace {
constexpr int msPerSecond = 1000;
} // namespace

RecordingCommand::RecordingCommand(const Recording &recording, LineOutput &output)
    : Command(output)
    , m_recording(recording)
    , m_log(output)
{
    m_timer.setSingleShot(true);
}

RecordingCommand::~RecordingCommand() = default;

void RecordingCommand::declareRecording(CommandLine &line, const QString &pcapHelp)
{
    line.addOption({QStringLiteral("count"),
                    QStringLiteral("End with success after this many datagrams or reads."),
                    QStringLiteral("N")});
    line.addOption({QStringLiteral("seconds"),
                    QStringLiteral("End after this long; a failure when --count was not reached."),
                    QStringLiteral("S")});
    line.addOption({QStringLiteral("log-dir"),
                    QStringLiteral("Also write the daily log file (yyyyMMdd.log) in this folder, "
                                   "as the window does."),
                    QStringLiteral("DIR")});
    line.addOption({QStringLiteral("pcap"), pcapHelp, QStringLiteral("FILE")});
}

bool RecordingCommand::readRecording(CommandLine &line, Recording &recording)
{
    if (!line.number(QStringLiteral("count"), 1, 1000000000000LL, 0, recording.count)
        || !line.number(QStringLiteral("seconds"), 1, maxSeconds, 0, recording.seconds))
        return false;
    // Made absolute now: finding the settings folder may change the working folder.
    if (line.isSet(QStringLiteral("log-dir")))
        recording.logDir = QDir(line.value(QStringLiteral("log-dir"))).absolutePath();
    if (line.isSet(QStringLiteral("pcap"))) {
        const QString file = line.value(QStringLiteral("pcap"));
        if (file.isEmpty()) {
            line.setError(QStringLiteral("--pcap takes the name of a file"));
            return false;
        }
        recording.pcapFile = QDir::current().absoluteFilePath(file);
    }
    return true;
}

bool RecordingCommand::startRecording()
{
    if ((!m_recording.logDir.isEmpty() && !startDailyFile())
        || (!m_recording.pcapFile.isEmpty() && !startCapture()))
        return false;
    connect(&m_interrupts, &Interrupts::interrupted, this, &RecordingCommand::interrupted);
    connect(&m_timer, &QTimer::timeout, this, &RecordingCommand::timeUp);
    if (m_recording.seconds > 0)
        m_timer.start(static_cast<int>(m_recording.seconds * msPerSecond));
    return true;
}

// The folder is tried at once, as the capture is, so that one that cannot be written is said
// before anything comes.
bool RecordingCommand::startDailyFile()
{
    const QString error = m_log.writeDailyFile(m_recording.logDir);
    if (!error.isEmpty()) {
        fail(error);
        return false;
    }
    // The writer names the file by the way from the settings folder; the user named the folder.
    DailyLogWriter &file = m_log.dailyFile();
    connect(&file, &DailyLogWriter::message, this, [this, &file](QString text) {
        fail(text.replace(file.folderPath(), m_recording.logDir));
    });
    return true;
}

bool RecordingCommand::startCapture()
{
    CaptureFile file(CapturePlace::file(m_recording.pcapFile));
    const QString error = file.open(m_log.now().date());
    if (!error.isEmpty()) {
        fail(error);
        return false;
    }
    // A packet another writer left cut short was cut off: said, and the command goes on.
    for (const QString &mended : file.takeMended())
        LineOutput::error(mended);
    m_capture = std::make_unique<CaptureWriter>();
    m_capture->setFile(m_recording.pcapFile);
    connect(m_capture.get(), &CaptureWriter::message, this, &RecordingCommand::fail);
    connect(m_capture.get(), &CaptureWriter::mended, this, &LineOutput::error);
    return true;
}

void RecordingCommand::record(const WireTraffic &report)
{
    if (m_capture)
        m_capture->record(report, report.carriesBytes() ? m_log.lastDumpTime() : m_log.now());
}

void RecordingCommand::counted()
{
    if (isFinished())
        return;
    ++m_got;
    if (m_recording.count > 0 && m_got >= m_recording.count)
        succeedWhenWritten();
}

// What waits for the files is written first, and what they lost is heard before the status, so
// that a loss fails the command.
void RecordingCommand::succeedWhenWritten()
{
    const bool written
        = m_log.dailyFile().flushAndTell() && (!m_capture || m_capture->flushAndTell());
    if (!written)
        fail(QStringLiteral("the files are still being written after %1 s")
                 .arg(DailyLogWriter::flushMs / msPerSecond));
    succeed();
}

void RecordingCommand::timeUp()
{
    if (m_recording.count == 0)
        succeedWhenWritten();
    else
        fail(QStringLiteral("%1 of %2 within %3 s")
                 .arg(m_got)
                 .arg(m_recording.count)
                 .arg(m_recording.seconds));
}

// Ctrl+C ends a command without a count as asked; one with a count falls short of it.
void RecordingCommand::interrupted()
{
    if (m_recording.count == 0)
        succeedWhenWritten();
    else
        fail(QStringLiteral("interrupted after %1 of %2").arg(m_got).arg(m_recording.count));
}
