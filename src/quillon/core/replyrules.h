#pragma once

#include "replyrule.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

// The rules a server answers by, in order: the first that matches a request answers it, and a
// request no rule matches gets no answer. Each answer takes the next running number ({n}, from 1).
class ReplyRules
{
public:
    struct Answer
    {
        QByteArray bytes;
        qint64 delayMs = 0;
    };

    // One rule; false with error when it is wrong.
    bool add(const QString &text, QString &error);
    // A rules file's text: one rule a line; blank lines and lines starting with "#" are skipped.
    // false with error naming the first wrong line ("line N: ...").
    bool addLines(const QString &text, QString &error);

    bool isEmpty() const { return m_rules.empty(); }
    // The answer to request, false when no rule matches.
    bool answer(const ReplyRequest &request, Answer &answer);

private:
    std::vector<ReplyRule> m_rules;
    qint64 m_answered = 0;
};
