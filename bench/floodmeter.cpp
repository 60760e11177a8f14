// Measures a running program's event loop and works its widgets by name for the bench scripts.

#include "floodmeter.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSaveFile>
#include <QSet>
#include <QSpinBox>
#include <QTcpSocket>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <optional>

namespace {

// The timer interval and the due times in tick() both derive from this period. Keep it a whole
// number of milliseconds: the interval is cut to an int, so a fraction would make the due times
// run ahead of or behind the timer.
constexpr qint64 tickNs = 10 * 1000 * 1000;
constexpr double nsPerMs = 1e6;
const QString listName = QStringLiteral("treeOutput");
const QString counterName = QStringLiteral("labRecv");

// Nearest-rank percentile, so the result is a sample that was really measured. With 10 samples and
// 0.95 the rank is ceil(9.5) = 10, index 9, the largest; with 5 samples and 0.5 it is 3, index 2,
// the median. The samples come by value because nth_element reorders them.
double percentileMs(std::vector<qint64> samples, double fraction)
{
    if (samples.empty())
        return 0;
    const auto rank = static_cast<size_t>(std::ceil(fraction * samples.size()));
    // The rank is at least 1 before the subtraction, since a rank of 0 would wrap round as an
    // unsigned value.
    const auto at = samples.begin() + static_cast<std::ptrdiff_t>(std::max<size_t>(rank, 1) - 1);
    std::nth_element(samples.begin(), at, samples.end());
    return *at / nsPerMs;
}

} // namespace

FloodMeter::FloodMeter(const QString &portFile, QObject *parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FloodMeter::acceptLinks);
    // QSaveFile puts the file in place only on commit, so a script that polls for it finds either
    // no new file or the whole port number. Listening on port 0 lets the system choose a free
    // port.
    QSaveFile file(portFile);
    if (!m_server.listen(QHostAddress::LocalHost, 0) || !file.open(QIODevice::WriteOnly)) {
        qWarning("quillonmeter: no command port");
        return;
    }
    file.write(QByteArray::number(m_server.serverPort()) + '\n');
    file.commit();
    // A coarse timer, Qt's default, may shift its ticks by some percent of the interval, which
    // would count as lateness of the event loop.
    m_ticker.setTimerType(Qt::PreciseTimer);
    m_ticker.setInterval(static_cast<int>(tickNs / nsPerMs));
    connect(&m_ticker, &QTimer::timeout, this, &FloodMeter::tick);
    m_ticker.start();
    m_clock.start();
    m_dueNs = tickNs;
}

// Lateness against the time Qt meant to fire the tick: it keeps a late timer's beat, and after
// a whole missed period it starts a new beat from the late tick.
void FloodMeter::tick()
{
    // Due at 10 ms and fired at 13, a tick is 3 ms late and the next is due at 20. Fired at 34
    // instead of 20, it is 14 ms late; 30 has passed already, so the next is due at 44. A long
    // stall thus leaves one large sample, not one for each missed period. An early tick counts as
    // 0.
    const qint64 now = m_clock.nsecsElapsed();
    m_lateNs.push_back(std::max<qint64>(0, now - m_dueNs));
    m_dueNs += tickNs;
    if (m_dueNs < now)
        m_dueNs = now + tickNs;
}

void FloodMeter::acceptLinks()
{
    // One signal may stand for several waiting connections, so the queue is emptied each time.
    while (QTcpSocket *link = m_server.nextPendingConnection()) {
        connect(link, &QTcpSocket::disconnected, link, &QObject::deleteLater);
        connect(link, &QTcpSocket::readyRead, this, [this, link] { readCommands(link); });
    }
}

void FloodMeter::readCommands(QTcpSocket *link)
{
    // A line that has arrived only in part stays in the socket's buffer until a later readyRead;
    // several lines that arrive together are answered in order.
    while (link->canReadLine()) {
        const QString command = QString::fromUtf8(link->readLine()).trimmed();
        // The first word is the caller's tag and comes back before the answer, so replies can be
        // matched to commands: "7 seen" runs "seen" and answers "7 " and the count.
        const QString tag = command.section(QLatin1Char(' '), 0, 0);
        link->write((tag + QLatin1Char(' ') + run(command.section(QLatin1Char(' '), 1))).toUtf8()
                    + '\n');
        link->flush();
    }
}

QString FloodMeter::run(const QString &command)
{
    // Verbs that need no widget come first, because everything after them takes the second word as
    // an object name and fails with "missing" if no widget bears it. The rest of the line is the
    // text, spaces included: "set edit a b" gives the name "edit" and the text "a b".
    const QString verb = command.section(QLatin1Char(' '), 0, 0);
    if (verb == QLatin1String("reset")) {
        reset();
        return QStringLiteral("ok");
    }
    if (verb == QLatin1String("report"))
        return report();
    if (verb == QLatin1String("watch"))
        return watch(command.section(QLatin1Char(' '), 1));
    if (verb == QLatin1String("seen"))
        return QString::number(m_seen);
    if (verb == QLatin1String("quit")) {
        // After the answer has gone out.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return QStringLiteral("ok");
    }
    if (const std::optional<QString> answer = windows(verb))
        return *answer;
    if (verb == QLatin1String("checkaction"))
        return checkAction(command.section(QLatin1Char(' '), 1, 1));
    const QString name = command.section(QLatin1Char(' '), 1, 1);
    QWidget *widget = find(name);
    if (!widget)
        return QStringLiteral("missing ") + name;
    const QString text = command.section(QLatin1Char(' '), 2);
    // An empty optional means that the verb is not a reading one or does not suit this widget;
    // work() then has the last word and answers "unknown".
    if (const std::optional<QString> answer = read(verb, widget, text))
        return *answer;
    return work(verb, widget, text);
}

