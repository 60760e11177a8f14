// The simulate player command: serve preset as a music player.
#include "simulateplayer.h"

#include "commandline.h"
#include "servecommand.h"

QStringList SimulatePlayer::rules()
{
    // The regex looks only at the first character after any white space: {"a":1} is acknowledged
    // and so is {x, as the rule does not parse the JSON, while [1] matches neither rule.
    return {QStringLiteral("exact [CE 00 CE] => [EF 00 EF]"),
            QStringLiteral(R"(regex ^\s*\{ => {"ack":"ok"})")};
}

void SimulatePlayer::declare(CommandLine &line)
{
    // make() and the ServeCommand readers it calls look these options up by name, so a name
    // changed here must change there too.
    line.addOption({QStringLiteral("bind"),
                    QStringLiteral("Listen on this address only; every IPv4 card by default."),
                    QStringLiteral("ADDRESS")});
    line.addOption(
        {QStringLiteral("port"),
         QStringLiteral("Listen on this TCP and UDP port instead of the players' %1.").arg(port),
         QStringLiteral("PORT")});
    line.addOption({QStringLiteral("reply"),
                    QStringLiteral("A rule 'MATCH => REPLY [after MS]' before the player's own "
                                   "(repeatable); see serve in the manual page."),
                    QStringLiteral("RULE")});
    line.addOption({QStringLiteral("rules"),
                    QStringLiteral("Rules from this file, one a line, after those of --reply and "
                                   "before the player's own."),
                    QStringLiteral("FILE")});
    line.addOption(
        {QStringLiteral("seconds"), QStringLiteral("End after this long."), QStringLiteral("S")});
}

std::unique_ptr<Command> SimulatePlayer::make(CommandLine &line, LineOutput &output)
{
    // With no argument value(0) is an empty string, so a bare simulate is refused here too.
    if (line.positional().value(0) != QLatin1String("player")) {
        line.setError(QStringLiteral("simulate knows \"player\", not \"%1\"")
                          .arg(line.positional().value(0)));
        return nullptr;
    }
    ServeCommand::Settings settings;
    qint64 listened = 0;
    // Read in turn up to the first failure. Without --port both protocols get 10061; the upper
    // bound of 65535 lets the casts to quint16 below lose nothing.
    if (!line.number(QStringLiteral("port"), 1, 65535, port, listened)
        || !line.number(QStringLiteral("seconds"), 1, RecordingCommand::maxSeconds, 0,
                        settings.recording.seconds)
        || !ServeCommand::readBind(line, settings.address))
        return nullptr;
    settings.tcpPorts = {static_cast<quint16>(listened)};
    settings.udpPorts = {static_cast<quint16>(listened)};
    // Calls come framed, and each answer goes framed on the call's channel.
    settings.answers.frameLikeRequest = true;
    ReplyRules rules;
    if (!ServeCommand::readRules(line, rules))
        return nullptr;
    // Added last, after the user's rules. The class name is needed because the local variable
    // rules hides the function.
    for (const QString &rule : SimulatePlayer::rules()) {
        QString error;
        // Called outside the assertion, whose condition a release build does not evaluate: inside
        // it, the built-in rules would be missing there.
        const bool added = rules.add(rule, error);
        Q_ASSERT_X(added, "SimulatePlayer::make", qPrintable(error));
    }
    return std::make_unique<ServeCommand>(settings, std::move(rules), output);
}
