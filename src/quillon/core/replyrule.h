#pragma once

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <vector>

// One unit a peer sent, as the rules see it: a unit that is one device frame is seen by its
// payload, its address byte and its JSON "call"; any other by its bytes.
struct ReplyRequest
{
    QByteArray payload;
    bool framed = false;
    int channel = 0; // the frame's address byte
    QString call; // the frame's JSON "call", empty when it names none

    static ReplyRequest fromUnit(const QByteArray &unit);
};

// One rule "MATCH => REPLY [after MS]". MATCH is "exact BUFFER", "prefix BUFFER",
// "contains BUFFER" (the send-buffer syntax), "regex EXPRESSION" (on the payload as UTF-8 text)
// or "call NAME". REPLY is a buffer in the send-buffer syntax with the placeholders {1}..{9},
// {call}, {channel} and {n}; the buffer is read once, when the rule is parsed, and a reply's
// placeholders are filled with bytes afterwards, so that nothing a peer sent is ever read as
// the syntax: its "[41]" stays those four characters.
class ReplyRule
{
public:
    // A payload longer than this is never matched by a regex rule: the peer chooses the payload,
    // and an expression's cost can grow fast with its length.
    static constexpr int maxRegexPayload = 4096; // bytes
    static constexpr qint64 maxDelayMs = 3600 * 1000;

    // The rule in text, or false with error saying what is wrong with it.
    static bool parse(const QString &text, ReplyRule &rule, QString &error);

    // Whether the request matches; groups then holds the expression's captured groups as bytes
    // ({1} first), empty for the other kinds.
    bool matches(const ReplyRequest &request, std::vector<QByteArray> &groups) const;
    // The reply's bytes for a request that matched, n being the running number.
    QByteArray reply(const ReplyRequest &request, const std::vector<QByteArray> &groups,
                     qint64 n) const;
    qint64 delayMs() const { return m_delayMs; }

private:
    enum class Kind { Exact, Prefix, Contains, Regex, Call };
    // A piece of the reply: literal bytes, or a placeholder (a group's number, or one of the
    // negative ones below).
    enum Placeholder { Literal = 0, CallName = -1, Channel = -2, Number = -3 };
    struct Piece
    {
        int placeholder = Literal;
        QByteArray bytes;
    };

    bool parseMatch(const QString &text, QString &error);
    bool parseReply(const QString &text, QString &error);

    Kind m_kind = Kind::Exact;
    QByteArray m_bytes; // what exact, prefix and contains look for
    QRegularExpression m_expression;
    QString m_call;
    std::vector<Piece> m_reply;
    qint64 m_delayMs = 0;
};
