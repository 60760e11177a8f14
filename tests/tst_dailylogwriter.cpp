// Tests of the daily-file writer: where its entries land, when they are written, and what it
// says when they cannot be: a full disk, a folder it may not write, a bound on what waits.
#include "dailylogwriter.h"
#include "logentry.h"
#include "lossepisode.h"
#include "reportbatch.h"
#include "settings.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <memory>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

const QDate day(2024, 3, 5);
const QString dayFile = QStringLiteral("20240305.log");
const QString fallingBehind = QStringLiteral("entries come faster than they can be written");

// A received dump whose payload starts with its number, padded to size bytes.
LogEntry numberedDump(int number, int size = 64)
{
    const QByteArray bytes = QByteArray::number(number).leftJustified(size, '.');
    const QString lead = QStringLiteral("12:00:00.000 [UDP]10.0.0.5:10061 ---> <%1> ").arg(size);
    return LogEntry::dump(lead, bytes.constData(), static_cast<quint32>(bytes.size()));
}

QByteArray inFile(const LogEntry &entry)
{
    return entry.fileText();
}

// How many of the entries, from the first on, the file holds, each whole, and nothing else; -1
// when it holds anything else, such as a torn entry.
int wholeEntries(const QByteArray &file, const QList<LogEntry> &entries)
{
    int offset = 0;
    int count = 0;
    for (; count < entries.size() && offset < file.size(); ++count) {
        const QByteArray expected = inFile(entries[count]);
        if (file.mid(offset, expected.size()) != expected)
            return -1;
        offset += expected.size();
    }
    return offset == file.size() ? count : -1;
}

// A writer and what it says.
struct Watched
{
    explicit Watched(DailyLogThread::Bound bound = DailyLogWriter::defaultBound)
        : writer(bound)
    {
    }

    quint64 dumpsLost() const
    {
        quint64 total = 0;
        for (const QList<QVariant> &signal : lost)
            total += signal.at(0).toULongLong();
        return total;
    }
    QStringList messageTexts() const
    {
        QStringList texts;
        for (const QList<QVariant> &signal : messages)
            texts << signal.at(0).toString();
        return texts;
    }
    // Writes what it was given, then lets its word reach the event loop.
    bool settle()
    {
        const bool written = writer.flush();
        QCoreApplication::processEvents();
        return written;
    }

    DailyLogWriter writer;
    QSignalSpy messages {&writer, &DailyLogWriter::message};
    QSignalSpy lost {&writer, &DailyLogWriter::dumpsLost};
};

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
    void midnightStartsNewFile();
    void everythingIsWrittenBeforeTheWriterGoes();
    void lossMessages_data();
    void lossMessages();
    void unwritableFolderIsSaidOnce_data();
    void unwritableFolderIsSaidOnce();
    void fullDiskIsSaidOnceAndTearsNoEntry();
    void entriesBeyondTheBoundAreLost_data();
    void entriesBeyondTheBoundAreLost();

private:
    QString inSettings(const QString &name) const { return settingsDir() + '/' + name; }
    // The day's file in a folder below the settings folder, as the writer names it.
    QString dayPath(const QString &folder) const
    {
        return inSettings(folder) + QDir::separator() + dayFile;
    }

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
        QVERIFY(entry.isDir() && !entry.isSymLink() ? QDir(entry.filePath()).removeRecursively()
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

    QVERIFY(writer.flush());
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
    QVERIFY(writer.flush());
    QVERIFY(QFile::exists(inSettings("first/20240305.log")));

    writer.setFolder("second");
    if (blockFirst) {
        QVERIFY(QDir(inSettings("first")).removeRecursively());
        QFile blocker(inSettings("first")); // a file where the folder was
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    writer.write(LogEntry::message("two"), day);

    QVERIFY(writer.flush());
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
        QThread::msleep(100); // time enough for a thread that had the entries to write them
        QCOMPARE(QDir(settingsDir()).entryList(QDir::Files), QStringList());
    }

    QVERIFY(writer.flush());
    QCOMPARE(readFile(inSettings("20240305.log")), QByteArray("23:59:59.999 MSG late\n\n"));
    QCOMPARE(readFile(inSettings("20240306.log")),
             QByteArray("00:00:00.000 [UDP]10.0.0.5:10061 ---> <2> [48 69 ]Hi"
                        "00:00:00.001 MSG early\n\n"));
}

