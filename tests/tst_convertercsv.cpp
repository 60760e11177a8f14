// Reading back the converter list's CSV: its header, each row on its own with its line, one row
// a converter, and a file that cannot be read whole refused where it stops.
#include "convertercsv.h"

#include <QtTest>

// Feeds CSV text held in memory to ConverterCsv::read() and checks what rows() and error() report
// afterwards. Qt Test runs each _data slot before the slot it is named for, which then runs once
// per table row with a fresh reader. Two kinds of failure are kept apart: a row that cannot be
// used leaves read() true and carries its own error, while bad text, a bad header or a converter
// named twice makes read() false and leaves no rows. Expected messages are only the beginnings of
// the real ones.
class TestConverterCsv : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void lines_data();
    void lines();
    void refused_data();
    void refused();
};

// Every text here has one data row and must be accepted by read(), even where that row itself is
// in error.
void TestConverterCsv::rows_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("uuid");
    // The test reads an unset baud as 0 through value_or(), so this column cannot tell unset from
    // a real 0.
    QTest::addColumn<int>("baud"); // 0: left as it is
    QTest::addColumn<QString>("mode"); // empty: left as it is
    QTest::addColumn<QString>("error");

    const QByteArray header = "uuid,ip,version,baud,mode\n";
    QTest::newRow("as list writes it") << header + "a-b,10.0.0.2,1.5(V2.0),19200,Net485\n"
                                       << "a-b" << 19200 << "Net485"
                                       << "";
    QTest::newRow("empty fields leave it") << header + "a-b,,,,\n"
                                           << "a-b" << 0 << ""
                                           << "";
    // Inside quotes a comma is text and a doubled quote stands for one, so the field reads a,"b.
    // The carriage return belongs to the line end and must not turn up in the empty mode.
    QTest::newRow("quoted, CR LF") << header + "\"a,\"\"b\",,,9600,\r\n"
                                   << "a,\"b" << 9600 << ""
                                   << "";
    // The middle line looks like a row of its own with baud 4800. It must stay text of the uuid,
    // line breaks unchanged, and 9600 must be the baud.
    QTest::newRow("line breaks in a quoted field") << header + "\"a\r\nb,,,4800,\nc\",,,9600,\n"
                                                   << "a\r\nb,,,4800,\nc" << 9600 << ""
                                                   << "";
    // The raw literal passes the backslashes on to the reader, which must turn them into an escape
    // character, one backslash, a line feed and one character beyond U+FFFF. The row also has no
    // line feed after it, so the end of the text must end it.
    QTest::newRow("escapes undone") << header + R"(a\u001B[2J\\\n\U0001F600,,,,)"
                                    << "a\x1b[2J\\\n\U0001F600" << 0 << ""
                                    << "";
    QTest::newRow("escaped mode") << header + R"(a,,,,Net\u0034\u00385)"
                                  << "a" << 0 << "Net485"
                                  << "";
    // The apostrophe goes from the mode as well, although OvUdp485 would be no formula without it.
    QTest::newRow("a formula's apostrophe taken off") << header + "'=1+1,,,,'OvUdp485\n"
                                                      << "=1+1" << 0 << "OvUdp485"
                                                      << "";
    // Just one is removed, so a uuid that really starts with an apostrophe can still be written.
    QTest::newRow("one apostrophe of two") << header + "''x,,,,\n"
                                           << "'x" << 0 << ""
                                           << "";
    QTest::newRow("an apostrophe inside") << header + "a'b,,,,\n"
                                          << "a'b" << 0 << ""
                                          << "";
    // If the mark were kept, it would become part of the first column's name and uuid would not be
    // found.
    QTest::newRow("a spreadsheet's byte order mark") << "\xEF\xBB\xBF" + header + "a,,,,\n"
                                                     << "a" << 0 << ""
                                                     << "";
    // Fields are matched to columns by the header's names, not by position, and columns other than
    // uuid may be left out.
    QTest::newRow("columns in another order")
        << QByteArray("mode,uuid\nOvCom485,x\n") << "x" << 0 << "OvCom485"
        << "";
    // The uuid is still filled in when the baud is refused, so the row can be reported by name.
    // The baud itself stays unset.
    QTest::newRow("baud not offered") << header + "a,,,57600,\n"
                                      << "a" << 0 << ""
                                      << "baud \"57600\" is not one of 4800, 9600";
    QTest::newRow("baud no number") << header + "a,,,fast,\n"
                                    << "a" << 0 << ""
                                    << "baud \"fast\"";
    QTest::newRow("unknown mode") << header + "a,,,,Modbus\n"
                                  << "a" << 0 << ""
                                  << "unknown mode \"Modbus\"";
    // Three commas make four fields. With one missing there is no telling which column it was, so
    // not even the uuid is taken.
    QTest::newRow("a field short") << header + "a,,,\n"
                                   << "" << 0 << ""
                                   << "4 fields, the header names 5";
    // The rest of the row is still read: the baud is 9600 although there is no converter to apply
    // it to.
    QTest::newRow("no uuid") << header + ",,,9600,\n"
                             << "" << 9600 << ""
                             << "no uuid";
    // The uuid is kept as written, backslash included, next to the error.
    QTest::newRow("a backslash that starts no escape")
        << header + R"(C:\dir,,,,)"
        << R"(C:\dir)" << 0 << ""
        << R"(uuid "C:\dir" has a backslash that starts no escape)";
}

