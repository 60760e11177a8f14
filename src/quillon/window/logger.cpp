#include "logger.h"

#include "entrydelegate.h"
#include "logentryitem.h"
#include "reportbatch.h"
#include "settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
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

const QString stampFormat = QStringLiteral("HH:mm:ss.zzz ");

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
    // A QString: a string builder returned here would refer to temporaries already gone.
    , m_logFile([this]() -> QString {
        return settingsDir() + QLatin1Char('/') + property("dir").toString();
    })
{
    m_scrollTimer.setSingleShot(true);
    m_scrollTimer.setInterval(0);
    connect(&m_scrollTimer, &QTimer::timeout, this, &Logger::scrollToBottomIfAuto);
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

    buildMenus();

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
    m_listMenu.clear();
    m_detailMenu.clear();
    qDeleteAll(findChildren<QAction *>(QString(), Qt::FindDirectChildrenOnly));
    for (QObject *widget : std::initializer_list<QObject *> {m_list, m_detail, m_writeLogBox}) {
        if (widget)
            disconnect(widget, nullptr, this, nullptr);
    }
    m_menuOwner = nullptr;
    m_lastDump.reset();
}

// The two menus share the one "Copy" action.
void Logger::buildMenus()
{
    auto *copyAction = new QAction(tr("Copy"), this);
    copyAction->setShortcut(QKeySequence::Copy);
    connect(copyAction, &QAction::triggered, this, &Logger::copy);

    auto *clearAction = new QAction(tr("Clear"), this);
    clearAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    connect(clearAction, &QAction::triggered, this, &Logger::clearLog);

    auto *selectAllAction = new QAction(tr("Select All"), this);
    selectAllAction->setShortcut(QKeySequence::SelectAll);
    connect(selectAllAction, &QAction::triggered, m_detail, &QPlainTextEdit::selectAll);

    m_listMenu.addAction(copyAction);
    m_listMenu.addSeparator();
    m_listMenu.addAction(clearAction);
    m_detailMenu.addAction(copyAction);
    m_detailMenu.addSeparator();
    m_detailMenu.addAction(selectAllAction);
}

void Logger::clear()
{
    m_lastDump.reset();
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

void Logger::setClock(const DailyLogFile::Clock &clock)
{
    m_logFile.setClock(clock);
}

void Logger::output(const QString &info)
{
    const QDateTime now = m_logFile.now();
    take(LogEntry::message(now.toString(stampFormat) + QLatin1String("MSG ") + info), now.date());
}

void Logger::output(const QString &title, const char *buf, quint32 len)
{
    const QDateTime now = m_logFile.now();
    const QString lead = now.toString(stampFormat) + title + QLatin1String(" <")
        + QString::number(len) + QLatin1String("> ");
    take(LogEntry::dump(lead, buf, len), now.date());
}

// What an entry shows, and whether it is written, is decided now with the flags of the moment;
// the list and the file get it when the report batch closes, at once outside one.
void Logger::take(const LogEntry &entry, const QDate &day)
{
    const bool shown = bound() && !(m_noRecv && entry.textMarksReceived());
    if (shown) {
        const bool payloadShown = entry.isDump() && !(m_noRecv && entry.payloadMarksReceived());
        m_lastDump = payloadShown ? std::make_optional(entry) : std::nullopt;
        queueRow({entry, payloadShown});
    }
    // Scrolling lays the whole list out again: a flood of entries shares one scroll. A hidden
    // message asks for it as a shown entry does; a hidden dump leaves the list alone.
    if (bound() && (shown || !entry.isDump()) && !m_scrollTimer.isActive())
        m_scrollTimer.start();
    if (m_writeLogBox && m_writeLogBox->isChecked())
        m_fileEntries.push_back({entry, day});
    ReportBatch::defer(this, [this] { flush(); });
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

void Logger::flush()
{
    showRows();
    writeFileEntries();
}

// The waiting rows go in with one insertion, and the stale ones out with one removal.
void Logger::showRows()
{
    QList<QTreeWidgetItem *> items;
    for (const Row &row : std::exchange(m_rows, {})) {
        auto *item = new LogEntryItem(row.entry, LogEntryItem::Text);
        if (row.payloadShown)
            item->addChild(new LogEntryItem(row.entry, LogEntryItem::Payload));
        items << item;
    }
    if (!items.isEmpty()) {
        m_list->addTopLevelItems(items);
        for (QTreeWidgetItem *item : qAsConst(items))
            item->setExpanded(m_autoExpand);
    }
    if (m_staleRows > 0)
        m_list->model()->removeRows(0, std::exchange(m_staleRows, 0));
}

// A day's run of the batch's entries costs one open-append-close.
void Logger::writeFileEntries()
{
    const std::vector<FileEntry> entries = std::exchange(m_fileEntries, {});
    const DailyLogFile::Run run(m_logFile);
    for (const FileEntry &entry : entries)
        m_logFile.append(entry.entry.filePieces(), entry.day);
}

void Logger::scrollToBottomIfAuto()
{
    if (m_autoScroll && bound())
        m_list->scrollToBottom();
}

void Logger::ctxmenu(const QPoint &pos)
{
    m_menuOwner = sender();
    // Both widgets are scroll areas: the position comes in their viewport's coordinates.
    if (m_menuOwner == m_list)
        m_listMenu.exec(m_list->viewport()->mapToGlobal(pos));
    else if (m_menuOwner == m_detail)
        m_detailMenu.exec(m_detail->viewport()->mapToGlobal(pos));
}

void Logger::copy()
{
    if (m_menuOwner == m_detail) {
        m_detail->copy();
        return;
    }
    if (m_menuOwner != m_list)
        return;
    const QList<QTreeWidgetItem *> selected = m_list->selectedItems();
    if (!selected.isEmpty())
        QGuiApplication::clipboard()->setText(selected.first()->text(0));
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
