/*
 * Declares the command that looks up one converter and prints its record, with ConverterCommand's
 * constructor taken as it is.
 */
#pragma once

#include "convertercommand.h"

#include <memory>

// show: one converter's record.
class ShowCommand : public ConverterCommand
{
    Q_OBJECT

public:
    using ConverterCommand::ConverterCommand;

    static void declare(CommandLine &line);
    static std::unique_ptr<Command> make(CommandLine &line, LineOutput &output);

    void start() override;
};
