// The send command: a buffer in the page's wire form, repeated, and the answers awaited.
#include "sendcommand.h"

#include "commandline.h"
#include "endpointargument.h"
#include "filestream.h"
#include "serialsession.h"
#include "wireencoding.h"

#include <QFile>

namespace {

constexpr qint64 maxMs = 24 * 3600 * 1000; // a day, the longest wait or interval taken
// The longest file sent whole, and dumped, as the page sends a buffer: what a frame or a length
// prefix counts at most. A longer one is streamed where its form carries any length.
constexpr qint64 wholeFileLimit = maxCountedSize; // bytes
constexpr qint64 maxDatagram = 65507; // bytes an IPv4 UDP datagram carries

// How a buffer goes on the wire, which bounds its length.
struct Form
{
    bool tcp = true;
    bool serial = false;
    bool raw = false;
    bool framed = false;

    // Only a connection's bare bytes, and a serial port's unframed ones, carry any length.
    bool streams() const { return (tcp && raw) || (serial && !framed); }
};

QString tooLongForDatagram(qint64 size)
{
    return QStringLiteral("too long to send: %1 bytes, a UDP datagram carries at most %2")
        .arg(size)
        .arg(maxDatagram);
}

// Why a file too long for its form does not go; size is -1 when the file's end is not known.
QString tooLongFile(const Form &form, const QString &path, qint64 size)
{
    if (size < 0)
        return (form.serial ? QStringLiteral("too long to send: %1 gives more than %2 bytes; a "
                                             "serial port sends more without --frame")
                            : QStringLiteral("too long to send: %1 gives more than %2 bytes; only "
                                             "TCP with --raw sends more"))
            .arg(path)
            .arg(wholeFileLimit);
    const qint64 wireSize = size + (form.framed ? frameOverhead : 0);
    return form.tcp || form.serial ? tooLongToSend(wireSize) : tooLongForDatagram(wireSize);
}

// Up to size bytes, fewer only at the file's end: a pipe gives its bytes in parts.
QByteArray readUpTo(QFile &file, qint64 size)
{
    QByteArray bytes;
    while (bytes.size() < size) {
        const QByteArray part = file.read(size - bytes.size());
        if (part.isEmpty())
            break;
        bytes += part;
    }
    return bytes;
}

// The buffer as the page takes it: the text, or a file's bytes written in the send-buffer
// syntax so that they go as they are; a frame's payload is never read in that syntax. A file
// longer than that is streamed where its form carries it, and refused elsewhere before it is
// read whole.
bool readBuffer(CommandLine &line, const Form &form, QByteArray &data,
                std::unique_ptr<FileStream> &stream)
{
    const QString path = line.value(QStringLiteral("file"));
    if (path.isEmpty()) {
        data = line.positional().constLast().toUtf8();
        return true;
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        line.setError(QStringLiteral("cannot read %1: %2").arg(path, file->errorString()));
        return false;
    }
    if (!form.streams() && !file->isSequential() && file->size() > wholeFileLimit) {
        line.setError(tooLongFile(form, path, file->size()));
        return false;
    }
    const QByteArray head = readUpTo(*file, wholeFileLimit + 1);
    if (file->error() != QFileDevice::NoError) {
        line.setError(QStringLiteral("cannot read %1: %2").arg(path, file->errorString()));
        return false;
    }
    if (head.size() > wholeFileLimit) {
        if (!form.streams()) {
            line.setError(tooLongFile(form, path, -1));
            return false;
        }
        stream = std::make_unique<FileStream>(std::move(file), head);
        return true;
    }
    data = form.framed ? head
                       : dumpText(head.constData(), static_cast<quint32>(head.size())).toLatin1();
    return true;
}

} // namespace

SendCommand::SendCommand(const Settings &settings, LineOutput &output,
                         std::unique_ptr<FileStream> stream)
    : Command(output)
    , m_settings(settings)
    , m_log(output)
    , m_session(&m_log, settings.tcp)
    , m_watch(m_session, settings.connectMs)
    , m_stream(std::move(stream))
{
    m_timer.setSingleShot(true);
}

