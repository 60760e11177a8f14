// A command's ending: one status, and one error line when it failed.
#include "command.h"

#include "exitstatus.h"
#include "lineoutput.h"

Command::Command(LineOutput &output, QObject *parent)
    : QObject(parent)
    , m_output(output)
{
}

void Command::succeed()
{
    finish(ExitStatus::success);
}

void Command::fail(const QString &why)
{
    if (m_finished)
        return;
    LineOutput::error(why);
    finish(ExitStatus::failed);
}

void Command::refuse(const QString &why)
{
    if (m_finished)
        return;
    LineOutput::error(why);
    finish(ExitStatus::badUsage);
}

void Command::finish(int status)
{
    if (m_finished)
        return;
    m_finished = true;
    m_output.flush();
    emit finished(status);
}
