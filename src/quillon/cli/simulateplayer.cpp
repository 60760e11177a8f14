// The simulate player command: serve preset as a music player.
#include "simulateplayer.h"

#include "commandline.h"
#include "servecommand.h"

QStringList SimulatePlayer::rules()
{
    return {QStringLiteral("exact [CE 00 CE] => [EF 00 EF]"),
            QStringLiteral(R"(regex ^\s*\{ => {"ack":"ok"})")};
}

void SimulatePlayer::declare(CommandLine &line)
{
    line.addOption({QStringLiteral("bind"),
                    QStringLiteral("Listen on this address only; every IPv4 card by default."),
                    QStringLiteral("ADDRESS")});
    line.addOption({QStringLiteral("rules"),
                    QStringLiteral("Rules from this file, one a line, before the player's own: "
                                   "they win. See serve in the manual page."),
                    QStringLiteral("FILE")});
    line.addOption(
        {QStringLiteral("seconds"), QStringLiteral("End after this long."), QStringLiteral("S")});
}

std::unique_ptr<Command> SimulatePlayer::make(CommandLine &line, LineOutput &output)
{
    if (line.positional().value(0) != QLatin1String("player")) {
        line.setError(QStringLiteral("simulate knows \"player\", not \"%1\"")
                          .arg(line.positional().value(0)));
        return nullptr;
    }
    ServeCommand::Settings settings;
    settings.tcpPorts = {port};
    settings.udpPorts = {port};
    // Calls come framed, and each answer goes framed on the call's channel.
    settings.answers.frameLikeRequest = true;
    if (!line.number(QStringLiteral("seconds"), 1, RecordingCommand::maxSeconds, 0,
                     settings.recording.seconds)
        || !ServeCommand::readBind(line, settings.address))
        return nullptr;
    ReplyRules rules;
    if (!ServeCommand::readRulesFile(line, rules))
        return nullptr;
    for (const QString &rule : SimulatePlayer::rules()) {
        QString error;
        const bool added = rules.add(rule, error);
        Q_ASSERT_X(added, "SimulatePlayer::make", qPrintable(error));
    }
    return std::make_unique<ServeCommand>(settings, std::move(rules), output);
}
