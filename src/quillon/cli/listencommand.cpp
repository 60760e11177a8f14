// The listen command: a UDP port or a TCP connection logged until a count, a time or Ctrl+C.
#include "listencommand.h"

#include "capturefile.h"
#include "capturewriter.h"
#include "commandline.h"
#include "endpointargument.h"
#include "exitstatus.h"
#include "lineoutput.h"
#include "udpreceiver.h"

#include <QDir>

namespace {
constexpr qint64 maxSeconds = 2000000; // the timer counts milliseconds in an int
constexpr int msPerSecond = 1000;
} // namespace

ListenCommand::ListenCommand(const Settings &settings, LineOutput &output)
    : Command(output)
    , m_settings(settings)
    , m_log(output)
{
    m_timer.setSingleShot(true);
}

// The reader's thread stops before the socket goes. A connection still open is closed as the
// page closes it when the user disconnects, so that the log and the capture show its end; not
// sooner, since the read that reached the count is still being reported when the count ends it.
ListenCommand::~ListenCommand()
{
    m_receiver.reset();
    if (m_session)
        m_session->close();
}

void ListenCommand::declare(CommandLine &line)
{
    line.addOption({QStringLiteral("udp"), QStringLiteral("Listen on this UDP port."),
                    QStringLiteral("PORT")});
    line.addOption({QStringLiteral("tcp"), QStringLiteral("Connect to a device and read."),
                    QStringLiteral("ADDRESS:PORT")});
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
    line.addOption(
        {QStringLiteral("pcap"),
         QStringLiteral("Also record what goes over the wire into this pcap file, as the "
                        "window's capture does: every datagram, or the connection with "
                        "its reads, opening and closing. An existing file is appended "
                        "to."),
         QStringLiteral("FILE")});
}

std::unique_ptr<Command> ListenCommand::make(CommandLine &line, LineOutput &output)
{
    Settings settings;
    settings.tcp = line.isSet(QStringLiteral("tcp"));
    if (settings.tcp == line.isSet(QStringLiteral("udp"))) {
        line.setError(QStringLiteral("give one of --udp PORT and --tcp ADDRESS:PORT"));
        return nullptr;
    }
    qint64 port = 0;
    if ((settings.tcp
         && !parseEndpointArgument(line.value(QStringLiteral("tcp")), -1, line,
                                   settings.tcpEndpoint))
        || !line.number(QStringLiteral("udp"), 1, 65535, 0, port)
        || !line.number(QStringLiteral("count"), 1, 1000000000000LL, 0, settings.count)
        || !line.number(QStringLiteral("seconds"), 1, maxSeconds, 0, settings.seconds))
        return nullptr;
    settings.udpPort = static_cast<quint16>(port);
    // Made absolute now: finding the settings folder may change the working folder.
    if (line.isSet(QStringLiteral("log-dir")))
        settings.logDir = QDir(line.value(QStringLiteral("log-dir"))).absolutePath();
    if (line.isSet(QStringLiteral("pcap"))) {
        const QString file = line.value(QStringLiteral("pcap"));
        if (file.isEmpty()) {
            line.setError(QStringLiteral("--pcap takes the name of a file"));
            return nullptr;
        }
        settings.pcapFile = QDir::current().absoluteFilePath(file);
    }
    return std::make_unique<ListenCommand>(settings, output);
}

void ListenCommand::start()
{
    if ((!m_settings.logDir.isEmpty() && !startDailyFile())
        || (!m_settings.pcapFile.isEmpty() && !startCapture()))
        return;
    connect(&m_interrupts, &Interrupts::interrupted, this, &ListenCommand::interrupted);
    connect(&m_timer, &QTimer::timeout, this, &ListenCommand::timeUp);
    if (m_settings.seconds > 0)
        m_timer.start(static_cast<int>(m_settings.seconds * msPerSecond));
    if (m_settings.tcp)
        listenTcp();
    else
        listenUdp();
}

// The folder is tried at once, as the capture is; a file that stops taking entries (a full disk)
// ends the listen: the log would not be whole.
bool ListenCommand::startDailyFile()
{
    const QString error = m_log.writeDailyFile(m_settings.logDir);
    if (!error.isEmpty()) {
        fail(error);
        return false;
    }
    // The writer names the file by the way from the settings folder; the user named the folder.
    DailyLogWriter &file = m_log.dailyFile();
    connect(&file, &DailyLogWriter::message, this, [this, &file](QString text) {
        fail(text.replace(file.folderPath(), m_settings.logDir));
    });
    return true;
}

