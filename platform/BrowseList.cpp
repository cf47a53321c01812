// The browse list: a window's list over a keyed file, its orders, ranges,
// buttons, popup menu and the forms it calls.
#include "platform/BrowseList.h"

#include "platform/BrowseDelegate.h"
#include "platform/BrowseKeyFilter.h"
#include "platform/ControlWidgets.h"
#include "platform/ErrorReporter.h"
#include "platform/Inspector.h"
#include "platform/ListFormat.h"
#include "platform/SettingsFile.h"
#include "platform/TellOnce.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QScrollBar>
#include <QTimer>

#include <algorithm>
#include <set>

namespace ven {

namespace {

std::map<const KeyedFile*, bool>& prepared()
{
    static std::map<const KeyedFile*, bool> m;
    return m;
}

std::set<uint16_t> autoNumberedFields(const FileDef& def)
{
    std::set<uint16_t> s;
    for (const KeyDef& k : def.keys)
        if (k.autoPart >= 0 && k.autoPart < int(k.parts.size()))
            s.insert(k.parts[k.autoPart].field);
    return s;
}

} // namespace

void markInsertPrepared(const KeyedFile& file, bool copy)
{
    prepared()[&file] = copy;
}

bool takeInsertPrepared(const KeyedFile& file, bool* copy)
{
    auto it = prepared().find(&file);
    if (it == prepared().end())
        return false;
    if (copy)
        *copy = it->second;
    prepared().erase(it);
    return true;
}

BrowseList::BrowseList(WindowController& owner, const FileDef& def, std::vector<BrowseColumn> columns, const QString& list)
    : WindowPart(owner), def_(def), listName_(list)
{
    for (const BrowseColumn& c : columns)
        widths_.push_back(c.width);
    model_ = new BrowseModel(def, std::move(columns), &owner);
    model_->store = [this](int row, const Record& edited, uint16_t field) { return storeRow(row, edited, field); };
    // A file that cannot be read through is told by name once, after the
    // read that met it (which may run inside a paint), and the window closes
    // rather than show a list that ends early as if complete.
    model_->setReadFailed([this, &owner](const Status& st) {
        if (readFailureTold_)
            return;
        readFailureTold_ = true;
        const QString why = !st.errorText.isEmpty() ? st.errorText : st.text;
        QTimer::singleShot(0, &owner, [&owner, label = QString::fromUtf8(def_.label), why] {
            errors().show(1, MessageArgs{label, why, {}, {}});
            owner.close(RequestCancelled);
        });
    });
    owner.openFile(def);
    view_ = owner.window().control(list).as<QTableView>();
    popup_ = new QMenu(&owner.window());
    popup_->setTitle(QStringLiteral("Browse Actions"));
    popup_->setObjectName(QStringLiteral("Browse Actions"));
    if (!view_)
        return;
    // A column is at least as wide as its picture's longest text, so dates,
    // times and numbers never show cut off, and as its caption.
    const DialogUnits& du = owner.window().units();
    for (int c = 0; c < int(widths_.size()); ++c) {
        const int need = columnWidth(view_, model_->columns()[c]);
        while (du.x(widths_[c]) < need)
            ++widths_[c];
    }
    view_->setModel(model_);
    view_->setItemDelegate(new Delegate(this, view_));
    QHeaderView* h = view_->horizontalHeader();
    h->setSectionsMovable(true);
    h->setStretchLastSection(false);
    for (int c = 0; c < int(widths_.size()); ++c)
        h->resizeSection(c, owner.window().units().x(widths_[c]));
    keyFilter_ = new KeyFilter(this, view_);
    view_->installEventFilter(keyFilter_);
    view_->viewport()->installEventFilter(keyFilter_);
    QObject::connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, model_, [this] { ensureRows(); });
    // In the box that holds the view's own bar, over it: the view raises
    // that box above its other children.
    placeBar_ = new QScrollBar(Qt::Vertical, view_->verticalScrollBar()->parentWidget());
    placeBar_->setObjectName(QStringLiteral("PlaceBar"));
    placeBar_->hide();
    view_->verticalScrollBar()->installEventFilter(keyFilter_);
    QObject::connect(view_->verticalScrollBar(), &QScrollBar::valueChanged, model_, [this] { syncPlaceBar(); });
    QObject::connect(view_->verticalScrollBar(), &QScrollBar::rangeChanged, model_, [this] { syncPlaceBar(); });
    QObject::connect(placeBar_, &QScrollBar::valueChanged, model_, [this](int v) { goToPlace(v); });
    QObject::connect(placeBar_, &QScrollBar::sliderReleased, model_, [this] { syncPlaceBar(); });
    QObject::connect(model_, &QAbstractItemModel::modelReset, model_, [this] { syncPlaceBar(); });
    QObject::connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, model_, [this] { changed(); });
    QObject::connect(view_, &QTableView::customContextMenuRequested, model_, [this](const QPoint& p) { showPopup(p); });
    const ProcedureTraits& t = owner.traits();
    if (t.format != FormatWay::None && t.formatList == formatList_) {
        const QString file = t.formatInProgramPath ? SettingsFile::programFile() : settingsFile().file();
        owner.addPart(std::make_unique<ListFormat>(owner, view_, widths_, t.format, formatList_, file));
    }
}

