// The set command: a new baud rate and mode, acknowledged and, when asked, checked.
#include "setcommand.h"

#include "commandline.h"
#include "lineoutput.h"
#include "n2cprotocol.h"

// Sends one converter a new baud rate, mode or both, and reports how it went. make() reads the
// options into a ConverterChange, start() looks for the converter, set() sends the call and waits
// for its acknowledgement, and check() looks at the converter again when --check was given. Each
// of these steps goes on in a callback of the one before, and the last one reached ends the
// command with succeed() or a failure.
SetCommand::SetCommand(const ConverterChange &change, bool check, const Settings &settings,
                       LineOutput &output)
    : ConverterCommand(settings, output)
    , m_change(change)
    , m_check(check)
{
}

void SetCommand::declare(CommandLine &line)
{
    declareCommon(line, true);
    declareBaudAndMode(line);
    line.addOption({QStringLiteral("check"),
                    QStringLiteral("After the restart delay, ask again and fail unless the "
                                   "converter reports what was set.")});
}

void SetCommand::declareBaudAndMode(CommandLine &line)
{
    line.addOption({QStringLiteral("baud"),
                    QStringLiteral("The RS-485 baud rate: 4800, 9600, 19200, 38400 or 115200."),
                    QStringLiteral("N")});
    line.addOption({QStringLiteral("mode"),
                    QStringLiteral("The plug-in: OvUdp485, OvCom485, OvTcp485 or Net485."),
                    QStringLiteral("NAME")});
}

// An option that is not given leaves its part of change unset, which callers take as "keep what is
// there" or fill with a default. The simulate command reads its options here too, so a value added
// here is taken by both.
bool SetCommand::readBaudAndMode(CommandLine &line, ConverterChange &change)
{
    if (line.isSet(QStringLiteral("baud"))) {
        const QString text = line.value(QStringLiteral("baud"));
        // Text that is no number becomes 0 here, so "fast" is looked up as 0; the list decides,
        // and the error quotes the text as typed.
        const int baud = text.toInt();
        if (!N2CProtocol::baudRates().contains(baud)) {
            line.setError(QStringLiteral("--baud takes 4800, 9600, 19200, 38400 or 115200, "
                                         "not \"%1\"")
                              .arg(text));
            return false;
        }
        change.baud = baud;
    }
    if (line.isSet(QStringLiteral("mode"))) {
        const QString mode = line.value(QStringLiteral("mode"));
        if (mode.isEmpty() || !N2CProtocol::pluginIndex().contains(mode)) {
            line.setError(QStringLiteral("--mode takes OvUdp485, OvCom485, OvTcp485 or Net485, "
                                         "not \"%1\"")
                              .arg(mode));
            return false;
        }
        change.mode = mode;
    }
    return true;
}

bool SetCommand::readChange(CommandLine &line, ConverterChange &change)
{
    if (!readBaudAndMode(line, change))
        return false;
    // Asks whether a value was given, not what it is.
    if (change.baud || change.mode)
        return true;
    line.setError(QStringLiteral("nothing to set: give --baud, --mode or both"));
    return false;
}

std::unique_ptr<Command> SetCommand::make(CommandLine &line, LineOutput &output)
{
    Settings settings;
    ConverterChange change;
    // The first reader that fails ends the chain, so its error is the one that stays.
    if (!readCommon(line, true, settings) || !readChange(line, change))
        return nullptr;
    return std::make_unique<SetCommand>(change, line.isSet(QStringLiteral("check")), settings,
                                        output);
}

void SetCommand::start()
{
    findTarget([this](const ConverterSurvey::Found &target) { set(target); });
}

// n2c.set carries both settings: what is not given is sent as the converter reports it.
void SetCommand::set(const ConverterSurvey::Found &target)
{
    const QString ip = target.ip;
    // Fixed before the call goes out, as check() compares with it later. With --baud 19200 alone
    // and a converter that reports OvTcp485, it holds 19200 and OvTcp485.
    const QJsonObject wanted {{QStringLiteral("baud"), m_change.baudFor(target.record)},
                              {QStringLiteral("pluginName"), m_change.modeFor(target.record)}};
    link().set(QHostAddress(ip), m_change.baudFor(target.record), m_change.modeFor(target.record));
    const QString call = QLatin1String(N2CProtocol::setCall);
    awaitAcknowledgements(call, {ip}, [this, call, ip, wanted] {
        // The wait can also end without an answer, so arriving here does not yet mean success.
        if (!acknowledged(ip)) {
            failUnacknowledged(call, ip);
            return;
        }
        printAcknowledgement(call, ip);
        if (m_check)
            check(ip, wanted);
        else
            succeed();
    });
}

void SetCommand::check(const QString &ip, const QJsonObject &wanted)
{
    lookAgain({ip}, [this, ip, wanted] {
        // Null when the converter gave no answer in the second look.
        const ConverterSurvey::Found *found = survey().at(ip);
        if (!found) {
            fail(QStringLiteral("%1 did not answer again after its restart").arg(ip));
            return;
        }
        // Made from what was sent, not from m_change, so a setting that was not on the command
        // line is compared as well: after --baud 19200 alone, a mode that changed fails the check
        // too.
        const ConverterChange asked {recordBaud(wanted), recordMode(wanted)};
        if (!asked.heldBy(found->record)) {
            fail(QStringLiteral("%1 reports %2 after its restart, not %3")
                     .arg(ip, settingsText(found->record), settingsText(wanted)));
            return;
        }
        if (output().format() == LineOutput::Format::JsonLines)
            output().json(
                {{QStringLiteral("checked"), ip}, {QStringLiteral("record"), found->record}});
        else
            output().line(N2CProtocol::oneLineText(
                QStringLiteral("%1 reports %2").arg(ip, settingsText(found->record))));
        succeed();
    });
}
