// The converter protocol without a socket: answers read, records shown, requests built.
#include "n2cprotocol.h"

#include <QHostAddress>
#include <QJsonDocument>
#include <QtTest>

using N2CProtocol::Answer;

// Lets Qt carry Kind inside a QVariant, which the addColumn, row and QFETCH uses of it below
// depend on. It stands at global scope, ahead of them all, because the macro specialises a Qt
// template.
Q_DECLARE_METATYPE(Answer::Kind)

namespace {

// Text that does not parse gives a null document and so an empty object. A typing slip in a row's
// JSON therefore shows up as {} in the comparison, not as a parse error.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

} // namespace

// Qt Test pairs slots by name: it runs x_data() first to fill a table, then x() once for each row.
// Renaming one slot of a pair without the other cuts the test off from its rows.
class TestN2CProtocol : public QObject
{
    Q_OBJECT

private slots:
    void readAnswer_data();
    void readAnswer();
    void recordTexts_data();
    void recordTexts();
    void setRequest_data();
    void setRequest();
    void oneLineText_data();
    void oneLineText();
    void readOneLineText_data();
    void readOneLineText();
};

// The rows fix three outcomes. Exactly "n2c.info" gives a Record with arg, record and uuid filled
// as far as the datagram allows. Another non-empty string in ack gives an Acknowledgement that
// keeps the call but drops any arg. Everything else is NotAnAnswer with all fields empty.
void TestN2CProtocol::readAnswer_data()
{
    // The columns must keep the order and types of the values streamed in the loop at the end, and
    // their names must match the QFETCH names in readAnswer().
    QTest::addColumn<QByteArray>("datagram");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<Answer::Kind>("kind");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QJsonObject>("arg");
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("uuid");

    using Kind = Answer::Kind;
    const struct
    {
        const char *name;
        const char *datagram;
        const char *sender;
        Kind kind;
        const char *call;
        const char *arg;
        const char *record;
        const char *uuid;
    } rows[] = {
        {"info",
         R"({"ack":"n2c.info","arg":{"appVersion":1.5,"baud":9600,)"
         R"("pluginName":"OvTcp485","romVersion":"V2.0","uuid":"00-11-22-33-44-55"}})",
         "198.51.100.2", Kind::Record, "n2c.info",
         R"({"appVersion":1.5,"baud":9600,"pluginName":"OvTcp485","romVersion":"V2.0",)"
         R"("uuid":"00-11-22-33-44-55"})",
         R"({"appVersion":1.5,"baud":9600,"pluginName":"OvTcp485","romVersion":"V2.0",)"
         R"("uuid":"00-11-22-33-44-55","ip":"198.51.100.2"})",
         "00-11-22-33-44-55"},
        {"info from an IPv4-mapped sender", R"({"ack":"n2c.info","arg":{"uuid":"a"}})",
         "::ffff:198.51.100.2", Kind::Record, "n2c.info", R"({"uuid":"a"})",
         R"({"uuid":"a","ip":"198.51.100.2"})", "a"},
        {"info with its own ip", R"({"ack":"n2c.info","arg":{"uuid":"a","ip":"10.1.2.3"}})",
         "127.0.0.1", Kind::Record, "n2c.info", R"({"uuid":"a","ip":"10.1.2.3"})",
         R"({"uuid":"a","ip":"127.0.0.1"})", "a"},
        {"info without uuid", R"({"ack":"n2c.info","arg":{"baud":4800}})", "198.51.100.2",
         Kind::Record, "n2c.info", R"({"baud":4800})", R"({"baud":4800,"ip":"198.51.100.2"})", ""},
        {"uuid not a string", R"({"ack":"n2c.info","arg":{"uuid":12}})", "198.51.100.2",
         Kind::Record, "n2c.info", R"({"uuid":12})", R"({"uuid":12,"ip":"198.51.100.2"})", ""},
        {"arg not an object", R"({"ack":"n2c.info","arg":[1,2]})", "198.51.100.2", Kind::Record,
         "n2c.info", "{}", R"({"ip":"198.51.100.2"})", ""},
        {"info without arg", R"({"ack":"n2c.info"})", "198.51.100.2", Kind::Record, "n2c.info",
         "{}", R"({"ip":"198.51.100.2"})", ""},
        {"ack of set", R"({"ack":"n2c.set"})", "198.51.100.2", Kind::Acknowledgement, "n2c.set",
         "{}", "{}", ""},
        {"ack of set with arg", R"({"ack":"n2c.set","arg":{"uuid":"a"}})", "198.51.100.2",
         Kind::Acknowledgement, "n2c.set", "{}", "{}", ""},
        {"ack of no call", R"({"ack":"n2c.reboot"})", "198.51.100.2", Kind::Acknowledgement,
         "n2c.reboot", "{}", "{}", ""},
        {"info in capitals", R"({"ack":"N2C.INFO","arg":{"uuid":"a"}})", "198.51.100.2",
         Kind::Acknowledgement, "N2C.INFO", "{}", "{}", ""},
        {"info after a blank", R"({"ack":" n2c.info","arg":{"uuid":"a"}})", "198.51.100.2",
         Kind::Acknowledgement, " n2c.info", "{}", "{}", ""},
        {"ack empty", R"({"ack":"","arg":{"uuid":"a"}})", "198.51.100.2", Kind::NotAnAnswer, "",
         "{}", "{}", ""},
        {"ack not a string", R"({"ack":1,"arg":{"uuid":"a"}})", "198.51.100.2", Kind::NotAnAnswer,
         "", "{}", "{}", ""},
        {"no ack", R"({"arg":{"uuid":"a"}})", "198.51.100.2", Kind::NotAnAnswer, "", "{}", "{}",
         ""},
        {"a request", R"({"call":"n2c.info"})", "198.51.100.2", Kind::NotAnAnswer, "", "{}", "{}",
         ""},
        {"JSON array", R"(["n2c.info"])", "198.51.100.2", Kind::NotAnAnswer, "", "{}", "{}", ""},
        {"text after the object", R"({"ack":"n2c.set"}x)", "198.51.100.2", Kind::NotAnAnswer, "",
         "{}", "{}", ""},
        {"not JSON", "hello", "198.51.100.2", Kind::NotAnAnswer, "", "{}", "{}", ""},
        {"empty", "", "198.51.100.2", Kind::NotAnAnswer, "", "{}", "{}", ""},
    };
    // The table holds plain C strings so that JSON can be written as raw literals; here they
    // become the column types.
    for (const auto &row : rows)
        QTest::newRow(row.name) << QByteArray(row.datagram) << QString(row.sender) << row.kind
                                << QString(row.call) << object(row.arg) << object(row.record)
                                << QString(row.uuid);
}