SendCommand::~SendCommand() = default;

void SendCommand::declare(CommandLine &line)
{
    declareTransport(line);
    SerialSettings::declare(line);
    line.addOption({QStringLiteral("raw"),
                    QStringLiteral("Send the buffer's bytes alone: no frame, no length prefix.")});
    line.addOption({QStringLiteral("frame"),
                    QStringLiteral("Wrap the text in the device frame for this channel (0-255)."),
                    QStringLiteral("CHANNEL")});
    line.addOption({QStringLiteral("file"),
                    QStringLiteral("Send this file's bytes. Over 65535 bytes only with --tcp "
                                   "--raw or --serial: streamed, and not dumped."),
                    QStringLiteral("PATH")});
    line.addOption({QStringLiteral("wait"),
                    QStringLiteral("Print what comes back for this long after the last send; "
                                   "fail when the device sends nothing."),
                    QStringLiteral("MS")});
    line.addOption({QStringLiteral("repeat"), QStringLiteral("Send it this many times."),
                    QStringLiteral("N")});
    line.addOption({QStringLiteral("interval"),
                    QStringLiteral("Time between repeats (default 1000)."), QStringLiteral("MS")});
    line.addOption({QStringLiteral("timeout"),
                    QStringLiteral("Time a TCP connection may take, and the longest the device "
                                   "or serial port may take none of the bytes sent (default "
                                   "5000)."),
                    QStringLiteral("MS")});
}

std::unique_ptr<Command> SendCommand::make(CommandLine &line, LineOutput &output)
{
    Settings settings;
    if (!SerialSettings::read(line, settings.serial)
        || !SerialSettings::refuseBeside(line, {QStringLiteral("tcp"), QStringLiteral("udp")}))
        return nullptr;
    const bool serial = settings.serial.isSet();
    const bool fromFile = line.isSet(QStringLiteral("file"));
    const int endpoints = serial ? 0 : 1;
    const int texts = line.positional().size() - endpoints;
    if (serial && texts == (fromFile ? 1 : 2)) {
        line.setError(QStringLiteral("--serial and an ADDRESS:PORT do not go together: give one"));
        return nullptr;
    }
    if (texts < 0) {
        line.setError(QStringLiteral("give the device's ADDRESS:PORT, or --serial DEVICE"));
        return nullptr;
    }
    if (fromFile == (texts == 1)) {
        line.setError(QStringLiteral("give the TEXT to send or --file PATH, one of them"));
        return nullptr;
    }
    qint64 channel = 0;
    QByteArray data;
    std::unique_ptr<FileStream> stream;
    Form form;
    form.raw = line.isSet(QStringLiteral("raw"));
    form.framed = line.isSet(QStringLiteral("frame"));
    if ((!serial && !parseEndpointArgument(line.positional().at(0), -1, line, settings.endpoint))
        || !readTransport(line, settings.tcp)
        || !line.atMostOneOf({QStringLiteral("raw"), QStringLiteral("frame")})
        || !line.number(QStringLiteral("frame"), 0, 255, 0, channel)
        || !line.number(QStringLiteral("repeat"), 1, 1000000000, 1, settings.repeat)
        || !line.number(QStringLiteral("interval"), 0, maxMs, 1000, settings.intervalMs)
        || !line.number(QStringLiteral("wait"), 0, maxMs, 0, settings.waitMs)
        || !line.number(QStringLiteral("timeout"), 1, maxMs, 5000, settings.connectMs))
        return nullptr;
    // A serial port carries the bytes as they are, as a datagram does: no length prefix.
    settings.tcp = settings.tcp && !serial;
    form.tcp = settings.tcp;
    form.serial = serial;
    if (!readBuffer(line, form, data, stream))
        return nullptr;
    if (stream) {
        if (settings.repeat > 1 && !stream->canRepeat()) {
            line.setError(QStringLiteral("--repeat needs a file that can be read again, not %1")
                              .arg(stream->path()));
            return nullptr;
        }
        return std::make_unique<SendCommand>(settings, output, std::move(stream));
    }
    settings.send = channelSend(data, form.framed ? Framing::DeviceFrame : Framing::None,
                                static_cast<int>(channel), settings.tcp, form.raw);
    // A malformed buffer is refused before any connection, as the channel would refuse it; so
    // is one that no datagram carries.
    const WireBytes wire = encodeForWire(settings.send.bytes, settings.send.mode, WireRoute::Send);
    QString error = settings.send.error.isEmpty() ? wire.error : settings.send.error;
    if (error.isEmpty() && !settings.tcp && !serial && wire.bytes.size() > maxDatagram)
        error = tooLongForDatagram(wire.bytes.size());
    if (!error.isEmpty()) {
        line.setError(error);
        return nullptr;
    }
    settings.wireSize = wire.bytes.size();
    settings.serialBytes = wire.bytes;
    return std::make_unique<SendCommand>(settings, output);
}

