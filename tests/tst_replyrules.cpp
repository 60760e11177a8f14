// The rules a server answers by: what each kind matches, the reply it makes, and the errors.
#include "codec.h"
#include "replyrules.h"

#include <QtTest>

namespace {

// Checks reply rules from their text form through to the bytes they answer with. One table feeds
// answers() a rule line and a received unit: the rule goes into a fresh ReplyRules, the unit is
// wrapped by ReplyRequest::fromUnit, and match, reply bytes and delay are compared. A second table
// holds lines that add() must refuse, each with a fragment of the expected message. The remaining
// tests put several rules or file lines into one set, because rule order, the running number and
// line counting show only there.
QByteArray frame(const QByteArray &payload, int channel = 7)
{
    return buildFrame(payload, channel);
}

} // namespace

class tst_ReplyRules : public QObject
{
    Q_OBJECT

private slots:
    void answers_data();
    void answers();
    void wrongRules_data();
    void wrongRules();
    void firstMatchWinsAndNumbersRun();
    void fileLinesSkipCommentsAndNameTheWrongOne();
    void hostilePayloadEndsWithoutMatch();
};

void tst_ReplyRules::answers_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<bool>("answered");
    QTest::addColumn<QByteArray>("reply");
    // QTest checks that each value streamed into a row has exactly its column's type, so the rows
    // write 0LL, not 0, and wrap bytes in QByteArray, since a bare literal would be stored as
    // QString.
    QTest::addColumn<qint64>("delayMs");

    QTest::newRow("exact") << "exact ping => pong" << QByteArray("ping") << true
                           << QByteArray("pong") << 0LL;
    QTest::newRow("exact is whole")
        << "exact ping => pong" << QByteArray("ping!") << false << QByteArray() << 0LL;
    // The length 3 is given because the zero byte would otherwise end the literal after CE. The
    // reply mixes hex groups with plain text, and the groups add no spaces of their own.
    QTest::newRow("exact hex both sides")
        << "exact [CE 00 CE] => [EF 01]ok[0D 0A]" << QByteArray("\xCE\x00\xCE", 3) << true
        << QByteArray("\xEF\x01ok\r\n") << 0LL;
    QTest::newRow("prefix") << "prefix GET => yes" << QByteArray("GET /") << true
                            << QByteArray("yes") << 0LL;
    QTest::newRow("prefix not inside")
        << "prefix GET => yes" << QByteArray(" GET") << false << QByteArray() << 0LL;
    QTest::newRow("contains") << "contains [00] => zero" << QByteArray("a\0b", 3) << true
                              << QByteArray("zero") << 0LL;
    // Group 1 captures vol and group 2 captures 12, which gives "vol is 12".
    QTest::newRow("regex groups") << "regex ^set (\\w+)=(\\d+)$ => {1} is {2}"
                                  << QByteArray("set vol=12") << true << QByteArray("vol is 12")
                                  << 0LL;
    QTest::newRow("regex no match")
        << "regex ^\\d+$ => n" << QByteArray("12a") << false << QByteArray() << 0LL;
    // The dot takes the whole second character, three bytes in UTF-8, so the expression runs over
    // decoded text and the capture goes back as UTF-8. [5B] is the byte of an opening bracket.
    QTest::newRow("regex utf-8 text")
        << "regex ^名(.)$ => [5B]{1}" << QByteArray("名字") << true << QByteArray("[字") << 0LL;
    // What the peer sent is put in as its bytes: never read as the send-buffer syntax.
    QTest::newRow("peer text stays text")
        << "regex ^echo (.*)$ => got {1}" << QByteArray("echo [41 42] {n} [[") << true
        << QByteArray("got [41 42] {n} [[") << 0LL;
    // Read left to right: [[ gives [, {1} gives a, [[ gives [ again, [42] gives B and the last {1}
    // gives a, so "[a[Ba".
    QTest::newRow("literal brackets around placeholders")
        << "regex ^(a)$ => [[{1}[[[42]{1}" << QByteArray("a") << true << QByteArray("[a[Ba") << 0LL;
    // The rule is held against the payload inside the frame, not the frame's bytes, and {channel}
    // is the 12 it was built with.
    QTest::newRow("framed payload matched")
        << "exact hi => {channel}:hi" << frame("hi", 12) << true << QByteArray("12:hi") << 0LL;
    QTest::newRow("call") << "call getVolume => [7B]\"call\":\"{call}\",\"ack\":true}"
                          << frame(R"({"call":"getVolume","to":"1.2.3.4"})") << true
                          << QByteArray(R"({"call":"getVolume","ack":true})") << 0LL;
    // The same JSON as in the row above, but sent bare: a call rule does not look into an unframed
    // unit.
    QTest::newRow("call needs a frame")
        << "call getVolume => x" << QByteArray(R"({"call":"getVolume"})") << false << QByteArray()
        << 0LL;
    QTest::newRow("call other name") << "call getVolume => x" << frame(R"({"call":"setVolume"})")
                                     << false << QByteArray() << 0LL;
    // One byte appended is enough for the unit not to count as a frame, so the rule is compared
    // with all its bytes, which are not "hi".
    QTest::newRow("bad check byte is no frame")
        << "exact hi => framed" << frame("hi").append('\0') << false << QByteArray() << 0LL;
    // A missing channel leaves the placeholder empty; it does not stop the rule from answering.
    QTest::newRow("channel of unframed is empty")
        << "prefix h => <{channel}>" << QByteArray("hi") << true << QByteArray("<>") << 0LL;
    // The space before "after" belongs to the delay clause, so the reply is "b" and not "b ".
    QTest::newRow("after") << "exact a => b after 250" << QByteArray("a") << true << QByteArray("b")
                           << 250LL;
    // Here the clause follows the closing bracket directly, with no space between.
    QTest::newRow("after hex") << "exact a => [62]after 5" << QByteArray("a") << true
                               << QByteArray("b") << 5LL;
    QTest::newRow("number") << "exact a => #{n}" << QByteArray("a") << true << QByteArray("#1")
                            << 0LL;
}

