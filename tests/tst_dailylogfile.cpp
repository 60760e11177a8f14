// Tests of the daily log file: its folder, its names, its bytes, and entries whole or not at all.
#include "dailylogfile.h"

#include <QDir>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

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

// Every file below folder, by its name.
QMap<QString, QByteArray> filesIn(const QString &folder)
{
    QMap<QString, QByteArray> files;
    for (const QString &name : QDir(folder).entryList(QDir::Files))
        files.insert(name, readFile(folder + '/' + name));
    return files;
}

struct DayEntry
{
    QDate day;
    QString text;
};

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

// Files of this process may not grow past a size while it lives, as on a disk that fills up:
// a write that would cross it stops there, the next one fails. The signal that crossing it
// raises is ignored meanwhile.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_oldHandler = signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        signal(SIGXFSZ, m_oldHandler);
    }
    Q_DISABLE_COPY_MOVE(FileSizeLimit)

    bool set() const { return m_set; }

private:
    rlimit m_old {};
    sighandler_t m_oldHandler = nullptr;
    bool m_set = false;
};

} // namespace

Q_DECLARE_METATYPE(DayEntry)

class TestDailyLogFile : public QObject
{
    Q_OBJECT

private slots:
    void entriesAreAppendedAsGiven_data();
    void entriesAreAppendedAsGiven();
    void existingFileIsAppendedTo();
    void pathKeepsTheFolderAsGiven();
    void deletedFolderIsMadeAgain();
    void folderSourceReadOnlyToRebuild_data();
    void folderSourceReadOnlyToRebuild();
    void utf8IsWrittenAsGiven_data();
    void utf8IsWrittenAsGiven();
    void runWritesWhatSeparateAppendsWould_data();
    void runWritesWhatSeparateAppendsWould();
    void runOpensEachDaysFileOnce();
    void entryCutPartWayIsCutBack_data();
    void entryCutPartWayIsCutBack();
    void entriesTogetherAreEachWholeOrNot_data();
    void entriesTogetherAreEachWholeOrNot();
    void failedOpenSaysWhy();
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
    QTest::addColumn<bool>("inRun"); // the three entries appended in one run

    // In a run too, a failed open loses only its own entry: the next one looks for the folder
    // again.
    for (const bool inRun : {false, true}) {
        const char *how = inRun ? " (in a run)" : "";
        QTest::addRow("made at the first entry, then cached%s", how)
            << QStringList {"logs"} << 1 << QByteArray("abc") << inRun;
        QTest::addRow("never makeable: twice per entry, nothing written%s", how)
            << QStringList {"blocker/logs"} << 6 << QByteArray("<no file>") << inRun;
        // The second rebuild is used unchecked: its missing folder loses that entry, and the
        // next entry, finding it cached, makes it.
        QTest::addRow("unmakeable, then makeable%s", how)
            << QStringList {"blocker/logs", "logs"} << 2 << QByteArray("bc") << inRun;
    }
}

void TestDailyLogFile::folderSourceReadOnlyToRebuild()
{
    QFETCH(QStringList, answers);
    QFETCH(int, reads);
    QFETCH(QByteArray, file);
    QFETCH(bool, inRun);
    Scratch scratch(answers);
    QVERIFY(scratch.dir.isValid());
    QVERIFY(writeFile(scratch.path("blocker"), "a file"));

    {
        std::optional<DailyLogFile::Run> run;
        if (inRun)
            run.emplace(scratch.log);
        for (const QString &entry : QStringList {"a", "b", "c"})
            scratch.log.append(entry, day);
    }

    QCOMPARE(scratch.reads, reads);
    QCOMPARE(readFile(scratch.path("logs/" + dayFile)), file);
    QCOMPARE(readFile(scratch.path("blocker")), QByteArray("a file"));
}

void TestDailyLogFile::utf8IsWrittenAsGiven_data()
{
    QTest::addColumn<QByteArray>("utf8");

    QTest::newRow("dump: lead, dump text and payload")
        << QByteArray("12:34:56.789 [TCP]10.0.0.5:10061 <--- <2> [48 69 ]Hi");
    QTest::newRow("message and its empty line") << QByteArray("12:34:56.789 MSG done\n\n");
    QTest::newRow("utf-8 and line breaks") << QByteArray("\xC3\xA9\r\n\xF0\x9F\x8E\xB5\n");
    // The entry's own business: the file changes none of its bytes, UTF-8 or not.
    QTest::newRow("no utf-8") << QByteArray("\xFF\xC3 \0 \xED\xA0\x80", 9);
    QTest::newRow("nothing") << QByteArray();
}

