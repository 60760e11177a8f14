// Tests of runs of reports and the work they hold back.
#include "reportbatch.h"

#include <QtTest>

#include <memory>

// Checks when work handed to ReportBatch::defer() runs. With no run open it runs at once; inside
// one it waits until the outermost ReportBatch object is destroyed, which is why the tests open
// runs in bare blocks and check the results after the closing brace. Waiting work is kept per
// context object, in the order first deferred.
class TestReportBatch : public QObject
{
    Q_OBJECT

private slots:
    void outsideARunWorkRunsAtOnce();
    void workWaitsForTheOutermostEnd();
    void sameContextRunsOnceInFirstPlace();
    void destroyedContextIsSkipped();
    void workDeferredWhileRunningRunsInTheSamePass();
};

void TestReportBatch::outsideARunWorkRunsAtOnce()
{
    QObject context;
    int runs = 0;
    ReportBatch::defer(&context, [&runs] { ++runs; });
    // The same context a second time still runs: repeats are merged only while a run is open.
    ReportBatch::defer(&context, [&runs] { ++runs; });
    QCOMPARE(runs, 2);
    QVERIFY(!ReportBatch::isOpen());
}

void TestReportBatch::workWaitsForTheOutermostEnd()
{
    QObject context;
    int runs = 0;
    {
        const ReportBatch outer;
        {
            const ReportBatch inner;
            QVERIFY(ReportBatch::isOpen());
            ReportBatch::defer(&context, [&runs] { ++runs; });
        }
        // The inner run has ended here, but the outer one still holds the work.
        QCOMPARE(runs, 0);
    }
    QCOMPARE(runs, 1);
    QVERIFY(!ReportBatch::isOpen());
}

void TestReportBatch::sameContextRunsOnceInFirstPlace()
{
    QObject first;
    QObject second;
    QStringList ran;
    {
        const ReportBatch run;
        ReportBatch::defer(&first, [&ran] { ran << "first, 1"; });
        ReportBatch::defer(&second, [&ran] { ran << "second"; });
        // Dropped, because first already has work waiting; the earlier work stays and keeps its
        // place ahead of second.
        ReportBatch::defer(&first, [&ran] { ran << "first, 2"; });
    }
    QCOMPARE(ran, QStringList({"first, 1", "second"}));
}

void TestReportBatch::destroyedContextIsSkipped()
{
    auto gone = std::make_unique<QObject>();
    QObject kept;
    QStringList ran;
    {
        const ReportBatch run;
        ReportBatch::defer(gone.get(), [&ran] { ran << "gone"; });
        ReportBatch::defer(&kept, [&ran] { ran << "kept"; });
        // The context dies while its work waits, so that work must be skipped without holding up
        // kept's.
        gone.reset();
    }
    QCOMPARE(ran, QStringList {"kept"});
}

// A flush that reports again (a message about the flush) is not lost and not run early.
void TestReportBatch::workDeferredWhileRunningRunsInTheSamePass()
{
    QObject pane;
    QObject label;
    QStringList ran;
    {
        const ReportBatch run;
        ReportBatch::defer(&pane, [&] {
            ran << "pane";
            ReportBatch::defer(&label, [&ran] { ran << "label"; });
            // The pane's own work is already running and no longer counts as waiting, so this is
            // queued after label, not merged away.
            ReportBatch::defer(&pane, [&ran] { ran << "pane again"; });
        });
    }
    QCOMPARE(ran, QStringList({"pane", "label", "pane again"}));
    QVERIFY(!ReportBatch::isOpen());
}

QTEST_GUILESS_MAIN(TestReportBatch)
#include "tst_reportbatch.moc"