void tst_ReplyRules::answers()
{
    QFETCH(QString, rule);
    QFETCH(QByteArray, unit);
    QFETCH(bool, answered);
    QFETCH(QByteArray, reply);
    QFETCH(qint64, delayMs);

    ReplyRules rules;
    QString error;
    QVERIFY2(rules.add(rule, error), qPrintable(error));
    ReplyRules::Answer answer;
    QCOMPARE(rules.answer(ReplyRequest::fromUnit(unit), answer), answered);
    // For a unit that must not match, the reply and delay columns are just fillers and are not
    // compared.
    if (answered) {
        QCOMPARE(answer.bytes, reply);
        QCOMPARE(answer.delayMs, delayMs);
    }
}

void tst_ReplyRules::wrongRules_data()
{
    QTest::addColumn<QString>("rule");
    QTest::addColumn<QString>("error");

    QTest::newRow("no arrow") << "exact a b"
                              << "no \"=>\"";
    QTest::newRow("unknown kind") << "equals a => b"
                                  << "unknown match \"equals\"";
    QTest::newRow("no argument") << "exact => b"
                                 << "needs a kind";
    QTest::newRow("bad match buffer") << "exact [4G] => b"
                                      << "match's buffer is malformed";
    QTest::newRow("bad reply buffer") << "exact a => [0G]"
                                      << "reply's buffer";
    // A placeholder may not stand among hex digits: [41 {1} 42] would leave the bracket group open
    // on one side and unopened on the other.
    QTest::newRow("group cut by placeholder") << "regex (a) => [41 {1} 42]"
                                              << "inside a [..] group";
    QTest::newRow("bad expression") << "regex a(b => c"
                                    << "expression is wrong at character";
    // The group count is checked when the rule is added, so a reply naming a group the expression
    // lacks fails before any request comes.
    QTest::newRow("group not in expression") << "regex (a) => {2}"
                                             << "has 1 group";
    QTest::newRow("group without expression") << "exact a => {1}"
                                              << "has 0 group";
    // The delay clause is taken off first, leaving nothing to send; "after 10" does not become the
    // reply text.
    QTest::newRow("empty reply") << "exact a =>  after 10"
                                 << "reply is empty";
    QTest::newRow("delay too long") << "exact a => b after 99999999999"
                                    << "delay is longer";
}

