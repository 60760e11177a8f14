#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>

// A command-line program run to its end, as a script runs it: its exit status and what it wrote.
struct CliRun
{
    int status = -1; // -1 when it did not end in time
    QByteArray out;
    QByteArray err;

    QList<QByteArray> outLines() const;
    // Its standard error, which must be one line.
    QString errorLine() const;
};

// program with arguments, from a folder of its own (where a settings file would go), at most
// timeoutMs.
CliRun runCli(const QString &program, const QStringList &arguments, int timeoutMs = 30000);

// The same started, for a test that talks to it while it runs; working folder as above.
void startCli(QProcess &process, const QString &program, const QStringList &arguments);

// What a started program did; one that has not ended is killed, with status -1.
CliRun endedRun(QProcess &process);