void TestDailyLogWriter::midnightStartsNewFile()
{
    DailyLogWriter writer;
    QDateTime now(QDate(2023, 12, 31), QTime(23, 59, 59, 999));
    writer.setClock([&now] { return now; });

    writer.write(LogEntry::message("last of the year"), writer.now().date());
    now = now.addMSecs(1);
    writer.write(LogEntry::message("first of the next"), writer.now().date());

    QVERIFY(writer.flush());
    QCOMPARE(readFile(inSettings("20231231.log")), QByteArray("last of the year\n\n"));
    QCOMPARE(readFile(inSettings("20240101.log")), QByteArray("first of the next\n\n"));
}

// The program's end, or the form's, loses nothing that was handed over, however much waits.
void TestDailyLogWriter::everythingIsWrittenBeforeTheWriterGoes()
{
    QList<LogEntry> entries;
    {
        DailyLogWriter writer;
        writer.setFolder("end");
        for (int i = 0; i < 5000; ++i) {
            entries << numberedDump(i, 1000);
            writer.write(entries.last(), day);
        }
    }

    QCOMPARE(wholeEntries(readFile(dayPath("end")), entries), entries.size());
}

void TestDailyLogWriter::lossMessages_data()
{
    QTest::addColumn<quint64>("lost");
    QTest::addColumn<QString>("closing");

    QTest::newRow("one") << quint64(1)
                         << "daily log file /x//20261216.log written again; 1 entry "
                            "was not written";
    QTest::newRow("grouped digits")
        << quint64(196600)
        << "daily log file /x//20261216.log written again; 196,600 entries were not written";
}

// The log's texts are English, whatever the interface's language.
void TestDailyLogWriter::lossMessages()
{
    QFETCH(quint64, lost);
    QFETCH(QString, closing);

    QCOMPARE(LossEpisode::openingText("/x//20261216.log", "No space left on device"),
             QString::fromUtf8("daily log file /x//20261216.log: No space left on device "
                               "\u2014 entries are not being written"));
    QCOMPARE(LossEpisode::closingText("/x//20261216.log", lost), closing);
}

void TestDailyLogWriter::unwritableFolderIsSaidOnce_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("disk"); // mounted on the folder; empty for none
    QTest::addColumn<QStringList>("repair"); // a command that makes it writable, or none

    QTest::newRow("a file where a folder should be")
        << "blocker/logs"
        << "Not a directory" << QString() << QStringList();
    QTest::newRow("read-only disk")
        << "readonly"
        << "Read-only file system" << qEnvironmentVariable("QUILLON_READ_ONLY_DISK")
        << QStringList {"mount", "-o", "remount,rw",
                        qEnvironmentVariable("QUILLON_READ_ONLY_DISK")};
}

