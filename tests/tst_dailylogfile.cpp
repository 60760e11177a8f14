#include "dailylogfile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

const QDate day(2024, 3, 5);
const QString dayFile = QStringLiteral("20240305.log");

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<no file>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A scratch folder with a log file whose folder source hands out the given answers in turn,
// repeating the last, and counts how often it was asked. "blocker" is a regular file, so no
// folder can ever be made below it, whatever the user's rights.
struct Scratch
{
    explicit Scratch(const QStringList &folders = {QStringLiteral("logs")})
        : answers(folders)
    {
    }

    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    QStringList answers; // relative to dir
    int reads = 0;
    DailyLogFile log {
        [this] { return path(answers.value(std::min(reads++, answers.size() - 1))); }};
};

} // namespace

class TestDailyLogFile : public QObject
{
    Q_OBJECT

private slots:
    void entriesAreAppendedAsGiven_data();
    void entriesAreAppendedAsGiven();
    void existingFileIsAppendedTo();
    void midnightStartsNewFile();
    void pathKeepsTheFolderAsGiven();
    void deletedFolderIsMadeAgain();
    void folderSourceReadOnlyToRebuild_data();
    void folderSourceReadOnlyToRebuild();
};

void TestDailyLogFile::entriesAreAppendedAsGiven_data()
{
    QTest::addColumn<QStringList>("entries");
    QTest::addColumn<QByteArray>("file");

    QTest::newRow("message and its empty line")
        << QStringList {"12:34:56.789 MSG TCP connection to 10.0.0.5:10061 opened!\n\n"}
        << QByteArray("12:34:56.789 MSG TCP connection to 10.0.0.5:10061 opened!\n\n");
    QTest::newRow("dump: header and payload, nothing after")
        << QStringList {"12:34:56.789 [TCP]10.0.0.5:10061 <--- <2> [48 69 ]Hi"}
        << QByteArray("12:34:56.789 [TCP]10.0.0.5:10061 <--- <2> [48 69 ]Hi");
    QTest::newRow("zero-byte dump, then the next entry on its line")
        << QStringList {"12:34:56.789 [TCP]10.0.0.5:10061 <--- <0> []", "12:34:56.790 MSG done\n\n"}
        << QByteArray("12:34:56.789 [TCP]10.0.0.5:10061 <--- <0> []12:34:56.790 MSG done\n\n");
    QTest::newRow("utf-8 payload with line breaks")
        << QStringList {QString::fromUtf8("[UDP]10.0.0.5:10061 ---> <5> [C3 A9 0A 0D 0A ]\xC3\xA9\n"
                                          "\r\n")}
        << QByteArray("[UDP]10.0.0.5:10061 ---> <5> [C3 A9 0A 0D 0A ]\xC3\xA9\n\r\n");
}

void TestDailyLogFile::entriesAreAppendedAsGiven()
{
    QFETCH(QStringList, entries);
    QFETCH(QByteArray, file);
    Scratch scratch;
    QVERIFY(scratch.dir.isValid());

    for (const QString &entry : entries)
        scratch.log.append(entry, day);

    QCOMPARE(readFile(scratch.path("logs/" + dayFile)), file);
}

void TestDailyLogFile::existingFileIsAppendedTo()
{
    Scratch scratch;
    QVERIFY(scratch.dir.isValid());
    QVERIFY(QDir(scratch.dir.path()).mkdir("logs"));
    QVERIFY(writeFile(scratch.path("logs/" + dayFile), "earlier\n"));

    scratch.log.append("12:34:56.789 MSG later\n\n", day);

    QCOMPARE(readFile(scratch.path("logs/" + dayFile)),
             QByteArray("earlier\n12:34:56.789 MSG later\n\n"));
}

void TestDailyLogFile::midnightStartsNewFile()
{
    Scratch scratch;
    QVERIFY(scratch.dir.isValid());
    QDateTime now(QDate(2023, 12, 31), QTime(23, 59, 59, 999));
    scratch.log.setClock([&now] { return now; });

    scratch.log.append("last of the year", scratch.log.now().date());
    now = now.addMSecs(1);
    scratch.log.append("first of the next", scratch.log.now().date());

    QCOMPARE(readFile(scratch.path("logs/20231231.log")), QByteArray("last of the year"));
    QCOMPARE(readFile(scratch.path("logs/20240101.log")), QByteArray("first of the next"));
}

// A folder given with a trailing slash keeps it: two separators in a row, which file systems take.
void TestDailyLogFile::pathKeepsTheFolderAsGiven()
{
    Scratch scratch({"logs/today/"});
    QVERIFY(scratch.dir.isValid());

    QCOMPARE(scratch.log.path(day), scratch.path("logs/today/") + QDir::separator() + dayFile);
    QVERIFY(QFileInfo(scratch.path("logs/today")).isDir());
}

void TestDailyLogFile::deletedFolderIsMadeAgain()
{
    Scratch scratch;
    QVERIFY(scratch.dir.isValid());
    scratch.log.append("first", day);
    QVERIFY(QDir(scratch.path("logs")).removeRecursively());

    scratch.log.append("second", day);

    QCOMPARE(readFile(scratch.path("logs/" + dayFile)), QByteArray("second"));
    QCOMPARE(scratch.reads, 1); // the cached folder could be made again
}

void TestDailyLogFile::folderSourceReadOnlyToRebuild_data()
{
    QTest::addColumn<QStringList>("answers"); // of the folder source, in turn
    QTest::addColumn<int>("reads"); // after three entries
    QTest::addColumn<QByteArray>("file"); // logs/20240305.log afterwards

    QTest::newRow("made at the first entry, then cached")
        << QStringList {"logs"} << 1 << QByteArray("abc");
    QTest::newRow("never makeable: twice per entry, nothing written")
        << QStringList {"blocker/logs"} << 6 << QByteArray("<no file>");
    // The second rebuild is used unchecked: its missing folder loses that entry, and the next
    // entry, finding it cached, makes it.
    QTest::newRow("unmakeable, then makeable")
        << QStringList {"blocker/logs", "logs"} << 2 << QByteArray("bc");
}

void TestDailyLogFile::folderSourceReadOnlyToRebuild()
{
    QFETCH(QStringList, answers);
    QFETCH(int, reads);
    QFETCH(QByteArray, file);
    Scratch scratch(answers);
    QVERIFY(scratch.dir.isValid());
    QVERIFY(writeFile(scratch.path("blocker"), "a file"));

    for (const QString &entry : QStringList {"a", "b", "c"})
        scratch.log.append(entry, day);

    QCOMPARE(scratch.reads, reads);
    QCOMPARE(readFile(scratch.path("logs/" + dayFile)), file);
    QCOMPARE(readFile(scratch.path("blocker")), QByteArray("a file"));
}

QTEST_GUILESS_MAIN(TestDailyLogFile)
#include "tst_dailylogfile.moc"