void TestN2CProtocol::readAnswer()
{
    QFETCH(QByteArray, datagram);
    QFETCH(QString, sender);
    QFETCH(Answer::Kind, kind);
    QFETCH(QString, call);
    QFETCH(QJsonObject, arg);
    QFETCH(QJsonObject, record);
    QFETCH(QString, uuid);

    const Answer answer = N2CProtocol::readAnswer(datagram, QHostAddress(sender));
    // QCOMPARE leaves the function at the first mismatch, so a wrong kind is reported before the
    // fields that follow from it.
    QCOMPARE(answer.kind, kind);
    QCOMPARE(answer.call, call);
    QCOMPARE(answer.arg, arg);
    // QJsonObject does not keep the order in which keys were written, so the rows may put ip last
    // and still compare equal.
    QCOMPARE(answer.record, record);
    QCOMPARE(answer.uuid, uuid);
}

// Covers how a record becomes display text. The version is appVersion followed by romVersion in
// brackets, so 1.50 and "V2.0" give 1.5(V2.0). A missing or wrongly typed number shows as 0 and
// such a string as nothing, which makes an empty record read 0().
void TestN2CProtocol::recordTexts_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<QString>("ip");
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("baud");
    QTest::addColumn<QString>("pluginName");

    // Numbers are expected with at most six significant digits and an exponent when very large or
    // small: 123456 stays whole, 1234567 becomes 1.23457e+06 and 0.00001 becomes 1e-05.
    const struct
    {
        const char *name;
        const char *record;
        const char *uuid;
        const char *ip;
        const char *version;
        const char *baud;
        const char *pluginName;
    } rows[] = {
        {"every field",
         R"({"uuid":"u","ip":"198.51.100.2","appVersion":1.50,"romVersion":"V2.0",)"
         R"("baud":115200,"pluginName":"OvTcp485"})",
         "u", "198.51.100.2", "1.5(V2.0)", "115200", "OvTcp485"},
        {"seven digits", R"({"appVersion":1234567,"baud":1e21})", "", "", "1.23457e+06()", "1e+21",
         ""},
        {"whole and negative", R"({"appVersion":2,"baud":-4800})", "", "", "2()", "-4800", ""},
        {"small", R"({"appVersion":0.0001,"baud":0.00001})", "", "", "0.0001()", "1e-05", ""},
        {"six digits kept", R"({"appVersion":123456,"baud":0.1234564})", "", "", "123456()",
         "0.123456", ""},
        {"empty", "{}", "", "", "0()", "0", ""},
        {"wrong types",
         R"({"uuid":12,"ip":[1],"appVersion":"1","romVersion":null,"baud":"9600",)"
         R"("pluginName":7})",
         "", "", "0()", "0", ""},
        {"markup stays text", R"({"uuid":"<b>a</b>","romVersion":"<img src=\"x.png\">"})",
         "<b>a</b>", "", R"(0(<img src="x.png">))", "0", ""},
    };
    for (const auto &row : rows)
        QTest::newRow(row.name) << object(row.record) << QString(row.uuid) << QString(row.ip)
                                << QString(row.version) << QString(row.baud)
                                << QString(row.pluginName);
}

