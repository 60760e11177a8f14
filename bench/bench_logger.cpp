// Feeds a visible Logger as a flooding device would and prints how fast the log pane keeps up:
// entries per second for each kind of entry and the longest time one turn's entries held the
// event loop, all with the entry list at its cap, and what the list's rows cost in those turns;
// then what each piece of an entry's way costs on its own; then the memory that 1 MiB reads of a
// TCP channel take in the list and give back on Clear. Not a test: it prints figures and judges
// nothing.
//
//   bench_logger [seconds per flood]   (default 1)

#include "bytecounter.h"
#include "codec.h"
#include "dailylogthread.h"
#include "entrydelegate.h"
#include "frametips.h"
#include "logentryitem.h"
#include "logger.h"
#include "reportbatch.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr int listCap = 100; // top-level entries the list holds before it is trimmed
constexpr int smallDumpSize = 64; // bytes
constexpr int mediumDumpSize = 1400; // bytes, a datagram that fills an Ethernet frame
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

// What the list's rows cost: how often the list asked the row delegate for a row's size and had
// it paint a row, and this thread's processor time in those calls.
struct RowCosts
{
    RowCosts operator-(const RowCosts &before) const
    {
        return {sizeHints - before.sizeHints, sizeNs - before.sizeNs, paints - before.paints,
                paintNs - before.paintNs};
    }

    qint64 sizeHints = 0;
    qint64 sizeNs = 0;
    qint64 paints = 0;
    qint64 paintNs = 0;
};

// The log's row delegate with a meter on it. With shapeEveryTime it sizes and paints as the
// style alone does, shaping a row's text at every call, as the rows were drawn before they were
// kept.
class RowMeter : public EntryDelegate
{
public:
    using EntryDelegate::EntryDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const qint64 start = Stopwatch::cpuNow();
        if (shapeEveryTime)
            QStyledItemDelegate::paint(painter, option, index);
        else
            EntryDelegate::paint(painter, option, index);
        costs.paintNs += Stopwatch::cpuNow() - start;
        ++costs.paints;
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const qint64 start = Stopwatch::cpuNow();
        const QSize hint = shapeEveryTime ? QStyledItemDelegate::sizeHint(option, index)
                                          : EntryDelegate::sizeHint(option, index);
        costs.sizeNs += Stopwatch::cpuNow() - start;
        ++costs.sizeHints;
        return hint;
    }

    bool shapeEveryTime = false;
    mutable RowCosts costs;
};

struct Run
{
    double entriesPerSecond = 0;
    Longest batch; // the Logger's own work for one turn's entries, up to the batch's close
    Longest turn; // one loop turn: the entries it brought, the layout and the repaint
    int fewestEntries = listCap + 1; // top-level entries of the list after a turn
    int mostEntries = 0;
    qint64 turns = 0;
    RowCosts rows; // in all the turns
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
Run feed(const QTreeWidget &list, const RowMeter &rows, const Entry &entry, double rate,
         double seconds, int oneByOne)
{
    fillToCap(entry);
    const qint64 total = rate > 0 ? qint64(rate * seconds) : oneByOne;
    Run run;
    const RowCosts before = rows.costs;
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
        ++run.turns;
    }
    run.entriesPerSecond = total * nsPerSecond / clock.nsecsElapsed();
    run.rows = rows.costs - before;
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
    std::printf("%-44s %9.0f %7.2f/%-7.2f %9.0f %9.0f %7.2f/%-7.2f %9.0f %7.2f/%-7.2f "
                "%7.2f/%-7.2f %3d-%d\n",
                kind, runs.oneByOne.entriesPerSecond, runs.oneByOne.turn.cpu / nsPerMs,
                runs.oneByOne.turn.wall / nsPerMs, runs.rate, runs.flood.entriesPerSecond,
                runs.flood.turn.cpu / nsPerMs, runs.flood.turn.wall / nsPerMs,
                runs.overload.entriesPerSecond, runs.overload.turn.cpu / nsPerMs,
                runs.overload.turn.wall / nsPerMs, batch.cpu / nsPerMs, batch.wall / nsPerMs,
                fewest, most);
}