void SendCommand::start()
{
    if (m_settings.serial.isSet()) {
        openSerial();
        return;
    }
    connect(&m_session, &ChannelSession::opened, this, [this] {
        m_timer.stop();
        m_opened = true;
        if (m_session.isTcp())
            m_watch.start();
        sendOnce();
    });
    connect(&m_session, &ChannelSession::received, this,
            [this](const QByteArray &, ChannelSession::Origin origin) {
                m_answered |= origin == ChannelSession::Origin::Peer;
            });
    connect(&m_session, &ChannelSession::ended, this, [this] { failSending(m_session.failure()); });
    connect(&m_watch, &DeliveryWatch::allDelivered, this, &SendCommand::delivered);
    connect(&m_watch, &DeliveryWatch::stalled, this, [this] {
        failSending(QStringLiteral("%1 took none of the bytes for %2 ms")
                        .arg(peerText())
                        .arg(m_settings.connectMs));
    });
    if (m_stream) {
        connect(m_stream.get(), &FileStream::done, this, &SendCommand::streamed);
        connect(m_stream.get(), &FileStream::failed, this, &SendCommand::failSending);
    }
    m_timer.start(static_cast<int>(m_settings.connectMs));
    connect(&m_timer, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("no connection to %1 within %2 ms")
                 .arg(peerText())
                 .arg(m_settings.connectMs));
    });
    m_session.open(m_settings.endpoint);
}

void SendCommand::sendOnce()
{
    if (isFinished())
        return;
    if (m_stream) {
        m_stream->sendThrough(streamTarget());
        return;
    }
    if (m_serial) {
        sendSerial();
        return;
    }
    if (!m_session.send(m_settings.send)) {
        failSending(m_session.lastMessage());
        return;
    }
    sentOnce();
}

// A streamed file is said in a line, not dumped: its dump would be three times its size.
void SendCommand::streamed(qint64 bytes)
{
    m_log.message(QStringLiteral("%1 %2 bytes of %3, streamed: more than a dump shows")
                      .arg(m_serial ? serialDumpTitle(m_settings.serial.device, true)
                                    : dumpTitle(m_settings.endpoint.address,
                                                m_settings.endpoint.port, true, true))
                      .arg(bytes)
                      .arg(m_stream->path()));
    sentOnce();
}

void SendCommand::sentOnce()
{
    if (++m_sent < m_settings.repeat) {
        QTimer::singleShot(static_cast<int>(m_settings.intervalMs), this, &SendCommand::sendOnce);
        return;
    }
    m_allSent = true;
    QTimer::singleShot(static_cast<int>(m_settings.waitMs), this, &SendCommand::lastSent);
}

void SendCommand::lastSent()
{
    if (isFinished())
        return;
    if (m_settings.waitMs > 0 && !m_answered) {
        fail(QStringLiteral("no answer from %1 within %2 ms")
                 .arg(peerText())
                 .arg(m_settings.waitMs));
        return;
    }
    m_lastSent = true;
    if (m_serial)
        serialWritten();
    else if (m_session.isTcp())
        m_watch.awaitAll();
    else
        succeed();
}

