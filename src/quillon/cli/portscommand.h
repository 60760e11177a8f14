#pragma once

#include "command.h"

#include <memory>

class CommandLine;
class QSerialPortInfo;

// ports: the serial ports of this machine, each with what its adapter says of itself. None is
// no failure: a laptop without an adapter has none.
class PortsCommand : public Command
{
    Q_OBJECT

public:
    explicit PortsCommand(LineOutput &output);

    static void declare(CommandLine &line);
    static std::unique_ptr<Command> make(CommandLine &line, LineOutput &output);

    void start() override;

private:
    void print(const QSerialPortInfo &port);
};