BrowseList::~BrowseList()
{
    // The signals go first: taking the model from the view moves its
    // scroll bar, which must not make the list read rows (the columns may
    // read through the window's own members, gone by now).
    detach();
    if (view_)
        view_->setModel(nullptr);
    delete model_;
}

void BrowseList::closing()
{
    settleNewRowOnClose();
    detach();
}

void BrowseList::detach()
{
    if (detached_)
        return;
    detached_ = true;
    if (!view_)
        return;
    // Off the view, its viewport and its scroll bar at once: their events
    // go on as the window is destroyed, after the list.
    delete keyFilter_;
    keyFilter_ = nullptr;
    // Every connection made for the list has the model as its context.
    QObject::disconnect(view_->verticalScrollBar(), nullptr, model_, nullptr);
    if (placeBar_)
        QObject::disconnect(placeBar_, nullptr, model_, nullptr);
    QObject::disconnect(view_->selectionModel(), nullptr, model_, nullptr);
    QObject::disconnect(view_, nullptr, model_, nullptr);
    if (QAbstractItemDelegate* d = view_->itemDelegate())
        QObject::disconnect(d, nullptr, model_, nullptr);
}

KeyedFile& BrowseList::file() const { return owner().file(def_); }

void BrowseList::addOrder(int key, int locatorField, bool reversed)
{
    orders_.push_back({key, locatorField, reversed});
}

void BrowseList::setRange(uint16_t field, const Value& low, const Value& high)
{
    std::erase_if(ranges_, [field](const BrowseModel::Range& r) { return r.field == field; });
    ranges_.push_back({field, low, high});
}

void BrowseList::clearRanges() { ranges_.clear(); }
void BrowseList::setFilter(std::function<bool(const Record&)> filter) { model_->setFilter(std::move(filter)); }
void BrowseList::setFetchHook(std::function<void(Record&)> hook) { model_->setFetchHook(std::move(hook)); }

void BrowseList::setSelectionColours(const QColor& background, const QColor& text)
{
    if (!view_)
        return;
    QPalette p = view_->palette();
    if (background.isValid())
        p.setColor(QPalette::Highlight, background);
    if (text.isValid())
        p.setColor(QPalette::HighlightedText, text);
    view_->setPalette(p);
}

void BrowseList::addPopupItem(const QString& text, const QString& control)
{
    extraItems_.emplace_back(text, control);
}

int BrowseList::pageRows() const
{
    if (!view_)
        return 20;
    const int rh = std::max(1, view_->verticalHeader()->defaultSectionSize());
    return std::max(1, view_->viewport()->height() / rh);
}

void BrowseList::opened()
{
    if (owner().window().hasControl(buttons_.select)) {
        const bool selecting = owner().REQUEST == SelectRecord;
        owner().control(buttons_.select).show(selecting);
        // A lookup's Enter selects, whatever the window's own default is.
        if (selecting)
            owner().window().setDefaultButton(buttons_.select);
    }
    if (!view_)
        return;
    fitColumns();
    applyOrder();
    model_->loadFromStart(pageRows() * 2);
    selectRow(0);
    ensureRows();
    updateButtons();
}

