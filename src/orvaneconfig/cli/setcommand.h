#pragma once

#include "converterchange.h"
#include "convertercommand.h"

#include <memory>

// set: the window's n2c.set to the converter named, its acknowledgement, and with --check a
// second look after its restart that it reports what was set.
class SetCommand : public ConverterCommand
{
    Q_OBJECT

public:
    SetCommand(const ConverterChange &change, bool check, const Settings &settings,
               LineOutput &output);

    static void declare(CommandLine &line);
    static std::unique_ptr<Command> make(CommandLine &line, LineOutput &output);
    // --baud and --mode as n2c.set takes them; false, with the error set, for others.
    static void declareBaudAndMode(CommandLine &line);
    static bool readBaudAndMode(CommandLine &line, ConverterChange &change);
    // The same, and at least one of them.
    static bool readChange(CommandLine &line, ConverterChange &change);

    void start() override;

private:
    void set(const ConverterSurvey::Found &target);
    void check(const QString &ip, const QJsonObject &wanted);

    const ConverterChange m_change;
    const bool m_check;
};
