// The list command: the converters found, as rows for people, scripts or a spreadsheet.
#include "listcommand.h"

#include "commandline.h"
#include "convertercommand.h"
#include "recordprinter.h"

// The survey connects to the link in its constructor, so m_link must stay declared before m_survey
// in the class.
ListCommand::ListCommand(const QList<QHostAddress> &addresses, qint64 waitMs, LineOutput &output)
    : Command(output)
    , m_addresses(addresses)
    , m_waitMs(waitMs)
    , m_survey(m_link)
{
}

void ListCommand::declare(CommandLine &line)
{
    // The false leaves out --restart-delay: listing restarts no converter. make() has to pass the
    // same value to readCommon().
    ConverterCommand::declareCommon(line, false);
    line.offerCsv();
}

std::unique_ptr<Command> ListCommand::make(CommandLine &line, LineOutput &output)
{
    ConverterCommand::Settings settings;
    if (!ConverterCommand::readCommon(line, false, settings))
        return nullptr;
    return std::make_unique<ListCommand>(settings.addresses, settings.waitMs, output);
}

void ListCommand::start()
{
    // Connected before the wait begins; the rows are printed together at its end, not as the
    // answers arrive.
    connect(&m_survey, &ConverterSurvey::finished, this, &ListCommand::print);
    m_survey.run(true, m_addresses, m_waitMs);
}

void ListCommand::print()
{
    RecordPrinter printer(output());
    // Asked for before the result is known, so it comes first even when no converter answered and
    // the command fails.
    printer.header();
    for (const ConverterSurvey::Found &found : m_survey.found())
        printer.print(found.record);
    if (m_survey.found().isEmpty())
        fail(QStringLiteral("no converter answered within %1 ms").arg(m_waitMs));
    else
        succeed();
}
