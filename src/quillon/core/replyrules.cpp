// The rules a server answers by, first match first.
#include "replyrules.h"

// Keeps rules in the order they were added and answers a request from the first that matches; a
// rule joins the list only once it has parsed whole.
bool ReplyRules::add(const QString &text, QString &error)
{
    ReplyRule rule;
    if (!ReplyRule::parse(text, rule, error))
        return false;
    m_rules.push_back(std::move(rule));
    return true;
}

bool ReplyRules::addLines(const QString &text, QString &error)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines.at(i).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        QString why;
        // Rules from the lines before a wrong one stay added.
        if (!add(line, why)) {
            error = QStringLiteral("line %1: %2").arg(i + 1).arg(why);
            return false;
        }
    }
    return true;
}

bool ReplyRules::answer(const ReplyRequest &request, Answer &answer)
{
    std::vector<QByteArray> groups;
    for (const ReplyRule &rule : m_rules) {
        if (!rule.matches(request, groups))
            continue;
        // The number rises only on a match, so unanswered requests leave no gaps.
        answer.bytes = rule.reply(request, groups, ++m_answered);
        answer.delayMs = rule.delayMs();
        return true;
    }
    return false;
}