// Four entries lost, one word about it; the next entry once the folder can be written says
// how many were lost, and is in the file.
void TestDailyLogWriter::unwritableFolderIsSaidOnce()
{
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    QFETCH(QString, disk);
    QFETCH(QStringList, repair);
    if (folder == "readonly" && disk.isEmpty())
        QSKIP("needs a read-only disk of its own: tools/smalldisks");
    if (!disk.isEmpty())
        QVERIFY(QFile::link(disk, inSettings(folder)));
    QFile blocker(inSettings("blocker"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    Watched watched;
    watched.writer.setFolder(folder);

    for (int i = 0; i < 3; ++i) {
        watched.writer.write(numberedDump(i), day);
        QVERIFY(watched.settle());
    }
    watched.writer.write(LogEntry::message("12:00:00.000 MSG lost too"), day);
    QVERIFY(watched.settle());
    QCOMPARE(watched.messageTexts(),
             QStringList {LossEpisode::openingText(dayPath(folder), reason)});
    QCOMPARE(watched.dumpsLost(), quint64(3));

    QVERIFY(blocker.remove());
    if (!repair.isEmpty())
        QCOMPARE(QProcess::execute(repair.first(), repair.mid(1)), 0);
    watched.writer.write(numberedDump(3), day);
    QVERIFY(watched.settle());

    QCOMPARE(watched.messageTexts(),
             QStringList({LossEpisode::openingText(dayPath(folder), reason),
                          LossEpisode::closingText(dayPath(folder), 4)}));
    QCOMPARE(readFile(dayPath(folder)), inFile(numberedDump(3)));
}

// A disk that fills up takes whole entries until the one that does not fit, which leaves
// nothing of itself; the entries after it are lost, with one word, until space comes back.
void TestDailyLogWriter::fullDiskIsSaidOnceAndTearsNoEntry()
{
    const QString disk = qEnvironmentVariable("QUILLON_SMALL_DISK");
    if (disk.isEmpty())
        QSKIP("needs a small disk of its own: tools/smalldisks");
    QVERIFY(QFile::link(disk, inSettings("small")));
    QFile filler(disk + "/filler");
    QVERIFY(filler.open(QIODevice::WriteOnly));
    QVERIFY(filler.write(QByteArray(64 * 1024, 'f')) == 64 * 1024);
    filler.close();
    Watched watched;
    watched.writer.setFolder("small");

    QList<LogEntry> entries;
    const qint64 room = QStorageInfo(disk).bytesAvailable();
    for (int i = 0; i * 4 * 4000 < 2 * room; ++i) {
        entries << numberedDump(i, 4000); // about 16 KB in the file
        watched.writer.write(entries.last(), day);
    }
    QVERIFY(watched.settle());

    const int written = wholeEntries(readFile(dayPath("small")), entries);
    QVERIFY2(written > 0 && written < entries.size(), qPrintable(QString::number(written)));
    QCOMPARE(watched.messageTexts(),
             QStringList {LossEpisode::openingText(dayPath("small"), "No space left on device")});
    QCOMPARE(watched.dumpsLost(), quint64(entries.size() - written));

    QVERIFY(filler.remove());
    const LogEntry after = numberedDump(entries.size(), 4000);
    watched.writer.write(after, day);
    QVERIFY(watched.settle());

    QCOMPARE(watched.messageTexts().value(1),
             LossEpisode::closingText(dayPath("small"), entries.size() - written));
    QCOMPARE(watched.messageTexts().size(), 2);
    QCOMPARE(wholeEntries(readFile(dayPath("small")), entries.mid(0, written) << after),
             written + 1);
}

void TestDailyLogWriter::entriesBeyondTheBoundAreLost_data()
{
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<int>("entries");

    const qint64 cost = numberedDump(0).memoryCost();
    QTest::newRow("entries waiting") << (qint64(1) << 30) << 3;
    QTest::newRow("bytes waiting") << 3 * cost + cost / 2 << 1000;
}

// Ten entries handed over at once, room for three: seven lost, said once; the log's own word
// about it passes the bound. Once an entry handed over after them is written, that is said too.
void TestDailyLogWriter::entriesBeyondTheBoundAreLost()
{
    QFETCH(qint64, bytes);
    QFETCH(int, entries);
    Watched watched({bytes, entries});
    QList<LogEntry> handed;
    const LogEntry notice = LogEntry::message("12:00:00.000 MSG about the loss");
    {
        const ReportBatch batch;
        for (int i = 0; i < 10; ++i) {
            handed << numberedDump(i);
            watched.writer.write(handed.last(), day);
        }
        watched.writer.writeNotice(notice, day);
    }
    QVERIFY(watched.settle());

    QCOMPARE(watched.messageTexts(),
             QStringList {LossEpisode::openingText(dayPath(QString()), fallingBehind)});
    QCOMPARE(watched.dumpsLost(), quint64(7));
    QCOMPARE(wholeEntries(readFile(dayPath(QString())), handed.mid(0, 3) << notice), 4);

    watched.writer.write(numberedDump(10), day);
    QVERIFY(watched.settle());

    QCOMPARE(watched.messageTexts().value(1), LossEpisode::closingText(dayPath(QString()), 7));
    QCOMPARE(
        wholeEntries(readFile(dayPath(QString())), handed.mid(0, 3) << notice << numberedDump(10)),
        5);
}

QTEST_GUILESS_MAIN(TestDailyLogWriter)
#include "tst_dailylogwriter.moc"
