#pragma once

#include "convertercommand.h"
#include "convertercsv.h"

#include <memory>
#include <optional>

// apply: a list of converters as list --csv writes it, edited; each row's converter is found by
// its UUID and set to what differs, all of them together, then checked together after the one
// restart delay. One result line per row.
class ApplyCommand : public ConverterCommand
{
    Q_OBJECT

public:
    ApplyCommand(const QList<ConverterCsv::Row> &rows, const Settings &settings,
                 LineOutput &output);

    static void declare(CommandLine &line);
    static std::unique_ptr<Command> make(CommandLine &line, LineOutput &output);

    void start() override;

private:
    enum class Result { Changed, AlreadySo, NotFound, Refused, BadRow };
    struct Outcome
    {
        ConverterCsv::Row row;
        QString ip; // of the converter found
        Result result = Result::NotFound;
        QString detail;
        QJsonObject wanted; // baud and pluginName sent
    };

    void surveyed();
    std::optional<ConverterSurvey::Found> target(Outcome &outcome, bool twinRows);
    void setAll();
    void acknowledged();
    void checked();
    void report();

    QList<Outcome> m_outcomes;
};
