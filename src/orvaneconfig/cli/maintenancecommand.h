/*
 * Sends one of three calls to a single converter and ends by whether it is acknowledged. The
 * public make functions hand their Call to the private make(), which reads the shared options and
 * builds the command; makeFactory() first demands --yes. start() then finds the converter, sends
 * what m_call says and waits, all through ConverterCommand.
 */
#pragma once

#include "convertercommand.h"

#include <memory>

// upload-log, update and factory: one fixed call to the converter named, and its
// acknowledgement.
class MaintenanceCommand : public ConverterCommand
{
    Q_OBJECT

public:
    enum class Call { UploadLog, Update, Factory };

    MaintenanceCommand(Call call, const Settings &settings, LineOutput &output);

    static void declare(CommandLine &line);
    static void declareFactory(CommandLine &line);
    static std::unique_ptr<Command> makeUploadLog(CommandLine &line, LineOutput &output);
    static std::unique_ptr<Command> makeUpdate(CommandLine &line, LineOutput &output);
    static std::unique_ptr<Command> makeFactory(CommandLine &line, LineOutput &output);

    void start() override;

private:
    static std::unique_ptr<Command> make(Call call, CommandLine &line, LineOutput &output);

    const Call m_call;
};