QString FloodMeter::work(const QString &verb, QWidget *widget, const QString &text)
{
    // The casts that fail give null, so a verb counts only together with a widget type it suits.
    auto *button = qobject_cast<QAbstractButton *>(widget);
    auto *combo = qobject_cast<QComboBox *>(widget);
    auto *edit = qobject_cast<QLineEdit *>(widget);
    auto *spin = qobject_cast<QSpinBox *>(widget);
    auto *slider = qobject_cast<QAbstractSlider *>(widget);
    if (verb == QLatin1String("check") && button) {
        // "check" only ever switches on, so repeating it is harmless, while "click" toggles a
        // checkable button each time. click() is used rather than setChecked() so that the clicked
        // signal is emitted too.
        if (!button->isChecked())
            button->click();
    } else if (verb == QLatin1String("click") && button) {
        button->click();
    } else if (verb == QLatin1String("close") && combo) {
        combo->hidePopup();
    } else if (verb == QLatin1String("set") && combo) {
        combo->setEditText(text);
    } else if (verb == QLatin1String("set") && edit) {
        edit->setText(text);
    } else if (verb == QLatin1String("value") && spin) {
        // Text that is no number becomes 0, and the spin box then holds the value within its own
        // range.
        spin->setValue(text.toInt());
    } else if (verb == QLatin1String("value") && slider) {
        slider->setValue(text.toInt());
    } else {
        return QStringLiteral("unknown");
    }
    return QStringLiteral("ok");
}

// What a widget holds, or nothing for a verb that reads none.
std::optional<QString> FloodMeter::read(const QString &verb, QWidget *widget, const QString &text)
{
    if (verb == QLatin1String("text"))
        return shownText(widget);
    if (verb != QLatin1String("count") && verb != QLatin1String("has"))
        return std::nullopt;
    const std::optional<QStringList> texts = entryTexts(widget);
    if (!texts)
        return std::nullopt;
    // The two figures differ when entries repeat: "a", "a", "b" gives items=3 distinct=2.
    if (verb == QLatin1String("count")) {
        return QStringLiteral("items=%1 distinct=%2")
            .arg(texts->size())
            .arg(QSet<QString>(texts->cbegin(), texts->cend()).size());
    }
    const bool held = std::any_of(texts->cbegin(), texts->cend(),
                                  [&text](const QString &entry) { return entry.contains(text); });
    return held ? QStringLiteral("yes") : QStringLiteral("no");
}

std::optional<QString> FloodMeter::shownText(const QWidget *widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(widget))
        return label->text();
    if (const auto *button = qobject_cast<const QAbstractButton *>(widget))
        return button->text();
    if (const auto *edit = qobject_cast<const QLineEdit *>(widget))
        return edit->text();
    return std::nullopt;
}

// A combo box's items or a tree's top-level entries.
std::optional<QStringList> FloodMeter::entryTexts(const QWidget *widget)
{
    // An empty list is still an answer (items=0, or "no"), unlike the empty optional for a widget
    // of another type.
    QStringList texts;
    if (const auto *combo = qobject_cast<const QComboBox *>(widget)) {
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
    } else if (const auto *tree = qobject_cast<const QTreeWidget *>(widget)) {
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            texts << tree->topLevelItem(i)->text(0);
    } else {
        return std::nullopt;
    }
    return texts;
}

// What the process and its windows show, or nothing for a verb about one widget.
std::optional<QString> FloodMeter::windows(const QString &verb)
{
    const QWidgetList tops = QApplication::topLevelWidgets();
    if (verb == QLatin1String("size")) {
        // The exact window type leaves out dialogs, popups and tool tips, which are top-level
        // widgets as well.
        const auto main = std::find_if(tops.cbegin(), tops.cend(), [](const QWidget *w) {
            return w->isVisible() && w->windowType() == Qt::Window;
        });
        if (main == tops.cend())
            return QStringLiteral("none");
        return QStringLiteral("%1x%2").arg((*main)->width()).arg((*main)->height());
    }
    if (verb == QLatin1String("dialogs")) {
        const auto open = std::count_if(tops.cbegin(), tops.cend(), [](const QWidget *w) {
            return w->isVisible() && qobject_cast<const QDialog *>(w);
        });
        return QString::number(open);
    }
    if (verb == QLatin1String("pid"))
        return QString::number(QCoreApplication::applicationPid());
    if (verb == QLatin1String("closewindow")) {
        // The same choice as for "size". The window is also the context of the queued close, so if
        // it is destroyed first the call is dropped.
        const auto main = std::find_if(tops.cbegin(), tops.cend(), [](const QWidget *w) {
            return w->isVisible() && w->windowType() == Qt::Window;
        });
        if (main == tops.cend())
            return QStringLiteral("none");
        // After the answer has gone out, as the window's close button would.
        QTimer::singleShot(0, *main, &QWidget::close);
        return QStringLiteral("ok");
    }
    return std::nullopt;
}

