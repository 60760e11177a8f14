// The call command: a device call framed as the panel sends it, and the answer unwrapped.
#include "callcommand.h"

#include "commandline.h"
#include "devicecalls.h"
#include "endpointargument.h"
#include "lineoutput.h"
#include "visibletext.h"
#include "wireencoding.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

constexpr int devicePort = 10061; // the page's first port
// A whole day is 86,400,000 ms, which still fits an int, so the cast for the timer in start()
// loses nothing.
constexpr qint64 maxMs = 24 * 3600 * 1000;

} // namespace

// The session gets a null log, so what the channel says and dumps along the way is not printed.
CallCommand::CallCommand(const Settings &settings, LineOutput &output)
    : Command(output)
    , m_settings(settings)
    , m_session(nullptr, settings.tcp)
{
    m_timer.setSingleShot(true);
}

void CallCommand::declare(CommandLine &line)
{
    declareTransport(line);
    line.addOption({QStringLiteral("channel"),
                    QStringLiteral("The frame's channel (0-255, default 0)."),
                    QStringLiteral("N")});
    line.addOption({QStringLiteral("wait"),
                    QStringLiteral("Time the answer may take, connecting included (default "
                                   "2000). Datagrams from elsewhere do not end it: with --json "
                                   "each is said as ignored."),
                    QStringLiteral("MS")});
}

// A QJsonObject would sort its keys and put "arg" before "call", so the text is joined by hand.
// The arguments are appended rather than passed through arg(), which leaves a "%1" inside them as
// it is. The method setVolume with {"volume":120} gives {"call":"setVolume","arg":{"volume":120}}.
QByteArray CallCommand::callText(const QString &method, const QByteArray &args)
{
    QString text = QStringLiteral(R"({"call":"%1")").arg(DeviceCalls::jsonText(method));
    if (!args.isEmpty())
        text += QLatin1String(R"(,"arg":)") + QString::fromUtf8(args);
    return (text + QLatin1Char('}')).toUtf8();
}

// Positionals 0 and 1 are read without a look at their number, so the caller must have made sure
// of both; only the third is optional. The checks stop at the first that fails, and null then
// means no command.
std::unique_ptr<Command> CallCommand::make(CommandLine &line, LineOutput &output)
{
    Settings settings;
    qint64 channel = 0;
    if (!parseEndpointArgument(line.positional().at(0), devicePort, line, settings.endpoint)
        || !readTransport(line, settings.tcp)
        || !line.number(QStringLiteral("channel"), 0, 255, 0, channel)
        || !line.number(QStringLiteral("wait"), 1, maxMs, 2000, settings.waitMs))
        return nullptr;
    QByteArray args;
    if (line.positional().size() > 2) {
        QJsonParseError error;
        const QJsonDocument document
            = QJsonDocument::fromJson(line.positional().at(2).toUtf8(), &error);
        // A failed parse leaves a null document, which is no object either, so this one test turns
        // away broken JSON as well as an array.
        if (!document.isObject()) {
            line.setError(
                QStringLiteral("ARGS-JSON must be a JSON object, as in {\"volume\":120}"));
            return nullptr;
        }
        // Written out anew, so spaces typed between the tokens are gone. An empty object becomes
        // the two bytes {} and still makes callText() add "arg":{}, while a missing third argument
        // adds nothing.
        args = document.toJson(QJsonDocument::Compact);
    }
    settings.send = channelSend(callText(line.positional().at(1), args), Framing::DeviceFrame,
                                static_cast<int>(channel), settings.tcp, false);
    if (!settings.send.error.isEmpty()) {
        line.setError(settings.send.error);
        return nullptr;
    }
    return std::make_unique<CallCommand>(settings, output);
}

// The signals are connected and the timer is running before open(), so connecting uses up part of
// the wait. Once open, the session sends the call; what comes back goes through take() and
// consider() to answer(), which succeeds. The channel's end or the timeout fails the command
// instead.
void CallCommand::start()
{
    connect(&m_session, &ChannelSession::opened, this, [this] { m_session.send(m_settings.send); });
    connect(&m_session, &ChannelSession::received, this, &CallCommand::take);
    connect(&m_session, &ChannelSession::ended, this, &CallCommand::fail);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        fail(QStringLiteral("no answer from %1:%2 within %3 ms")
                 .arg(m_settings.endpoint.address.toString())
                 .arg(m_settings.endpoint.port)
                 .arg(m_settings.waitMs));
    });
    m_timer.start(static_cast<int>(m_settings.waitMs));
    m_session.open(m_settings.endpoint);
}

// Over TCP an answer may come in pieces: it is whole once its length prefix is satisfied.
void CallCommand::take(const QByteArray &bytes, ChannelSession::Origin origin, const Endpoint &from)
{
    if (origin == ChannelSession::Origin::Elsewhere) {
        ignore(QStringLiteral("from another host"), bytes, from);
        return;
    }
    if (origin == ChannelSession::Origin::Itself) {
        ignore(QStringLiteral("sent by this program"), bytes, from);
        return;
    }
    // A datagram is a whole unit by itself; only a TCP stream has to be cut by its length
    // prefixes.
    if (!m_session.isTcp()) {
        consider(bytes, from);
        return;
    }
    m_stream += bytes;
    QByteArray unit;
    // One read may hold several units: when an echo and the answer arrive together, the first pass
    // ignores the echo and the second takes the answer. Checking isFinished() first leaves units
    // behind the answer unread.
    while (!isFinished() && takeLengthPrefixed(m_stream, unit))
        consider(unit, from);
}

// The call's own bytes coming back are no answer: an echo, or a channel that reached itself.
void CallCommand::consider(const QByteArray &unit, const Endpoint &from)
{
    if (unit == m_settings.send.bytes)
        ignore(QStringLiteral("the call echoed"), unit, from);
    else
        answer(unit);
}

// Said with --json alone: the answer stays the one line for people.
void CallCommand::ignore(const QString &why, const QByteArray &bytes, const Endpoint &from)
{
    if (output().format() != LineOutput::Format::JsonLines)
        return;
    // The hex is the exact record: in the text, bytes that are not valid UTF-8 become replacement
    // characters.
    output().json({{QStringLiteral("ignored"), why},
                   {QStringLiteral("from"),
                    QStringLiteral("%1:%2").arg(from.address.toString()).arg(from.port)},
                   {QStringLiteral("hex"), QString::fromLatin1(bytes.toHex())},
                   {QStringLiteral("text"), QString::fromUtf8(bytes.constData(), bytes.size())}});
}

// Bytes without a readable frame still end the call with success. They are shown whole, as a dump
// for people or with "framed" false in JSON, instead of being dropped until the timeout.
void CallCommand::answer(const QByteArray &unit)
{
    QByteArray payload;
    const bool framed = readFrame(unit, payload);
    const QByteArray shown = framed ? payload : unit;
    if (output().format() == LineOutput::Format::JsonLines) {
        QJsonObject line {
            {QStringLiteral("framed"), framed},
            {QStringLiteral("hex"), QString::fromLatin1(shown.toHex())},
            {QStringLiteral("text"), QString::fromUtf8(shown.constData(), shown.size())}};
        const QJsonDocument json = QJsonDocument::fromJson(shown);
        // A framed payload that is an array or plain text gets no "answer" key and is found under
        // "hex" and "text" alone.
        if (framed && json.isObject())
            line.insert(QStringLiteral("answer"), json.object());
        output().json(line);
    } else {
        output().line(framed ? oneLineText(QString::fromUtf8(payload.constData(), payload.size()))
                             : dumpText(unit.constData(), static_cast<quint32>(unit.size())));
    }
    succeed();
}
