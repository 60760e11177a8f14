// The send command: a buffer in the page's wire form, repeated, and the answers awaited.
#include "sendcommand.h"

#include "commandline.h"
#include "endpointargument.h"
#include "wireencoding.h"

#include <QFile>

namespace {

constexpr qint64 maxMs = 24 * 3600 * 1000; // a day, the longest wait or interval taken

// The buffer as the page takes it: the text, or a file's bytes written in the send-buffer
// syntax so that they go as they are; a frame's payload is never read in that syntax.
bool readBuffer(CommandLine &line, bool framed, QByteArray &data)
{
    const QString path = line.value(QStringLiteral("file"));
    if (path.isEmpty()) {
        data = line.positional().value(1).toUtf8();
        return true;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        line.setError(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
        return false;
    }
    const QByteArray bytes = file.readAll();
    data = framed ? bytes
                  : dumpText(bytes.constData(), static_cast<quint32>(bytes.size())).toLatin1();
    return true;
}

} // namespace

SendCommand::SendCommand(const Settings &settings, LineOutput &output)
    : Command(output)
    , m_settings(settings)
    , m_log(output)
    , m_session(&m_log, settings.tcp)
{
    m_timer.setSingleShot(true);
}

void SendCommand::declare(CommandLine &line)
{
    declareTransport(line);
    line.addOption({QStringLiteral("raw"),
                    QStringLiteral("Send the buffer's bytes alone: no frame, no length prefix.")});
    line.addOption({QStringLiteral("frame"),
                    QStringLiteral("Wrap the text in the device frame for this channel (0-255)."),
                    QStringLiteral("CHANNEL")});
    line.addOption({QStringLiteral("file"), QStringLiteral("Send this file's bytes."),
                    QStringLiteral("PATH")});
    line.addOption({QStringLiteral("wait"),
                    QStringLiteral("Print what comes back for this long after the last send; "
                                   "fail when nothing does."),
                    QStringLiteral("MS")});
    line.addOption({QStringLiteral("repeat"), QStringLiteral("Send it this many times."),
                    QStringLiteral("N")});
    line.addOption({QStringLiteral("interval"),
                    QStringLiteral("Time between repeats (default 1000)."), QStringLiteral("MS")});
    line.addOption({QStringLiteral("timeout"),
                    QStringLiteral("Time a TCP connection may take (default 5000)."),
                    QStringLiteral("MS")});
}

std::unique_ptr<Command> SendCommand::make(CommandLine &line, LineOutput &output)
{
    Settings settings;
    const bool fromFile = line.isSet(QStringLiteral("file"));
    const int texts = line.positional().size() - 1;
    if (fromFile == (texts == 1)) {
        line.setError(QStringLiteral("give the TEXT to send or --file PATH, one of them"));
        return nullptr;
    }
    qint64 channel = 0;
    QByteArray data;
    const bool framed = line.isSet(QStringLiteral("frame"));
    if (!parseEndpointArgument(line.positional().at(0), -1, line, settings.endpoint)
        || !readTransport(line, settings.tcp)
        || !line.atMostOneOf({QStringLiteral("raw"), QStringLiteral("frame")})
        || !line.number(QStringLiteral("frame"), 0, 255, 0, channel)
        || !line.number(QStringLiteral("repeat"), 1, 1000000000, 1, settings.repeat)
        || !line.number(QStringLiteral("interval"), 0, maxMs, 1000, settings.intervalMs)
        || !line.number(QStringLiteral("wait"), 0, maxMs, 0, settings.waitMs)
        || !line.number(QStringLiteral("timeout"), 1, maxMs, 5000, settings.connectMs)
        || !readBuffer(line, framed, data))
        return nullptr;
    settings.send
        = channelSend(data, framed ? Framing::DeviceFrame : Framing::None,
                      static_cast<int>(channel), settings.tcp, line.isSet(QStringLiteral("raw")));
    // A malformed buffer is refused before any connection, as the channel would refuse it.
    const WireBytes wire = encodeForWire(settings.send.bytes, settings.send.mode, WireRoute::Send);
    const QString error = settings.send.error.isEmpty() ? wire.error : settings.send.error;
    if (!error.isEmpty()) {
        line.setError(error);
        return nullptr;
    }
    return std::make_unique<SendCommand>(settings, output);
}

void SendCommand::start()
{
    connect(&m_session, &ChannelSession::opened, this, [this] {
        m_timer.stop();
        sendOnce();
    });
    connect(&m_session, &ChannelSession::received, this, [this] { m_answered = true; });
    connect(&m_session, &ChannelSession::ended, this, &SendCommand::fail);
    m_timer.start(static_cast<int>(m_settings.connectMs));
    connect(&m_timer, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("no connection to %1:%2 within %3 ms")
                 .arg(m_settings.endpoint.address.toString())
                 .arg(m_settings.endpoint.port)
                 .arg(m_settings.connectMs));
    });
    m_session.open(m_settings.endpoint);
}

void SendCommand::sendOnce()
{
    m_session.send(m_settings.send);
    if (++m_sent < m_settings.repeat) {
        QTimer::singleShot(static_cast<int>(m_settings.intervalMs), this, &SendCommand::sendOnce);
        return;
    }
    QTimer::singleShot(static_cast<int>(m_settings.waitMs), this, &SendCommand::lastSent);
}

void SendCommand::lastSent()
{
    if (m_settings.waitMs > 0 && !m_answered) {
        fail(QStringLiteral("no answer from %1:%2 within %3 ms")
                 .arg(m_settings.endpoint.address.toString())
                 .arg(m_settings.endpoint.port)
                 .arg(m_settings.waitMs));
        return;
    }
    succeed();
}
