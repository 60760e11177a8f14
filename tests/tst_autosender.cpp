// Auto-send against a timed row of its own: start, ticks, stop and the locked inputs.
#include "autosender.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

namespace {

// The page's timed row, and every send the auto-sender asks of the page.
struct TimedRow
{
    struct Sent
    {
        QByteArray data;
        QString encoding;
        bool operator==(const Sent &other) const
        {
            return data == other.data && encoding == other.encoding;
        }
    };

    TimedRow()
    {
        // The capital tells an untouched button from a stopped one: the sender itself writes
        // "stop" and "start" in lower case.
        button->setText("Start");
        buffer->setText("[ cf 00 cf ]");
        interval->setRange(1, 999999);
        // One millisecond, so that the tests need not wait long for ticks.
        interval->setValue(1);
    }

    // Counts timers that are direct children of the page: the tests expect one while the sender
    // runs and none once it has stopped.
    int timers() const
    {
        return page.findChildren<QTimer *>(QString(), Qt::FindDirectChildrenOnly).size();
    }
    bool inputsEnabled() const
    {
        return interval->isEnabled() && buffer->isEnabled() && json->isEnabled();
    }
    // Not the opposite of inputsEnabled(): with only some of the inputs locked both are false, so
    // a half-done lock fails either check.
    bool inputsDisabled() const
    {
        return !interval->isEnabled() && !buffer->isEnabled() && !json->isEnabled();
    }

    // Declared first because the widgets below take it as parent, which also deletes them.
    QWidget page;
    QToolButton *button = new QToolButton(&page);
    QLineEdit *buffer = new QLineEdit(&page);
    QSpinBox *interval = new QSpinBox(&page);
    QCheckBox *json = new QCheckBox(&page);
    QList<Sent> sent;
    // Last, since it is given the widgets and a callback that fills sent: it is built after them
    // and destroyed before them.
    AutoSender sender {{button, buffer, interval, json},
                       [this](const QByteArray &data, const QString &encoding) {
                           sent.append({data, encoding});
                       },
                       &page};
};

} // namespace

class TestAutoSender : public QObject
{
    Q_OBJECT

private slots:
    void startSendsAtOnceThenEveryInterval_data();
    void startSendsAtOnceThenEveryInterval();
    void stopFreesTheInputs();
    void startNeedsPermissionAndBuffer_data();
    void startNeedsPermissionAndBuffer();
    void stopNeedsNoPermission();
};

void TestAutoSender::startSendsAtOnceThenEveryInterval_data()
{
    QTest::addColumn<bool>("json");
    QTest::addColumn<QString>("encoding");
    QTest::newRow("send-buffer syntax") << false << "RAW";
    QTest::newRow("json call") << true << "";
}

void TestAutoSender::startSendsAtOnceThenEveryInterval()
{
    QFETCH(bool, json);
    QFETCH(QString, encoding);

    TimedRow row;
    row.json->setChecked(json);
    row.sender.toggle(true);
    QVERIFY(row.sender.isRunning());
    // No event loop has run since toggle(), so this one send came from the start itself and not
    // from a tick.
    QCOMPARE(row.sent, (QList<TimedRow::Sent> {{"[ cf 00 cf ]", encoding}}));
    QCOMPARE(row.button->text(), QString("stop"));
    QVERIFY(row.inputsDisabled());
    QCOMPARE(row.timers(), 1);

    // Lets events run until the ticks have come: three sends are the one at the start and at least
    // two ticks, which a timer firing once would not give.
    QTRY_VERIFY(row.sent.size() >= 3);
    QVERIFY(std::all_of(row.sent.cbegin(), row.sent.cend(),
                        [&](const TimedRow::Sent &each) { return each == row.sent.first(); }));
}

void TestAutoSender::stopFreesTheInputs()
{
    TimedRow row;
    row.sender.toggle(true);
    // Permission is given again, yet a running sender takes the toggle as a stop.
    row.sender.toggle(true);
    QVERIFY(!row.sender.isRunning());
    QCOMPARE(row.button->text(), QString("start"));
    QVERIFY(row.inputsEnabled());
    QCOMPARE(row.timers(), 0);

    // The base for the restart: starting again adds exactly one send, and stop() right after it
    // leaves no time for a tick.
    const int sends = row.sent.size();
    row.sender.toggle(true);
    row.sender.stop();
    QCOMPARE(row.sent.size(), sends + 1);
    QCOMPARE(row.button->text(), QString("start"));
    QCOMPARE(row.timers(), 0);
}

void TestAutoSender::startNeedsPermissionAndBuffer_data()
{
    // Each row takes away one condition and keeps the other, so either alone must prevent the
    // start.
    QTest::addColumn<bool>("allowed");
    QTest::addColumn<QString>("buffer");
    QTest::newRow("not allowed") << false << "[ cf 00 cf ]";
    QTest::newRow("empty buffer") << true << "";
}

void TestAutoSender::startNeedsPermissionAndBuffer()
{
    QFETCH(bool, allowed);
    QFETCH(QString, buffer);

    TimedRow row;
    row.buffer->setText(buffer);
    row.sender.toggle(allowed);
    QVERIFY(!row.sender.isRunning());
    QVERIFY(row.sent.isEmpty());
    // Still the capital from the row's setup: a refused start leaves the button's text alone.
    QCOMPARE(row.button->text(), QString("Start"));
    QVERIFY(row.inputsEnabled());
    QCOMPARE(row.timers(), 0);
}

// Stopping a stopped sender changes nothing; a toggle stops a running one even where a start
// would not be allowed, as on a page whose channel is gone.
void TestAutoSender::stopNeedsNoPermission()
{
    TimedRow row;
    row.sender.stop();
    QCOMPARE(row.button->text(), QString("Start"));

    row.sender.toggle(true);
    // The refusal that would block a start must not keep the sender running.
    row.sender.toggle(false);
    QVERIFY(!row.sender.isRunning());
    QCOMPARE(row.button->text(), QString("start"));
}

QTEST_MAIN(TestAutoSender)
#include "tst_autosender.moc"
