// Keeps a list's row sizes and text layouts from one paint to the next.
#include "rowcache.h"

#include <QStyle>
#include <QWidget>

namespace {

// The features that change how a text is measured or laid out.
constexpr QStyleOptionViewItem::ViewItemFeatures shapingFeatures = QStyleOptionViewItem::WrapText
    | QStyleOptionViewItem::HasDisplay | QStyleOptionViewItem::HasCheckIndicator
    | QStyleOptionViewItem::HasDecoration;

} // namespace

bool RowCache::Look::operator==(const Look &other) const
{
    return dpi == other.dpi && style == other.style && direction == other.direction
        && alignment == other.alignment && elideMode == other.elideMode
        && features == other.features && font == other.font;
}

// A font compares equal whatever screen it is for, so the resolution is part of the look.
RowCache::Look RowCache::lookOf(const QStyleOptionViewItem &option, const QStyle *style)
{
    return {option.font,
            option.widget ? option.widget->logicalDpiY() : 0,
            style,
            option.direction,
            option.displayAlignment,
            option.textElideMode,
            option.features & shapingFeatures};
}

RowCache::Row &RowCache::row(const QStyleOptionViewItem &option, const QStyle *style)
{
    const Look look = lookOf(option, style);
    if (!(look == m_look)) {
        m_rows.clear();
        m_look = look;
    }
    if (Row *row = m_rows.object(option.text))
        return *row;
    auto *row = new Row;
    m_rows.insert(option.text, row);
    return *row;
}

const RowLayout &RowCache::layout(const QStyleOptionViewItem &option, const QStyle *style,
                                  QSize box)
{
    Row &shaped = row(option, style);
    if (!shaped.layout || shaped.layout->box() != box) {
        QTextOption textOption;
        textOption.setWrapMode(option.features & QStyleOptionViewItem::WrapText
                                   ? QTextOption::WordWrap
                                   : QTextOption::ManualWrap);
        textOption.setTextDirection(option.direction);
        textOption.setAlignment(QStyle::visualAlignment(option.direction, option.displayAlignment));
        shaped.layout = std::make_unique<RowLayout>(option.text, option.font, textOption, box,
                                                    option.displayAlignment, option.textElideMode);
    }
    return *shaped.layout;
}
