// The apply command: every row of the list set and checked, one result line a row.
#include "applycommand.h"

#include "commandline.h"
#include "converterchange.h"
#include "hostaddresses.h"
#include "lineoutput.h"
#include "n2cprotocol.h"

#include <QFile>
#include <QHash>
#include <QSet>

namespace {

QString resultText(int result)
{
    // Indexed by the value of Result, so the order must follow the enum: Refused is 3 and gives
    // "refused". The parameter is an int because Result is private to the class and cannot be
    // named here.
    static const char *const texts[] = {"changed", "already so", "not found", "refused", "bad row"};
    return QLatin1String(texts[result]);
}

} // namespace

ApplyCommand::ApplyCommand(const QList<ConverterCsv::Row> &rows, const Settings &settings,
                           LineOutput &output)
    : ConverterCommand(settings, output)
{
    // Bad rows are kept in their place too, so that the report has a line for them; they carry the
    // reader's error as detail and the later steps pass over them. The others start as NotFound.
    for (const ConverterCsv::Row &row : rows) {
        Outcome outcome;
        outcome.row = row;
        if (!row.error.isEmpty()) {
            outcome.result = Result::BadRow;
            outcome.detail = row.error;
        }
        m_outcomes << outcome;
    }
}

void ApplyCommand::declare(CommandLine &line)
{
    declareCommon(line, true);
}

