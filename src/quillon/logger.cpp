/*
 * Turns messages and byte dumps into time-stamped list entries and, when the form's box is ticked,
 * into text in the day's log file. Both output() overloads build the text, offer it to the list
 * through addEntry(), trim the list and hand the text to writeLogFile(). The two destinations are
 * independent: an entry that the received filter keeps off the list still goes to the file.
 * Entries reach the list only while all three widgets are bound, and setup() may run again to bind
 * others.
 */
#include "logger.h"

#include "codec.h"
#include "entrydelegate.h"
#include "settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QTreeWidget>

namespace {

constexpr int entryCap = 100; // top-level entries the list may hold before it is trimmed
constexpr int trimCount = 30; // oldest top-level entries removed at once

const QString stampFormat = QStringLiteral("HH:mm:ss.zzz ");
const QLatin1String receivedMarker("-->");

} // namespace

Logger::Logger(QObject *parent)
    : QObject(parent)
    // A QString: a string builder returned here would refer to temporaries already gone.
    , m_logFile([this]() -> QString {
        // Evaluated at each call, so a "dir" property set after construction still counts if the
        // folder is not cached yet; unset, it is empty and leaves the settings folder itself.
        return settingsDir() + QLatin1Char('/') + property("dir").toString();
    })
{
    m_scrollTimer.setSingleShot(true);
    m_scrollTimer.setInterval(0);
    connect(&m_scrollTimer, &QTimer::timeout, this, &Logger::scrollToBottomIfAuto);
}

void Logger::setup(QTreeWidget *list, QAbstractButton *writeLogBox, QPlainTextEdit *detail)
{
    // Must come before the pointers are replaced, because it disconnects the widgets they still
    // name.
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

    // A view does not take ownership of its delegate; the list deletes this one as its parent.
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
    // The actions are children of the Logger, so clearing the menus deletes only the separators
    // and leaves these to be deleted here.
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
    if (!bound())
        return;
    m_list->clear();
    m_detail->clear();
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
    // One reading gives both the stamp and the file's day, so an entry made around midnight lands
    // in the file its stamp belongs to.
    const QDateTime now = m_logFile.now();
    const QString text = now.toString(stampFormat) + QLatin1String("MSG ") + info;
    // Only a message that was really added makes the last dump obsolete; one the filter refused
    // leaves it for showLastDump().
    if (addEntry(nullptr, text))
        m_lastDump.reset();
    trimOutput();
    writeLogFile(text + QLatin1String("\n\n"), now.date());
}

void Logger::output(const QString &title, const char *buf, quint32 len)
{
    const QDateTime now = m_logFile.now();
    const QString header = now.toString(stampFormat) + title + QLatin1String(" <")
        + QString::number(len) + QLatin1String("> ") + dumpText(buf, len);
    const QString payload = QString::fromUtf8(buf, static_cast<int>(len));
    if (QTreeWidgetItem *item = addEntry(nullptr, header)) {
        // The payload passes the received filter on its own: with the filter on, "a-->b" is
        // refused and "-->b" is kept. A header left without its payload is not remembered as a
        // dump.
        if (addEntry(item, payload))
            m_lastDump = ShownDump {header, payload};
        else
            m_lastDump.reset();
        trimOutput();
    }
    writeLogFile(header + payload, now.date());
}

// Returns null when nothing was added. The stamp takes 13 characters, so an arrow that opens a
// title is found at index 13 and filtered, while an index of 0 or -1 lets the text through.
QTreeWidgetItem *Logger::addEntry(QTreeWidgetItem *parent, const QString &text)
{
    // Only the first arrow counts, and not when it opens the text: a payload may start with one.
    if (!bound() || (m_noRecv && text.indexOf(receivedMarker) > 0))
        return nullptr;
    auto *item = new QTreeWidgetItem(QStringList(text));
    if (parent) {
        parent->addChild(item);
    } else {
        m_list->addTopLevelItem(item);
        item->setExpanded(m_autoExpand);
    }
    return item;
}

void Logger::trimOutput()
{
    if (!bound())
        return;
    // The 101st entry brings the list down to 71, so the next trim is 30 entries away instead of
    // one.
    if (m_list->topLevelItemCount() > entryCap)
        m_list->model()->removeRows(0, trimCount);
    // Scrolling lays the whole list out again: a flood of entries shares one scroll.
    if (!m_scrollTimer.isActive())
        m_scrollTimer.start();
}

void Logger::scrollToBottomIfAuto()
{
    if (m_autoScroll && bound())
        m_list->scrollToBottom();
}

void Logger::ctxmenu(const QPoint &pos)
{
    // Inside copy() the sender would be the action, which both menus share, so the widget is
    // remembered here to tell which view to copy from.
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
    // The item holds the whole text; the delegate shortens only what a row paints.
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
        m_detail->setPlainText(m_lastDump->header + separator + m_lastDump->payload);
}

void Logger::writeLogFile(const QString &text, const QDate &day)
{
    if (m_writeLogBox && m_writeLogBox->isChecked())
        m_logFile.append(text, day);
}
