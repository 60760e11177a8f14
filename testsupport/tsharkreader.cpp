// tshark run on the capture files that the tests make, and its answers read back.
#include "tsharkreader.h"

#include <QProcess>

namespace {

constexpr int tsharkTimeout = 60000; // ms: a shared machine may be slow to start it

} // namespace

TsharkReader::TsharkReader(const QString &home, const QString &luaScript)
    : m_home(home)
    , m_luaScript(luaScript)
{
}

QString TsharkReader::run(const QString &file, const QStringList &options) const
{
    // -n turns name resolution off, so addresses and ports come out as numbers.
    QStringList arguments {QStringLiteral("-n"), QStringLiteral("-r"), file};
    for (const char *protocol : {"ip", "udp", "tcp"})
        arguments << QStringLiteral("-o")
                  << QStringLiteral("%1.check_checksum:TRUE").arg(QLatin1String(protocol));
    if (!m_luaScript.isEmpty())
        arguments << QStringLiteral("-X") << QStringLiteral("lua_script:") + m_luaScript;
    QProcess process;
    // Starts from the test's own environment, so that only HOME differs for tshark.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), m_home);
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(TSHARK), arguments + options);
    // Also false when tshark could not be started; its error output is then empty and the result
    // is just the prefix.
    const bool finished = process.waitForFinished(tsharkTimeout);
    const QString errors = QString::fromUtf8(process.readAllStandardError());
    // A script error need not change the exit code, so any mention of Lua on standard error counts
    // as failure.
    if (!finished || process.exitCode() != 0 || errors.contains(QLatin1String("Lua")))
        return QStringLiteral("tshark failed: ") + errors;
    return QString::fromUtf8(process.readAllStandardOutput());
}

QStringList TsharkReader::fields(const QString &file, const QStringList &names,
                                 const QString &filter) const
{
    QStringList options {QStringLiteral("-T"), QStringLiteral("fields"), QStringLiteral("-E"),
                         QStringLiteral("separator=|")};
    for (const QString &name : names)
        options << QStringLiteral("-e") << name;
    if (!filter.isEmpty())
        options << QStringLiteral("-Y") << filter;
    // A failure is not told apart here: run's "tshark failed: ..." text is split like packet
    // lines, so callers find it as the first element. SkipEmptyParts drops the empty piece after
    // the final newline.
    return run(file, options).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