std::unique_ptr<Command> ApplyCommand::make(CommandLine &line, LineOutput &output)
{
    Settings settings;
    if (!readCommon(line, true, settings))
        return nullptr;
    // at(0) needs a positional argument to be there, so the command's minPositional has to be at
    // least 1.
    QFile file(line.positional().at(0));
    if (!file.open(QIODevice::ReadOnly)) {
        line.setError(
            QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    // readAll() returns what it got before an error, so without this check a list cut short could
    // be applied as if it were whole.
    if (file.error() != QFileDevice::NoError) {
        line.setError(
            QStringLiteral("cannot read %1: %2").arg(file.fileName(), file.errorString()));
        return nullptr;
    }
    ConverterCsv csv;
    if (!csv.read(bytes)) {
        line.setError(QStringLiteral("%1: %2").arg(file.fileName(), csv.error()));
        return nullptr;
    }
    return std::make_unique<ApplyCommand>(csv.rows(), settings, output);
}

// The broadcast, the --address queries and each row's own address, so that a converter behind a
// router is found where the list saw it.
void ApplyCommand::start()
{
    QList<QHostAddress> addresses = settings().addresses;
    // Starts with the --address ones, so an address that is both given there and written in a row
    // is asked once.
    QSet<QHostAddress> asked(addresses.cbegin(), addresses.cend());
    for (const Outcome &outcome : qAsConst(m_outcomes)) {
        // Null for an ip column that is empty or not a dotted quad; such a row adds no query, but
        // its converter can still be found by UUID among the answers.
        const QHostAddress address = dottedIPv4Address(outcome.row.ip);
        if (outcome.result != Result::BadRow && !address.isNull() && !asked.contains(address)) {
            asked.insert(address);
            addresses << address;
        }
    }
    connect(&survey(), &ConverterSurvey::finished, this, &ApplyCommand::surveyed);
    survey().run(true, addresses, settings().waitMs);
}

void ApplyCommand::surveyed()
{
    // lookAgain() runs the same survey a second time; were this still connected, its end would
    // come back here and send the changes again.
    disconnect(&survey(), nullptr, this, nullptr);
    QHash<QString, int> rowsOf; // by UUID
    // Bad rows add 0: one good and one bad row with the same UUID count 1, and the good one needs
    // no match by ip. Two good ones count 2 and are twins.
    for (const Outcome &outcome : qAsConst(m_outcomes))
        rowsOf[outcome.row.uuid] += outcome.result == Result::BadRow ? 0 : 1;
    QHash<QString, int> lineOf; // by the address of the converter a row sets
    for (Outcome &outcome : m_outcomes) {
        if (outcome.result == Result::BadRow)
            continue;
        const std::optional<ConverterSurvey::Found> found
            = target(outcome, rowsOf.value(outcome.row.uuid) > 1);
        // The row stays NotFound, with the detail target() may have given it.
        if (!found)
            continue;
        // Never two n2c.set for one converter, whatever UUIDs it answered with.
        if (lineOf.contains(found->ip)) {
            outcome.detail = QStringLiteral("the converter at %1 is line %2's")
                                 .arg(found->ip)
                                 .arg(lineOf.value(found->ip));
            continue;
        }
        // Entered before the settings are compared, so a converter that is already so is taken as
        // well and a later row cannot change it.
        lineOf.insert(found->ip, outcome.row.line);
        outcome.ip = found->ip;
        const ConverterChange change {outcome.row.baud, outcome.row.mode};
        const QJsonObject &record = found->record;
        if (change.heldBy(record)) {
            outcome.result = Result::AlreadySo;
            outcome.detail = settingsText(record);
            continue;
        }
        // Refused doubles as the mark of a pending row: setAll(), acknowledged() and checked()
        // pick their rows by it, and only checked() turns it into Changed. A row that drops out on
        // the way thus needs just a new detail.
        outcome.result = Result::Refused; // until acknowledged and checked
        // Stays as the detail of a row that ends as Changed, such as "baud 9600 -> 19200"; the
        // failures overwrite it.
        outcome.detail = change.differenceFrom(record);
        // What the row leaves open is filled in from the record, so both values are there to send
        // and to check against after the restart.
        outcome.wanted = {{QStringLiteral("baud"), change.baudFor(record)},
                          {QStringLiteral("pluginName"), change.modeFor(record)}};
    }
    setAll();
}

// A row's converter by its UUID; where that UUID answers at more than one address, or other rows
// name it too (each with its own ip), the one at the row's ip. None, with the detail saying
// why, when there is no such one.
std::optional<ConverterSurvey::Found> ApplyCommand::target(Outcome &outcome, bool twinRows)
{
    const QList<ConverterSurvey::Found> found = survey().withUuid(outcome.row.uuid);
    // The row's ip is not compared here, so a converter that has moved to another address since
    // the list was written is still found.
    if (found.size() == 1 && !twinRows)
        return found.first();
    for (const ConverterSurvey::Found &one : found) {
        if (one.ip == outcome.row.ip)
            return one;
    }
    // With no answer at all the detail stays empty, as "not found" says enough.
    if (found.size() > 1)
        outcome.detail = QStringLiteral("answers at more than one address: put the right one in "
                                        "its ip column");
    else if (!found.isEmpty())
        outcome.detail = QStringLiteral("answers at %1, not at its row's ip").arg(found.first().ip);
    return std::nullopt;
}

// The converters restart together, so one delay serves all of them.
void ApplyCommand::setAll()
{
    QStringList ips;
    for (const Outcome &outcome : qAsConst(m_outcomes)) {
        if (outcome.result != Result::Refused)
            continue;
        link().set(QHostAddress(outcome.ip), recordBaud(outcome.wanted),
                   recordMode(outcome.wanted));
        ips << outcome.ip;
    }
    // With no row pending the list is empty and the wait ends at once, so the rows still get their
    // report through acknowledged().
    awaitAcknowledgements(QLatin1String(N2CProtocol::setCall), ips, [this] { acknowledged(); });
}

void ApplyCommand::acknowledged()
{
    QStringList ips;
    for (Outcome &outcome : m_outcomes) {
        if (outcome.result != Result::Refused)
            continue;
        // The class name is needed: this class's own acknowledged() takes no argument and hides
        // the inherited one.
        if (ConverterCommand::acknowledged(outcome.ip))
            ips << outcome.ip;
        else
            outcome.detail
                = QStringLiteral("no acknowledgement within %1 ms").arg(settings().waitMs);
    }
    // Without a single acknowledgement there is no restart to wait for, so the delay is skipped.
    if (ips.isEmpty())
        report();
    else
        lookAgain(ips, [this] { checked(); });
}

void ApplyCommand::checked()
{
    for (Outcome &outcome : m_outcomes) {
        // Unacknowledged rows are still Refused too, and must keep the detail that acknowledged()
        // gave them.
        if (outcome.result != Result::Refused || !ConverterCommand::acknowledged(outcome.ip))
            continue;
        const ConverterSurvey::Found *found = survey().at(outcome.ip);
        // Both values are set here, so heldBy() compares both and an acknowledgement alone does
        // not make a row Changed.
        const ConverterChange wanted {recordBaud(outcome.wanted), recordMode(outcome.wanted)};
        if (!found)
            outcome.detail = QStringLiteral("no answer after the restart");
        else if (!wanted.heldBy(found->record))
            outcome.detail = QStringLiteral("reports %1 after the restart, not %2")
                                 .arg(settingsText(found->record), settingsText(outcome.wanted));
        else
            outcome.result = Result::Changed;
    }
    report();
}

void ApplyCommand::report()
{
    // Stays true for a list without rows, which therefore succeeds. One row of any other result
    // than these two makes the whole command fail, though the other rows' changes stand.
    bool allDone = true;
    for (const Outcome &outcome : qAsConst(m_outcomes)) {
        const QString result = resultText(static_cast<int>(outcome.result));
        allDone
            = allDone && (outcome.result == Result::Changed || outcome.result == Result::AlreadySo);
        if (output().format() == LineOutput::Format::JsonLines) {
            // The ip is empty for a row whose converter was not settled on, where the text form
            // shows "-".
            output().json({{QStringLiteral("line"), outcome.row.line},
                           {QStringLiteral("uuid"), outcome.row.uuid},
                           {QStringLiteral("ip"), outcome.ip},
                           {QStringLiteral("result"), result},
                           {QStringLiteral("detail"), outcome.detail}});
        } else {
            // The UUID, the mode and the file's texts in the detail never act on the terminal.
            output().line(N2CProtocol::oneLineText(
                QStringLiteral("line %1  %2  %3: %4%5")
                    .arg(outcome.row.line)
                    .arg(outcome.row.uuid, outcome.ip.isEmpty() ? QStringLiteral("-") : outcome.ip,
                         result,
                         outcome.detail.isEmpty()
                             ? QString()
                             : QLatin1String(" (") + outcome.detail + QLatin1Char(')'))));
        }
    }
    if (allDone)
        succeed();
    else
        fail(QStringLiteral("not every row was applied"));
}
