// Reading back the converter list's CSV: its header, and each row on its own with its line.
#include "convertercsv.h"

#include <QtTest>

class TestConverterCsv : public QObject
{
    Q_OBJECT

private slots:
    void rows_data();
    void rows();
    void header_data();
    void header();
};

void TestConverterCsv::rows_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("uuid");
    QTest::addColumn<int>("baud"); // 0: left as it is
    QTest::addColumn<QString>("mode"); // empty: left as it is
    QTest::addColumn<QString>("error");

    const QString header = "uuid,ip,version,baud,mode\n";
    QTest::newRow("as list writes it") << header + "a-b,10.0.0.2,1.5(V2.0),19200,Net485\n"
                                       << "a-b" << 19200 << "Net485"
                                       << "";
    QTest::newRow("empty fields leave it") << header + "a-b,,,,\n"
                                           << "a-b" << 0 << ""
                                           << "";
    QTest::newRow("quoted, CR LF") << header + "\"a,\"\"b\",,,9600,\r\n"
                                   << "a,\"b" << 9600 << ""
                                   << "";
    QTest::newRow("columns in another order") << "mode,uuid\nOvCom485,x\n"
                                              << "x" << 0 << "OvCom485"
                                              << "";
    QTest::newRow("baud not offered") << header + "a,,,57600,\n"
                                      << "a" << 0 << ""
                                      << "baud \"57600\" is not one of 4800, 9600";
    QTest::newRow("baud no number") << header + "a,,,fast,\n"
                                    << "a" << 0 << ""
                                    << "baud \"fast\"";
    QTest::newRow("unknown mode") << header + "a,,,,Modbus\n"
                                  << "a" << 0 << ""
                                  << "unknown mode \"Modbus\"";
    QTest::newRow("a field short") << header + "a,,,\n"
                                   << "" << 0 << ""
                                   << "4 fields, the header names 5";
    QTest::newRow("no uuid") << header + ",,,9600,\n"
                             << "" << 9600 << ""
                             << "no uuid";
    QTest::newRow("quote left open") << header + "\"a,,,,\n"
                                     << "" << 0 << ""
                                     << "a quote is not closed";
}

// Each row keeps what it asks for, or why it cannot be read; line numbers count the header.
void TestConverterCsv::rows()
{
    QFETCH(QString, text);
    QFETCH(QString, uuid);
    QFETCH(int, baud);
    QFETCH(QString, mode);
    QFETCH(QString, error);

    ConverterCsv csv;
    QVERIFY(csv.read(text));
    QCOMPARE(csv.rows().size(), 1);
    const ConverterCsv::Row row = csv.rows().first();
    QCOMPARE(row.line, 2);
    QVERIFY2(error.isEmpty() ? row.error.isEmpty() : row.error.startsWith(error),
             qPrintable(row.error));
    QCOMPARE(row.uuid, uuid);
    QCOMPARE(row.baud.value_or(0), baud);
    QCOMPARE(row.mode.value_or(QString()), mode);
}

void TestConverterCsv::header_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("error");

    QTest::newRow("unknown column") << "uuid,colour\nx,red\n"
                                    << "line 1: unknown column \"colour\"";
    QTest::newRow("no uuid column") << "ip,baud\n"
                                    << "line 1: the header must name";
    QTest::newRow("empty file") << ""
                                << "line 1: the header must name";
}

// A header that cannot be read stops the whole file.
void TestConverterCsv::header()
{
    QFETCH(QString, text);
    QFETCH(QString, error);

    ConverterCsv csv;
    QVERIFY(!csv.read(text));
    QVERIFY2(csv.error().startsWith(error), qPrintable(csv.error()));
}

QTEST_GUILESS_MAIN(TestConverterCsv)
#include "tst_convertercsv.moc"