void BrowseList::fitColumns()
{
    // The list's columns fit it at the window's size: a window whose list
    // cannot show them all grows as wide as they are (within the screen).
    // A list with frozen columns scrolls sideways by design.
    if (frozen_)
        return;
    owner().window().placeForSize();
    const QHeaderView* h = view_->horizontalHeader();
    int room = view_->width() - 2 * view_->frameWidth();
    if (view_->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        room -= view_->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view_);
    if (!view_->verticalHeader()->isHidden())
        room -= view_->verticalHeader()->width();
    owner().window().widenForList(view_, h->length() - room);
}

void BrowseList::applyOrder()
{
    const Order* o = orders_.empty() ? nullptr : &orders_[std::clamp(order_, 0, int(orders_.size()) - 1)];
    model_->setKey(o ? o->key : -1);
    model_->setReversed(o && o->reversed);
    model_->setRanges(ranges_);
    locator_.clear();
}

void BrowseList::selectRow(int row, QAbstractItemView::ScrollHint hint)
{
    if (!view_)
        return;
    if (model_->rowCount() == 0) {
        changed();
        return;
    }
    row = std::clamp(row, 0, model_->rowCount() - 1);
    const bool was = filling_;
    filling_ = true;
    view_->setCurrentIndex(model_->index(row, 0));
    filling_ = was;
    // The rows read around it move it down the model: the view scrolls to
    // where it stands then, with the scroll range of the rows as they are.
    ensureRows();
    static_cast<ListView*>(view_.data())->updateGeometries();
    view_->scrollTo(view_->currentIndex(), hint);
    changed();
}

const Record* BrowseList::highlighted() const
{
    if (!view_)
        return nullptr;
    const BrowseModel::Row* r = model_->row(view_->currentIndex().row());
    return r ? &r->rec : nullptr;
}

int64_t BrowseList::highlightedId() const
{
    const BrowseModel::Row* r = view_ ? model_->row(view_->currentIndex().row()) : nullptr;
    return r ? r->id : 0;
}

void BrowseList::changed()
{
    if (filling_ || detached_)
        return;
    // A move by other means starts the next locator afresh.
    if (!locating_)
        locator_.clear();
    highlightFollowsView_ = false;
    // While a window the list's window called is open (its form), the
    // buffer is that window's: the list never writes into it.
    if (const Record* r = highlighted(); r && !owner().waiting())
        file().rec() = *r;
    updateButtons();
    ensureRows();
    owner().raiseFieldEvent(listName_, FieldEvent::NewSelection);
}

void BrowseList::updateButtons()
{
    const bool any = model_->rowCount() > 0;
    for (const QString& b : {buttons_.change, buttons_.remove})
        if (owner().window().hasControl(b))
            owner().control(b).enable(any);
}

void BrowseList::ensureRows()
{
    if (filling_ || detached_ || !view_)
        return;
    filling_ = true;
    const int page = pageRows();
    QScrollBar* sb = view_->verticalScrollBar();
    const int cur = view_->currentIndex().row();
    int top = view_->rowAt(0);
    if (top < 0)
        top = 0;
    const int last = std::max(top + page, cur);
    if (!model_->atEnd() && last + page >= model_->rowCount())
        model_->fetchForward(2 * page);
    const int first = cur >= 0 ? std::min(top, cur) : top;
    if (!model_->atStart() && first < page) {
        const int value = sb->value();
        if (const int n = model_->fetchBackward(2 * page)) {
            static_cast<ListView*>(view_.data())->updateGeometries();
            sb->setValue(value + n);
        }
    }
    // The rows kept stay a few pages around the view: those at the far end
    // from the rows shown go (the wheel and the thumb move the view away
    // from the highlighted row). A highlighted row that would go with them
    // moves to the view's nearer edge first, and the buffer follows it.
    const int cap = std::max(600, 12 * page);
    bool moved = false;
    if (model_->rowCount() > cap) {
        const int rows = model_->rowCount();
        const int keep = cap - 4 * page;
        const int shown = std::max(0, view_->rowAt(0));
        const bool front = shown + page / 2 > rows / 2;
        const int at = view_->currentIndex().row();
        if (at >= 0 && (front ? at < rows - keep : at >= keep)) {
            const int edge = front ? std::max(shown, rows - keep) : std::min(shown + page - 1, keep - 1);
            view_->setCurrentIndex(model_->index(edge, 0));
            moved = true;
        }
        if (front) {
            const int value = sb->value();
            if (const int n = model_->trimFront(keep)) {
                static_cast<ListView*>(view_.data())->updateGeometries();
                sb->setValue(value - n);
            }
        } else {
            model_->trimBack(keep);
        }
    }
    // A highlight moved off the rows dropped follows the view from then on,
    // until the user chooses a row: Change and Delete never act on a row out
    // of sight that the user did not choose.
    if (highlightFollowsView_ && !moved && model_->rowCount() > 0) {
        const int shown = std::max(0, view_->rowAt(0));
        const int lastShown = std::min(model_->rowCount() - 1, shown + page - 1);
        const int at = view_->currentIndex().row();
        if (at >= 0 && (at < shown || at > lastShown)) {
            view_->setCurrentIndex(model_->index(at < shown ? shown : lastShown, 0));
            moved = true;
        }
    }
    filling_ = false;
    if (moved) {
        changed();
        highlightFollowsView_ = true;
    }
}

