// The show command: the record of the converter named.
#include "showcommand.h"

#include "commandline.h"
#include "recordprinter.h"

// Finds the one converter named and prints its record through a RecordPrinter, then ends with
// success. Nothing is sent to change the converter.
void ShowCommand::declare(CommandLine &line)
{
    declareCommon(line, false);
    line.offerCsv();
}

std::unique_ptr<Command> ShowCommand::make(CommandLine &line, LineOutput &output)
{
    Settings settings;
    if (!readCommon(line, false, settings))
        return nullptr;
    return std::make_unique<ShowCommand>(settings, output);
}

void ShowCommand::start()
{
    findTarget([this](const ConverterSurvey::Found &target) {
        RecordPrinter printer(output());
        // Does nothing unless the output is CSV, so it needs no test here.
        printer.header();
        printer.print(target.record);
        succeed();
    });
}
