// One command's command line: options, positional arguments, numbers and the first error.
#include "commandline.h"

#include <QCoreApplication>

namespace {
// Each name is used both to declare its option and to query it, so the two cannot drift apart.
const QString jsonOption = QStringLiteral("json");
const QString csvOption = QStringLiteral("csv");
const QString helpOption = QStringLiteral("help");
} // namespace

CommandLine::CommandLine(const QString &synopsis, const QString &description)
    : m_synopsis(synopsis)
{
    m_parser.setApplicationDescription(description);
    // Makes -json mean --json. Qt's default would read it as the short options j, s, o and n.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOption({{QStringLiteral("h"), helpOption}, QStringLiteral("Show this help.")});
    m_parser.addOption(
        {jsonOption, QStringLiteral("Print one JSON object per line (JSON Lines), for scripts.")});
}

void CommandLine::addOption(const QCommandLineOption &option)
{
    m_parser.addOption(option);
}

void CommandLine::offerCsv()
{
    // Remembers that --csv was declared: Qt warns when asked about an option it does not know, so
    // parse() and format() look at this flag first.
    m_offersCsv = true;
    m_parser.addOption({csvOption, QStringLiteral("Print comma-separated rows under a header.")});
}

CommandLine::Result CommandLine::parse(const QStringList &arguments, int minPositional,
                                       int maxPositional)
{
    // The parser takes the first argument for the program's name: here it is the command's.
    if (!m_parser.parse(arguments)) {
        setError(m_parser.errorText());
        return Result::Error;
    }
    // Help is tested before the arguments are counted, so "send --help" works without an address.
    // An unknown option is still an error, even beside --help.
    if (m_parser.isSet(helpOption))
        return Result::Help;
    m_positional = m_parser.positionalArguments();
    const int given = m_positional.size();
    // A command that takes exactly two arguments and gets one ends here with its usage line as the
    // error.
    if (given < minPositional || (maxPositional >= 0 && given > maxPositional)) {
        setError(
            QStringLiteral("usage: %1 %2").arg(QCoreApplication::applicationName(), m_synopsis));
        return Result::Error;
    }
    if (m_offersCsv && !atMostOneOf({jsonOption, csvOption}))
        return Result::Error;
    return Result::Run;
}

QString CommandLine::helpText() const
{
    // Qt's own usage line knows nothing of commands: ours replaces it.
    const QString qtHelp = m_parser.helpText();
    const int options = qtHelp.indexOf(QLatin1String("Options:"));
    // One arg() call with all four texts fills the places in a single pass, so a "%1" inside a
    // synopsis or description is left as it is.
    return QStringLiteral("Usage: %1 %2\n%3\n\n%4")
        .arg(QCoreApplication::applicationName(), m_synopsis, m_parser.applicationDescription(),
             qtHelp.mid(options));
}

LineOutput::Format CommandLine::format() const
{
    if (m_parser.isSet(jsonOption))
        return LineOutput::Format::JsonLines;
    if (m_offersCsv && m_parser.isSet(csvOption))
        return LineOutput::Format::Csv;
    return LineOutput::Format::People;
}

bool CommandLine::number(const QString &name, qint64 min, qint64 max, qint64 fallback, qint64 &out)
{
    // Set before anything else, so an option not given yields the fallback. After a false return
    // out no longer holds it: with a maximum of 65535, "70000" leaves 70000 there, and "abc"
    // leaves 0.
    out = fallback;
    if (!m_parser.isSet(name))
        return true;
    bool ok = false;
    const QString text = m_parser.value(name);
    out = text.toLongLong(&ok);
    if (ok && out >= min && out <= max)
        return true;
    // The user's text is filled in last, so a "%1" in it is not taken for a place to fill.
    setError(QStringLiteral("--%1 takes a whole number from %2 to %3, not \"%4\"")
                 .arg(name)
                 .arg(min)
                 .arg(max)
                 .arg(text));
    return false;
}

bool CommandLine::atMostOneOf(const QStringList &names)
{
    QStringList given;
    for (const QString &name : names) {
        if (m_parser.isSet(name))
            given << QLatin1String("--") + name;
    }
    if (given.size() <= 1)
        return true;
    // With both given, the error reads "--json and --csv do not go together".
    setError(given.join(QLatin1String(" and ")) + QLatin1String(" do not go together"));
    return false;
}

void CommandLine::setError(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
}
