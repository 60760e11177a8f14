// A command's ending: one status, and one error line when it failed, as when its output did.
#include "command.h"

#include "exitstatus.h"
#include "lineoutput.h"

Command::Command(LineOutput &output, QObject *parent)
    : QObject(parent)
    , m_output(output)
{
    // Standard output that refuses a write ends the command at once: what it printed is lost.
    m_output.onFailure([this](const QString &why) { fail(why); });
}

Command::~Command()
{
    m_output.onFailure(nullptr);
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
    // The last lines go out before the status: a success whose report was lost is none.
    if (!m_output.flush() && status == ExitStatus::success) {
        LineOutput::error(m_output.failure());
        status = ExitStatus::failed;
    }
    emit finished(status);
}
