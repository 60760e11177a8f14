// Feeds a visible Logger as a flooding device would and prints how fast the log pane keeps up:
// entries per second for each kind of entry and the longest time one turn's entries held the
// event loop, all with the entry list at its cap; then the memory that 1 MiB reads of a TCP
// channel take in the list and give back on Clear. Not a test: it prints figures and judges
// nothing.
//
//   bench_logger [seconds per flood]   (default 1)

#include "logger.h"
#include "reportbatch.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

namespace {

constexpr int listCap = 100; // top-level entries the list holds before it is trimmed
constexpr int smallDumpSize = 64; // bytes
constexpr int largeDumpSize = 64 * 1024; // bytes, a large datagram
constexpr int fullReadSize = 1024 * 1024; // bytes, one full read of a TCP channel
constexpr int fullReadCount = 100; // full reads kept in the list for the memory figure
constexpr double smallRate = 20000; // entries per second a user expects the pane to keep up with
constexpr double largeRate = 1900; // 64 KiB reads per second on a saturated gigabit link
constexpr double overloadFactor = 5; // a flood this far above the expected rate shows the capacity
constexpr int oneByOneCount = 500; // entries of the one-entry-per-turn run
constexpr double nsPerSecond = 1e9;
constexpr double nsPerMs = 1e6;

// The output pane as the workbench lays it out: the list above the detail view, 640 wide.
struct Pane
{
    Pane()
        : list(new QTreeWidget(&window))
        , writeLog(new QCheckBox(&window))
        , detail(new QPlainTextEdit(&window))
        , received(new QLabel(&window))
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(list, 4);
        layout->addWidget(writeLog);
        layout->addWidget(detail, 1);
        layout->addWidget(received);
        list->setHeaderHidden(true);
        list->header()->setStretchLastSection(true);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setSelectionBehavior(QAbstractItemView::SelectRows);
        list->setWordWrap(true);
        detail->setReadOnly(true);
        writeLog->hide();
        window.resize(640, 800);
        logger.setup(list, writeLog, detail);
        logger.setAutoExpand(true); // the form ticks "Auto Expand" at start
    }

    QWidget window;
    QTreeWidget *list;
    QCheckBox *writeLog;
    QPlainTextEdit *detail;
    QLabel *received; // the form's received-bytes counter
    Logger logger;
};

using Entry = std::function<void()>;

// Wall time, and this thread's processor time: on a shared core the wall time of one batch also
// holds whatever else the core ran meanwhile.
struct Stopwatch
{
    Stopwatch() { wall.start(); }
    static qint64 cpuNow()
    {
        timespec now {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * qint64(nsPerSecond) + now.tv_nsec;
    }
    qint64 cpu() const { return cpuNow() - cpuStart; }

    QElapsedTimer wall;
    qint64 cpuStart = cpuNow();
};

struct Longest
{
    void take(const Stopwatch &watch)
    {
        wall = std::max(wall, watch.wall.nsecsElapsed());
        cpu = std::max(cpu, watch.cpu());
    }
    void take(const Longest &other)
    {
        wall = std::max(wall, other.wall);
        cpu = std::max(cpu, other.cpu);
    }

    qint64 wall = 0; // ns
    qint64 cpu = 0; // ns
};

struct Run
{
    double entriesPerSecond = 0;
    Longest batch; // the Logger's own work for one turn's entries, up to the batch's close
    Longest turn; // one loop turn: the entries it brought, the layout and the repaint
    int fewestEntries = listCap + 1; // top-level entries of the list after a turn
    int mostEntries = 0;
};

QByteArray payload(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(' ' + i % 95); // printable, as a device's JSON would be
    return bytes;
}

void fillToCap(const Entry &entry)
{
    for (int i = 0; i <= listCap; ++i)
        entry();
    QCoreApplication::processEvents();
}

// A device sends `rate` entries a second for `seconds`. At each loop turn the entries sent since
// the last turn arrive back to back in one report batch, as a channel reads every pending
// datagram; then the loop lays the list out and repaints. `rate` 0 brings one entry per turn
// instead, so that every entry is followed by a repaint: the pace of a device slower than the pane.
Run feed(const QTreeWidget &list, const Entry &entry, double rate, double seconds, int oneByOne)
{
    fillToCap(entry);
    const qint64 total = rate > 0 ? qint64(rate * seconds) : oneByOne;
    Run run;
    QElapsedTimer clock;
    clock.start();
    for (qint64 sent = 0; sent < total;) {
        const qint64 due = rate > 0
            ? std::min(total, qint64(clock.nsecsElapsed() * rate / nsPerSecond) + 1)
            : sent + 1;
        const Stopwatch turn;
        {
            const ReportBatch batch;
            for (; sent < due; ++sent)
                entry();
        } // its close pays what the Logger held back
        run.batch.take(turn);
        QCoreApplication::processEvents();
        run.turn.take(turn);
        run.fewestEntries = std::min(run.fewestEntries, list.topLevelItemCount());
        run.mostEntries = std::max(run.mostEntries, list.topLevelItemCount());
    }
    run.entriesPerSecond = total * nsPerSecond / clock.nsecsElapsed();
    return run;
}

struct Runs
{
    Run oneByOne;
    double rate = 0;
    Run flood; // at the expected rate
    Run overload; // at a multiple of it: the pane takes what it can
};

void report(const char *kind, const Runs &runs)
{
    Longest batch = runs.oneByOne.batch;
    batch.take(runs.flood.batch);
    batch.take(runs.overload.batch);
    const int fewest = std::min(
        {runs.oneByOne.fewestEntries, runs.flood.fewestEntries, runs.overload.fewestEntries});
    const int most
        = std::max({runs.oneByOne.mostEntries, runs.flood.mostEntries, runs.overload.mostEntries});
    std::printf("%-26s %9.0f %7.2f/%-7.2f %9.0f %9.0f %7.2f/%-7.2f %9.0f %7.2f/%-7.2f "
                "%7.2f/%-7.2f %3d-%d\n",
                kind, runs.oneByOne.entriesPerSecond, runs.oneByOne.turn.cpu / nsPerMs,
                runs.oneByOne.turn.wall / nsPerMs, runs.rate, runs.flood.entriesPerSecond,
                runs.flood.turn.cpu / nsPerMs, runs.flood.turn.wall / nsPerMs,
                runs.overload.entriesPerSecond, runs.overload.turn.cpu / nsPerMs,
                runs.overload.turn.wall / nsPerMs, batch.cpu / nsPerMs, batch.wall / nsPerMs,
                fewest, most);
}

// The resident set of this process, in KiB, as the system counts it.
long residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine()) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return -1;
}

