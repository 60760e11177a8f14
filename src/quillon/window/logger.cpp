// The log pane: entries into the entry list, the selected one into the detail view, and each
// entry on to the daily file while writing is on.
#include "logger.h"

#include "entrydelegate.h"
#include "logentryitem.h"
#include "reportbatch.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QPlainTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <utility>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

constexpr int entryCap = 100; // top-level entries the list may hold before it is trimmed
constexpr int trimCount = 30; // oldest top-level entries removed at once
constexpr qint64 frameMs = 1000 / Logger::framesPerSecond;

// A dump's header and its payload row show the same tip.
void setTip(QTreeWidgetItem *header, const QString &tip)
{
    header->setToolTip(0, tip);
    for (int i = 0; i < header->childCount(); ++i)
        header->child(i)->setToolTip(0, tip);
}

// Once a text larger than a dump's bytes has been freed (a file entry, the detail view), glibc
// takes such bytes from its heap instead of mapping them, and keeps what a clear frees there
// whenever a later allocation, such as a counter's text, sits above it.
void giveBackFreedMemory()
{
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace

Logger::Logger(QObject *parent)
    : QObject(parent)
    , m_menus(this) // its actions are the Logger's children
{
    m_scrollTimer.setSingleShot(true);
    m_scrollTimer.setInterval(0);
    connect(&m_scrollTimer, &QTimer::timeout, this, &Logger::scrollToBottomIfAuto);
    m_frameTimer.setSingleShot(true);
    connect(&m_frameTimer, &QTimer::timeout, this, &Logger::showFrame);
    connect(&m_fileWriter, &DailyLogWriter::message, this, &Logger::fileMessage);
}

bool Logger::event(QEvent *event)
{
    if (event->type() == QEvent::DynamicPropertyChange
        && static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() == "dir")
        m_fileWriter.setFolder(property("dir").toString());
    return QObject::event(event);
}

void Logger::setup(QTreeWidget *list, QAbstractButton *writeLogBox, QPlainTextEdit *detail)
{
    showRows(); // an open batch's rows so far belong to the old list
    dropBinding();
    m_list = list;
    m_writeLogBox = writeLogBox;
    m_detail = detail;
    if (!bound())
        return;

    m_menus.bind(m_list, m_detail);
    connect(m_menus.copyAction(), &QAction::triggered, this, &Logger::copy);
    connect(m_menus.clearAction(), &QAction::triggered, this, &Logger::clearLog);

    QPalette palette = m_detail->palette();
    palette.setBrush(QPalette::Base, m_list->palette().window());
    m_detail->setPalette(palette);

    m_list->setItemDelegate(new EntryDelegate(m_list));
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_detail->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_list, &QWidget::customContextMenuRequested, this, &Logger::ctxmenu);
    connect(m_detail, &QWidget::customContextMenuRequested, this, &Logger::ctxmenu);
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, &Logger::syncOutput);
}

bool Logger::bound() const
{
    return m_list && m_writeLogBox && m_detail;
}

// A rebinding starts from nothing: the old widgets no longer reach the Logger and the actions of
// the old menus go with them.
void Logger::dropBinding()
{
    m_menus.unbind();
    for (QObject *widget : std::initializer_list<QObject *> {m_list, m_detail, m_writeLogBox}) {
        if (widget)
            disconnect(widget, nullptr, this, nullptr);
    }
    m_lastDump.reset();
}

void Logger::clear()
{
    m_lastDump.reset();
    m_lastIsShownDump = false;
    // The rows an open batch holds back go with the list; its file entries stay due.
    m_rows.clear();
    m_staleRows = 0;
    if (!bound())
        return;
    m_list->clear();
    m_detail->clear();
    giveBackFreedMemory();
}

void Logger::setAutoExpand(bool b)
{
    m_autoExpand = b;
    if (!bound())
        return;
    for (int i = 0; i < m_list->topLevelItemCount(); ++i)
        m_list->topLevelItem(i)->setExpanded(b);
    scrollToBottomIfAuto();
}

void Logger::setAutoScroll(bool b)
{
    m_autoScroll = b;
    scrollToBottomIfAuto();
}

void Logger::setNoRecv(bool b)
{
    m_noRecv = b;
}

void Logger::setClock(const DailyLogWriter::Clock &clock)
{
    m_fileWriter.setClock(clock);
}

void Logger::output(const QString &info)
{
    takeMessage(info, false);
}

void Logger::fileMessage(const QString &text)
{
    takeMessage(text, true);
}

void Logger::takeMessage(const QString &info, bool fileNotice)
{
    const QDateTime now = m_fileWriter.now();
    take(LogEntry::messageAt(now, info), now.date(), fileNotice);
}