// Each row keeps what it asks for, or why it cannot be read; line numbers count the header.
void TestConverterCsv::rows()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, uuid);
    QFETCH(int, baud);
    QFETCH(QString, mode);
    QFETCH(QString, error);

    ConverterCsv csv;
    // An error in a row does not fail the read; only a fault in the file as a whole does.
    QVERIFY2(csv.read(text), qPrintable(csv.error()));
    QCOMPARE(csv.rows().size(), 1);
    const ConverterCsv::Row row = csv.rows().first();
    QCOMPARE(row.line, 2);
    // Any text starts with an empty string, so a row expected to be good needs the separate
    // isEmpty() check, or an unexpected error would pass.
    QVERIFY2(error.isEmpty() ? row.error.isEmpty() : row.error.startsWith(error),
             qPrintable(row.error));
    QCOMPARE(row.uuid, uuid);
    QCOMPARE(row.baud.value_or(0), baud);
    QCOMPARE(row.mode.value_or(QString()), mode);
}

void TestConverterCsv::lines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("uuids");
    QTest::addColumn<QList<int>>("lines");

    QTest::newRow("a row on three lines") << QByteArray("uuid,ip\n\"a\nb\nc\",\nd,\n")
                                          << QStringList {"a\nb\nc", "d"} << QList<int> {2, 5};
    QTest::newRow("blank lines between") << QByteArray("\nuuid,ip\n\n  \na,\r\n\r\nb,")
                                         << QStringList {"a", "b"} << QList<int> {5, 7};
    // The same uuid may appear twice when both rows give an ip and the two differ.
    QTest::newRow("a twin at each of its ips")
        << QByteArray("uuid,ip,baud\ntwin,10.0.0.2,4800\ntwin,10.0.0.3,9600\n")
        << QStringList {"twin", "twin"} << QList<int> {2, 3};
}

// Each row with the line it starts on, whatever its quoted fields hold.
void TestConverterCsv::lines()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, uuids);
    QFETCH(QList<int>, lines);

    ConverterCsv csv;
    QVERIFY2(csv.read(text), qPrintable(csv.error()));
    QStringList uuidsRead;
    QList<int> linesRead;
    for (const ConverterCsv::Row &row : csv.rows()) {
        QVERIFY2(row.error.isEmpty(), qPrintable(row.error));
        uuidsRead << row.uuid;
        linesRead << row.line;
    }
    // Comparing whole lists also catches a row lost or added, not just a wrong value.
    QCOMPARE(uuidsRead, uuids);
    QCOMPARE(linesRead, lines);
}