// Every byte is with the device: the connection is closed as a program that is done closes it.
void SendCommand::delivered()
{
    if (isFinished())
        return;
    if (!m_session.finish()) {
        fail(QStringLiteral("the connection to %1 did not close").arg(peerText()));
        return;
    }
    succeed();
}

// A connection that ends, or a peer that stops taking bytes, leaves some of them with this
// program or the system: how many is said, as of the last look at what the device acknowledged.
void SendCommand::failSending(const QString &why)
{
    if (isFinished())
        return;
    if (!m_session.isTcp() || !m_opened) {
        fail(why);
        return;
    }
    // A device may close the connection once it has it all; one that is to answer, only once it
    // has answered.
    if (m_watch.look() && m_allSent && (m_settings.waitMs == 0 || m_answered)) {
        succeed();
        return;
    }
    const qint64 delivered = m_watch.delivered();
    const qint64 fileSize = m_stream ? m_stream->size() : m_settings.wireSize;
    if (fileSize < 0) {
        fail(QStringLiteral("%1 \u2014 at least %2 bytes were not delivered to %3")
                 .arg(why)
                 .arg(m_session.taken() - delivered)
                 .arg(peerText()));
        return;
    }
    const qint64 total = fileSize * m_settings.repeat;
    if (delivered >= total) {
        fail(why);
        return;
    }
    fail(QStringLiteral("%1 \u2014 %2 of %3 bytes were not delivered to %4")
             .arg(why)
             .arg(total - delivered)
             .arg(total)
             .arg(peerText()));
}

QString SendCommand::peerText() const
{
    if (m_settings.serial.isSet())
        return QStringLiteral("serial port %1").arg(m_settings.serial.device);
    return QStringLiteral("%1:%2")
        .arg(m_settings.endpoint.address.toString())
        .arg(m_settings.endpoint.port);
}

// The port is open at once, or the command fails before anything is sent.
void SendCommand::openSerial()
{
    m_serial = std::make_unique<SerialSession>(&m_log, m_settings.serial);
    connect(m_serial.get(), &SerialSession::opened, this, [this] {
        m_opened = true;
        m_serialStall.start();
        sendOnce();
    });
    connect(m_serial.get(), &SerialSession::received, this, [this] { m_answered = true; });
    connect(m_serial.get(), &SerialSession::ended, this, &SendCommand::failSending);
    if (m_stream) {
        connect(m_stream.get(), &FileStream::done, this, &SendCommand::streamed);
        connect(m_stream.get(), &FileStream::failed, this, &SendCommand::failSending);
    }
    connect(m_serial.get(), &SerialSession::written, this, &SendCommand::serialWritten);
    m_serialStall.setSingleShot(true);
    m_serialStall.setInterval(static_cast<int>(m_settings.connectMs));
    connect(&m_serialStall, &QTimer::timeout, this, [this] {
        if (m_serial->bytesToWrite() == 0)
            return;
        failSending(QStringLiteral("%1 took none of the bytes for %2 ms (%3 wait)")
                        .arg(peerText())
                        .arg(m_settings.connectMs)
                        .arg(m_serial->bytesToWrite()));
    });
    m_serial->open();
}

void SendCommand::sendSerial()
{
    if (!m_serial->send(m_settings.serialBytes)) {
        failSending(m_serial->lastMessage());
        return;
    }
    sentOnce();
}

// A port held by flow control takes nothing: the stall watch runs on while bytes wait. Once the
// wait is over and the system has every byte, the port is closed, which lets the device take
// what the system still holds, and the command is done.
void SendCommand::serialWritten()
{
    if (isFinished())
        return;
    if (m_serial->bytesToWrite() > 0) {
        m_serialStall.start();
        return;
    }
    m_serialStall.stop();
    if (!m_lastSent)
        return;
    m_serial->close();
    succeed();
}

StreamTarget &SendCommand::streamTarget()
{
    if (m_serial)
        return *m_serial;
    return m_session;
}
