// A command-line program's top: picks the command, parses its line, runs it to its status.
#include "program.h"

#include "command.h"
#include "commandline.h"
#include "exitstatus.h"
#include "lineoutput.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

// The help text, whole or said not to be.
int printHelp(const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stdout);
    // Made only for its flush(), which checks stdout itself and so also finds a failure of the
    // fputs above.
    LineOutput output(LineOutput::Format::People);
    if (output.flush())
        return ExitStatus::success;
    LineOutput::error(output.failure());
    return ExitStatus::failed;
}

QString programHelp(const QString &description, const std::vector<CommandSpec> &commands)
{
    const QString program = QCoreApplication::applicationName();
    QString help = QStringLiteral("Usage: %1 COMMAND [OPTIONS]\n%2\n\nCommands:\n")
                       .arg(program, description);
    for (const CommandSpec &command : commands)
        help += QStringLiteral("  %1\n").arg(command.synopsis);
    help += QStringLiteral("\n'%1 COMMAND --help' tells more of each.\n").arg(program);
    return help;
}

int runCommand(const CommandSpec &spec, const QStringList &arguments)
{
    CommandLine line(spec.synopsis, spec.description);
    // The command's own options must be declared before parse(), which refuses those it does not
    // know.
    spec.declare(line);
    switch (line.parse(arguments, spec.minPositional, spec.maxPositional)) {
    case CommandLine::Result::Help:
        return printHelp(line.helpText());
    case CommandLine::Result::Error:
        LineOutput::error(line.error());
        return ExitStatus::badUsage;
    case CommandLine::Result::Run:
        break;
    }
    // Declared before the command so that it outlives it: the command keeps a reference and takes
    // its failure handler off in its destructor.
    LineOutput output(line.format());
    std::unique_ptr<Command> command = spec.make(line, output);
    // No command means the input was refused while making it. The reason is read from the line, so
    // make has to leave it there with setError().
    if (!command) {
        LineOutput::error(line.error());
        return ExitStatus::badUsage;
    }
    QObject::connect(command.get(), &Command::finished, QCoreApplication::instance(),
                     [](int status) { QCoreApplication::exit(status); });
    // Queued so that start() runs inside exec(). A command that finishes within start() would
    // otherwise call exit() before the loop runs, where it has no effect, and the program would
    // wait on.
    QMetaObject::invokeMethod(command.get(), &Command::start, Qt::QueuedConnection);
    int status = QCoreApplication::exec();
    // A command may still print as it goes (a connection's close): that too must go out.
    command.reset();
    // Destroying the command removed the failure handler, so a late write failure is reported
    // here. It is told only after a success, since a failed command has already printed its error
    // line.
    if (!output.flush() && status == ExitStatus::success) {
        LineOutput::error(output.failure());
        status = ExitStatus::failed;
    }
    return status;
}

} // namespace

int runProgram(const QString &description, const std::vector<CommandSpec> &commands)
{
    // Drops the program's own name but keeps the command's, which CommandLine::parse() expects
    // first. With no arguments value(0) gives an empty name, told apart in the error below.
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    const QString name = arguments.value(0);
    if (name == QLatin1String("--help") || name == QLatin1String("-h"))
        return printHelp(programHelp(description, commands));
    // The name must match exactly, and the first spec that matches runs.
    for (const CommandSpec &spec : commands) {
        if (spec.name == name)
            return runCommand(spec, arguments);
    }
    LineOutput::error(name.isEmpty()
                          ? QStringLiteral("no command given (see --help)")
                          : QStringLiteral("unknown command \"%1\" (see --help)").arg(name));
    return ExitStatus::badUsage;
}
