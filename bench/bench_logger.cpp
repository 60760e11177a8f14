// Feeds a visible Logger as a flooding device would and prints how fast the log pane keeps up:
// entries per second for each kind of entry and the longest time one entry held the event loop,
// all with the entry list at its cap. Not a test: it prints figures and judges nothing.
//
//   bench_logger [seconds per flood]   (default 1)

#include "logger.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHeaderView>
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
constexpr int largeDumpSize = 64 * 1024; // bytes, one full read of a TCP channel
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
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(list, 4);
        layout->addWidget(writeLog);
        layout->addWidget(detail, 1);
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
    Logger logger;
};

using Entry = std::function<void()>;

// Wall time, and this thread's processor time: on a shared core the wall time of one entry also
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
    Longest entry; // the Logger's own work for one entry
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
// the last turn arrive back to back, as a socket handler reads every pending datagram; then the
// loop lays the list out and repaints. `rate` 0 brings one entry per turn instead, so that every
// entry is followed by a repaint: the pace of a device slower than the pane.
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
        for (; sent < due; ++sent) {
            const Stopwatch one;
            entry();
            run.entry.take(one);
        }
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
    Longest entry = runs.oneByOne.entry;
    entry.take(runs.flood.entry);
    entry.take(runs.overload.entry);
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
                runs.overload.turn.wall / nsPerMs, entry.cpu / nsPerMs, entry.wall / nsPerMs,
                fewest, most);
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
                " turn cpu/wall", " entry cpu/wall", "entries");
    run("64-byte dumps", dump(smallDump), smallRate);
    run("messages", message, smallRate);
    run("64 KiB dumps", dump(largeDump), largeRate);
    pane.writeLog->setChecked(true);
    run("64-byte dumps, log file on", dump(smallDump), smallRate);
    return 0;
}
