// The place bar: the list's scroll bar over the whole key order, standing
// for the top row's place in it; dragging it reads the rows there.
#include "platform/BrowseList.h"
#include "platform/ControlWidgets.h"

#include <QScrollBar>
#include <QTimer>

#include <algorithm>

namespace ven {

void BrowseList::syncPlaceBar()
{
    if (!view_ || !placeBar_ || detached_ || placing_)
        return;
    QScrollBar* sb = view_->verticalScrollBar();
    if (!sb->isVisible() || model_->rowCount() == 0) {
        placeBar_->hide();
        return;
    }
    placing_ = true;
    placeBar_->setGeometry(sb->geometry());
    const int page = std::max(1, sb->pageStep());
    const int top = std::max(0, view_->rowAt(0));
    const int64_t places = model_->places();
    const std::optional<int64_t> topPlace = model_->placeOf(top);
    if (places < 0) {
        // Not counted yet: the bar stands for the rows read until it is.
        placeBar_->setRange(sb->minimum(), sb->maximum());
        placeBar_->setPageStep(page);
        placeBar_->setValue(sb->value());
    } else {
        // At the ends of the view the bar is at its ends, whatever the estimate.
        const int most = int(std::min<int64_t>(std::max<int64_t>(0, places - page), INT_MAX));
        placeBar_->setRange(0, most);
        placeBar_->setPageStep(page);
        if (model_->atEnd() && sb->value() >= sb->maximum())
            placeBar_->setValue(most);
        else if (model_->atStart() && sb->value() == 0)
            placeBar_->setValue(0);
        else if (topPlace)
            placeBar_->setValue(int(std::min<int64_t>(*topPlace, most)));
    }
    placeBar_->setSingleStep(1);
    placeBar_->raise();
    placeBar_->show();
    placing_ = false;
    if (!model_->placesCurrent() && !countEnded_)
        countPlacesSoon();
}

void BrowseList::countPlacesSoon()
{
    if (countPending_)
        return;
    // Counting waits until the rows are shown: it never holds up a page.
    countPending_ = true;
    placeBar_->setProperty("counting", true);
    QTimer::singleShot(0, model_, [this] {
        countPending_ = false;
        if (!view_ || !placeBar_ || detached_ || model_->rowCount() == 0) {
            if (placeBar_)
                placeBar_->setProperty("counting", false);
            return;
        }
        // One stretch at a time, each in its own turn of the events. A
        // count that has ended is not begun again by the bar it shows.
        const bool more = model_->countStep();
        countEnded_ = !more;
        syncPlaceBar();
        countEnded_ = false;
        if (more)
            countPlacesSoon();
        else
            placeBar_->setProperty("counting", false);
    });
}

void BrowseList::goToPlace(int place)
{
    if (placing_ || filling_ || detached_ || !view_)
        return;
    QScrollBar* sb = view_->verticalScrollBar();
    const int page = std::max(1, sb->pageStep());
    if (model_->places() < 0) {
        sb->setValue(place);  // not counted yet: the bar stands for the rows read
        return;
    }
    const int top = std::max(0, view_->rowAt(0));
    const std::optional<int64_t> topPlace = model_->placeOf(top);
    const int64_t row = topPlace ? top + (place - *topPlace) : -1;
    const int most = placeBar_->maximum();
    placing_ = true;
    if (place <= 0 || place >= most) {
        // The ends of the track are the ends of the view, as Home and End.
        const bool end = place > 0;
        if (!(end ? model_->atEnd() : model_->atStart())) {
            filling_ = true;
            end ? model_->loadFromEnd(pageRows() * 2) : model_->loadFromStart(pageRows() * 2);
            filling_ = false;
            view_->setCurrentIndex(model_->index(end ? model_->rowCount() - 1 : 0, 0));
            static_cast<ListView*>(view_.data())->updateGeometries();
        }
        sb->setValue(end ? sb->maximum() : 0);
    } else if (row >= 0 && row + page <= model_->rowCount()) {
        // Within the rows loaded: the view scrolls to them.
        sb->setValue(int(row));
    } else {
        filling_ = true;
        const int at = model_->loadAtPlace(place, pageRows() * 2);
        filling_ = false;
        view_->setCurrentIndex(model_->index(at, 0));
        static_cast<ListView*>(view_.data())->updateGeometries();
        view_->scrollTo(model_->index(at, 0), QAbstractItemView::PositionAtTop);
    }
    placing_ = false;
    ensureRows();
    changed();
    // The bar stays where it was dragged while its thumb is held.
    if (!placeBar_->isSliderDown())
        syncPlaceBar();
}

} // namespace ven
