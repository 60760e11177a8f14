// Running the command-line programs from the tests, each from a scratch folder.
#include "cliprocess.h"

#include <QTemporaryDir>

namespace {

QString scratchFolder()
{
    // Static, so the folder is made on first use, shared by every program this test process
    // starts, and removed at its exit.
    static QTemporaryDir folder;
    return folder.path();
}

} // namespace

QList<QByteArray> CliRun::outLines() const
{
    // "a\nb\n" splits into "a", "b" and an empty piece, which is dropped; blank lines before it
    // stay.
    QList<QByteArray> lines = out.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

QString CliRun::errorLine() const
{
    QByteArray line = err;
    if (line.endsWith('\n'))
        line.chop(1);
    return line.contains('\n') ? QStringLiteral("more than one line: ") + QString::fromUtf8(err)
                               : QString::fromUtf8(line);
}

void startCli(QProcess &process, const QString &program, const QStringList &arguments)
{
    process.setWorkingDirectory(scratchFolder());
    process.start(program, arguments);
}

CliRun runCli(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess process;
    startCli(process, program, arguments);
    // The result is not needed: a program still running after the timeout is recognised by its
    // state in endedRun().
    process.waitForFinished(timeoutMs);
    return endedRun(process);
}

CliRun endedRun(QProcess &process)
{
    CliRun run;
    // A killed, crashed or never started program keeps status -1. FailedToStart is tested on its
    // own because QProcess then still reports a normal exit with code 0.
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished();
    } else if (process.error() != QProcess::FailedToStart
               && process.exitStatus() == QProcess::NormalExit) {
        run.status = process.exitCode();
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}
