// Tests of the log list's row delegate: rows look as the style alone paints them, and what it
// keeps of a row follows every change that alters how the row is shaped.
#include "entrydelegate.h"
#include "logentry.h"
#include "logentryitem.h"
#include "rowcache.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPainter>
#include <QStyleFactory>
#include <QTest>
#include <QTreeWidget>

#include <memory>

namespace {

const QDateTime stamp(QDate(2024, 3, 5), QTime(12, 34, 56, 789));
const QString title = QStringLiteral("[UDP]198.51.100.2:10061 --->");

// The row delegate as it was before it kept anything: the style shapes the head at every call.
class StyleAlone : public EntryDelegate
{
public:
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        QStyledItemDelegate::paint(painter, option, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return QStyledItemDelegate::sizeHint(option, index);
    }
};

// The entry list with the options the view hands its delegate.
class EntryList : public QTreeWidget
{
public:
    using QTreeWidget::indexFromItem;
    using QTreeWidget::viewOptions;
};

QByteArray printable(int size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (int i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(' ' + i % 95);
    return bytes;
}

// Rows of every kind that shape differently: wrapped and cut, a word wider than the row, line
// breaks, other scripts, right to left, a character Qt reads as a variant mark, nothing at all,
// and a text longer than a row is given.
QList<LogEntry> entries()
{
    const auto dump = [](const QByteArray &bytes) {
        return LogEntry::dumpAt(stamp, title, bytes.constData(),
                                static_cast<quint32>(bytes.size()));
    };
    return {
        LogEntry::messageAt(stamp, "TCP connection to 198.51.100.2:10061 opened!"),
        dump(printable(1400)),
        dump(QByteArray(600, 'x')),
        dump("line one\nline two\r\nline three"),
        LogEntry::messageAt(stamp,
                            QString("two") + QChar::LineSeparator + "lines "
                                + QString("wrapped ").repeated(40)),
        LogEntry::messageAt(stamp, QString::fromUtf8("接收数据 通道 长度 校验正确 ").repeated(12)),
        dump(QString::fromUtf8("שלום עולם مرحبا بالعالم ").repeated(10).toUtf8()),
        dump("mark \xC2\x9C" + QByteArray(200, 'y') + "\xC2\x9C end"),
        dump(QByteArray()),
        LogEntry::messageAt(stamp, QString("word ").repeated(200))};
}

// The workbench's entry list, filled with entries() and their payload rows, one row selected
// and another current with the keyboard focus.
struct Pane
{
    explicit Pane(int width)
    {
        list.setHeaderHidden(true);
        list.header()->setStretchLastSection(true);
        list.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list.setEditTriggers(QAbstractItemView::NoEditTriggers);
        list.setSelectionMode(QAbstractItemView::SingleSelection);
        list.setSelectionBehavior(QAbstractItemView::SelectRows);
        list.setWordWrap(true);
        for (const LogEntry &entry : entries()) {
            auto *item = new LogEntryItem(entry, LogEntryItem::Text);
            if (entry.isDump())
                item->addChild(new LogEntryItem(entry, LogEntryItem::Payload));
            list.addTopLevelItem(item);
            item->setExpanded(true);
        }
        list.resize(width, 700);
        list.show();
        list.activateWindow();
        list.setFocus();
        list.topLevelItem(1)->setSelected(true);
        list.setCurrentItem(list.topLevelItem(3), 0, QItemSelectionModel::NoUpdate);
    }

    // The list as the delegate paints it, at the given device pixel ratio.
    QImage render(QAbstractItemDelegate *delegate, qreal ratio)
    {
        list.setItemDelegate(delegate);
        list.doItemsLayout();
        QImage image(list.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        list.render(&image);
        return image;
    }

    // Where each row lies, which follows from the delegate's size hints.
    QList<QRect> rowRects() const
    {
        QList<QRect> rects;
        for (QTreeWidgetItemIterator it(const_cast<EntryList *>(&list)); *it; ++it)
            rects << list.visualItemRect(*it);
        return rects;
    }

    // The delegate's size hints for every row at the given widths, where the style wraps the
    // text; -1, no width, is what the view asks.
    QList<QSize> sizeHints(const QAbstractItemDelegate &delegate, const QList<int> &widths) const
    {
        QList<QSize> hints;
        for (QTreeWidgetItemIterator it(const_cast<EntryList *>(&list)); *it; ++it) {
            const QModelIndex index = list.indexFromItem(*it);
            for (int width : widths) {
                QStyleOptionViewItem option = list.viewOptions();
                if (width < 0)
                    option.rect.setWidth(width); // as the view sizes a row
                else
                    option.rect = QRect(0, 0, width, 1);
                hints << delegate.sizeHint(option, index);
            }
        }
        return hints;
    }

    EntryList list;
};

// The view's own question last, so that what the delegate keeps is what the view asks for next.
const QList<int> hintWidths {150, 500, -1};

// Paints the pane with both delegates and compares; the images go to files when they differ.
void compareWithStyle(Pane &pane, EntryDelegate &kept, qreal ratio, const char *what)
{
    StyleAlone alone;
    const QImage expected = pane.render(&alone, ratio);
    const QList<QRect> expectedRects = pane.rowRects();
    const QImage painted = pane.render(&kept, ratio);
    QCOMPARE(pane.rowRects(), expectedRects);
    QCOMPARE(pane.sizeHints(kept, hintWidths), pane.sizeHints(alone, hintWidths));
    if (painted != expected) {
        const QString base = QDir::temp().filePath(QString("tst_entrydelegate-%1-%2")
                                                       .arg(QTest::currentDataTag(), what)
                                                       .replace(' ', '_'));
        expected.save(base + "-style.png");
        painted.save(base + "-kept.png");
        QFAIL(qPrintable(
            QString("%1: the rows differ from the style's; see %2-*.png").arg(what, base)));
    }
}

} // namespace

class TestEntryDelegate : public QObject
{
    Q_OBJECT

private slots:
    void paintsAsTheStyleAlone_data();
    void paintsAsTheStyleAlone();
    void followsChanges_data();
    void followsChanges();
    void keepsWhatDidNotChange_data();
    void keepsWhatDidNotChange();
    void shapesAgainWhatChanged_data();
    void shapesAgainWhatChanged();
};

void TestEntryDelegate::paintsAsTheStyleAlone_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("width");
    QTest::addColumn<qreal>("ratio");

    for (const char *style : {"Fusion", "Windows"}) {
        for (int width : {640, 250}) {
            for (qreal ratio : {1.0, 2.0}) {
                QTest::addRow("%s, %d wide, %gx", style, width, ratio)
                    << QString(style) << width << ratio;
            }
        }
    }
}

// Painted twice: the first paint makes what the second one only reuses.
void TestEntryDelegate::paintsAsTheStyleAlone()
{
    QFETCH(QString, style);
    QFETCH(int, width);
    QFETCH(qreal, ratio);

    std::unique_ptr<QStyle> look(QStyleFactory::create(style));
    QVERIFY(look);
    Pane pane(width);
    pane.list.setStyle(look.get());
    QVERIFY(QTest::qWaitForWindowActive(&pane.list));
    EntryDelegate kept;
    compareWithStyle(pane, kept, ratio, "first");
    compareWithStyle(pane, kept, ratio, "again");
}

void TestEntryDelegate::followsChanges_data()
{
    QTest::addColumn<QString>("change");

    for (const char *change : {"text", "column width", "font", "style", "palette", "right to left",
                               "elide mode", "no wrapping", "inactive"})
        QTest::newRow(change) << QString(change);
}

// The delegate has sized and painted every row; then something changes, and the rows must
// follow it as the style alone would.
void TestEntryDelegate::followsChanges()
{
    QFETCH(QString, change);

    Pane pane(500);
    QVERIFY(QTest::qWaitForWindowActive(&pane.list));
    EntryDelegate kept;
    compareWithStyle(pane, kept, 1, "before");

    std::unique_ptr<QStyle> windows(QStyleFactory::create("Windows"));
    QWidget other;
    if (change == "text") {
        QTreeWidgetItem *item = pane.list.topLevelItem(0);
        auto *changing = new QTreeWidgetItem;
        changing->setData(0, LogEntryItem::HeadRole, item->text(0));
        pane.list.insertTopLevelItem(0, changing);
        compareWithStyle(pane, kept, 1, "same text");
        changing->setData(0, LogEntryItem::HeadRole,
                          QString(QString("now ") + QChar::LineSeparator + "two lines"));
    } else if (change == "column width") {
        pane.list.resize(300, pane.list.height());
    } else if (change == "font") {
        QFont font = pane.list.font();
        font.setPointSizeF(font.pointSizeF() * 1.5);
        pane.list.setFont(font);
    } else if (change == "style") {
        pane.list.setStyle(windows.get());
    } else if (change == "palette") {
        QPalette palette = pane.list.palette();
        palette.setColor(QPalette::Text, Qt::darkGreen);
        palette.setColor(QPalette::HighlightedText, Qt::yellow);
        palette.setColor(QPalette::Highlight, Qt::darkRed);
        pane.list.setPalette(palette);
    } else if (change == "right to left") {
        pane.list.setLayoutDirection(Qt::RightToLeft);
    } else if (change == "elide mode") {
        pane.list.setTextElideMode(Qt::ElideMiddle);
    } else if (change == "no wrapping") {
        pane.list.setWordWrap(false);
    } else if (change == "inactive") {
        QPalette palette = pane.list.palette();
        palette.setColor(QPalette::Inactive, QPalette::Text, Qt::darkBlue);
        palette.setColor(QPalette::Inactive, QPalette::HighlightedText, Qt::cyan);
        pane.list.setPalette(palette);
        compareWithStyle(pane, kept, 1, "active");
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
    }
    compareWithStyle(pane, kept, 1, "after");
}

// A row of the log in a two-line box of a 300-pixel list, as a cache gets it.
struct Shaping
{
    Shaping()
    {
        list.setWordWrap(true);
        option = list.viewOptions();
        // A word wider than the row, then words that wrap.
        option.text
            = QString("0123456789").repeated(10) + QString(" a row of the log").repeated(20);
        option.rect = QRect(0, 0, 300, 42);
    }

