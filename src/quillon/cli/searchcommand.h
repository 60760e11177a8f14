#pragma once

#include "command.h"
#include "devicefinder.h"

#include <QSet>
#include <QTimer>

#include <memory>

class CommandLine;

// search: the probe broadcast on every card, as the page's search sends it, and each device
// that answers, once.
class SearchCommand : public Command
{
    Q_OBJECT

public:
    SearchCommand(quint16 port, qint64 waitMs, LineOutput &output);

    static void declare(CommandLine &line);
    static std::unique_ptr<Command> make(CommandLine &line, LineOutput &output);

    void start() override;

private:
    void answered(const QString &ip, quint16 port, const char *data, qint32 len);
    void timeUp();

    const quint16 m_port;
    const qint64 m_waitMs;
    DeviceFinder m_finder;
    QTimer m_timer;
    QSet<QString> m_found;
};