void BrowseList::refresh()
{
    if (!view_ || detached_)
        return;
    model_->setRanges(ranges_);  // limits set since the last fill apply now
    const int64_t id = highlightedId();
    const Record* h = highlighted();
    const int cur = view_->currentIndex().row();
    const int offset = cur >= 0 ? cur - std::max(0, view_->rowAt(0)) : 0;
    filling_ = true;
    int row = 0;
    if (id != 0 && h) {
        const Record probe = *h;
        row = model_->loadAround(id, probe, pageRows() * 2);
        if (row < 0)
            row = model_->atStart() ? 0 : 1;
    } else {
        model_->loadFromStart(pageRows() * 2);
    }
    filling_ = false;
    selectRow(row);
    // The highlighted row keeps its place in the view where it can.
    if (const int now = view_->currentIndex().row(); now - offset >= 0 && offset < pageRows()) {
        view_->scrollTo(model_->index(now - offset, 0), QAbstractItemView::PositionAtTop);
        ensureRows();
    }
    updateButtons();
}

bool BrowseList::windowEvent(Event e)
{
    // While its form is open the list keeps its rows (a placeholder the form
    // reserved is no row); the form's end refills it.
    // Nor while a row is edited in place: refilling would lose what is typed.
    if (e == Event::GainFocus && !owner().waiting() && !editingInPlace())
        refresh();
    if (e == Event::GainFocus && reopenField_ != -2)
        reopenNewRow(std::exchange(reopenField_, -2));
    return false;
}

bool BrowseList::fieldEvent(const QString& control, FieldEvent e)
{
    if (e == FieldEvent::Accepted) {
        if (control == buttons_.insert)
            return act(InsertRecord), true;
        if (control == buttons_.change)
            return act(ChangeRecord), true;
        if (control == buttons_.remove)
            return act(DeleteRecord), true;
        if (control == buttons_.copy) {
            loadHighlighted();
            CopyRequested = 1;
            press(buttons_.insert);
            return true;
        }
        if (control == buttons_.select && owner().REQUEST == SelectRecord) {
            if (!loadHighlighted())
                return true;
            owner().close(RequestCompleted);
            return true;
        }
        return false;
    }
    if (control == sheet_ && e == FieldEvent::NewSelection && !sheet_.isEmpty()) {
        order_ = owner().window().chosenTab(sheet_) - 1;
        const int64_t id = highlightedId();
        const Record* h = highlighted();
        applyOrder();
        if (id && h) {
            const Record probe = *h;
            filling_ = true;
            const int row = model_->loadAround(id, probe, pageRows() * 2);
            filling_ = false;
            selectRow(std::max(0, row));
        } else {
            refresh();
        }
        return false;
    }
    if (control != listName_)
        return false;
    if (e == FieldEvent::DoubleClick) {
        if (owner().REQUEST == SelectRecord)
            press(buttons_.select);
        else if (!inPlace_)
            press(buttons_.change);
        return !inPlace_ || owner().REQUEST == SelectRecord;
    }
    if (e == FieldEvent::RightClick) {
        showPopup(view_ ? view_->viewport()->mapFromGlobal(QCursor::pos()) : QPoint());
        return true;
    }
    return false;
}

// Presses a control as the user would: only when it is there, shown and enabled.
void BrowseList::press(const QString& control)
{
    Window& w = owner().window();
    if (!w.hasControl(control))
        return;
    Control c = w.control(control);
    if (!c.isVisible() || !c.isEnabled())
        return;
    owner().raiseFieldEvent(control, FieldEvent::Accepted);
}

