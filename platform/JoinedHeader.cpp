// The list header that draws a caption split over two columns as one word.
#include "platform/JoinedHeader.h"

#include <QPainter>
#include <QStyleOptionHeader>

namespace ven {

JoinedHeader::JoinedHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {}

QString JoinedHeader::caption(int logical) const
{
    return model() ? model()->headerData(logical, orientation(), Qt::DisplayRole).toString() : QString();
}

std::pair<int, int> JoinedHeader::joinedWith(int logical) const
{
    // A caption that starts with a small letter continues the word the
    // column shown before it ends with.
    auto continues = [this](int first, int second) {
        if (first < 0 || second < 0 || isSectionHidden(first) || isSectionHidden(second))
            return false;
        const QString a = caption(first), b = caption(second);
        return !a.isEmpty() && !b.isEmpty() && a.back().isLetter() && b.front().isLower();
    };
    const int v = visualIndex(logical);
    if (v < 0)
        return {logical, logical};
    const int before = v > 0 ? logicalIndex(v - 1) : -1, after = v + 1 < count() ? logicalIndex(v + 1) : -1;
    if (continues(before, logical))
        return {before, logical};
    if (continues(logical, after))
        return {logical, after};
    return {logical, logical};
}

void JoinedHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    const auto [first, last] = joinedWith(logical);
    if (first == last)
        return QHeaderView::paintSection(painter, rect, logical);
    // Each of the two draws the whole: whichever the paint event reaches,
    // the word shows whole and without a border inside it.
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = QRect(sectionViewportPosition(first), rect.y(), sectionSize(first) + sectionSize(last), rect.height());
    opt.section = first;
    opt.text = caption(first) + caption(last);
    opt.textAlignment = defaultAlignment();
    opt.position = QStyleOptionHeader::Middle;
    opt.state |= QStyle::State_Enabled;
    if (isEnabled())
        opt.state |= QStyle::State_Active;
    painter->save();
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
}

} // namespace ven