void TestDailyLogFile::utf8IsWrittenAsGiven()
{
    QFETCH(QByteArray, utf8);
    Scratch scratch;
    QVERIFY(scratch.dir.isValid());

    QVERIFY(scratch.log.appendUtf8(utf8, day));

    QCOMPARE(readFile(scratch.path("logs/" + dayFile)), utf8);
}

void TestDailyLogFile::runWritesWhatSeparateAppendsWould_data()
{
    QTest::addColumn<QVector<DayEntry>>("entries");
    QTest::addColumn<QStringList>("files");

    const QDate next = day.addDays(1);
    QTest::newRow("one day") << QVector<DayEntry> {{day, "12:34:56.789 MSG one\n\n"},
                                                   {day, "12:34:56.790 [TCP]a <0> []"},
                                                   {day, "12:34:56.791 [TCP]a <1> [41 ]A"}}
                             << QStringList {dayFile};
    QTest::newRow("across midnight") << QVector<DayEntry> {{day, "23:59:59.998 MSG a\n\n"},
                                                           {day, "23:59:59.999 MSG b\n\n"},
                                                           {next, "00:00:00.000 MSG c\n\n"},
                                                           {next, "00:00:00.001 MSG d\n\n"}}
                                     << QStringList {dayFile, "20240306.log"};
    QTest::newRow("a clock set back and forth")
        << QVector<DayEntry> {{day, "a"}, {next, "b"}, {day, "c"}, {next, "d"}}
        << QStringList {dayFile, "20240306.log"};
    QTest::newRow("utf-8, line breaks and empty texts")
        << QVector<DayEntry> {{day, ""},
                              {day, QString::fromUtf8("\xC3\xA9\n\r\n")},
                              {day, ""},
                              {day, QString::fromUtf8("\xF0\x9F\x8E\xB5\n")}}
        << QStringList {dayFile};
}

// The same entries appended one by one into another folder are the measure, byte for byte.
void TestDailyLogFile::runWritesWhatSeparateAppendsWould()
{
    QFETCH(QVector<DayEntry>, entries);
    QFETCH(QStringList, files);
    Scratch separate;
    Scratch together;
    QVERIFY(separate.dir.isValid() && together.dir.isValid());
    for (const DayEntry &entry : entries)
        separate.log.append(entry.text, entry.day);

    {
        const DailyLogFile::Run run(together.log);
        for (const DayEntry &entry : entries)
            together.log.append(entry.text, entry.day);
    }

    QCOMPARE(filesIn(together.path("logs")).keys(), files);
    QCOMPARE(filesIn(together.path("logs")), filesIn(separate.path("logs")));
}

// A file moved away between two appends of one day shows whether the second opened it again.
void TestDailyLogFile::runOpensEachDaysFileOnce()
{
    Scratch scratch;
    QVERIFY(scratch.dir.isValid());
    {
        const DailyLogFile::Run run(scratch.log);
        scratch.log.append("a", day);
        QVERIFY(QFile::rename(scratch.path("logs/" + dayFile), scratch.path("moved")));
        scratch.log.append("b", day);
        scratch.log.append("c", day.addDays(1));
        scratch.log.append("d", day.addDays(1));
    }
    scratch.log.append("e", day); // after the run, an entry on its own

    QCOMPARE(readFile(scratch.path("moved")), QByteArray("ab"));
    QCOMPARE(readFile(scratch.path("logs/20240306.log")), QByteArray("cd"));
    QCOMPARE(readFile(scratch.path("logs/" + dayFile)), QByteArray("e"));
}

