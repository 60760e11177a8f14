// The simulate converter command: a stand-in converter on the network, with its log.
#include "simulatecommand.h"

#include "commandline.h"
#include "converterchange.h"
#include "hostaddresses.h"
#include "lineoutput.h"
#include "n2cprotocol.h"
#include "setcommand.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAddressEntry>
#include <QNetworkDatagram>

namespace {
// Plays a converter on a UDP socket and logs what it hears and answers. make() turns the options
// into Settings, with readRecord() building the record to report, and start() binds the socket.
// From then on signals drive it: waiting datagrams go through readDatagrams() to take(), while the
// timer or an interrupt ends the command with success. m_converter owns the record and decides on
// the answers; the methods here only carry them to the socket and the log.
constexpr qint64 maxSeconds = 2000000; // the timer counts milliseconds in an int
constexpr int msPerSecond = 1000;
constexpr qint64 maxAcks = 100; // per command: enough to show what a flood does to a window
constexpr int defaultBaud = 9600; // what a converter reports without --baud
const QString defaultMode = QStringLiteral("OvTcp485");
const QString defaultRom = QStringLiteral("V2.0");
const QString defaultApp = QStringLiteral("1.5");

QString timeText()
{
    // Local time, written without an offset from UTC.
    return QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
}

QString endpointText(const QHostAddress &address, int port)
{
    return QStringLiteral("%1:%2").arg(plainAddressText(address)).arg(port);
}

// KEY=JSON, the value any one JSON value; false when it is not.
bool setField(const QString &option, QJsonObject &record)
{
    // Splits at the first "=", so the value may hold more of them.
    const int equals = option.indexOf(QLatin1Char('='));
    QJsonParseError error;
    // The brackets make an array of the value, so that a bare text or number parses as a document:
    // pluginName="Modbus" is read as ["Modbus"].
    const QJsonDocument document
        = QJsonDocument::fromJson('[' + option.mid(equals + 1).toUtf8() + ']', &error);
    // Below 1 means no "=" at all (-1) or an empty key (0). The size refuses what the brackets
    // would let through: "a=1,2" parses as two values and "a=" as none.
    if (equals < 1 || error.error != QJsonParseError::NoError || document.array().size() != 1)
        return false;
    // Replaces a value the key already has.
    record.insert(option.left(equals), document.array().first());
    return true;
}

} // namespace

SimulateCommand::SimulateCommand(const Settings &settings, LineOutput &output)
    : Command(output)
    , m_converter(settings.converter)
    , m_bind(settings.bind)
    , m_seconds(settings.seconds)
{
    m_timer.setSingleShot(true);
}

void SimulateCommand::declare(CommandLine &line)
{
    line.addOption({QStringLiteral("uuid"), QStringLiteral("The UUID it reports (any text)."),
                    QStringLiteral("U")});
    // The same declarations as the set command's, and readRecord() uses its reader as well, so
    // both commands take the same rates and modes.
    SetCommand::declareBaudAndMode(line);
    line.addOption({QStringLiteral("bind"),
                    QStringLiteral("Listen on this address alone, not on every card (then only "
                                   "queries to it are heard, no broadcast)."),
                    QStringLiteral("ADDRESS")});
    line.addOption({QStringLiteral("seconds"),
                    QStringLiteral("End after this long, with success (default: until Ctrl+C)."),
                    QStringLiteral("S")});
    // Rehearsal: converters as they come on a site, not as the configurator would set them.
    line.addOption({QStringLiteral("rom"),
                    QStringLiteral("Rehearsal: the ROM version it reports (default V2.0)."),
                    QStringLiteral("TEXT")});
    line.addOption({QStringLiteral("app"),
                    QStringLiteral("Rehearsal: the application version it reports (default 1.5)."),
                    QStringLiteral("NUMBER")});
    line.addOption({QStringLiteral("field"),
                    QStringLiteral("Rehearsal: set a key of its record to a JSON value, any "
                                   "text or number, e.g. pluginName=\"Modbus\"."),
                    QStringLiteral("KEY=JSON")});
    line.addOption({QStringLiteral("omit"),
                    QStringLiteral("Rehearsal: leave a key out of its record."),
                    QStringLiteral("KEY")});
    line.addOption({QStringLiteral("acks"),
                    QStringLiteral("Rehearsal: acknowledge each command this many times "
                                   "(default 1; 0: a converter that never acknowledges)."),
                    QStringLiteral("COUNT")});
    line.addOption({QStringLiteral("ignore-set"),
                    QStringLiteral("Rehearsal: acknowledge n2c.set and keep nothing, as a "
                                   "converter whose settings do not take.")});
}

