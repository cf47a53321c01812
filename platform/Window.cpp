// The window: its controls found by name, the frame's area it joins, its
// focus, keys, tabs and alert keys, and the events it reports.
#include "platform/Window.h"

#include "platform/ControlWidgets.h"
#include "platform/PictureFiles.h"
#include "platform/Procedure.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>

#include <cmath>

namespace ven {

namespace {
QPointer<QMdiArea> gFrameArea;
} // namespace

void setFrameArea(QMdiArea* area) { gFrameArea = area; }
QMdiArea* frameArea() { return gFrameArea; }

// ---------------------------------------------------------------- window --

namespace {
// The width a title bar needs to show `title` whole beside its icon and its
// three buttons, in a bold face of the program's font (window managers draw
// titles in one of about that size).
int titleRoom(const QString& title)
{
    if (title.isEmpty())
        return 0;
    QFont bold = QApplication::font();
    bold.setBold(true);
    const QFontMetricsF fm(bold);
    const int button = int(std::ceil(fm.height())) + 8;
    return int(std::ceil(fm.horizontalAdvance(title))) + 4 * button + 16;
}
} // namespace

Window::Window(const WindowDef& def, WindowSink* sink)
    : QWidget(nullptr)
    , def_(def)
    , sink_(sink)
    , units_(fontOf(def.font, QApplication::font()))
{
    setFont(fontOf(def.font, QApplication::font()));
    setAttribute(Qt::WA_DeleteOnClose, false);
    // A window without a title bar is as wide as its design: a wider one
    // holds a strip that no control covers.
    const int title = def.frame == Frame::Normal ? titleRoom(QString::fromUtf8(def.title)) : 0;
    designSize_ = QSize(std::max(units_.x(def.w), title), units_.y(def.h));
    resize(designSize_);
    setWindowTitle(QString::fromUtf8(def.title));
    if (QString icon = findPictureFile(QString::fromUtf8(def.icon)); !icon.isEmpty())
        setWindowIcon(QIcon(icon));
    build();
    buildStatusBar();
    armRegions();
    if (def.mdi && gFrameArea) {
        sub_ = gFrameArea->addSubWindow(this);
        sub_->setAttribute(Qt::WA_DeleteOnClose, false);
        sub_->setWindowTitle(windowTitle());
        sub_->installEventFilter(this);
        sub_->adjustSize();
        // The area's active child changes without any window's activation.
        connect(gFrameArea, &QMdiArea::subWindowActivated, this, [this] {
            if (sink_)
                sink_->activationChangedFrom();
        });
    } else {
        setWindowFlag(Qt::Window, true);
        applyFrame();
    }
    installEventFilter(this);
}

Window::~Window()
{
    // Leaving the frame's area moves the focus out of a field; its
    // controller is already gone, so nothing is accepted any more.
    dying_ = true;
    leaveFrameArea();
}

void Window::leaveFrameArea()
{
    if (!sub_)
        return;
    sub_->removeEventFilter(this);
    sub_->setWidget(nullptr);
    setParent(nullptr);
    delete std::exchange(sub_, nullptr);
}

QWidget* Window::outer() const
{
    return sub_ ? static_cast<QWidget*>(sub_) : const_cast<Window*>(this);
}

void Window::setTitle(const QString& title)
{
    setWindowTitle(title);
    if (sub_)
        sub_->setWindowTitle(title);
}

QString Window::title() const { return windowTitle(); }

Window::Item* Window::item(const QString& name)
{
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &items_[it->second];
}

const Window::Item* Window::item(const QString& name) const
{
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &items_[it->second];
}

Control Window::control(const QString& name)
{
    if (Item* it = item(name))
        return Control(this, it->def, it->widget);
    qWarning("window \"%s\": no control \"%s\"", def_.title, qPrintable(name));
    return Control();
}

bool Window::hasControl(const QString& name) const { return byName_.count(name) > 0; }

QStringList Window::controlNames() const
{
    QStringList names;
    for (const Item& it : items_)
        names << QString::fromUtf8(it.def->name);
    return names;
}

const ControlDef* Window::controlDef(const QString& name) const
{
    const Item* it = item(name);
    return it ? it->def : nullptr;
}

QString Window::nameOf(QObject* o) const
{
    for (; o && o != this; o = o->parent())
        if (byName_.count(o->objectName()))
            return o->objectName();
    return {};
}

QString Window::focusedControl() const
{
    return nameOf(QApplication::focusWidget());
}

QAbstractButton* Window::enterButton() const
{
    if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget()); b && isAncestorOf(b) && b->isEnabled())
        return b;
    auto usable = [](const Item& it) { return it.def->kind == Kind::Button && it.widget && it.widget->isVisible() && it.widget->isEnabled(); };
    if (!defaultButton_.isEmpty()) {
        const Item* it = item(defaultButton_);
        return it && usable(*it) ? qobject_cast<QAbstractButton*>(it->widget.data()) : nullptr;
    }
    for (const Item& it : items_)
        if ((it.def->flags & Default) && usable(it))
            return qobject_cast<QAbstractButton*>(it.widget.data());
    return nullptr;
}

