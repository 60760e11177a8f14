// Paints and sizes the log list's rows from the start of each entry's text, shaping each once.
#include "entrydelegate.h"

#include "logentryitem.h"

#include <QApplication>
#include <QPainter>

#include <algorithm>
#include <iterator>

namespace {

// Characters of an entry handed to its row; an item's head is one longer, to tell a cut text.
constexpr int rowTextLimit = LogEntryItem::headLength - 1;

// The styles whose item painting is Qt's common one, which RowLayout lays out as they would.
constexpr const char *commonStyles[] = {"QFusionStyle", "QWindowsStyle"};

// The log's items hold nothing but their text, of which only the head is asked for: the base
// would ask for the whole text, rendering a whole dump at every paint. False for an item that
// has no head, which the base then describes.
bool takeHead(QStyleOptionViewItem *option, const QModelIndex &index)
{
    const QVariant head = index.data(LogEntryItem::HeadRole);
    if (!head.isValid())
        return false;
    option->index = index;
    option->features |= QStyleOptionViewItem::HasDisplay;
    option->text = head.toString();
    option->styleObject = nullptr; // as the base does: no style animations in item views
    return true;
}

// A row shows one elided line of its entry, but eliding lays out the whole text first: for a
// 64 KiB dump that takes seconds per paint. A row gets at most rowTextLimit characters, more than
// fit in a row on a wide screen.
void cut(QStyleOptionViewItem *option)
{
    if (option->text.size() > rowTextLimit) {
        option->text.truncate(rowTextLimit);
        option->text += QChar(0x2026); // horizontal ellipsis
    }
}

} // namespace

void EntryDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    if (!takeHead(option, index))
        QStyledItemDelegate::initStyleOption(option, index);
    cut(option);
}

// The style paints the row without its text, which comes from the row's kept layout; then the
// focus frame, which the style draws over the text.
void EntryDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    if (!takeHead(&opt, index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    cut(&opt);
    QStyle *style = styleOf(opt);
    if (!paintsTextAsCommonStyle(opt, style)) {
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        return;
    }
    QStyleOptionViewItem bare = opt;
    bare.text.clear();
    bare.state &= ~QStyle::State_HasFocus;
    style->drawControl(QStyle::CE_ItemViewItem, &bare, painter, opt.widget);
    painter->save();
    painter->setClipRect(opt.rect);
    drawText(painter, opt, style);
    if (opt.state & QStyle::State_HasFocus)
        drawFocus(painter, opt, style);
    painter->restore();
}

QSize EntryDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    if (!takeHead(&opt, index))
        return QStyledItemDelegate::sizeHint(option, index);
    const QVariant fixed = index.data(Qt::SizeHintRole);
    if (fixed.isValid())
        return fixed.toSize();
    cut(&opt);
    QStyle *style = styleOf(opt);
    RowCache::Row &row = m_rows.row(opt, style);
    if (!row.hint.isValid() || row.hintWidth != opt.rect.width()) {
        row.hint = style->sizeFromContents(QStyle::CT_ItemViewItem, &opt, QSize(), opt.widget);
        row.hintWidth = opt.rect.width();
    }
    return row.hint;
}

QStyle *EntryDelegate::styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

// The common style puts the text in the whole item, less its margins, when the item has no check
// box or icon and its selection covers it all; other layouts and styles paint the text
// themselves.
bool EntryDelegate::paintsTextAsCommonStyle(const QStyleOptionViewItem &option, const QStyle *style)
{
    const char *name = style->metaObject()->className();
    const bool common
        = std::any_of(std::begin(commonStyles), std::end(commonStyles),
                      [name](const char *known) { return qstrcmp(name, known) == 0; });
    return common && option.showDecorationSelected
        && !(option.features
             & (QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration))
        && (option.decorationPosition == QStyleOptionViewItem::Left
            || option.decorationPosition == QStyleOptionViewItem::Right)
        && !(option.state & QStyle::State_Editing);
}

void EntryDelegate::drawText(QPainter *painter, const QStyleOptionViewItem &option,
                             QStyle *style) const
{
    QPalette::ColorGroup group
        = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->setPen(option.palette.color(
        group, option.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget) + 1;
    const QRect box = option.rect.adjusted(margin, 0, -margin, 0);
    m_rows.layout(option, style, box.size()).draw(painter, box.topLeft());
}

void EntryDelegate::drawFocus(QPainter *painter, const QStyleOptionViewItem &option, QStyle *style)
{
    QStyleOptionFocusRect focus;
    focus.QStyleOption::operator=(option);
    focus.rect = option.rect;
    focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
    const QPalette::ColorGroup group
        = option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    focus.backgroundColor = option.palette.color(
        group, option.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
    style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, option.widget);
}
