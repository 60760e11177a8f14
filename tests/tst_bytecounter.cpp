// Tests of a byte counter: its total, its wrap and its label inside and outside a run.
#include "bytecounter.h"
#include "reportbatch.h"

#include <QLabel>
#include <QTest>

class TestByteCounter : public QObject
{
    Q_OBJECT

private slots:
    void batchShowsTheTotalAtItsClose();
    void labelKeepsTheSizeOfItsText_data();
    void labelKeepsTheSizeOfItsText();
    void countsWithoutALabel();
};

void TestByteCounter::batchShowsTheTotalAtItsClose()
{
    QLabel label(QStringLiteral("0"));
    ByteCounter counter;
    counter.setLabel(&label);
    {
        const ReportBatch batch;
        counter.count(10);
        counter.count(5);
        QCOMPARE(counter.total(), 15u);
        QCOMPARE(label.text(), QStringLiteral("0"));
    }
    QCOMPARE(label.text(), QStringLiteral("15"));
}

void TestByteCounter::labelKeepsTheSizeOfItsText_data()
{
    QTest::addColumn<QList<int>>("counts");
    QTest::addColumn<QString>("shown");

    QTest::newRow("one digit") << QList<int> {7} << "7";
    QTest::newRow("grows to ten digits") << QList<int> {7, 2000000000} << "2000000007";
    QTest::newRow("shrinks after a reset") << QList<int> {2000000000, -1, 3} << "3";
}

// The label's size follows its text, so a total that needs the same room asks no new layout.
void TestByteCounter::labelKeepsTheSizeOfItsText()
{
    QFETCH(QList<int>, counts);
    QFETCH(QString, shown);
    QLabel label(QStringLiteral("0"));
    ByteCounter counter;
    counter.setLabel(&label);

    for (int bytes : counts)
        counter.count(bytes);

    QCOMPARE(label.text(), shown);
    QLabel measure(shown);
    QCOMPARE(label.minimumSize(), measure.sizeHint());
    QCOMPARE(label.maximumSize(), measure.sizeHint());
}

void TestByteCounter::countsWithoutALabel()
{
    ByteCounter counter;
    counter.count(3);
    counter.count(4);
    QCOMPARE(counter.total(), 7u);
    counter.count(-1);
    QCOMPARE(counter.total(), 0u);
}

QTEST_MAIN(TestByteCounter)
#include "tst_bytecounter.moc"