void TestN2CProtocol::recordTexts()
{
    QFETCH(QJsonObject, record);
    QFETCH(QString, uuid);
    QFETCH(QString, ip);
    QFETCH(QString, version);
    QFETCH(QString, baud);
    QFETCH(QString, pluginName);

    const N2CProtocol::RecordTexts texts = N2CProtocol::recordTexts(record);
    QCOMPARE(texts.uuid, uuid);
    QCOMPARE(texts.ip, ip);
    QCOMPARE(texts.version, version);
    QCOMPARE(texts.baud, baud);
    QCOMPARE(texts.pluginName, pluginName);
}

// The expected datagrams are exact bytes: compact JSON with arg before call and baud before
// pluginName, since QJsonObject writes its keys sorted. An empty pluginName is still sent, as "",
// and not left out.
void TestN2CProtocol::setRequest_data()
{
    QTest::addColumn<int>("baud");
    QTest::addColumn<QString>("pluginName");
    QTest::addColumn<QByteArray>("datagram");

    QTest::newRow("JSON mode")
        << 9600 << "OvTcp485"
        << QByteArray(R"({"arg":{"baud":9600,"pluginName":"OvTcp485"},"call":"n2c.set"})");
    QTest::newRow("byte mode")
        << 115200 << "OvUdp485"
        << QByteArray(R"({"arg":{"baud":115200,"pluginName":"OvUdp485"},"call":"n2c.set"})");
    QTest::newRow("other mode")
        << 38400 << "" << QByteArray(R"({"arg":{"baud":38400,"pluginName":""},"call":"n2c.set"})");
}

void TestN2CProtocol::setRequest()
{
    QFETCH(int, baud);
    QFETCH(QString, pluginName);
    QFETCH(QByteArray, datagram);

    // Compares the serialised form, not the object, so a change of spacing or of a number into a
    // string fails here too.
    QCOMPARE(N2CProtocol::toDatagram(N2CProtocol::setRequest(baud, pluginName)), datagram);
}

