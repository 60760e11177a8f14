// The maintenance commands: upload the log, update, reset to the factory settings.
#include "maintenancecommand.h"

#include "commandline.h"
#include "n2cprotocol.h"

namespace {

// Gives the wire name of a call, which is what the acknowledgement is matched by. There is no
// default, so a compiler that warns of unhandled enumerators points here when a Call is added;
// left out, the new one would go by the name of the factory call.
const char *callName(MaintenanceCommand::Call call)
{
    switch (call) {
    case MaintenanceCommand::Call::UploadLog:
        return N2CProtocol::uploadLogCall;
    case MaintenanceCommand::Call::Update:
        return N2CProtocol::updateCall;
    case MaintenanceCommand::Call::Factory:
        break;
    }
    return N2CProtocol::factoryCall;
}

} // namespace

MaintenanceCommand::MaintenanceCommand(Call call, const Settings &settings, LineOutput &output)
    : ConverterCommand(settings, output)
    , m_call(call)
{
}

void MaintenanceCommand::declare(CommandLine &line)
{
    declareCommon(line, false);
}

void MaintenanceCommand::declareFactory(CommandLine &line)
{
    // Everything the other two commands offer, and --yes on top, which makeFactory() insists on.
    declare(line);
    line.addOption(
        {QStringLiteral("yes"), QStringLiteral("Yes, reset it: its settings and data are lost.")});
}

std::unique_ptr<Command> MaintenanceCommand::makeUploadLog(CommandLine &line, LineOutput &output)
{
    return make(Call::UploadLog, line, output);
}

std::unique_ptr<Command> MaintenanceCommand::makeUpdate(CommandLine &line, LineOutput &output)
{
    return make(Call::Update, line, output);
}

// The window asks before a factory reset; here --yes is the answer.
std::unique_ptr<Command> MaintenanceCommand::makeFactory(CommandLine &line, LineOutput &output)
{
    // Checked before the other options are read and before a command exists, so without --yes
    // nothing can be sent.
    if (!line.isSet(QStringLiteral("yes"))) {
        line.setError(QStringLiteral("factory loses the converter's settings and data: add --yes"));
        return nullptr;
    }
    return make(Call::Factory, line, output);
}

std::unique_ptr<Command> MaintenanceCommand::make(Call call, CommandLine &line, LineOutput &output)
{
    Settings settings;
    if (!readCommon(line, false, settings))
        return nullptr;
    return std::make_unique<MaintenanceCommand>(call, settings, output);
}

void MaintenanceCommand::start()
{
    // The rest runs only once a single converter has been found; with none or two, findTarget()
    // fails the command itself and nothing is sent.
    findTarget([this](const ConverterSurvey::Found &target) {
        const QHostAddress to(target.ip);
        // What is sent here and the name callName() gives must belong together, or the wait would
        // be for the acknowledgement of another call.
        switch (m_call) {
        case Call::UploadLog:
            link().uploadLog(to);
            break;
        case Call::Update:
            link().update(to);
            break;
        case Call::Factory:
            link().factory(to);
            break;
        }
        const QString call = QLatin1String(callName(m_call));
        // Runs after this callback has returned, so it takes its own copies of call and the ip and
        // does not hold on to target.
        awaitAcknowledgements(call, {target.ip}, [this, call, ip = target.ip] {
            // The wait also ends here when its time ran out, so reaching this point does not yet
            // mean an answer came.
            if (!acknowledged(ip)) {
                failUnacknowledged(call, ip);
                return;
            }
            // Success means that the call was acknowledged, no more: the converter is not asked
            // again whether the upload, update or reset was carried out.
            printAcknowledgement(call, ip);
            succeed();
        });
    });
}