// Per loop turn of a flood: the rows sized and their cost, the rows painted and their cost.
void reportRows(const char *kind, const Runs &runs)
{
    std::printf("%-44s", kind);
    for (const Run *run : {&runs.flood, &runs.overload}) {
        const double turns = std::max<qint64>(run->turns, 1);
        std::printf(" %7.1f %8.1f %7.1f %8.1f ", run->rows.sizeHints / turns,
                    run->rows.sizeNs / turns / 1000, run->rows.paints / turns,
                    run->rows.paintNs / turns / 1000);
    }
    std::printf("\n");
}

// The processor time of one piece of an entry's way, in us, the median of three runs of count.
double pieceUs(int count, const std::function<void(int)> &piece)
{
    std::vector<double> runs;
    for (int run = 0; run < 3; ++run) {
        const Stopwatch watch;
        for (int i = 0; i < count; ++i)
            piece(i);
        runs.push_back(watch.cpu() / 1000.0 / count);
    }
    std::sort(runs.begin(), runs.end());
    return runs[1];
}

// A row of the entry list sized and painted on its own, as the list does it, by delegate.
struct LoneRow
{
    explicit LoneRow(QTreeWidget &list)
        : list(list)
        , canvas(list.viewport()->size(), QImage::Format_ARGB32_Premultiplied)
    {
    }

    void sizeAndPaint(const QAbstractItemDelegate &delegate, QTreeWidgetItem *item,
                      bool paint = true)
    {
        const QModelIndex index = list.model()->index(list.indexOfTopLevelItem(item), 0);
        QStyleOptionViewItem option;
        option.initFrom(&list);
        option.font = list.font();
        option.widget = &list;
        option.features = QStyleOptionViewItem::WrapText;
        option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
        option.textElideMode = Qt::ElideRight;
        option.showDecorationSelected = true;
        option.rect = QRect(0, 0, -1, 0); // the view asks for a row's height at no width
        const QSize hint = delegate.sizeHint(option, index);
        if (!paint)
            return;
        option.rect = QRect(QPoint(20, 0), QSize(list.viewport()->width() - 20, hint.height()));
        QPainter painter(&canvas);
        delegate.paint(&painter, option, index);
    }

    QTreeWidget &list;
    QImage canvas;
};