// Builds the record in three layers: the standard keys from options or defaults, then --field over
// them, then --omit. On false the error is set and record may be half changed, so the caller must
// drop it.
bool SimulateCommand::readRecord(CommandLine &line, QJsonObject &record)
{
    if (!line.isSet(QStringLiteral("uuid"))) {
        line.setError(QStringLiteral("give the converter's --uuid"));
        return false;
    }
    ConverterChange given;
    if (!SetCommand::readBaudAndMode(line, given))
        return false;
    const QString app
        = line.isSet(QStringLiteral("app")) ? line.value(QStringLiteral("app")) : defaultApp;
    bool number = false;
    const double appVersion = app.toDouble(&number);
    if (!number || !qIsFinite(appVersion)) {
        line.setError(QStringLiteral("--app takes a number, not \"%1\"").arg(app));
        return false;
    }
    record = {
        {QStringLiteral("uuid"), line.value(QStringLiteral("uuid"))},
        {QStringLiteral("romVersion"),
         line.isSet(QStringLiteral("rom")) ? line.value(QStringLiteral("rom")) : defaultRom},
        {QStringLiteral("appVersion"), appVersion},
        {QStringLiteral("baud"), given.baud.value_or(defaultBaud)},
        {QStringLiteral("pluginName"), given.mode.value_or(defaultMode)},
    };
    // These values are not held to the lists that --baud and --mode are checked against:
    // baud="fast" replaces the 9600 put in above.
    for (const QString &field : line.values(QStringLiteral("field"))) {
        if (!setField(field, record)) {
            line.setError(QStringLiteral("--field takes KEY=JSON, not \"%1\"").arg(field));
            return false;
        }
    }
    // Comes after the fields, so --omit wins when both name the same key. It can take out any key,
    // even the uuid that had to be given; a key the record lacks is no error.
    for (const QString &key : line.values(QStringLiteral("omit")))
        record.remove(key);
    return true;
}

std::unique_ptr<Command> SimulateCommand::make(CommandLine &line, LineOutput &output)
{
    // value(0) gives an empty text when there is no argument, where at(0) would be out of range;
    // the empty text is then refused like any other wrong word.
    if (line.positional().value(0) != QLatin1String("converter")) {
        line.setError(QStringLiteral("simulate takes \"converter\", not \"%1\"")
                          .arg(line.positional().value(0)));
        return nullptr;
    }
    Settings settings;
    qint64 acks = 0;
    // Stops at the first option that fails, which leaves that option's error in line. Without
    // --seconds the value is 0, which lies outside the accepted 1 to 2000000, so 0 can stand for
    // "no end" in start().
    if (!readRecord(line, settings.converter.record)
        || !line.number(QStringLiteral("acks"), 0, maxAcks, 1, acks)
        || !line.number(QStringLiteral("seconds"), 1, maxSeconds, 0, settings.seconds))
        return nullptr;
    // Fits an int, as the range above ends at 100.
    settings.converter.acks = static_cast<int>(acks);
    settings.converter.keepsSettings = !line.isSet(QStringLiteral("ignore-set"));
    if (line.isSet(QStringLiteral("bind"))) {
        // Without --bind the default from Settings stays, which is every IPv4 address of the
        // machine.
        settings.bind = dottedIPv4Address(line.value(QStringLiteral("bind")));
        if (settings.bind.isNull()) {
            line.setError(QStringLiteral("--bind takes an IPv4 address, not \"%1\"")
                              .arg(line.value(QStringLiteral("bind"))));
            return nullptr;
        }
    }
    return std::make_unique<SimulateCommand>(settings, output);
}

void SimulateCommand::start()
{
    // DontShareAddress asks that no other socket be bound to the same address and port, as the two
    // would compete for the datagrams. When the port is already taken the command fails here,
    // before any signal is connected.
    if (!m_socket.bind(m_bind, N2CProtocol::converterPort, QAbstractSocket::DontShareAddress)) {
        fail(QStringLiteral("cannot listen on UDP %1: %2")
                 .arg(endpointText(m_bind, N2CProtocol::converterPort), m_socket.errorString()));
        return;
    }
    connect(&m_socket, &QUdpSocket::readyRead, this, &SimulateCommand::readDatagrams);
    // Ctrl+C is the normal way to end a run without --seconds, so it counts as success just as the
    // timer does.
    connect(&m_interrupts, &Interrupts::interrupted, this, &SimulateCommand::succeed);
    connect(&m_timer, &QTimer::timeout, this, &SimulateCommand::succeed);
    // The longest time, 2000000 seconds, makes 2000000000 milliseconds, just under the 2147483647
    // an int holds. A larger maxSeconds has to keep below that.
    if (m_seconds > 0)
        m_timer.start(static_cast<int>(m_seconds * msPerSecond));
    const QString where = endpointText(m_bind, N2CProtocol::converterPort);
    if (output().format() == LineOutput::Format::JsonLines)
        output().json({{QStringLiteral("time"), timeText()},
                       {QStringLiteral("listening"), where},
                       {QStringLiteral("record"), m_converter.record()}});
    else
        output().line(N2CProtocol::oneLineText(
            QStringLiteral("converter %1 listening on UDP %2 (%3)")
                .arg(m_converter.record().value(QLatin1String("uuid")).toString(), where,
                     settingsText(m_converter.record()))));
}

