// Finding the one converter a command names, and the waits for its answers.
#include "convertercommand.h"

#include "commandline.h"
#include "hostaddresses.h"
#include "lineoutput.h"

#include <QJsonObject>

namespace {
// A day is 86,400,000 ms, which fits the int that the timers take; a much higher limit would break
// the casts below.
constexpr qint64 maxMs = 24 * 3600 * 1000;
constexpr qint64 maxDelaySeconds = 3600;
constexpr qint64 restartDelaySeconds = 30; // as the window says: search again after 30 s
constexpr int msPerSecond = 1000;
} // namespace

ConverterCommand::ConverterCommand(const Settings &settings, LineOutput &output)
    : Command(output)
    , m_settings(settings)
    , m_survey(m_link)
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &ConverterCommand::finishWait);
    connect(&m_link, &ConverterLink::acknowledged, this,
            [this](const QString &call, const QString &ip) {
                // Counts only while a wait runs, for its call and its addresses, and once per
                // address. Late and repeated acknowledgements are ignored, and so is one that
                // comes before the timer is started.
                if (!m_timer.isActive() || call != m_awaitedCall || !m_awaited.contains(ip)
                    || m_acknowledged.contains(ip))
                    return;
                m_acknowledged.insert(ip);
                // The last address awaited ends the wait early; otherwise the timer does, through
                // the same finishWait().
                if (m_acknowledged.size() == m_awaited.size())
                    finishWait();
            });
}

// readCommon() reads restart-delay under the same flag, so a command must pass the same value of
// restarts to both.
void ConverterCommand::declareCommon(CommandLine &line, bool restarts)
{
    line.addOption({QStringLiteral("wait"),
                    QStringLiteral("Time each answer may take (default 2000)."),
                    QStringLiteral("MS")});
    line.addOption({QStringLiteral("address"),
                    QStringLiteral("Also ask this address (a converter behind a router)."),
                    QStringLiteral("IP")});
    if (restarts)
        line.addOption({QStringLiteral("restart-delay"),
                        QStringLiteral("Time the converter takes to restart after n2c.set "
                                       "(default 30)."),
                        QStringLiteral("S")});
}

bool ConverterCommand::readCommon(CommandLine &line, bool restarts, Settings &settings)
{
    qint64 delay = 0;
    // settings.waitMs goes in both as the default and as the place for the result, so the value
    // the caller's Settings starts with is the default.
    if (!line.number(QStringLiteral("wait"), 1, maxMs, settings.waitMs, settings.waitMs)
        || (restarts
            && !line.number(QStringLiteral("restart-delay"), 0, maxDelaySeconds,
                            restartDelaySeconds, delay)))
        return false;
    settings.restartDelayMs = delay * msPerSecond;
    for (const QString &text : line.values(QStringLiteral("address"))) {
        const QHostAddress address = dottedIPv4Address(text);
        if (address.isNull()) {
            line.setError(QStringLiteral("--address takes an IPv4 address, not \"%1\"").arg(text));
            return false;
        }
        settings.addresses << address;
    }
    // For apply this is the path of its list; value(0) gives an empty string when there is no
    // argument.
    settings.name = line.positional().value(0);
    return true;
}

// An IP is asked directly and answers at once; a UUID is known only once the wait is over,
// since it may answer at more than one address.
void ConverterCommand::findTarget(const Act &act)
{
    const QHostAddress address = dottedIPv4Address(m_settings.name);
    connect(&m_survey, &ConverterSurvey::finished, this, [this, act] { resolved(act); });
    if (address.isNull()) {
        m_survey.run(true, m_settings.addresses, m_settings.waitMs);
        return;
    }
    connect(&m_survey, &ConverterSurvey::answered, this,
            [this, address](const ConverterSurvey::Found &found) {
                // Compared with the parsed address's text and not with the name as typed, which
                // may have blanks around it. resolved() runs on finished alone, so stopping early
                // relies on stop() leading to that signal.
                if (found.ip == address.toString())
                    m_survey.stop();
            });
    m_survey.run(false, {address}, m_settings.waitMs);
}

