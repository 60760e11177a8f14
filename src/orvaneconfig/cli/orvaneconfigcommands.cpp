// The commands of orvaneconfig-cli, each with its usage line.
#include "orvaneconfigcommands.h"

#include "applycommand.h"
#include "listcommand.h"
#include "maintenancecommand.h"
#include "setcommand.h"
#include "showcommand.h"
#include "simulatecommand.h"

namespace OrvaneConfigCommands {

QString description()
{
    // The pieces join into one literal with nothing between them, so each but the last ends in a
    // space.
    return QStringLiteral(
        "The converter configurator's command line: list the converters of a "
        "site, show and set them one by one or from a CSV list, or stand in for a "
                          "converter.");
}

// Each entry pairs a function that declares a command's options with one that builds the command
// from them, and the two must fit. makeFactory() asks for --yes, which only declareFactory()
// offers; with plain declare() a reset could not be confirmed. upload-log and update take the same
// options and so share declare(), and differ in their make function alone.
std::vector<CommandSpec> commands()
{
    // The part of the usage line shared by the commands that act on one named converter. It begins
    // with a space because it is put straight after the command's name: show becomes "show UUID|IP
    // [--wait MS] [--address IP]... [--csv]". list and apply name no converter and spell out their
    // own line.
    const QString named = QStringLiteral(" UUID|IP [--wait MS] [--address IP]...");
    // The usage and help are plain text and change nothing about what is accepted, so they have to
    // be kept in step by hand. The 30 s in the help of set restates the restartDelayMs of 30000 in
    // ConverterCommand::Settings, and the column names restate those of the record printer. The
    // two numbers in an entry agree with the words its usage line asks for beside the options: 0,
    // 0 for list, 1, 1 for show with its UUID or IP, for apply with its file and for simulate with
    // the word converter.
    return {
        {QStringLiteral("list"),
         QStringLiteral("list [--wait MS] [--address IP]... [--csv | --json]"),
         QStringLiteral("Lists the converters that answer the broadcast on every card or a query "
                        "at an --address, one row for each UUID at each address; --csv writes "
                        "the columns uuid,ip,version,baud,mode that apply reads."),
         0, 0, &ListCommand::declare, &ListCommand::make},
        {QStringLiteral("show"), QStringLiteral("show") + named + QStringLiteral(" [--csv]"),
         QStringLiteral("Shows one converter, named by its UUID or its IP."), 1, 1,
         &ShowCommand::declare, &ShowCommand::make},
        {QStringLiteral("set"),
         QStringLiteral("set") + named
             + QStringLiteral(" [--baud N] [--mode NAME] [--check [--restart-delay S]]"),
         QStringLiteral("Sends n2c.set as the window does (what is not given stays as the "
                        "converter reports it) and prints the acknowledgement; --check asks "
                        "again after the restart delay (30 s) and fails unless it took."),
         1, 1, &SetCommand::declare, &SetCommand::make},
        {QStringLiteral("upload-log"), QStringLiteral("upload-log") + named,
         QStringLiteral("Tells the converter to upload its log."), 1, 1,
         &MaintenanceCommand::declare, &MaintenanceCommand::makeUploadLog},
        {QStringLiteral("update"), QStringLiteral("update") + named,
         QStringLiteral("Tells the converter to look for an update."), 1, 1,
         &MaintenanceCommand::declare, &MaintenanceCommand::makeUpdate},
        {QStringLiteral("factory"), QStringLiteral("factory") + named + QStringLiteral(" --yes"),
         QStringLiteral("Resets the converter to its factory settings: its settings and data "
                        "are lost."),
         1, 1, &MaintenanceCommand::declareFactory, &MaintenanceCommand::makeFactory},
        {QStringLiteral("apply"),
         QStringLiteral("apply FILE.csv [--wait MS] [--address IP]... [--restart-delay S]"),
         QStringLiteral("Sets each row's converter, found by its UUID, to the row's baud and "
                        "mode where they differ, checks them after the restart delay and prints "
                        "one line a row: changed, already so, not found, refused or bad row."),
         1, 1, &ApplyCommand::declare, &ApplyCommand::make},
        {QStringLiteral("simulate"),
         QStringLiteral("simulate converter --uuid U [--baud N] [--mode NAME] [--seconds S] "
                        "[--bind ADDRESS] [--json]"),
         QStringLiteral("A stand-in converter on UDP 12166, to rehearse a site's CSV before the "
                        "visit: it answers the n2c calls as a converter does, keeps what n2c.set "
                        "gives it (a later list shows it) and logs every datagram with its "
                        "sender and every answer. It only answers, to the sender."),
         1, 1, &SimulateCommand::declare, &SimulateCommand::make},
    };
}

} // namespace OrvaneConfigCommands