void BrowseList::showPopup(const QPoint& at)
{
    popup_->clear();
    Window& w = owner().window();
    static const char* const kItems[][2] = {{"&Insert", nullptr}, {"&Change", nullptr}, {"&Delete", nullptr},
                                            {"&Print", "Print"},  {"&Query", "Query"},  {"&Select", nullptr},
                                            {"&Toolbox", "Toolbox"}};
    const QString controls[] = {buttons_.insert, buttons_.change, buttons_.remove, QStringLiteral("Print"),
                                QStringLiteral("Query"), buttons_.select, QStringLiteral("Toolbox")};
    auto add = [&](const QString& text, const QString& control) {
        if (!w.hasControl(control))
            return;
        Control c = w.control(control);
        if (!c.isVisible())
            return;
        QAction* a = popup_->addAction(text);
        a->setEnabled(c.isEnabled());
        QObject::connect(a, &QAction::triggered, model_, [this, control] { press(control); });
    };
    for (int i = 0; i < 7; ++i)
        add(QString::fromUtf8(kItems[i][0]), controls[i]);
    for (const auto& [text, control] : extraItems_)
        add(text, control);
    if (!popup_->isEmpty())
        popup_->popup(view_ ? view_->viewport()->mapToGlobal(at) : QCursor::pos());
}

bool BrowseList::loadHighlighted()
{
    const int64_t id = highlightedId();
    if (id == 0)
        return false;
    KeyedFile& f = file();
    f.set(model_->key());
    if (Status st = f.getById(id); !st) {
        if (st.message)
            errors().show(st);
        refresh();
        return false;
    }
    return true;
}

bool BrowseList::prepareInsert()
{
    KeyedFile& f = file();
    bool copy = false;
    Record src(&def_);
    if (CopyRequested) {
        CopyRequested = 0;
        if (const Record* h = highlighted()) {
            src = *h;
            copy = true;
        }
    }
    if (!errors().retry([&f] { return f.primeRecord(); }))
        return false;
    if (copy) {
        const std::set<uint16_t> numbered = autoNumberedFields(def_);
        for (uint16_t i = 0; i < def_.fields.size(); ++i)
            if (!numbered.count(i))
                f.rec().setValue(i, src.value(i));
    }
    markInsertPrepared(f, copy);
    return true;
}

void BrowseList::act(uint8_t request)
{
    if (inPlace_)
        return editInPlace(request);
    if (!form_)
        return;
    if (request == InsertRecord ? !prepareInsert() : !loadHighlighted())
        return;
    callForm(request);
}

void BrowseList::callForm(uint8_t request, Done done)
{
    if (!form_)
        return;
    QPointer<WindowController> guard(&owner());
    const int64_t before = highlightedId();
    auto ended = [this, guard, request, before, done](uint8_t response) {
        if (!guard || !guard->isOpen())
            return;
        // A form that did not take the prepared record leaves nothing behind.
        KeyedFile& f = file();
        takeInsertPrepared(f);
        if (request == InsertRecord && response != RequestCompleted && f.isOpen() && f.autoIncPending())
            f.cancelAutoInc();
        const int64_t target = response == RequestCompleted && request != DeleteRecord && f.hasCurrent() ? f.currentId() : before;
        showRecord(target, f.rec());
        // The list has the focus again, whichever button called the form,
        // so that its keys move in it at once.
        if (view_ && !detached_ && view_->isVisible() && !guard->waiting())
            view_->setFocus(Qt::ActiveWindowFocusReason);
        if (response == RequestCompleted && stored_)
            stored_();
        if (done)
            done(response);
    };
    CallRequest = request;
    std::unique_ptr<WindowController> form = form_();
    if (!form) {
        // No form to run (its maker told why): the list ends as after a cancel.
        CallRequest = NoRequest;
        CallResponse = RequestCancelled;
        return ended(RequestCancelled);
    }
    run(std::move(form), std::move(ended));
}

void BrowseList::showRecord(int64_t id, const Record& probe)
{
    if (!view_ || detached_)
        return;
    const Record at = probe;
    filling_ = true;
    int row = id ? model_->loadAround(id, at, pageRows() * 2) : -1;
    if (!id)
        model_->loadFromStart(pageRows() * 2);
    filling_ = false;
    selectRow(row < 0 ? (model_->atStart() ? 0 : 1) : row);
    ensureRows();
    updateButtons();
}

} // namespace ven
