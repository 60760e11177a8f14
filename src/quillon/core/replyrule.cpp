// A rule a server answers by: what it matches and the reply it makes.
#include "replyrule.h"

#include "codec.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpressionMatchIterator>

namespace {

// Turns one line of rule text into a match test and a list of reply pieces, then tests requests
// against it and assembles reply bytes. The match half is parsed before the reply half, because
// the reply's group numbers are checked against the compiled expression. For a request the path is
// fromUnit(), then matches(), which fills the groups, then reply(), which needs those same groups.
const QString arrow = QStringLiteral(" => ");
constexpr int maxGroups = 9; // {1}..{9}

// Whether send-buffer text ends inside a "[..]" group ("[[" being a literal "[").
bool endsInGroup(const QString &text)
{
    bool inside = false;
    for (int i = 0; i < text.size(); ++i) {
        // Inside a group only "]" counts. Outside, the ++i steps over the second bracket of "[[",
        // so "a[[" ends outside a group and "a[[[" ends inside one.
        if (inside)
            inside = text.at(i) != QLatin1Char(']');
        else if (text.at(i) == QLatin1Char('['))
            inside = !(i + 1 < text.size() && text.at(i + 1) == QLatin1Char('[') && ++i);
    }
    return inside;
}

} // namespace

ReplyRequest ReplyRequest::fromUnit(const QByteArray &unit)
{
    ReplyRequest request;
    request.framed = readFrame(unit, request.payload);
    if (!request.framed) {
        request.payload = unit;
        return request;
    }
    // Reached only for a framed unit. The cast keeps high addresses positive where char is signed:
    // byte 0xFF gives 255, not -1.
    request.channel = static_cast<uchar>(unit.at(1));
    // A payload that is not a JSON object, or whose "call" is not a string, ends as an empty name
    // here. No call rule matches that, since parseMatch() refuses an empty argument.
    const QJsonValue call
        = QJsonDocument::fromJson(request.payload).object().value(QLatin1String("call"));
    request.call = call.toString();
    return request;
}

bool ReplyRule::parse(const QString &text, ReplyRule &rule, QString &error)
{
    const QString line = text.trimmed();
    // The first arrow splits the line, so the reply may contain " => " but the match may not. The
    // spaces belong to the arrow: "exact a=>b" is refused, and so is a line ending in "=>", its
    // last space having been trimmed.
    const int at = line.indexOf(arrow);
    if (at < 0) {
        error = QStringLiteral("no \"=>\" between the match and the reply");
        return false;
    }
    // Parsing appends to the reply pieces, so a rule object used before must start afresh. After
    // false it may be half filled.
    rule = ReplyRule();
    return rule.parseMatch(line.left(at).trimmed(), error)
        && rule.parseReply(line.mid(at + arrow.size()).trimmed(), error);
}

bool ReplyRule::parseMatch(const QString &text, QString &error)
{
    // Without a space, left(-1) keeps the whole text as the kind, and the empty argument is then
    // refused.
    const int space = text.indexOf(QLatin1Char(' '));
    const QString kind = text.left(space);
    const QString argument = space < 0 ? QString() : text.mid(space + 1);
    if (argument.isEmpty()) {
        error = QStringLiteral("the match needs a kind and what it looks for: exact, prefix, "
                               "contains BUFFER, regex EXPRESSION or call NAME");
        return false;
    }
    // The order must follow the first three values of Kind, because the index found here is cast
    // to it.
    static const QStringList bufferKinds {QStringLiteral("exact"), QStringLiteral("prefix"),
                                          QStringLiteral("contains")};
    if (bufferKinds.contains(kind)) {
        m_kind = static_cast<Kind>(bufferKinds.indexOf(kind));
        QString syntaxError;
        if (!parseSendBuffer(argument, m_bytes, syntaxError)) {
            error = QStringLiteral("the match's buffer is malformed: %1").arg(syntaxError);
            return false;
        }
        if (m_bytes.isEmpty()) {
            error = QStringLiteral("the match's buffer is empty");
            return false;
        }
        return true;
    }
    if (kind == QLatin1String("regex")) {
        m_kind = Kind::Regex;
        m_expression.setPattern(argument);
        if (!m_expression.isValid()) {
            error = QStringLiteral("the expression is wrong at character %1: %2")
                        .arg(m_expression.patternErrorOffset() + 1)
                        .arg(m_expression.errorString());
            return false;
        }
        m_expression.optimize();
        return true;
    }
    if (kind == QLatin1String("call")) {
        m_kind = Kind::Call;
        m_call = argument;
        return true;
    }
    error
        = QStringLiteral("unknown match \"%1\": exact, prefix, contains, regex or call").arg(kind);
    return false;
}