void Window::setDefaultButton(const QString& button)
{
    defaultButton_ = button;
    // The default look follows the button that Enter presses.
    for (const Item& it : items_)
        if (auto* b = qobject_cast<QPushButton*>(it.widget.data()))
            b->setDefault(button.isEmpty() ? (it.def->flags & Default) != 0 : QString::fromUtf8(it.def->name) == button);
}

// The control that has the focus in this window, or that gets it first when
// the window becomes active.
static QWidget* openingFocus(const Window& window)
{
    if (QWidget* f = window.focusWidget(); f && window.isAncestorOf(f))
        return f;
    for (QWidget* w = window.nextInFocusChain(); w && w != &window; w = w->nextInFocusChain())
        if (window.isAncestorOf(w) && w->isVisibleTo(&window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}

void Window::focusOpeningControl()
{
    QWidget* first = openingFocus(*this);
    if (!qobject_cast<QPushButton*>(first))
        return;
    for (const Item& it : items_)
        if ((it.def->flags & Default) && it.widget && it.widget->isVisibleTo(this) && it.widget->isEnabled()) {
            if (it.widget != first)
                it.widget->setFocus(Qt::OtherFocusReason);
            return;
        }
}

void Window::selectOpeningField()
{
    QWidget* f = focusWidget();
    if (f && isAncestorOf(f) && selectWholeText(f))
        selectsOpeningField_ = true;
}

void Window::keyPressEvent(QKeyEvent* e)
{
    const bool plain = !(e->modifiers() & ~Qt::KeypadModifier);
    // Enter that no control took presses the window's button, as in a dialog.
    const bool enter = e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter;
    if (enter && plain) {
        if (QAbstractButton* b = enterButton()) {
            enterPressing_ = true;
            b->click();
            enterPressing_ = false;
            return;
        }
    }
    // Esc that no control took is the window's cancel.
    if (e->key() == Qt::Key_Escape && plain && sink_ && sink_->cancelFromUser())
        return;
    QWidget::keyPressEvent(e);
}

int Window::chosenTab(const QString& sheet) const
{
    const Item* it = item(sheet);
    auto* tw = it ? qobject_cast<QTabWidget*>(it->widget.data()) : nullptr;
    return tw ? tw->currentIndex() + 1 : 0;
}

void Window::chooseTab(const QString& sheet, int tab)
{
    const Item* it = item(sheet);
    if (auto* tw = it ? qobject_cast<QTabWidget*>(it->widget.data()) : nullptr)
        tw->setCurrentIndex(tab - 1);
}

void Window::armAlertKey(int key, const QString& control)
{
    disarmAlertKey(key, control);
    alertKeys_.emplace_back(key, control);
}

void Window::disarmAlertKey(int key, const QString& control)
{
    std::erase_if(alertKeys_, [&](const auto& k) { return k.first == key && k.second == control; });
}

bool Window::isAlertKeyArmed(int key, const QString& control) const
{
    return std::any_of(alertKeys_.begin(), alertKeys_.end(),
                       [&](const auto& k) { return k.first == key && k.second == control; });
}

void Window::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    placeStatusBar();
    if (def_.resizable || growingList())
        for (Item& it : items_)
            place(it);
}

bool Window::cancelTakesFocus() const
{
    const QWidget* focus = QApplication::focusWidget();
    for (const Item& it : items_)
        if (it.widget == focus)
            return it.def->kind == Kind::Button && it.def->closes == RequestCancelled;
    return false;
}

bool Window::accept(const QString& name, bool leaving, bool read)
{
    if (dying_)
        return true;
    if (leaving && accepting_ > 0) {
        // The typed value is still taken (quietly: a text that does not
        // read stays as typed), so a redisplay does not lose it.
        if (read)
            update(name, false);
        return true;
    }
    // A value the control's variable refuses is not accepted: the control
    // keeps the typed text for the user to mend.
    if (read && !update(name))
        return false;
    if (read)
        showAccepted(name);
    const QPointer<QLineEdit> typed = read ? typingLine(name) : nullptr;
    {
        AcceptPass pass(*this);
        fieldEvent(name, FieldEvent::Accepted);
    }
    // Taken (after its rule, which may ask whether it was typed in): a
    // command that follows finds nothing typed to take again.
    if (typed)
        typed->setModified(false);
    return true;
}

QLineEdit* Window::typingLine(const QString& name) const
{
    const Item* it = item(name);
    if (!it || !it->widget || (it->def->kind != Kind::Entry && it->def->kind != Kind::Spin))
        return nullptr;
    auto* e = qobject_cast<QLineEdit*>(it->widget.data());
    return e ? e : it->widget->findChild<QLineEdit*>();
}

QString Window::typedFocusField() const
{
    const QString name = focusedControl();
    const QLineEdit* e = typingLine(name);
    return e && e->isEnabled() && !e->isReadOnly() && e->isModified() ? name : QString();
}

bool Window::takeFocusedField(bool tell)
{
    if (dying_)
        return true;
    const QString name = typedFocusField();
    if (name.isEmpty())
        return true;
    if (!tell) {
        update(name, false);
        return true;
    }
    if (!accept(name, false))
        return false;
    // The focus leaving it with this text runs nothing more.
    if (hasControl(name))
        taken_.emplace(name, control(name).text());
    return true;
}

void Window::fieldEvent(const QString& name, FieldEvent e)
{
    if (e != FieldEvent::Selected && e != FieldEvent::MouseIn) {
        // Another control's event finds the typed field's text in its
        // variable, so that the redisplay that follows does not lose it.
        if (name != focusedControl())
            takeFocusedField(false);
    }
    if (e != FieldEvent::Selected)
        takeTextBoxes(name);
    if (sink_)
        sink_->fieldEventFrom(name, e);
}

bool Window::refusesInput(QObject* o, QEvent* e)
{
    // A disabled control, or a window waiting for one it called, takes no
    // input: the filter sees events before the widget drops them.
    const bool input = e->type() == QEvent::KeyPress || e->type() == QEvent::MouseButtonDblClick
                    || e->type() == QEvent::ContextMenu || e->type() == QEvent::MouseButtonPress;
    if (input && o->isWidgetType() && !static_cast<QWidget*>(o)->isEnabled())
        return true;
    // An event that no control takes goes on to its parents: one key or
    // click is one act of the user, however many controls it passes.
    if (input && e != inputSeen_) {
        inputSeen_ = e;
        QTimer::singleShot(0, this, [this] { inputSeen_ = nullptr; });
        selectsOpeningField_ = false;
        refusalTold_.reset();
    }
    return false;
}

bool Window::takeKey(QObject* o, QKeyEvent* ke)
{
    const int key = ke->keyCombination().toCombined();
    const QString name = nameOf(o);
    for (const auto& [k, ctl] : alertKeys_) {
        if (k != key)
            continue;
        if (ctl.isEmpty() || ctl == name) {
            if (sink_)
                sink_->alertKeyFrom(key, ctl);
            return true;
        }
    }
    if (auto* t = qobject_cast<QPlainTextEdit*>(o); t && !t->isReadOnly() && ke->key() == Qt::Key_Tab
                                                    && ke->modifiers() == Qt::ControlModifier) {
        t->insertPlainText(QStringLiteral("\t"));
        return true;
    }
    return false;
}

void Window::leftControl(QObject* o, Qt::FocusReason r)
{
    if (r != Qt::ActiveWindowFocusReason && r != Qt::PopupFocusReason)
        selectsOpeningField_ = false;
    // The user leaving the field again hears its refusal again.
    if (r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason || r == Qt::ShortcutFocusReason)
        refusalTold_.reset();
    // A text box is accepted as the focus leaves it.
    if (QString name = nameOf(o); !name.isEmpty() && o == item(name)->widget && item(name)->def->kind == Kind::Text)
        if (auto it = shownTexts_.find(name); it != shownTexts_.end() && control(name).text() != it->second)
            accept(name, true);
}

bool Window::eventFilter(QObject* o, QEvent* e)
{
    trackRegions(o, e);
    fitOnceFramed(o, e);
    if (refusesInput(o, e))
        return true;
    switch (e->type()) {
    case QEvent::KeyPress:
        if (takeKey(o, static_cast<QKeyEvent*>(e)))
            return true;
        break;
    case QEvent::MouseButtonDblClick:
        // Quick clicks on a scroll bar only scroll.
        if (qobject_cast<QScrollBar*>(o))
            break;
        if (QString name = nameOf(o); !name.isEmpty())
            fieldEvent(name, FieldEvent::DoubleClick);
        break;
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(e)->button() == Qt::MiddleButton)
            if (QString name = nameOf(o); !name.isEmpty())
                fieldEvent(name, FieldEvent::MiddleClick);
        break;
    case QEvent::ContextMenu:
        if (QString name = nameOf(o); !name.isEmpty()) {
            fieldEvent(name, FieldEvent::RightClick);
            return true;
        }
        break;
    case QEvent::FocusOut:
        leftControl(o, static_cast<QFocusEvent*>(e)->reason());
        break;
    case QEvent::FocusIn:
        if (QString name = nameOf(o); !name.isEmpty() && o->isWidgetType())
            fieldEvent(name, FieldEvent::Selected);
        // The window's activation gives the opening field its focus again
        // (and its rule may have shown its value afresh): keep it selected.
        if (selectsOpeningField_ && o == focusWidget())
            selectWholeText(o);
        break;
    case QEvent::WindowActivate:
    case QEvent::WindowDeactivate:
        if (o == outer() && sink_)
            sink_->activationChangedFrom();
        break;
    case QEvent::WindowStateChange:
        if (o == outer() && sink_) {
            auto* se = static_cast<QWindowStateChangeEvent*>(e);
            sink_->stateChangedFrom(se->oldState(), outer()->windowState());
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(o, e);
}

void Window::closeEvent(QCloseEvent* e)
{
    if (allowClose_ || !sink_ || sink_->closeFromUser()) {
        e->accept();
        return;
    }
    e->ignore();
}

} // namespace ven