void ConverterCommand::resolved(const Act &act)
{
    // Drops what findTarget() connected, so that a later survey, such as the one in lookAgain(),
    // does not act a second time.
    disconnect(&m_survey, nullptr, this, nullptr);
    const QHostAddress address = dottedIPv4Address(m_settings.name);
    if (!address.isNull()) {
        if (const ConverterSurvey::Found *found = m_survey.at(address.toString()))
            act(*found);
        else
            fail(QStringLiteral("no converter answered at %1 within %2 ms")
                     .arg(address.toString())
                     .arg(m_settings.waitMs));
        return;
    }
    const QList<ConverterSurvey::Found> found = m_survey.withUuid(m_settings.name);
    if (found.isEmpty()) {
        fail(QStringLiteral("no converter %1 answered within %2 ms (behind a router? add "
                            "--address IP)")
                 .arg(m_settings.name)
                 .arg(m_settings.waitMs));
    } else if (found.size() > 1) {
        // Acting on one of several could change the wrong converter, so the addresses are listed
        // for the user to choose from.
        QStringList ips;
        for (const ConverterSurvey::Found &one : found)
            ips << one.ip;
        fail(QStringLiteral("converter %1 answers at %2: name it by its IP instead")
                 .arg(m_settings.name, ips.join(QLatin1String(" and "))));
    } else {
        act(found.first());
    }
}

void ConverterCommand::awaitAcknowledgements(const QString &call, const QStringList &ips,
                                             const Then &then)
{
    m_awaitedCall = call;
    // There is one wait at a time: call, addresses and continuation are members, and a second wait
    // started before the first ends would replace them.
    m_awaited = QSet<QString>(ips.cbegin(), ips.cend());
    // Cleared as a wait begins and not in finishWait(), so that the continuation can still tell
    // who acknowledged.
    m_acknowledged.clear();
    m_then = then;
    m_timer.start(static_cast<int>(m_settings.waitMs));
    // No acknowledgement could complete an empty list, so it would sit out the whole time. The
    // continuation then runs before this method returns.
    if (ips.isEmpty())
        finishWait();
}

void ConverterCommand::finishWait()
{
    // When the last acknowledgement ends the wait the timer is still running, and would end the
    // next step's wait too early.
    m_timer.stop();
    m_awaitedCall.clear();
    // Taken out before it is called, so it can start another wait and store a new continuation
    // without losing it.
    if (const Then then = std::exchange(m_then, nullptr))
        then();
}

void ConverterCommand::lookAgain(const QStringList &ips, const Then &then)
{
    QTimer::singleShot(static_cast<int>(m_settings.restartDelayMs), this, [this, ips, then] {
        QList<QHostAddress> addresses;
        for (const QString &ip : ips)
            addresses << QHostAddress(ip);
        // A set, as is the one of the answers, so an address listed twice or answering twice
        // counts once and the sizes can be compared.
        const QSet<QString> asked(ips.cbegin(), ips.cend());
        // Shared because the handler outlives this function and, being a const lambda, could not
        // change a copy of its own.
        auto answered = std::make_shared<QSet<QString>>();
        connect(&m_survey, &ConverterSurvey::answered, this,
                [this, asked, answered](const ConverterSurvey::Found &found) {
                    if (asked.contains(found.ip))
                        answered->insert(found.ip);
                    if (answered->size() == asked.size())
                        m_survey.stop();
                });
        connect(&m_survey, &ConverterSurvey::finished, this, [this, then] {
            // Disconnected first, so that the continuation may run the survey again without coming
            // back here.
            disconnect(&m_survey, nullptr, this, nullptr);
            then();
        });
        m_survey.run(false, addresses, m_settings.waitMs);
    });
}

void ConverterCommand::failUnacknowledged(const QString &call, const QString &ip)
{
    fail(QStringLiteral("no acknowledgement of %1 from %2 within %3 ms")
             .arg(call, ip)
             .arg(m_settings.waitMs));
}

void ConverterCommand::printAcknowledgement(const QString &call, const QString &ip)
{
    if (output().format() == LineOutput::Format::JsonLines)
        output().json({{QStringLiteral("ack"), call}, {QStringLiteral("ip"), ip}});
    else
        output().line(QStringLiteral("%1 acknowledged by %2").arg(call, ip));
}
