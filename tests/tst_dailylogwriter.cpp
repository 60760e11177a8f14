// Tests of the daily-file writer: where its entries land and when they are written.
#include "dailylogwriter.h"
#include "logentry.h"
#include "reportbatch.h"
#include "settings.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

const QDate day(2024, 3, 5);

} // namespace

class TestDailyLogWriter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void folderIsBelowTheSettingsFolder_data();
    void folderIsBelowTheSettingsFolder();
    void folderIsReadWhenTheCacheIsRebuilt_data();
    void folderIsReadWhenTheCacheIsRebuilt();
    void batchIsWrittenAtItsClose();

private:
    QString inSettings(const QString &name) const { return settingsDir() + '/' + name; }

    QTemporaryDir m_settings;
};

void TestDailyLogWriter::initTestCase()
{
    QVERIFY(m_settings.isValid());
    // The first settings access fixes the settings folder for the whole process.
    QVERIFY(QDir::setCurrent(m_settings.path()));
    QCOMPARE(settingsDir(), QDir(m_settings.path()).canonicalPath());
}

void TestDailyLogWriter::init()
{
    for (const QFileInfo &entry :
         QDir(settingsDir()).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        QVERIFY(entry.isDir() ? QDir(entry.filePath()).removeRecursively()
                              : QFile::remove(entry.filePath()));
    }
}

void TestDailyLogWriter::folderIsBelowTheSettingsFolder_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file"); // relative to the settings folder

    QTest::newRow("none: the settings folder") << ""
                                               << "20240305.log";
    QTest::newRow("one below") << "logs"
                               << "logs/20240305.log";
    QTest::newRow("two below, made as needed") << "logs/today"
                                               << "logs/today/20240305.log";
}

void TestDailyLogWriter::folderIsBelowTheSettingsFolder()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    DailyLogWriter writer;
    writer.setFolder(folder);
    QCOMPARE(writer.folder(), folder);

    writer.write(LogEntry::message("12:00:00.000 MSG one"), day);

    QCOMPARE(readFile(inSettings(file)), QByteArray("12:00:00.000 MSG one\n\n"));
}

void TestDailyLogWriter::folderIsReadWhenTheCacheIsRebuilt_data()
{
    QTest::addColumn<bool>("blockFirst"); // the first folder cannot be made again
    QTest::addColumn<QString>("secondEntryIn");

    QTest::newRow("cached folder kept") << false << "first";
    QTest::newRow("cached folder gone for good") << true << "second";
}

// A folder set after the first entry counts only once the cached one is missing and cannot
// be made again.
void TestDailyLogWriter::folderIsReadWhenTheCacheIsRebuilt()
{
    QFETCH(bool, blockFirst);
    QFETCH(QString, secondEntryIn);
    DailyLogWriter writer;
    writer.setFolder("first");
    writer.write(LogEntry::message("one"), day);
    QVERIFY(QFile::exists(inSettings("first/20240305.log")));

    writer.setFolder("second");
    if (blockFirst) {
        QVERIFY(QDir(inSettings("first")).removeRecursively());
        QFile blocker(inSettings("first")); // a file where the folder was
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    writer.write(LogEntry::message("two"), day);

    QVERIFY(readFile(inSettings(secondEntryIn + "/20240305.log")).endsWith("two\n\n"));
}

// Entries of a batch, across midnight, reach their days' files only when the batch closes,
// each as it would have been written alone.
void TestDailyLogWriter::batchIsWrittenAtItsClose()
{
    DailyLogWriter writer;
    const QByteArray bytes("Hi");
    {
        const ReportBatch batch;
        writer.write(LogEntry::message("23:59:59.999 MSG late"), day);
        writer.write(LogEntry::dump("00:00:00.000 [UDP]10.0.0.5:10061 ---> <2> ", bytes.constData(),
                                    static_cast<quint32>(bytes.size())),
                     day.addDays(1));
        writer.write(LogEntry::message("00:00:00.001 MSG early"), day.addDays(1));
        QCOMPARE(QDir(settingsDir()).entryList(QDir::Files), QStringList());
    }

    QCOMPARE(readFile(inSettings("20240305.log")), QByteArray("23:59:59.999 MSG late\n\n"));
    QCOMPARE(readFile(inSettings("20240306.log")),
             QByteArray("00:00:00.000 [UDP]10.0.0.5:10061 ---> <2> [48 69 ]Hi"
                        "00:00:00.001 MSG early\n\n"));
}

QTEST_GUILESS_MAIN(TestDailyLogWriter)
#include "tst_dailylogwriter.moc"