void tst_ReplyRules::wrongRules()
{
    QFETCH(QString, rule);
    QFETCH(QString, error);

    ReplyRules rules;
    QString why;
    QVERIFY(!rules.add(rule, why));
    QVERIFY2(why.contains(error), qPrintable(why));
    // A refused line must leave nothing behind in the set.
    QVERIFY(rules.isEmpty());
}

void tst_ReplyRules::firstMatchWinsAndNumbersRun()
{
    ReplyRules rules;
    QString error;
    QVERIFY(rules.add(QStringLiteral("exact stop => first {n}"), error));
    QVERIFY(rules.add(QStringLiteral("prefix s => second {n}"), error));
    ReplyRules::Answer answer;
    // A unit without a match must not use up a number: the next answer is still 1. The count is
    // shared by the rules, so it runs 1, 2, 3 while the answering rule changes.
    QVERIFY(!rules.answer(ReplyRequest::fromUnit("go"), answer));
    // "stop" fits both rules, exact and prefix s; the one added earlier answers.
    QVERIFY(rules.answer(ReplyRequest::fromUnit("stop"), answer));
    QCOMPARE(answer.bytes, QByteArray("first 1"));
    QVERIFY(rules.answer(ReplyRequest::fromUnit("start"), answer));
    QCOMPARE(answer.bytes, QByteArray("second 2"));
    QVERIFY(rules.answer(ReplyRequest::fromUnit("stop"), answer));
    QCOMPARE(answer.bytes, QByteArray("first 3"));
}

void tst_ReplyRules::fileLinesSkipCommentsAndNameTheWrongOne()
{
    ReplyRules rules;
    QString error;
    // Covers both CRLF and LF endings, an empty line and one of spaces only; a carriage return
    // left on the rule would show up in the reply.
    QVERIFY2(rules.addLines(QStringLiteral("# greeting\r\n\r\nexact hi => hello\r\n   \n"), error),
             qPrintable(error));
    ReplyRules::Answer answer;
    QVERIFY(rules.answer(ReplyRequest::fromUnit("hi"), answer));
    QCOMPARE(answer.bytes, QByteArray("hello"));

    ReplyRules bad;
    QVERIFY(!bad.addLines(QStringLiteral("# one\nexact a => b\n\nexact c d\n"), error));
    // Comments and blank lines count: the rule without an arrow is the second rule but the fourth
    // line.
    QVERIFY2(error.startsWith(QLatin1String("line 4: ")), qPrintable(error));
}

// The payload is the peer's: an expression that backtracks without end on it gives up, and a
// payload too long for an expression is not matched at all.
void tst_ReplyRules::hostilePayloadEndsWithoutMatch()
{
    ReplyRules rules;
    QString error;
    QVERIFY(rules.add(QStringLiteral("regex ^(a+)+$ => slow"), error));
    QVERIFY(rules.add(QStringLiteral("regex ^a+$ => long"), error));
    ReplyRules::Answer answer;
    // Exactly maxRegexPayload bytes long, so length does not rule it out. The final b defeats both
    // expressions, and the nested repetition of the first has to give up on it.
    const QByteArray hostile = QByteArray(ReplyRule::maxRegexPayload - 1, 'a') + 'b';
    QVERIFY(!rules.answer(ReplyRequest::fromUnit(hostile), answer));
    // At the limit a plain run of a's is still matched; one byte more, below, and neither
    // expression answers.
    QVERIFY(
        rules.answer(ReplyRequest::fromUnit(QByteArray(ReplyRule::maxRegexPayload, 'a')), answer));
    QVERIFY(!rules.answer(ReplyRequest::fromUnit(QByteArray(ReplyRule::maxRegexPayload + 1, 'a')),
                          answer));
}

QTEST_GUILESS_MAIN(tst_ReplyRules)
#include "tst_replyrules.moc"
