// The waits for acknowledgements: which acknowledgement ends which wait, and what is reported
// when none comes. Waits started together run out in the order they started, so a wait that
// was not ended would be reported before the one left running to close each case.
#include "pendingacks.h"

#include <QtTest>

namespace {

using namespace std::chrono_literals;

const QHostAddress first(QStringLiteral("198.51.100.2"));
const QHostAddress second(QStringLiteral("192.0.2.2"));

struct Call
{
    QHostAddress converter;
    QString call;
};

} // namespace

Q_DECLARE_METATYPE(QList<Call>)

class TestPendingAcks : public QObject
{
    Q_OBJECT

private slots:
    void reportsWhatIsLeft_data();
    void reportsWhatIsLeft();
    void laterWaitsKeepTheirTime();
};

void TestPendingAcks::reportsWhatIsLeft_data()
{
    QTest::addColumn<QList<Call>>("sent");
    QTest::addColumn<QList<Call>>("acknowledged");
    QTest::addColumn<QList<Call>>("reported"); // in order

    const QString set = "n2c.set", log = "n2c.uploadLog";
    QTest::newRow("nothing acknowledged")
        << QList<Call> {{first, set}, {second, log}} << QList<Call> {}
        << QList<Call> {{first, set}, {second, log}};
    QTest::newRow("the first acknowledged")
        << QList<Call> {{first, set}, {second, set}} << QList<Call> {{first, set}}
        << QList<Call> {{second, set}};
    QTest::newRow("the second acknowledged, the first left")
        << QList<Call> {{first, set}, {second, set}} << QList<Call> {{second, set}}
        << QList<Call> {{first, set}};
    QTest::newRow("another call acknowledged")
        << QList<Call> {{first, set}, {first, log}} << QList<Call> {{first, log}}
        << QList<Call> {{first, set}};
    QTest::newRow("a call sent twice, acknowledged once")
        << QList<Call> {{first, log}, {first, log}} << QList<Call> {{first, log}}
        << QList<Call> {{first, log}};
    QTest::newRow("from another address of the converter")
        << QList<Call> {{first, log}, {second, set}} << QList<Call> {{QHostAddress::LocalHost, log}}
        << QList<Call> {{second, set}};
    QTest::newRow("IPv4-mapped sender")
        << QList<Call> {{first, set}, {second, set}}
        << QList<Call> {{QHostAddress("::ffff:192.0.2.2"), set}} << QList<Call> {{first, set}};
    QTest::newRow("a call never sent")
        << QList<Call> {{first, set}} << QList<Call> {{first, "n2c.reboot"}, {first, log}}
        << QList<Call> {{first, set}};
}

// Every wait that no acknowledgement ended is reported, once, and no other.
void TestPendingAcks::reportsWhatIsLeft()
{
    QFETCH(QList<Call>, sent);
    QFETCH(QList<Call>, acknowledged);
    QFETCH(QList<Call>, reported);

    PendingAcks pending;
    pending.setTimeout(20ms);
    QSignalSpy unanswered(&pending, &PendingAcks::unanswered);
    QVERIFY(unanswered.isValid());
    for (const Call &call : sent)
        pending.expect(call.converter, call.call);
    for (const Call &call : acknowledged)
        pending.acknowledge(call.converter, call.call);
    QCOMPARE(pending.size(), reported.size());

    QTRY_COMPARE(unanswered.size(), reported.size());
    for (int i = 0; i < reported.size(); ++i) {
        QCOMPARE(unanswered[i][0].toString(), reported[i].converter.toString());
        QCOMPARE(unanswered[i][1].toString(), reported[i].call);
    }
    QCOMPARE(pending.size(), 0);
    // An acknowledgement after the report changes nothing.
    pending.acknowledge(first, "n2c.set");
    QCOMPARE(pending.size(), 0);
}

// A shorter timeout set later is for the waits that start then: the wait started before keeps
// its long one, and is still waiting when the short one is reported.
void TestPendingAcks::laterWaitsKeepTheirTime()
{
    PendingAcks pending;
    QCOMPARE(PendingAcks::defaultTimeout, 5000ms);
    QSignalSpy unanswered(&pending, &PendingAcks::unanswered);
    pending.expect(first, "n2c.update");
    pending.setTimeout(10ms);
    pending.expect(second, "n2c.factory");

    QTRY_COMPARE(unanswered.size(), 1);
    QCOMPARE(unanswered[0][0].toString(), second.toString());
    QCOMPARE(pending.size(), 1);
    pending.acknowledge(first, "n2c.update");
    QCOMPARE(pending.size(), 0);
}

QTEST_GUILESS_MAIN(TestPendingAcks)
#include "tst_pendingacks.moc"