// The buffer is read between the placeholders: a "[..]" group cannot hold one.
bool ReplyRule::parseReply(const QString &text, QString &error)
{
    // Only the last "after" at the end counts: "x after 5 after 10" replies "x after 5" with a
    // delay of 10. The \b keeps "hereafter 5" as plain text.
    static const QRegularExpression delay(QStringLiteral("^(.*?)\\s*\\bafter\\s+(\\d+)$"));
    QString buffer = text;
    const QRegularExpressionMatch delayed = delay.match(text);
    if (delayed.hasMatch()) {
        bool ok = false;
        m_delayMs = delayed.captured(2).toLongLong(&ok);
        // Digits too many for 64 bits clear ok and get the same error as 3600001; 3600000 still
        // passes.
        if (!ok || m_delayMs > maxDelayMs) {
            error = QStringLiteral("the delay is longer than %1 ms").arg(maxDelayMs);
            return false;
        }
        buffer = delayed.captured(1);
    }
    static const QRegularExpression placeholder(QStringLiteral("\\{([1-9]|call|channel|n)\\}"));
    // Zero for the other kinds, so the check below refuses {1} in their replies.
    const int groups = m_kind == Kind::Regex ? qMin(m_expression.captureCount(), maxGroups) : 0;
    int from = 0;
    // Stores the text between from and end as one literal piece. An open group is refused here
    // only before a placeholder; at the buffer's end parseSendBuffer() judges it.
    auto literal = [&](int end) {
        const QString piece = buffer.mid(from, end - from);
        if (end < buffer.size() && endsInGroup(piece)) {
            error = QStringLiteral("a placeholder stands inside a [..] group in the reply");
            return false;
        }
        Piece bytes;
        QString syntaxError;
        if (!parseSendBuffer(piece, bytes.bytes, syntaxError)) {
            error = QStringLiteral("the reply's buffer \"%1\" is malformed: %2")
                        .arg(piece, syntaxError);
            return false;
        }
        if (!bytes.bytes.isEmpty())
            m_reply.push_back(bytes);
        return true;
    };
    // Names outside the pattern, such as {0} or {10}, are not found and stay literal text.
    QRegularExpressionMatchIterator found = placeholder.globalMatch(buffer);
    while (found.hasNext()) {
        const QRegularExpressionMatch match = found.next();
        if (!literal(match.capturedStart()))
            return false;
        const QString name = match.captured(1);
        Piece piece;
        if (name == QLatin1String("call"))
            piece.placeholder = CallName;
        else if (name == QLatin1String("channel"))
            piece.placeholder = Channel;
        else if (name == QLatin1String("n"))
            piece.placeholder = Number;
        else
            piece.placeholder = name.toInt();
        // The named placeholders are negative, so only group numbers can fail this.
        if (piece.placeholder > groups) {
            error = QStringLiteral("the reply uses {%1}, but the match has %2 group(s)")
                        .arg(name)
                        .arg(groups);
            return false;
        }
        m_reply.push_back(piece);
        // For "id={1};" the pieces are "id=", group 1 and, from the call after the loop, ";".
        from = match.capturedEnd();
    }
    if (!literal(buffer.size()))
        return false;
    if (m_reply.empty()) {
        error = QStringLiteral("the reply is empty");
        return false;
    }
    return true;
}

bool ReplyRule::matches(const ReplyRequest &request, std::vector<QByteArray> &groups) const
{
    // Cleared for each rule tried, so no groups of an earlier request remain.
    groups.clear();
    switch (m_kind) {
    case Kind::Exact:
        return request.payload == m_bytes;
    case Kind::Prefix:
        return request.payload.startsWith(m_bytes);
    case Kind::Contains:
        return request.payload.contains(m_bytes);
    case Kind::Call:
        return request.framed && request.call == m_call;
    case Kind::Regex:
        break;
    }
    if (request.payload.size() > maxRegexPayload)
        return false;
    // PCRE2's match limit ends a run that backtracks without end: no match.
    const QRegularExpressionMatch match = m_expression.match(QString::fromUtf8(request.payload));
    if (!match.hasMatch())
        return false;
    // Counted from the expression, not from what took part, so numbers keep their places:
    // "(a)|(b)" on "b" gives an empty {1} and "b" as {2}.
    const int count = qMin(m_expression.captureCount(), maxGroups);
    for (int group = 1; group <= count; ++group)
        groups.push_back(match.captured(group).toUtf8());
    return true;
}

// The placeholders' bytes are put in as they are: they are never read as the send-buffer syntax.
QByteArray ReplyRule::reply(const ReplyRequest &request, const std::vector<QByteArray> &groups,
                            qint64 n) const
{
    QByteArray bytes;
    for (const Piece &piece : m_reply) {
        switch (piece.placeholder) {
        case Literal:
            bytes += piece.bytes;
            break;
        case CallName:
            bytes += request.call.toUtf8();
            break;
        case Channel:
            if (request.framed)
                bytes += QByteArray::number(request.channel);
            break;
        case Number:
            bytes += QByteArray::number(n);
            break;
        default:
            // Groups count from 1 and the vector from 0; a number beyond the vector adds nothing.
            if (static_cast<size_t>(piece.placeholder) <= groups.size())
                bytes += groups[static_cast<size_t>(piece.placeholder) - 1];
            break;
        }
    }
    return bytes;
}