void Logger::output(const QString &title, const char *buf, quint32 len)
{
    const QDateTime now = m_fileWriter.now();
    m_lastDumpTime = now;
    take(LogEntry::dumpAt(now, title, buf, len), now.date());
}

// What an entry shows, and whether it is written, is decided now with the flags of the moment;
// the list and the file get it when the report batch closes, at once outside one.
void Logger::take(const LogEntry &entry, const QDate &day, bool fileNotice)
{
    const bool shown = bound() && !(m_noRecv && entry.textMarksReceived());
    m_lastIsShownDump = shown && entry.isDump();
    if (shown) {
        const bool payloadShown = entry.isDump() && !(m_noRecv && entry.payloadMarksReceived());
        m_lastDump = payloadShown ? std::make_optional(entry) : std::nullopt;
        queueRow({entry, payloadShown, QString()});
    }
    // Scrolling lays the whole list out again: a flood of entries shares one scroll. A hidden
    // message asks for it as a shown entry does; a hidden dump leaves the list alone.
    if (bound() && (shown || !entry.isDump()) && !m_scrollTimer.isActive())
        m_scrollTimer.start();
    if (ReportBatch::isOpen())
        ReportBatch::defer(this, [this] { showRowsInTime(); });
    else
        showRows(); // with any rows held back before it
    if (!m_writeLogBox || !m_writeLogBox->isChecked())
        return;
    if (fileNotice)
        m_fileWriter.writeNotice(entry, day);
    else
        m_fileWriter.write(entry, day);
}

// One-by-one trimming played on the count: past entryCap top-level rows the oldest trimCount go,
// first from the list, then from the rows still waiting, which are then never made.
void Logger::queueRow(Row row)
{
    m_rows.push_back(std::move(row));
    const int listed = m_list->topLevelItemCount() - m_staleRows;
    if (listed + static_cast<int>(m_rows.size()) <= entryCap)
        return;
    const int fromList = std::min(trimCount, listed);
    m_staleRows += fromList;
    m_rows.erase(m_rows.begin(), m_rows.begin() + (trimCount - fromList));
}

// A batch's rows go in at its close, unless a batch's rows went in less than a frame ago: they
// then wait, with those of the batches that follow, for the frame's time to be up.
void Logger::showRowsInTime()
{
    if (m_frameTimer.isActive())
        return;
    const qint64 since = m_lastFrame.isValid() ? m_lastFrame.elapsed() : frameMs;
    if (since >= frameMs)
        showFrame();
    else
        m_frameTimer.start(static_cast<int>(frameMs - since));
}

void Logger::showFrame()
{
    showRows();
    m_lastFrame.start();
}

// The waiting rows go in with one insertion, and the stale ones out with one removal; the scroll
// to the bottom follows them.
void Logger::showRows()
{
    m_frameTimer.stop();
    if (!bound()) {
        m_rows.clear();
        m_staleRows = 0;
        return;
    }
    QList<QTreeWidgetItem *> items;
    for (const Row &row : std::exchange(m_rows, {})) {
        auto *item = new LogEntryItem(row.entry, LogEntryItem::Text);
        if (row.payloadShown)
            item->addChild(new LogEntryItem(row.entry, LogEntryItem::Payload));
        if (!row.tip.isEmpty())
            setTip(item, row.tip);
        items << item;
    }
    if (!items.isEmpty()) {
        m_list->addTopLevelItems(items);
        for (QTreeWidgetItem *item : qAsConst(items))
            item->setExpanded(m_autoExpand);
    }
    if (m_staleRows > 0)
        m_list->model()->removeRows(0, std::exchange(m_staleRows, 0));
    if (!items.isEmpty() && !m_scrollTimer.isActive())
        m_scrollTimer.start();
}

// The newest dump's row waits for its batch to close, or is the list's last.
void Logger::setLastDumpTip(const QString &tip)
{
    if (!m_lastIsShownDump)
        return;
    if (!m_rows.empty())
        m_rows.back().tip = tip;
    else if (m_list->topLevelItemCount() > 0)
        setTip(m_list->topLevelItem(m_list->topLevelItemCount() - 1), tip);
}

void Logger::scrollToBottomIfAuto()
{
    if (m_autoScroll && bound())
        m_list->scrollToBottom();
}

void Logger::ctxmenu(const QPoint &pos)
{
    m_menus.popup(sender(), pos);
}

void Logger::copy()
{
    m_menus.copy();
}

void Logger::syncOutput()
{
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (selected.isEmpty())
        m_detail->clear();
    else
        m_detail->setPlainText(selected.first()->text(0));
}

void Logger::showLastDump(const QString &separator)
{
    if (m_lastDump && bound())
        m_detail->setPlainText(m_lastDump->text() + separator + m_lastDump->payload());
}