    EntryList list;
    std::unique_ptr<QStyle> style {QStyleFactory::create("Fusion")};
    QStyleOptionViewItem option;
    QSize box {294, 42};
};

QImage painted(const RowLayout &layout)
{
    QImage image(layout.box() + QSize(20, 20), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    layout.draw(&painter, QPoint(10, 10));
    return image;
}

void TestEntryDelegate::keepsWhatDidNotChange_data()
{
    QTest::addColumn<QString>("change");

    for (const char *change :
         {"nothing", "another row", "selection and focus", "colours", "place in the list"})
        QTest::newRow(change) << QString(change);
}

// Painting a row again, whatever else changed that does not shape it, shapes nothing.
void TestEntryDelegate::keepsWhatDidNotChange()
{
    QFETCH(QString, change);

    Shaping row;
    RowCache cache;
    const RowLayout *first = &cache.layout(row.option, row.style.get(), row.box);
    if (change == "another row") {
        QStyleOptionViewItem other = row.option;
        other.text = "another row";
        cache.layout(other, row.style.get(), row.box);
    } else if (change == "selection and focus") {
        row.option.state |= QStyle::State_Selected | QStyle::State_HasFocus;
    } else if (change == "colours") {
        row.option.palette.setColor(QPalette::Text, Qt::red);
    } else if (change == "place in the list") {
        row.option.rect.moveTo(40, 400);
    }
    QCOMPARE(&cache.layout(row.option, row.style.get(), row.box), first);
}

void TestEntryDelegate::shapesAgainWhatChanged_data()
{
    QTest::addColumn<QString>("change");

    for (const char *change :
         {"text", "box", "font", "direction", "alignment", "elide mode", "no wrapping"})
        QTest::newRow(change) << QString(change);
}

// A row whose shaping changed is laid out as a cache that never saw it would lay it out.
void TestEntryDelegate::shapesAgainWhatChanged()
{
    QFETCH(QString, change);

    Shaping row;
    RowCache cache;
    const QImage before = painted(cache.layout(row.option, row.style.get(), row.box));
    if (change == "text")
        row.option.text.prepend("changed ");
    else if (change == "box")
        row.box = QSize(200, 63);
    else if (change == "font")
        row.option.font.setBold(true);
    else if (change == "direction")
        row.option.direction = Qt::RightToLeft;
    else if (change == "alignment")
        row.option.displayAlignment = Qt::AlignRight | Qt::AlignBottom;
    else if (change == "elide mode")
        row.option.textElideMode = Qt::ElideLeft;
    else if (change == "no wrapping")
        row.option.features &= ~QStyleOptionViewItem::WrapText;
    const QImage after = painted(cache.layout(row.option, row.style.get(), row.box));
    RowCache fresh;
    QCOMPARE(after, painted(fresh.layout(row.option, row.style.get(), row.box)));
    QVERIFY2(after != before, "the change shows nowhere: it tests nothing");
}

QTEST_MAIN(TestEntryDelegate)
#include "tst_entrydelegate.moc"
