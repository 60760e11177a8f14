// The framing choice: which encoding texts and settings put a buffer in the device frame.
#include "framing.h"

#include <QtTest>

Q_DECLARE_METATYPE(Framing)

class TestFraming : public QObject
{
    Q_OBJECT

private slots:
    void choose_data();
    void choose();
    void encodingTextsChooseTheirFraming();
};

void TestFraming::choose_data()
{
    QTest::addColumn<QString>("encoding");
    QTest::addColumn<bool>("wrapJson");
    QTest::addColumn<bool>("raw");
    QTest::addColumn<Framing>("framing");

    QTest::newRow("empty, json on") << "" << true << false << Framing::DeviceFrame;
    QTest::newRow("any other text, json on") << "json" << true << false << Framing::DeviceFrame;
    QTest::newRow("RAW is never framed") << "RAW" << true << false << Framing::None;
    QTest::newRow("raw in lower case is framed") << "raw" << true << false << Framing::DeviceFrame;
    QTest::newRow("RAW with a blank is framed") << "RAW " << true << false << Framing::DeviceFrame;
    QTest::newRow("json off") << "" << false << false << Framing::None;
    QTest::newRow("raw box wins over json") << "" << true << true << Framing::None;
    QTest::newRow("RAW, raw box, json off") << "RAW" << false << true << Framing::None;
}

void TestFraming::choose()
{
    QFETCH(QString, encoding);
    QFETCH(bool, wrapJson);
    QFETCH(bool, raw);
    QFETCH(Framing, framing);

    QCOMPARE(chooseFraming(encoding, wrapJson, raw), framing);
}

// The texts the page hands out are the ones the choice reads.
void TestFraming::encodingTextsChooseTheirFraming()
{
    QCOMPARE(encodingText(BufferEncoding::SendBufferSyntax), QString("RAW"));
    QCOMPARE(chooseFraming(encodingText(BufferEncoding::SendBufferSyntax), true, false),
             Framing::None);
    QCOMPARE(chooseFraming(encodingText(BufferEncoding::Wrappable), true, false),
             Framing::DeviceFrame);
}

QTEST_GUILESS_MAIN(TestFraming)
#include "tst_framing.moc"