void TestDailyLogFile::entryCutPartWayIsCutBack_data()
{
    QTest::addColumn<QByteArray>("utf8"); // of the entry that meets the limit
    QTest::addColumn<bool>("inRun");

    // 1200 bytes each; the limit falls inside a character of the second.
    const QByteArray ascii(1200, 'h');
    const QByteArray euros = "x" + QString(399, QChar(0x20AC)).toUtf8() + "xx";
    for (const bool inRun : {false, true}) {
        const char *how = inRun ? " (in a run)" : "";
        QTest::addRow("ascii%s", how) << ascii << inRun;
        QTest::addRow("cut inside a character%s", how) << euros << inRun;
    }
}

// With room for two entries and a half, the third fails part-way and leaves nothing of itself;
// with room again, the next entry follows the second directly.
void TestDailyLogFile::entryCutPartWayIsCutBack()
{
    QFETCH(QByteArray, utf8);
    QFETCH(bool, inRun);
    Scratch scratch;
    QVERIFY(scratch.dir.isValid());
    const QString entry(1200, 'e');
    const QString file = scratch.path("logs/" + dayFile);
    {
        std::optional<DailyLogFile::Run> run;
        if (inRun)
            run.emplace(scratch.log);
        const FileSizeLimit limit(2 * 1200 + 600);
        QVERIFY(limit.set());
        QVERIFY(scratch.log.append(entry, day));
        QVERIFY(scratch.log.append(entry, day));
        QVERIFY(!scratch.log.appendUtf8(utf8, day));
        QCOMPARE(scratch.log.error(), QString::fromLocal8Bit(strerror(EFBIG)));
        QCOMPARE(QFileInfo(file).size(), 2 * 1200);
    }
    QVERIFY(scratch.log.append("after", day));

    QCOMPARE(readFile(file), (entry + entry + "after").toUtf8());
}

void TestDailyLogFile::entriesTogetherAreEachWholeOrNot_data()
{
    QTest::addColumn<QList<int>>("sizes"); // of the entries, each of a letter of its own
    QTest::addColumn<int>("limit"); // on the file's size
    QTest::addColumn<QList<bool>>("written");

    QTest::newRow("all fit") << QList<int> {100, 200} << 1000 << QList<bool> {true, true};
    QTest::newRow("the limit inside one: smaller ones after it still go in")
        << QList<int> {1200, 1200, 1200, 500, 200, 50} << 3000
        << QList<bool> {true, true, false, true, false, true};
    QTest::newRow("the limit where one ends: none after it fits")
        << QList<int> {1200, 1200, 1200, 10} << 2400 << QList<bool> {true, true, false, false};
}

// Entries given together go in with one write as far as there is room; the one a write stops
// in leaves nothing of itself, and the rest are tried one after the other.
void TestDailyLogFile::entriesTogetherAreEachWholeOrNot()
{
    QFETCH(QList<int>, sizes);
    QFETCH(int, limit);
    QFETCH(QList<bool>, written);
    Scratch scratch;
    QVERIFY(scratch.dir.isValid());
    QByteArray together;
    std::vector<int> ends;
    QByteArray expected;
    for (int i = 0; i < sizes.size(); ++i) {
        const QByteArray entry(sizes.at(i), char('a' + i));
        together += entry;
        ends.push_back(together.size());
        expected += written.at(i) ? entry : QByteArray();
    }

    std::vector<bool> result;
    {
        const FileSizeLimit fileLimit(static_cast<rlim_t>(limit));
        QVERIFY(fileLimit.set());
        result = scratch.log.appendEntries(together, ends, day);
    }

    QCOMPARE(QList<bool>(result.begin(), result.end()), written);
    QCOMPARE(readFile(scratch.path("logs/" + dayFile)), expected);
}

// A file that cannot be opened names itself and the reason.
void TestDailyLogFile::failedOpenSaysWhy()
{
    Scratch scratch({"logs"});
    QVERIFY(scratch.dir.isValid());
    QVERIFY(QDir(scratch.dir.path()).mkpath("logs/" + dayFile)); // a folder where the file goes

    QVERIFY(!scratch.log.append("lost", day));

    QCOMPARE(scratch.log.fileName(), scratch.path("logs") + QDir::separator() + dayFile);
    QCOMPARE(scratch.log.error(), QString::fromLocal8Bit(strerror(EISDIR)));
    QVERIFY(scratch.log.append("next day", day.addDays(1)));
}

QTEST_GUILESS_MAIN(TestDailyLogFile)
#include "tst_dailylogfile.moc"