// Each piece of what an entry costs on its way, in us of this thread's processor time: made, its
// text for the daily file and the file thread's write of it, its tool tip, the counter, its row
// made and first shown or shown again, and the whole of Logger::output in a flood. A dump's size in
// bytes heads each column.
void reportPieces(Pane &pane)
{
    constexpr int sizes[] = {64, 1400, 65507};
    constexpr int count = 2000;
    // As a dual-stack channel socket names an IPv4 sender.
    const QHostAddress peer(QStringLiteral("::ffff:198.51.100.2"));
    const QString title = dumpTitle(peer, 10061, false, false);
    EntryClock clock;
    std::printf("\nThe pieces of an entry's way, us each (the median of three runs of %d):\n",
                count);
    std::printf("%-58s %9d %9d %9d\n", "piece / dump bytes", sizes[0], sizes[1], sizes[2]);
    const auto row = [&](const char *piece, const std::function<double(const QByteArray &)> &us) {
        std::printf("%-58s", piece);
        for (int size : sizes)
            std::printf(" %9.2f", us(payload(size)));
        std::printf("\n");
    };
    // The i-th entry has a title of its own, so that no two rows are alike.
    const auto entryOf = [&title, &clock](const QByteArray &bytes, int i) {
        return LogEntry::dumpAt(clock.now(), i > 0 ? title + QString::number(i) : title,
                                bytes.constData(), static_cast<quint32>(bytes.size()));
    };
    row("clock read for the stamp",
        [&clock](const QByteArray &) { return pieceUs(count, [&clock](int) { clock.now(); }); });
    row("dump title (channel)", [&peer](const QByteArray &) {
        return pieceUs(count, [&peer](int) { dumpTitle(peer, 10061, false, false); });
    });
    row("entry: stamp text, lead, bytes copied",
        [&](const QByteArray &bytes) { return pieceUs(count, [&](int) { entryOf(bytes, 0); }); });
    qint64 madeBytes = 0; // kept, so that nothing made goes unused
    const auto fileText = [&](bool asText) {
        return [&, asText](const QByteArray &bytes) {
            const LogEntry entry = entryOf(bytes, 0);
            return pieceUs(std::max(20, count * 64 / bytes.size()), [&](int) {
                madeBytes += asText
                    ? QByteArray(entry.text().toUtf8() + entry.payload().toUtf8()).size()
                    : entry.fileText().size();
            });
        };
    };
    row("file text (file thread): rendered as text, then as UTF-8", fileText(true));
    row("file text (file thread): as it is written", fileText(false));
    QTemporaryDir scratch;
    const QDate today = QDate::currentDate();
    // A pass of the file thread over 100 waiting entries, per entry, with the file open throughout.
    const auto filePass = [&](bool together) {
        return [&, together](const QByteArray &bytes) {
            constexpr int pass = 100;
            const int entries = std::max(pass, count * 64 / bytes.size());
            std::vector<DailyLogSink::Item> items;
            for (int i = 0; i < pass; ++i)
                items.push_back({entryOf(bytes, i), today, scratch.path(), false});
            DailyLogSink sink;
            DailyLogFile alone([&scratch] { return scratch.path(); });
            std::optional<DailyLogFile::Run> run;
            const FileThreadBase::Settle settle = [](bool) {};
            const double us = pieceUs(entries, [&](int i) {
                const DailyLogSink::Item &item = items[static_cast<size_t>(i % pass)];
                if (together) {
                    sink.write(item, settle);
                } else {
                    if (!run)
                        run.emplace(alone);
                    alone.appendUtf8(item.entry.fileText(), item.day);
                }
                if (i % pass == pass - 1 || i == entries - 1) {
                    sink.endRun(settle);
                    run.reset();
                }
            });
            QFile::remove(DailyLogFile::pathIn(scratch.path(), today));
            return us;
        };
    };
    row("daily file, a pass of 100 (file thread): a write each", filePass(false));
    row("daily file, a pass of 100 (file thread): as it is written", filePass(true));
    row("frame tool tip (UDP)", [](const QByteArray &bytes) {
        FrameTips tips;
        WireTraffic traffic;
        traffic.data = bytes.constData();
        traffic.len = bytes.size();
        return pieceUs(std::max(20, count * 64 / bytes.size()), [&](int) { tips.tip(traffic); });
    });
    row("received counter, per datagram of a batch of 100", [&pane](const QByteArray &bytes) {
        ByteCounter counter;
        counter.setLabel(pane.received);
        return pieceUs(count, [&counter, &bytes](int i) {
            if (i % 100 == 0) {
                const ReportBatch batch;
                for (int j = 0; j < 100; ++j)
                    counter.count(bytes.size());
            }
        });
    });
    QTreeWidget list;
    list.setWordWrap(true);
    list.resize(pane.list->size());
    LoneRow lone(list);
    int serial = 0; // a new text for every new row, in every run
    const auto firstShown = [&](bool shapeEveryTime, bool paint) {
        return [&, shapeEveryTime, paint](const QByteArray &bytes) {
            RowMeter delegate;
            delegate.shapeEveryTime = shapeEveryTime;
            return pieceUs(count / 10, [&](int) {
                list.clear();
                auto *item = new LogEntryItem(entryOf(bytes, ++serial), LogEntryItem::Text);
                list.addTopLevelItem(item);
                lone.sizeAndPaint(delegate, item, paint);
            });
        };
    };
    const auto shownAgain = [&](bool shapeEveryTime) {
        return [&, shapeEveryTime](const QByteArray &bytes) {
            RowMeter delegate;
            delegate.shapeEveryTime = shapeEveryTime;
            list.clear();
            auto *item = new LogEntryItem(entryOf(bytes, ++serial), LogEntryItem::Text);
            list.addTopLevelItem(item);
            lone.sizeAndPaint(delegate, item);
            return pieceUs(count / 10, [&](int) { lone.sizeAndPaint(delegate, item); });
        };
    };
    row("header row made and first sized: style alone", firstShown(true, false));
    row("header row made and first sized: kept", firstShown(false, false));
    row("header row made, first sized and painted: style alone", firstShown(true, true));
    row("header row made, first sized and painted: kept", firstShown(false, true));
    row("header row sized and painted again: style alone", shownAgain(true));
    row("header row sized and painted again: kept", shownAgain(false));
    const auto output = [&pane, &title](const QByteArray &bytes) {
        pane.logger.clear();
        return pieceUs(count, [&](int i) {
            if (i % 100 == 0) {
                const ReportBatch batch;
                for (int j = 0; j < 100; ++j)
                    pane.logger.output(title, bytes.constData(),
                                       static_cast<quint32>(bytes.size()));
            }
        });
    };
    pane.writeLog->setChecked(false);
    row("Logger::output, in batches of 100, no paint, file off", output);
    pane.writeLog->setChecked(true);
    row("Logger::output, in batches of 100, no paint, file on", output);
    pane.logger.fileWriter().flush();
    pane.writeLog->setChecked(false);
    pane.logger.clear();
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
    RowMeter rows;
    pane.list->setItemDelegate(&rows);
    pane.window.show();
    QCoreApplication::processEvents();

    const QString title = QStringLiteral("[TCP]198.51.100.2:10061 --->");
    const QByteArray smallDump = payload(smallDumpSize);
    const QByteArray mediumDump = payload(mediumDumpSize);
    const QByteArray largeDump = payload(largeDumpSize);
    const auto dump = [&pane, &title](const QByteArray &bytes) -> Entry {
        return [&pane, &title, &bytes] {
            pane.logger.output(title, bytes.constData(), static_cast<quint32>(bytes.size()));
        };
    };
    const Entry message = [&pane] {
        pane.logger.output(QStringLiteral("TCP connection to 198.51.100.2:10061 opened!"));
    };
    std::vector<std::pair<const char *, Runs>> done;
    const auto run = [&](const char *kind, const Entry &entry, double rate) {
        Runs runs;
        runs.oneByOne = feed(*pane.list, rows, entry, 0, seconds, oneByOneCount);
        runs.rate = rate;
        runs.flood = feed(*pane.list, rows, entry, rate, seconds, 0);
        runs.overload = feed(*pane.list, rows, entry, rate * overloadFactor, seconds, 0);
        report(kind, runs);
        done.emplace_back(kind, runs);
    };

    std::printf("Logger on the %s platform, shown at 640x800, the entry list filled to its cap "
                "of %d first; floods of %.1f s. Times in ms, each the longest seen: processor "
                "time of this thread / wall time.\n\n",
                qPrintable(QGuiApplication::platformName()), listCap, seconds);
    const QByteArray flatOut
        = "flat out: " + QByteArray::number(overloadFactor) + " times that rate";
    std::printf("%-44s %-25s %-35s %-25s %-15s %s\n", "", "one entry a loop turn",
                "flood at the expected rate", flatOut.constData(), " longest", "list");
    std::printf("%-44s %9s %-15s %9s %9s %-15s %9s %-15s %-15s %s\n", "entries", "entries/s",
                " turn cpu/wall", "offered/s", "kept up/s", " turn cpu/wall", "entries/s",
                " turn cpu/wall", " batch cpu/wall", "entries");
    run("64-byte dumps", dump(smallDump), smallRate);
    run("1400-byte dumps", dump(mediumDump), smallRate);
    run("messages", message, smallRate);
    run("64 KiB dumps", dump(largeDump), largeRate);
    rows.shapeEveryTime = true;
    run("64-byte dumps, rows shaped by the style alone", dump(smallDump), smallRate);
    run("1400-byte dumps, rows shaped by the style alone", dump(mediumDump), smallRate);
    rows.shapeEveryTime = false;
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
    pane.writeLog->setChecked(false);

    std::printf("\nThe rows in those floods, per loop turn: rows the list asked the size of and "
                "the processor time in\nthose calls (us), rows painted and the time in them "
                "(us); \"style alone\" sizes and paints a row\nas the rows were before they "
                "were kept, shaping its text at every call.\n");
    std::printf("%-44s %-35s %s\n", "", "flood at the expected rate", flatOut.constData());
    std::printf("%-44s %7s %8s %7s %8s  %7s %8s %7s %8s\n", "entries", "sized", "us", "painted",
                "us", "sized", "us", "painted", "us");
    for (const auto &[kind, runs] : done)
        reportRows(kind, runs);
    reportPieces(pane);
    std::printf("\n");
    reportFullReads(pane, title, false);
    reportFullReads(pane, title, true);
    return 0;
}