void TestN2CProtocol::oneLineText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");

    // The text is UTF-16 so that a row can hold an unpaired surrogate. Some literals are split
    // because a hex escape swallows every hex digit after it: "\x85b" would be one character,
    // 0x85B, instead of 0x85 and a b.
    const struct
    {
        const char *name;
        const char16_t *text;
        const char *line;
    } rows[] = {
        {"plain", u"00-11-22-33-44-55", "00-11-22-33-44-55"},
        {"empty", u"", ""},
        {"line feed", u"a\nb", R"(a\nb)"},
        {"carriage return, line feed", u"a\r\nb", R"(a\r\nb)"},
        {"tab", u"a\tb", R"(a\tb)"},
        {"escape and delete", u"\x1b[2J\x7f", R"(\u001B[2J\u007F)"},
        {"next line, a C1 control",
         u"a\x85"
         "b",
         R"(a\u0085b)"},
        {"right-to-left override",
         u"\x202e"
         "evil",
         R"(\u202Eevil)"},
        {"zero-width space and joiner",
         u"a\x200b\x200d"
         "b",
         R"(a\u200B\u200Db)"},
        {"soft hyphen and byte order mark", u"\xad\xfeff", R"(\u00AD\uFEFF)"},
        {"line and paragraph separators",
         u"a\x2028"
         "b\x2029"
         "c",
         R"(a\u2028b\u2029c)"},
        {"format character outside the BMP", u"\xdb40\xdc01", R"(\U000E0001)"},
        {"unpaired high surrogate",
         u"\xd800"
         "a",
         R"(\uD800a)"},
        {"unpaired low surrogate", u"a\xdc00", R"(a\uDC00)"},
        {"high surrogate at the end", u"a\xd83d", R"(a\uD83D)"},
        {"backslash", uR"(C:\dir)", R"(C:\\dir)"},
        {"an escape's text stays apart from the character", uR"(\n)", R"(\\n)"},
        {"markup", u"<b>a</b>", "<b>a</b>"},
        {"combining mark", u"a\x0308", "a\u0308"},
        {"no-break and ideographic spaces",
         u"a\xa0"
         "b\x3000"
         "c",
         "a\u00a0b\u3000c"},
        {"emoji", u"\xd83d\xde00", "\U0001F600"},
        {"Chinese", u"转换器", "转换器"},
    };
    // fromUtf16 without a length stops at the first zero unit.
    for (const auto &row : rows)
        QTest::newRow(row.name) << QString::fromUtf16(row.text) << QString::fromUtf8(row.line);
    // Added apart from the table, whose zero-terminated strings would end at the NUL and test an
    // empty text.
    QTest::newRow("NUL") << QString(QChar(0)) + "a"
                         << R"(\u0000a)";
}

// Checks both directions for each row: the escaped line must match, and reading it back must give
// the original text. The doubled backslash makes this possible, as a typed \n would otherwise come
// back as a line feed.
void TestN2CProtocol::oneLineText()
{
    QFETCH(QString, text);
    QFETCH(QString, line);

    QCOMPARE(N2CProtocol::oneLineText(text), line);
    QString back;
    // The leading :: reaches the free function; without it the name would find this class's own
    // test slot.
    QVERIFY(::readOneLineText(line, back));
    QCOMPARE(back, text);
}

// Holds lines oneLineText would not write itself. For refused lines the text column is only a
// filler, as it is not compared.
void TestN2CProtocol::readOneLineText_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("readable");
    QTest::addColumn<QString>("text");

    QTest::newRow("an escape of a plain letter") << R"(\u0041\U0001F600)" << true << "A\U0001F600";
    QTest::newRow("a pair of escaped surrogates")
        << R"(\uD83D\uDE00)" << true << QString::fromUtf16(u"\xd83d\xde00");
    QTest::newRow("lower-case hex") << R"(\u202e)" << true << QString::fromUtf16(u"\x202e");
    QTest::newRow("a backslash at the end") << R"(a\)" << false << "";
    QTest::newRow("a letter no escape has") << R"(C:\dir)" << false << "";
    QTest::newRow("too few digits") << R"(\u41)" << false << "";
    QTest::newRow("not hex") << R"(\u00G1)" << false << "";
    // Number parsers commonly accept a leading plus, so +041 could pass as 0x41 unless each of the
    // four places is required to be a hex digit.
    QTest::newRow("a sign before the digits") << R"(\u+041)" << false << "";
    // The last code point is U+10FFFF; this is the one after it.
    QTest::newRow("beyond the last code point") << R"(\U00110000)" << false << "";
}

// What a person may write in place of oneLineText: any escape it could write reads, and a
// backslash that starts none is refused.
void TestN2CProtocol::readOneLineText()
{
    QFETCH(QString, line);
    QFETCH(bool, readable);
    QFETCH(QString, text);

    QString back;
    QCOMPARE(::readOneLineText(line, back), readable);
    // After a refusal nothing is asked of what back holds.
    if (readable)
        QCOMPARE(back, text);
}

// Runs with a QCoreApplication only, so these tests need no display.
QTEST_GUILESS_MAIN(TestN2CProtocol)
#include "tst_n2cprotocol.moc"
