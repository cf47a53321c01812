// The browse list's keys: the locator typed into the list, and the moves and
// resizes of its view after which it reads rows or places its scroll bar.
#include "platform/BrowseKeyFilter.h"

#include "platform/Clock.h"
#include "platform/Picture.h"

#include <QKeyEvent>
#include <QScrollBar>

namespace ven {

bool BrowseList::KeyFilter::eventFilter(QObject* o, QEvent* e)
{
    // A list grown with its window reads the rows it now shows, once its
    // viewport has its new height.
    if (o == list_->placeBar_ || (list_->view_ && o == list_->view_->verticalScrollBar())) {
        if (e->type() == QEvent::Show || e->type() == QEvent::Hide || e->type() == QEvent::Move
            || e->type() == QEvent::Resize)
            list_->syncPlaceBar();
        return false;
    }
    if (e->type() == QEvent::Resize && o != parent())
        list_->ensureRows();
    return o == parent() && e->type() == QEvent::KeyPress && list_->keyFilter(static_cast<QKeyEvent*>(e));
}

void BrowseList::locate(const QString& text)
{
    if (!view_ || detached_ || orders_.empty())
        return;
    const Order& o = orders_[std::clamp(order_, 0, int(orders_.size()) - 1)];
    if (o.locatorField < 0)
        return;
    // A date is found once the text reads as one; until then (a date still
    // being typed) the list stays where it is.
    std::optional<Value> date;
    if (const QString pic = datePictureOf(o.locatorField); !pic.isEmpty()) {
        const std::optional<int32_t> day = parseDateAnySeparator(Picture::parse(pic), text);
        if (!day)
            return;
        date = Value(int64_t(*day));
    }
    // The probe: range values, the typed text, then the lowest values.
    Record probe(&def_);
    probe.clear();
    if (o.key >= 0) {
        for (const KeyPart& p : def_.keys[o.key].parts) {
            auto g = std::find_if(ranges_.begin(), ranges_.end(), [&](const BrowseModel::Range& r) { return r.field == p.field; });
            if (g != ranges_.end())
                probe.setValue(p.field, p.descending ? g->high : g->low);
            else if (p.field == o.locatorField && date)
                probe.setValue(p.field, *date);
            else if (p.field == o.locatorField)
                probe.set(p.field, text);
            else
                probe.setValue(p.field, typeBound(def_.fields[p.field], p.descending));
        }
    }
    filling_ = true;
    model_->loadFrom(probe, pageRows() * 2);
    filling_ = false;
    // The located row: the first at or after the text (the last when none is).
    const FieldType t = def_.fields[o.locatorField].type;
    int target = model_->rowCount() - 1;
    for (int r = 0; r < model_->rowCount(); ++r)
        if (compareValues(t, model_->row(r)->rec.value(o.locatorField), date ? *date : Value(text)) >= 0) {
            target = r;
            break;
        }
    locating_ = true;
    selectRow(target, QAbstractItemView::PositionAtTop);
    locating_ = false;
}

QString BrowseList::datePictureOf(int field) const
{
    if (auto own = datePictures_.find(uint16_t(field)); own != datePictures_.end())
        return own->second;
    for (const BrowseColumn& c : model_->columns())
        if (c.field == field && Picture::parse(c.picture).kind == Picture::Kind::Date)
            return c.picture;
    return {};
}

bool BrowseList::keyFilter(QKeyEvent* e)
{
    const int key = e->key();
    if (key == Qt::Key_Home || key == Qt::Key_End) {
        filling_ = true;
        if (key == Qt::Key_Home)
            model_->loadFromStart(pageRows() * 2);
        else
            model_->loadFromEnd(pageRows() * 2);
        filling_ = false;
        selectRow(key == Qt::Key_Home ? 0 : model_->rowCount() - 1);
        ensureRows();
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && owner().REQUEST == SelectRecord) {
        press(buttons_.select);
        return true;
    }
    if (key == Qt::Key_Backspace && !locator_.isEmpty()) {
        locator_.chop(1);
        locate(locator_);
        return true;
    }
    const QString text = e->text();
    if (!text.isEmpty() && text[0].isPrint() && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const Order* o = orders_.empty() ? nullptr : &orders_[std::clamp(order_, 0, int(orders_.size()) - 1)];
        if (!o || o->locatorField < 0)
            return false;
        // Keys typed in a row make one text; after a pause typing starts
        // a new one, so that "12" now and "5" later find 12 and then 5.
        const QDateTime now = clock().now();
        if (locatorTyped_.isValid() && locatorTyped_.msecsTo(now) > kLocatorPause)
            locator_.clear();
        locatorTyped_ = now;
        const QString keep = locator_ + text;
        locate(keep);
        locator_ = keep;
        return true;
    }
    return false;
}

} // namespace ven
