#pragma once

#include "command.h"
#include "converterlink.h"
#include "convertersurvey.h"

#include <memory>

class CommandLine;

// list: every converter that answers the broadcast on every card or a query by address, one
// row for each UUID at each address.
class ListCommand : public Command
{
    Q_OBJECT

public:
    ListCommand(const QList<QHostAddress> &addresses, qint64 waitMs, LineOutput &output);

    static void declare(CommandLine &line);
    static std::unique_ptr<Command> make(CommandLine &line, LineOutput &output);

    void start() override;

private:
    void print();

    const QList<QHostAddress> m_addresses;
    const qint64 m_waitMs;
    ConverterLink m_link;
    ConverterSurvey m_survey;
};
