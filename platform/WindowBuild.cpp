// Building a window from its definition: a widget made for each control,
// placed in dialog units and scaled with the window, tabs, and the control's
// signals connected to the window's events.
#include "platform/Window.h"

#include "platform/ControlWidgets.h"
#include "platform/JoinedHeader.h"
#include "platform/PasteLimit.h"
#include "platform/PictureFiles.h"
#include "platform/PictureSpin.h"
#include "platform/Procedure.h"
#include "platform/WindowKinds.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>

#include <algorithm>
#include <utility>

namespace ven {

void Window::build()
{
    items_.reserve(def_.controls.size());
    for (const ControlDef& c : def_.controls) {
        const QString name = QString::fromUtf8(c.name);
        if (byName_.count(name)) {
            qWarning("window \"%s\": control \"%s\" declared twice; the second is left out", def_.title, c.name);
            continue;
        }
        QWidget* w = makeControl(c);
        if (!w)
            continue;
        w->setObjectName(name);
        w->setFont(fontOf(c.font, font()));
        if (c.tip && *c.tip)
            w->setToolTip(QString::fromUtf8(c.tip));
        if (c.color != kNoColor || c.background != kNoColor) {
            QPalette p = w->palette();
            if (c.color != kNoColor) {
                p.setColor(QPalette::WindowText, QColor::fromRgb(c.color));
                p.setColor(QPalette::Text, QColor::fromRgb(c.color));
                p.setColor(QPalette::ButtonText, QColor::fromRgb(c.color));
            }
            if (c.background != kNoColor) {
                p.setColor(QPalette::Window, QColor::fromRgb(c.background));
                p.setColor(QPalette::Base, QColor::fromRgb(c.background));
                w->setAutoFillBackground(true);
            }
            w->setPalette(p);
        }
        if (c.flags & Disabled)
            w->setEnabled(false);
        w->installEventFilter(this);
        for (QObject* child : w->findChildren<QWidget*>())
            child->installEventFilter(this);
        byName_[name] = items_.size();
        items_.push_back({&c, w, (c.flags & Hidden) != 0});
        place(items_.back());
        connectControl(name, w, c.kind);
    }
    // Parents that the definition does not declare are reported once; the
    // control then stands on the window itself.
    for (const Item& it : items_) {
        const QString parent = QString::fromUtf8(it.def->parent);
        if (!parent.isEmpty() && !byName_.count(parent))
            qWarning("window \"%s\": control \"%s\" names an unknown parent \"%s\"", def_.title, it.def->name, it.def->parent);
    }
    applyTabs();
}

namespace {

// An entry: its picture's width, alignment and letter case.
QLineEdit* makeEntry(const ControlDef& c, const QString& text, const Picture& pic, QWidget* parent)
{
    auto* e = new QLineEdit(text, parent);
    limitPastes(e);
    if (pic.isValid() && pic.width() > 0)
        e->setMaxLength(pic.width());
    if (c.flags & ReadOnly)
        e->setReadOnly(true);
    if (c.flags & Password)
        e->setEchoMode(QLineEdit::Password);
    if (c.flags & AlignRight || (pic.isValid() && pic.kind == Picture::Kind::Number))
        e->setAlignment(Qt::AlignRight);
    if (c.flags & (Upper | Capitalize)) {
        const uint32_t flags = c.flags;
        QObject::connect(e, &QLineEdit::textEdited, e, [e, flags](const QString& typed) {
            const QString to = cased(typed, flags);
            if (to != typed) {
                const int at = e->cursorPosition();
                e->setText(to);
                e->setCursorPosition(at);
            }
        });
    }
    return e;
}

// A text box: as many characters as its field stores.
QPlainTextEdit* makeTextBox(const ControlDef& c, const QString& text, const Picture& pic, QWidget* parent)
{
    auto* t = new QPlainTextEdit(text, parent);
    limitPastes(t);
    if (pic.kind == Picture::Kind::Text)
        limitTextBox(t, pic.size);  // the characters its field stores
    t->setReadOnly(c.flags & ReadOnly);
    t->setTabChangesFocus(true);  // Tab leaves it as it leaves an entry; Ctrl+Tab types a tab
    return t;
}

QPushButton* makeButton(const ControlDef& c, const QString& text, QWidget* parent)
{
    auto* b = new QPushButton(text, parent);
    if (QString icon = findPictureFile(QString::fromUtf8(c.icon)); !icon.isEmpty())
        if (!animatePicture(b, icon))
            b->setIcon(QIcon(icon));
    if (c.flags & Default)
        b->setDefault(true);
    b->setAutoDefault(false);
    return b;
}

// A list: whole rows chosen one at a time, rows high enough for every glyph.
ListView* makeListView(QWidget* parent)
{
    auto* v = new ListView(parent);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    v->verticalHeader()->hide();
    v->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    v->verticalHeader()->setDefaultSectionSize(std::max(QFontMetrics(parent->font()).height() + 2, glyphRoom(parent->font()) + 1));
    v->setHorizontalHeader(new JoinedHeader(v));
    v->horizontalHeader()->setSectionsClickable(true);
    v->horizontalHeader()->setHighlightSections(false);
    v->setContextMenuPolicy(Qt::CustomContextMenu);
    return v;
}

QLabel* makeImage(const ControlDef& c, QWidget* parent)
{
    auto* l = new QLabel(parent);
    const QString file = findPictureFile(QString::fromUtf8(c.icon));
    QPixmap pm(file);
    if (!animatePicture(l, file) && !pm.isNull())
        l->setPixmap(pm);
    l->setScaledContents(true);
    return l;
}

QProgressBar* makeProgress(const ControlDef& c, QWidget* parent)
{
    auto* p = new QProgressBar(parent);
    p->setRange(c.high > c.low ? int(c.low) : 0, c.high > c.low ? int(c.high) : 100);
    p->setValue(p->minimum());
    p->setTextVisible(false);
    return p;
}

} // namespace

QWidget* Window::makeControl(const ControlDef& c)
{
    const QString text = QString::fromUtf8(c.text);
    const Picture pic = Picture::parse(QString::fromUtf8(c.picture));
    switch (c.kind) {
    case Kind::Prompt: {
        auto* l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        return l;
    }
    case Kind::String: {
        auto* l = new QLabel(text, this);
        l->setTextFormat(Qt::PlainText);
        if (c.flags & AlignRight)
            l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    }
    case Kind::Entry: return makeEntry(c, text, pic, this);
    case Kind::Text: return makeTextBox(c, text, pic, this);
    case Kind::Spin: return new PictureSpin(c, this);
    case Kind::Check: return new QCheckBox(text, this);
    case Kind::Option: {
        auto* g = groupBox(text, this);
        auto* bg = new QButtonGroup(this);
        bg->setExclusive(true);
        options_[QString::fromUtf8(c.name)] = bg;
        return g;
    }
    case Kind::Radio: {
        auto* r = new QRadioButton(text, this);
        auto it = options_.find(QString::fromUtf8(c.parent));
        if (it != options_.end()) {
            r->setProperty("venValue", *c.use ? QVariant(QString::fromUtf8(c.use)) : QVariant(QString::number(it->second->buttons().size())));
            it->second->addButton(r);
        }
        return r;
    }
    case Kind::Button: return makeButton(c, text, this);
    case Kind::List: return makeListView(this);
    case Kind::Combo: {
        auto* cb = new QComboBox(this);
        if (!text.isEmpty())
            cb->addItems(text.split('|'));
        return cb;
    }
    case Kind::Sheet: return new QTabWidget(this);
    case Kind::Tab: {
        auto it = byName_.find(QString::fromUtf8(c.parent));
        QTabWidget* sheet = it == byName_.end() ? nullptr : qobject_cast<QTabWidget*>(items_[it->second].widget.data());
        auto* page = new QWidget(sheet ? static_cast<QWidget*>(sheet) : this);
        if (sheet)
            sheet->addTab(page, text);
        else
            page->hide();
        return page;
    }
    case Kind::Image: return makeImage(c, this);
    case Kind::Progress: return makeProgress(c, this);
    case Kind::Group: return groupBox(text, this);
    case Kind::Region: return new QWidget(this);
    case Kind::Line: return makeLine(c, this);
    }
    return nullptr;
}

void Window::place(Item& it)
{
    if (it.def->kind == Kind::Tab)
        return;  // a page of its sheet
    const QSize client(width(), height() - statusBarHeight());
    if (it.def->kind == Kind::Line) {
        const bool scaled = def_.resizable && !designSize_.isEmpty() && client != designSize_;
        placeLine(it.widget, units_, scaled ? double(client.width()) / designSize_.width() : 1.0,
                  scaled ? double(client.height()) / designSize_.height() : 1.0);
        return;
    }
    QRect r = units_.rect(it.def->x, it.def->y, it.def->w, it.def->h);
    if (it.def->w == 0 || it.def->h == 0) {
        QSize hint = it.widget->sizeHint();
        if (it.def->w == 0)
            r.setWidth(hint.width());
        if (it.def->h == 0)
            r.setHeight(hint.height());
    }
    if (def_.resizable && !designSize_.isEmpty() && client != designSize_) {
        const double fx = double(client.width()) / designSize_.width(), fy = double(client.height()) / designSize_.height();
        r = QRect(qRound(r.x() * fx), qRound(r.y() * fy), qRound(r.width() * fx), qRound(r.height() * fy));
    } else if (const Item* list = growingList(); list && !designSize_.isEmpty() && client != designSize_) {
        // The window's main list takes what the window grows (or shrinks,
        // down to a third of its own size); what contains it grows with it,
        // and what lies right of it or under it moves along.
        const QRect l = units_.rect(list->def->x, list->def->y, list->def->w, list->def->h);
        const int dx = std::max(client.width() - designSize_.width(), -l.width() * 2 / 3);
        const int dy = std::max(client.height() - designSize_.height(), -l.height() * 2 / 3);
        if (&it == list || r.adjusted(-2, -2, 2, 2).contains(l)) {
            r.setWidth(r.width() + dx);
            r.setHeight(r.height() + dy);
        } else {
            if (r.left() >= l.right() - 2)
                r.translate(dx, 0);
            if (r.top() >= l.bottom() - 2)
                r.translate(0, dy);
        }
    }
    // An entry, spin or combo grows about its middle, in line with its
    // prompt, until its accented capitals and descenders show whole.
    if (const int more = glyphShortfall(it.widget, r.size()); more > 0)
        r.adjust(0, -more / 2, 0, more - more / 2);
    // The fonts here are wider than the ones the layouts were drawn for: a
    // spin grows to show its value whole rather than cut off its first digits.
    if (auto* spin = dynamic_cast<PictureSpin*>(it.widget.data()))
        r.setWidth(std::max(r.width(), spin->fittingWidth()));
    it.widget->setGeometry(r);
}

const Window::Item* Window::growingList() const
{
    const Item* best = nullptr;
    for (const Item& it : items_)
        if (it.def->kind == Kind::List && (!best || it.def->w * it.def->h > best->def->w * best->def->h))
            best = &it;
    return best;
}

// Shows each control by its own state and, for controls on a tab, by
// whether that tab is chosen.
void Window::applyTabs()
{
    for (Item& it : items_) {
        if (!it.widget || it.def->kind == Kind::Tab)
            continue;
        bool on = !it.ownHidden;
        for (QString p = QString::fromUtf8(it.def->parent); on && !p.isEmpty();) {
            const Item* parent = item(p);
            if (!parent)
                break;
            if (parent->ownHidden)
                on = false;
            if (parent->def->kind == Kind::Tab) {
                auto* sheet = qobject_cast<QTabWidget*>(item(QString::fromUtf8(parent->def->parent)) ? item(QString::fromUtf8(parent->def->parent))->widget.data() : nullptr);
                if (sheet && sheet->currentWidget() != parent->widget)
                    on = false;
            }
            p = QString::fromUtf8(parent->def->parent);
        }
        it.widget->setVisible(on);
    }
    for (Item& it : items_) {
        if (it.def->kind != Kind::Tab || !it.widget)
            continue;
        const Item* sheetItem = item(QString::fromUtf8(it.def->parent));
        if (auto* sheet = sheetItem ? qobject_cast<QTabWidget*>(sheetItem->widget.data()) : nullptr)
            sheet->setTabVisible(sheet->indexOf(it.widget), !it.ownHidden);
    }
}

void Window::connectControl(const QString& name, QWidget* w, Kind kind)
{
    // Entries and spins finish editing as the focus leaves them (or on Enter).
    // The focus taken by a button that cancels the window reads the typed
    // text quietly: a value the window will not keep is not refused, and
    // the refusal's message would swallow the click.
    auto finished = [this, name] {
        if (cancelTakesFocus()) {
            update(name, false);
            return;
        }
        // A command took the field with this very text: that was its leaving.
        if (const auto taken = std::exchange(taken_, std::nullopt); taken && taken->first == name && taken->second == control(name).text())
            return;
        accept(name, true);
    };
    switch (kind) {
    case Kind::Button:
        connect(static_cast<QPushButton*>(w), &QPushButton::clicked, this, [this, name] {
            // A button pressed is the user acting again; Enter that pressed
            // it is the same act as the field's refusal it may have told.
            if (!enterPressing_)
                refusalTold_.reset();
            // The typed field first; a refusal stops the command. A button
            // that cancels or opens help discards or keeps nothing: it reads
            // the field quietly and is never stopped.
            const ControlDef* d = item(name)->def;
            if (!takeFocusedField(d->closes != RequestCancelled && !(d->flags & HelpButton)))
                return;
            if (!sink_) {
                accept(name, false, false);
                return;
            }
            sink_->whenReady([this, name, alive = QPointer<Window>(this)] {
                if (alive)
                    accept(name, false, false);
            });
        });
        break;
    case Kind::Entry:
        connect(static_cast<QLineEdit*>(w), &QLineEdit::editingFinished, this, finished);
        break;
    case Kind::Check:
        connect(static_cast<QCheckBox*>(w), &QCheckBox::clicked, this, [this, name] { accept(name, false); });
        break;
    case Kind::Radio: {
        const QString option = QString::fromUtf8(item(name)->def->parent);
        connect(static_cast<QRadioButton*>(w), &QRadioButton::clicked, this, [this, option] {
            update(option);
            AcceptPass pass(*this);
            fieldEvent(option, FieldEvent::Accepted);
        });
        break;
    }
    case Kind::Spin: {
        auto* s = static_cast<PictureSpin*>(w);
        s->onStep = [this, name] {
            update(name);
            fieldEvent(name, FieldEvent::NewSelection);
        };
        connect(s, &QAbstractSpinBox::editingFinished, this, finished);
        break;
    }
    case Kind::Combo:
        connect(static_cast<QComboBox*>(w), &QComboBox::activated, this, [this, name] {
            update(name);
            fieldEvent(name, FieldEvent::NewSelection);
            AcceptPass pass(*this);
            fieldEvent(name, FieldEvent::Accepted);
        });
        break;
    case Kind::Sheet:
        connect(static_cast<QTabWidget*>(w), &QTabWidget::currentChanged, this, [this, name] {
            applyTabs();
            fieldEvent(name, FieldEvent::NewSelection);
        });
        break;
    default:
        break;
    }
}

} // namespace ven