// Counts the paints of the list's viewport, which is where its rows are drawn.
bool FloodMeter::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only counted and then passed on; swallowing it would keep the rows from being
    // drawn.
    if (watched == m_paintWatch && event->type() == QEvent::Paint)
        ++m_paints;
    return QObject::eventFilter(watched, event);
}

void FloodMeter::reset()
{
    // The tick clock and its due time run on, so a stall under way during the reset is counted in
    // the new figures. The count kept by watch() is left alone too.
    m_lateNs.clear();
    m_added = 0;
    m_paints = 0;
    // Without this each reset would add another connection, and every row would be counted several
    // times.
    disconnect(m_listWatch);
    if (auto *list = qobject_cast<QTreeWidget *>(find(listName))) {
        if (m_paintWatch != list->viewport()) {
            m_paintWatch = list->viewport();
            m_paintWatch->installEventFilter(this);
        }
        // Insertions are added up, so the figure keeps growing even when old entries are removed
        // from the list. Only top-level rows have an invalid parent; rows 5 to 7 count as 3.
        m_listWatch = connect(list->model(), &QAbstractItemModel::rowsInserted, this,
                              [this](const QModelIndex &parent, int first, int last) {
                                  if (!parent.isValid())
                                      m_added += last - first + 1;
                              });
    }
}

// Only entries without children are read: a dump's text would be rendered whole for it.
QString FloodMeter::watch(const QString &text)
{
    // One text is watched at a time: a new watch drops the old connection and starts from 0.
    // Entries already in the list are not counted.
    m_seen = 0;
    disconnect(m_messageWatch);
    auto *list = qobject_cast<QTreeWidget *>(find(listName));
    if (!list)
        return QStringLiteral("missing ") + listName;
    m_messageWatch
        = connect(list->model(), &QAbstractItemModel::rowsInserted, this,
                  [this, list, text](const QModelIndex &parent, int first, int last) {
                      // An entry is judged once, as it stands when its row is inserted; children
                      // or text it gains later do not change the count.
                      for (int row = first; row <= last && !parent.isValid(); ++row) {
                          const QTreeWidgetItem *entry = list->topLevelItem(row);
                          if (entry && entry->childCount() == 0 && entry->text(0).contains(text))
                              ++m_seen;
                      }
                  });
    return QStringLiteral("ok");
}

// Reading the figures does not clear them; that is left to reset(). A missing counter shows as "?"
// and a missing list as -1, which keeps it apart from an empty list. "entries" is what the list
// holds now, "added" what has come in since the reset.
QString FloodMeter::report() const
{
    const auto *counter = qobject_cast<QLabel *>(find(counterName));
    const auto *list = qobject_cast<QTreeWidget *>(find(listName));
    const qint64 maxNs
        = m_lateNs.empty() ? 0 : *std::max_element(m_lateNs.cbegin(), m_lateNs.cend());
    return QStringLiteral(
               "recv=%1 entries=%2 added=%3 ticks=%4 paints=%5 p50_ms=%6 p95_ms=%7 max_ms=%8")
        .arg(counter ? counter->text() : QStringLiteral("?"))
        .arg(list ? list->topLevelItemCount() : -1)
        .arg(m_added)
        .arg(m_lateNs.size())
        .arg(m_paints)
        .arg(percentileMs(m_lateNs, 0.5), 0, 'f', 2)
        .arg(percentileMs(m_lateNs, 0.95), 0, 'f', 2)
        .arg(maxNs / nsPerMs, 0, 'f', 2);
}

// Ticks a checkable action of a menu, as choosing it from the menu would.
QString FloodMeter::checkAction(const QString &name)
{
    // Every widget is visited anyway, so looking at direct children is enough. The action must
    // therefore have a widget as its parent to be found.
    for (const QWidget *widget : QApplication::allWidgets()) {
        if (auto *action = widget->findChild<QAction *>(name, Qt::FindDirectChildrenOnly)) {
            if (!action->isChecked())
                action->trigger();
            return QStringLiteral("ok");
        }
    }
    return QStringLiteral("missing ") + name;
}

// Hidden widgets are found as well. The order of allWidgets() is not specified, so a name borne by
// two widgets may give either one.
QWidget *FloodMeter::find(const QString &name)
{
    const QWidgetList widgets = QApplication::allWidgets();
    const auto found = std::find_if(widgets.cbegin(), widgets.cend(),
                                    [&name](const QWidget *w) { return w->objectName() == name; });
    return found != widgets.cend() ? *found : nullptr;
}