// The file is tried at once, so that one that cannot be written is said before anything comes.
bool ListenCommand::startCapture()
{
    CaptureFile file(CapturePlace::file(m_settings.pcapFile));
    const QString error = file.open(m_log.now().date());
    if (!error.isEmpty()) {
        fail(error);
        return false;
    }
    // A packet another writer left cut short was cut off: said, and the listen goes on.
    for (const QString &mended : file.takeMended())
        LineOutput::error(mended);
    m_capture = std::make_unique<CaptureWriter>();
    m_capture->setFile(m_settings.pcapFile);
    // A file that stops taking packets ends the listen: the capture would not be whole.
    connect(m_capture.get(), &CaptureWriter::message, this, &ListenCommand::fail);
    connect(m_capture.get(), &CaptureWriter::mended, this, &LineOutput::error);
    return true;
}

void ListenCommand::listenUdp()
{
    if (!m_socket.bind(QHostAddress(QHostAddress::AnyIPv4), m_settings.udpPort,
                       QAbstractSocket::DontShareAddress)) {
        fail(QStringLiteral("cannot listen on UDP port %1: %2")
                 .arg(m_settings.udpPort)
                 .arg(m_socket.errorString()));
        return;
    }
    m_receiver = std::make_unique<UdpReceiver>(m_socket);
    // The rest of a run read together comes after the count was reached.
    connect(m_receiver.get(), &UdpReceiver::received, this,
            [this](const QHostAddress &from, quint16 fromPort, const char *data, qint32 len) {
                if (!isFinished())
                    m_log.dump(dumpTitle(from, fromPort, false, false), data,
                               static_cast<quint32>(len));
            });
    // A datagram's record follows its report at once: recorded at its entry's time, it counts.
    connect(m_receiver.get(), &UdpReceiver::traffic, this, [this](const WireTraffic &report) {
        if (isFinished())
            return;
        record(report);
        counted();
    });
    connect(m_receiver.get(), &UdpReceiver::message, this,
            [this](const QString &text) { m_log.message(text); });
    // Said on standard error, so that a script knows when to start sending.
    LineOutput::error(QStringLiteral("listening on UDP port %1").arg(m_settings.udpPort));
}

void ListenCommand::listenTcp()
{
    m_session = std::make_unique<ChannelSession>(&m_log, true);
    connect(m_session.get(), &ChannelSession::received, this, [this] {
        if (!isFinished())
            counted();
    });
    connect(m_session.get(), &ChannelSession::ended, this, &ListenCommand::fail);
    // Everything the connection logs is recorded, also what came with the read that ended it.
    connect(m_session.get(), &ChannelSession::traffic, this, &ListenCommand::record);
    m_session->open(m_settings.tcpEndpoint);
}

void ListenCommand::record(const WireTraffic &report)
{
    if (m_capture)
        m_capture->record(report, report.carriesBytes() ? m_log.lastDumpTime() : m_log.now());
}

void ListenCommand::counted()
{
    ++m_got;
    if (m_settings.count > 0 && m_got >= m_settings.count)
        succeedWhenWritten();
}

// Done means in the files too: what waits for them is written first, and what they lost is
// heard before the status, so that a loss fails the listen.
void ListenCommand::succeedWhenWritten()
{
    const bool written
        = m_log.dailyFile().flushAndTell() && (!m_capture || m_capture->flushAndTell());
    if (!written)
        fail(QStringLiteral("the files are still being written after %1 s")
                 .arg(DailyLogWriter::flushMs / msPerSecond));
    succeed();
}

void ListenCommand::timeUp()
{
    if (m_settings.count == 0)
        succeedWhenWritten();
    else
        fail(QStringLiteral("%1 of %2 within %3 s")
                 .arg(m_got)
                 .arg(m_settings.count)
                 .arg(m_settings.seconds));
}

// Ctrl+C ends a listen without a count as asked; one with a count falls short of it.
void ListenCommand::interrupted()
{
    if (m_settings.count == 0)
        succeedWhenWritten();
    else
        fail(QStringLiteral("interrupted after %1 of %2").arg(m_got).arg(m_settings.count));
}