void TestConverterCsv::refused_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");

    const QByteArray header = "uuid,ip,version,baud,mode\n";
    QTest::newRow("unknown column")
        << QByteArray("uuid,colour\nx,red\n") << "line 1: unknown column \"colour\"";
    QTest::newRow("no uuid column") << QByteArray("ip,baud\n") << "line 1: the header must name";
    // With no header at all, the complaint is the same as for a header without uuid.
    QTest::newRow("empty file") << QByteArray() << "line 1: the header must name";
    // The length is given because a C string would end at the NUL: 6 bytes for the first row, 7
    // for the second and 6 for the third make 19.
    QTest::newRow("NUL byte") << header + QByteArray("a,,,,\nb\0,,,,\nc,,,,\n", 19)
                              << "line 3: control character U+0000";
    QTest::newRow("escape byte") << header + "a\x1b[2J,,,,\n"
                                 << "line 2: control character U+001B";
    QTest::newRow("bell in a quoted field") << header + "\"a\n\a\",,,,\n"
                                            << "line 3: control character U+0007";
    QTest::newRow("delete") << header + "a\x7f,,,,\n"
                            << "line 2: control character U+007F";
    // These two bytes are valid UTF-8 for U+009B, so the check must look at decoded characters,
    // not single bytes.
    QTest::newRow("C1 control") << header + "a,,,,\nb\xc2\x9b,,,,\n"
                                << "line 3: control character U+009B";
    QTest::newRow("invalid UTF-8 in a uuid") << header + "a,,,,\nb\xff,,,,\n"
                                             << "line 3: not UTF-8 text";
    // The three bytes would decode to U+D800, half of a surrogate pair, which UTF-8 does not
    // allow.
    QTest::newRow("an encoded surrogate") << header + "\xed\xa0\x80,,,,\n"
                                          << "line 2: not UTF-8 text";
    // A two-byte spelling of the slash, which UTF-8 permits only as one byte.
    QTest::newRow("overlong encoding") << header + "a\xc0\xaf,,,,\n"
                                       << "line 2: not UTF-8 text";
    // The open quote swallows the rest of the text, yet the line named is where it was opened, not
    // where the text ran out.
    QTest::newRow("quote left open at the end") << header + "a,,,,\n\"b,,,,\nc,,,,\n"
                                                << "line 3: a quote is not closed";
    QTest::newRow("a quote inside a field") << header + "a\"b,,,,\n"
                                            << "line 2: a quote inside a field";
    QTest::newRow("text after a closing quote") << header + "\"a\"b,,,,\n"
                                                << "line 2: text after a closing quote";
    QTest::newRow("a carriage return alone") << header + "a,,,,\rb,,,,\n"
                                             << "line 2: a carriage return without a line feed";
    QTest::newRow("one converter on two rows") << header + "a,,,4800,\nb,,,,\na,,,9600,\n"
                                               << "lines 2 and 4 name the same converter, a";
    // A row without an ip clashes with any other row of that uuid, in either order, as the next
    // case shows.
    QTest::newRow("one with its ip, one without") << header + "a,10.0.0.2,,4800,\na,,,9600,\n"
                                                  << "lines 2 and 3 name the same converter, a";
    QTest::newRow("one without its ip, one with") << header + "a,,,4800,\na,10.0.0.2,,9600,\n"
                                                  << "lines 2 and 3 name the same converter, a";
    // Spaces around an ip are ignored when rows are compared, so these two are the same address.
    QTest::newRow("at one ip twice") << header + "a,10.0.0.2,,4800,\na, 10.0.0.2 ,,9600,\n"
                                     << "lines 2 and 3 name the same converter, a";
    // Uuids are compared after quotes and the leading apostrophe are removed, and the message
    // shows that plain form.
    QTest::newRow("spelt another way") << header + "=a,,,,\n\"'=a\",,,,\n"
                                       << "lines 2 and 3 name the same converter, =a";
    // Baud 7 would be only a row error, but the row still counts as naming a, so the whole file is
    // refused.
    QTest::newRow("a row that cannot be read names it too")
        << header + "a,,,4800,\na,,,7,\n"
        << "lines 2 and 3 name the same converter, a";
}

// A file that cannot be read whole, or that names a converter twice, is refused with the line
// where reading stopped, and no row is kept.
void TestConverterCsv::refused()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);

    ConverterCsv csv;
    QVERIFY(!csv.read(text));
    QVERIFY2(csv.error().startsWith(error), qPrintable(csv.error()));
    QVERIFY(csv.rows().isEmpty());
}

QTEST_GUILESS_MAIN(TestConverterCsv)
#include "tst_convertercsv.moc"