// A TCP channel at full speed reports reads of 1 MiB, one batch per loop turn, and the form
// counts each in its label: a text made after each read's bytes, which keeps the heap's top busy.
void reportFullReads(Pane &pane, const QString &title, bool logFile)
{
    const QByteArray bytes = payload(fullReadSize);
    pane.writeLog->setChecked(logFile);
    pane.logger.clear();
    QCoreApplication::processEvents();
    const long before = residentKiB();
    QElapsedTimer clock;
    clock.start();
    for (int i = 0; i < fullReadCount; ++i) {
        {
            const ReportBatch batch;
            pane.logger.output(title, bytes.constData(), static_cast<quint32>(bytes.size()));
        }
        pane.received->setNum((i + 1) * fullReadSize);
        QCoreApplication::processEvents();
    }
    const double perSecond = fullReadCount * nsPerSecond / clock.nsecsElapsed();
    const long kept = residentKiB();
    pane.logger.clear();
    QCoreApplication::processEvents();
    const long cleared = residentKiB();
    std::printf("%d reads of 1 MiB, one a loop turn, log file %s: %.1f entries/s; resident memory "
                "%ld MiB before, %ld MiB with them in the list, %ld MiB after Clear.\n",
                fullReadCount, logFile ? "on" : "off", perSecond, before / 1024, kept / 1024,
                cleared / 1024);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const double seconds = argc > 1 ? std::max(0.1, QByteArray(argv[1]).toDouble()) : 1.0;

    // The daily log file lands beside the settings, in the working folder: keep it scratch.
    QTemporaryDir scratch;
    if (!scratch.isValid() || !QDir::setCurrent(scratch.path()))
        return 1;

    Pane pane;
    pane.window.show();
    QCoreApplication::processEvents();

    const QString title = QStringLiteral("[TCP]198.51.100.2:10061 --->");
    const QByteArray smallDump = payload(smallDumpSize);
    const QByteArray largeDump = payload(largeDumpSize);
    const auto dump = [&pane, &title](const QByteArray &bytes) -> Entry {
        return [&pane, &title, &bytes] {
            pane.logger.output(title, bytes.constData(), static_cast<quint32>(bytes.size()));
        };
    };
    const Entry message = [&pane] {
        pane.logger.output(QStringLiteral("TCP connection to 198.51.100.2:10061 opened!"));
    };
    const auto run = [&](const char *kind, const Entry &entry, double rate) {
        Runs runs;
        runs.oneByOne = feed(*pane.list, entry, 0, seconds, oneByOneCount);
        runs.rate = rate;
        runs.flood = feed(*pane.list, entry, rate, seconds, 0);
        runs.overload = feed(*pane.list, entry, rate * overloadFactor, seconds, 0);
        report(kind, runs);
    };

    std::printf("Logger on the %s platform, shown at 640x800, the entry list filled to its cap "
                "of %d first; floods of %.1f s. Times in ms, each the longest seen: processor "
                "time of this thread / wall time.\n\n",
                qPrintable(QGuiApplication::platformName()), listCap, seconds);
    const QByteArray flatOut
        = "flat out: " + QByteArray::number(overloadFactor) + " times that rate";
    std::printf("%-26s %-25s %-35s %-25s %-15s %s\n", "", "one entry a loop turn",
                "flood at the expected rate", flatOut.constData(), " longest", "list");
    std::printf("%-26s %9s %-15s %9s %9s %-15s %9s %-15s %-15s %s\n", "entries", "entries/s",
                " turn cpu/wall", "offered/s", "kept up/s", " turn cpu/wall", "entries/s",
                " turn cpu/wall", " batch cpu/wall", "entries");
    run("64-byte dumps", dump(smallDump), smallRate);
    run("messages", message, smallRate);
    run("64 KiB dumps", dump(largeDump), largeRate);
    pane.writeLog->setChecked(true);
    quint64 notWritten = 0;
    QObject::connect(&pane.logger.fileWriter(), &DailyLogWriter::dumpsLost,
                     [&notWritten](quint64 count) { notWritten += count; });
    QElapsedTimer writing;
    writing.start();
    run("64-byte dumps, log file on", dump(smallDump), smallRate);
    pane.logger.fileWriter().flush();
    QCoreApplication::processEvents();
    std::printf("The daily file's thread had written them all %.1f s after the run began; %llu "
                "dumps were not written (more waited than its bound).\n",
                writing.nsecsElapsed() / nsPerSecond, static_cast<unsigned long long>(notWritten));
    std::printf("\n");
    reportFullReads(pane, title, false);
    reportFullReads(pane, title, true);
    return 0;
}
