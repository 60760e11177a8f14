// log's filters: time of day, and a dump's address, direction and bytes.
#include "logfilter.h"

#include "codec.h"
#include "commandline.h"
#include "dumptitleparts.h"

#include <QRegularExpression>

namespace {
// Decides which entries of a daily file are let through. declare() offers the options, read()
// turns them into members once, and passes() then judges one entry after another against those
// members without changing them. An entry has to meet every filter given: its time of day is
// tested first, then a dump's bytes, and its title last.
const QString fromOption = QStringLiteral("from");
const QString toOption = QStringLiteral("to");
const QString addressOption = QStringLiteral("address");
const QString receivedOption = QStringLiteral("received");
const QString sentOption = QStringLiteral("sent");
const QString containsOption = QStringLiteral("contains");
} // namespace

void LogFilter::declare(CommandLine &line)
{
    line.addOption({fromOption, QStringLiteral("Only entries at this time of day or later."),
                    QStringLiteral("HH:mm[:ss]")});
    line.addOption({toOption,
                    QStringLiteral("Only entries before this time of day (a --to earlier than "
                                   "--from runs over midnight)."),
                    QStringLiteral("HH:mm[:ss]")});
    line.addOption({addressOption,
                    QStringLiteral("Only dumps whose title names this address (or serial port)."),
                    QStringLiteral("A")});
    line.addOption({receivedOption, QStringLiteral("Only dumps of what was received (--->).")});
    line.addOption({sentOption, QStringLiteral("Only dumps of what was sent (<---).")});
    line.addOption({containsOption,
                    QStringLiteral("Only dumps whose bytes hold BUFFER, in the send-buffer syntax "
                                   "(hello[0D 0A])."),
                    QStringLiteral("BUFFER")});
}

bool LogFilter::read(CommandLine &line)
{
    // Stops at the first option that is wrong, so the error set for --from is not replaced by one
    // for --to.
    if (!readTime(line, fromOption, m_from) || !readTime(line, toOption, m_to)
        || !line.atMostOneOf({receivedOption, sentOption}))
        return false;
    m_address = line.value(addressOption);
    m_receivedOnly = line.isSet(receivedOption);
    m_sentOnly = line.isSet(sentOption);
    // Kept apart from m_contains, so that a buffer of no bytes still counts as a filter given: it
    // matches every dump but leaves the messages out.
    m_containing = line.isSet(containsOption);
    QString error;
    if (m_containing && !parseSendBuffer(line.value(containsOption), m_contains, error)) {
        line.setError(QStringLiteral("--contains is no buffer: %1").arg(error));
        return false;
    }
    return true;
}

bool LogFilter::readTime(CommandLine &line, const QString &name, QTime &time)
{
    // An option not given leaves the time invalid, which inTime() takes as no bound on that side.
    if (!line.isSet(name))
        return true;
    static const QRegularExpression form(
        QStringLiteral("^([0-9]{1,2}):([0-9]{2})(?::([0-9]{2}))?$"));
    const QString text = line.value(name);
    const QRegularExpressionMatch match = form.match(text);
    // Seconds left out are captured as empty text, which toInt() makes 0: 7:05 becomes 07:05:00.
    // 24:00 fits the pattern but gives an invalid QTime, so it is refused below.
    if (match.hasMatch())
        time = QTime(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    if (match.hasMatch() && time.isValid())
        return true;
    line.setError(
        QStringLiteral("--%1 takes a time of day, HH:mm or HH:mm:ss, not \"%2\"").arg(name, text));
    return false;
}

bool LogFilter::passes(const DailyLogReader::Entry &entry) const
{
    if (!inTime(entry.time))
        return false;
    if (entry.isDump)
        return dumpPasses(entry);
    return m_address.isEmpty() && !m_receivedOnly && !m_sentOnly && !m_containing;
}

// From --from up to, not including, --to; when --to comes first the range wraps round midnight.
bool LogFilter::inTime(const QTime &time) const
{
    const bool afterFrom = !m_from.isValid() || time >= m_from;
    const bool beforeTo = !m_to.isValid() || time < m_to;
    // Both bounds must be given, since a missing one makes its half true and the "or" would pass
    // everything. From 22:00 to 02:00, 23:30 passes by the first half, 01:00 by the second, and
    // 12:00 by neither. Equal bounds do not wrap and let nothing through.
    if (m_from.isValid() && m_to.isValid() && m_to < m_from)
        return afterFrom || beforeTo;
    return afterFrom && beforeTo;
}

bool LogFilter::dumpPasses(const DailyLogReader::Entry &entry) const
{
    if (m_containing && !entry.bytes.contains(m_contains))
        return false;
    if (m_address.isEmpty() && !m_receivedOnly && !m_sentOnly)
        return true; // the title need not be read
    const DumpTitleParts title = DumpTitleParts::read(entry.title);
    using Direction = DumpTitleParts::Direction;
    // The address must match as a whole, upper and lower case included. A title of unknown
    // direction passes neither --received nor --sent.
    return (m_address.isEmpty() || title.address == m_address)
        && (!m_receivedOnly || title.direction == Direction::Received)
        && (!m_sentOnly || title.direction == Direction::Sent);
}