// Every datagram waiting is read: one a turn would leave the system's buffer to overflow. The
// cards are looked up once for them all.
void SimulateCommand::readDatagrams()
{
    const QList<QNetworkAddressEntry> cards = localIPv4Entries();
    // Whether the command has ended is asked before each datagram, so none is taken after that.
    while (!isFinished() && m_socket.hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket.receiveDatagram();
        // A failed read ends this turn; the loop does not try again at once.
        if (!datagram.isValid())
            return;
        take(datagram, cards);
    }
}

// Handles one datagram from log entry to answers. The entry for what was received comes first, so
// a datagram that gets no answer is in the log too, followed by the reason.
void SimulateCommand::take(const QNetworkDatagram &datagram,
                           const QList<QNetworkAddressEntry> &cards)
{
    logReceived(datagram);
    // Tested before the simulation sees the call, so a call that cannot be answered to one host
    // does not change the record either.
    if (!ConverterSimulation::reachesOneHost(datagram.senderAddress(), datagram.senderPort(),
                                             cards)) {
        logNote(QStringLiteral("unanswered"), QStringLiteral("its sender is no one host"),
                QStringLiteral("no answer: its sender is no one host"));
        return;
    }
    // From here the record may already hold new settings, so record() below gives the state after
    // the call. The refusal, the kept settings and the answers are each looked at on their own.
    const ConverterSimulation::Outcome outcome = m_converter.take(datagram.data());
    if (!outcome.refusal.isEmpty())
        logNote(QStringLiteral("unanswered"), outcome.refusal,
                QStringLiteral("no answer: ") + outcome.refusal);
    // Logged before the answers go out, so the log shows the change ahead of its acknowledgement.
    if (outcome.kept)
        logNote(QStringLiteral("kept"), m_converter.record(),
                QStringLiteral("now reports ") + settingsText(m_converter.record()));
    // An empty list sends nothing, as with --acks 0 for a command. One answer that fails is noted
    // and the rest are still tried.
    for (const QByteArray &answer : outcome.answers) {
        // Only to where the call came from: the sender's address and port.
        const qint64 written = m_socket.writeDatagram(answer, datagram.senderAddress(),
                                                      static_cast<quint16>(datagram.senderPort()));
        // A failed write returns -1, which no size equals, so this one test covers failures and
        // short writes.
        if (written == answer.size())
            logSent(datagram, answer);
        else
            logNote(QStringLiteral("unsent"), m_socket.errorString(),
                    QStringLiteral("answer to %1 not sent: %2")
                        .arg(endpointText(datagram.senderAddress(), datagram.senderPort()),
                             m_socket.errorString()));
    }
}

void SimulateCommand::logReceived(const QNetworkDatagram &datagram)
{
    // Bytes that are not valid UTF-8 become replacement characters here, so this text cannot
    // always be turned back into the datagram. The JSON form therefore has the exact bytes as hex.
    const QString text = QString::fromUtf8(datagram.data());
    const QString from = endpointText(datagram.senderAddress(), datagram.senderPort());
    // The destination tells a broadcast from a query sent to this machine's own address.
    const QString to = plainAddressText(datagram.destinationAddress());
    if (output().format() == LineOutput::Format::JsonLines)
        output().json({{QStringLiteral("time"), timeText()},
                       {QStringLiteral("received"), text},
                       {QStringLiteral("from"), plainAddressText(datagram.senderAddress())},
                       {QStringLiteral("port"), datagram.senderPort()},
                       {QStringLiteral("to"), to},
                       {QStringLiteral("hex"), QString::fromLatin1(datagram.data().toHex())}});
    else
        output().line(N2CProtocol::oneLineText(
            QStringLiteral("%1 from %2 to %3: %4").arg(timeText(), from, to, text)));
}

// Takes the request as well, because the answer's bytes do not say where they went: the request's
// sender is the receiver.
void SimulateCommand::logSent(const QNetworkDatagram &request, const QByteArray &answer)
{
    const QString text = QString::fromUtf8(answer);
    if (output().format() == LineOutput::Format::JsonLines)
        output().json({{QStringLiteral("time"), timeText()},
                       {QStringLiteral("sent"), text},
                       {QStringLiteral("to"), plainAddressText(request.senderAddress())},
                       {QStringLiteral("port"), request.senderPort()}});
    else
        output().line(N2CProtocol::oneLineText(
            QStringLiteral("%1 answered %2: %3")
                .arg(timeText(), endpointText(request.senderAddress(), request.senderPort()),
                     text)));
}

// Takes the same event twice: key and value for the JSON form, text for the others. For kept
// settings the value is the whole record, while the text names only the settings.
void SimulateCommand::logNote(const QString &key, const QJsonValue &value, const QString &text)
{
    if (output().format() == LineOutput::Format::JsonLines)
        output().json({{QStringLiteral("time"), timeText()}, {key, value}});
    else
        output().line(N2CProtocol::oneLineText(timeText() + QLatin1Char(' ') + text));
}
