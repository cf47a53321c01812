// Placing a window: its frame flags, and places on the screen's available
// area, kept on it and centred over the window it was opened from.
#include "platform/Window.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRandomGenerator>
#include <QResizeEvent>
#include <QScreen>

#include <algorithm>

namespace ven {

namespace {

// The flags that decide how the window system frames a window.
Qt::WindowFlags framing(const QWidget* w)
{
    return w->windowFlags()
           & (Qt::WindowType_Mask | Qt::FramelessWindowHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
}

// A top-level window's frame (title bar and borders included) as the window
// system draws it. Until the window manager has framed the window its frame
// is not known and reads as the bare window; then the frame of another shown
// window framed the same way stands for it, so that a place reckoned before
// the window is shown keeps its title bar and borders on the area too.
QRect expectedFrame(const QWidget* w)
{
    const QRect own = w->frameGeometry();
    if (!w->isWindow() || own.size() != w->size())
        return own;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        const QSize extra = other->frameGeometry().size() - other->size();
        if (other != w && other->isVisible() && framing(other) == framing(w) && (extra.width() > 0 || extra.height() > 0)) {
            // A shown window stands where its client area is.
            const QPoint margin = w->isVisible() ? other->geometry().topLeft() - other->frameGeometry().topLeft() : QPoint();
            return QRect(own.topLeft() - margin, own.size() + extra);
        }
    }
    return own;
}

// Moves a window's frame to `frameTopLeft`. A shown window whose frame
// the window system has not told yet is moved by its client area: the
// borders of another window framed the same way stand for its own.
void moveFrame(QWidget* w, QPoint frameTopLeft)
{
    if (w->isWindow() && w->isVisible() && w->frameGeometry().size() == w->size()) {
        for (const QWidget* other : QApplication::topLevelWidgets()) {
            const QPoint margin = other->geometry().topLeft() - other->frameGeometry().topLeft();
            if (other != w && other->isVisible() && framing(other) == framing(w) && !margin.isNull()) {
                w->move(frameTopLeft + margin);
                return;
            }
        }
    }
    w->move(frameTopLeft);
}

} // namespace

QPoint keptOnArea(const QRect& frame, const QRect& area)
{
    if (area.isEmpty())
        return frame.topLeft();
    const int x = std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width()));
    const int y = std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height()));
    return QPoint(x, y);
}

void Window::applyFrame()
{
    Qt::WindowFlags f = windowFlags() | Qt::Window;
    switch (def_.frame) {
    case Frame::Normal:
        break;
    case Frame::NoTitle:
        // A border stays; the title bar and its buttons go.
        f |= Qt::CustomizeWindowHint;
        f &= ~(Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
        break;
    case Frame::Tool:
        f = Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint;
        break;
    }
    if (def_.onTop)
        f |= Qt::WindowStaysOnTopHint;
    setWindowFlags(f);
}

QRect Window::availableArea() const
{
    if (sub_)
        return sub_->mdiArea() ? sub_->mdiArea()->viewport()->rect() : QRect();
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect();
}

void Window::placeAt(int x, int y)
{
    const QRect area = availableArea();
    QWidget* w = outer();
    const QPoint wanted = area.topLeft() + QPoint(units_.x(x), units_.y(y));
    moveFrame(w, keptOnArea(QRect(wanted, expectedFrame(w).size()), area));
}

void Window::placeCentred()
{
    const QRect area = availableArea();
    QWidget* w = outer();
    QRect frame(QPoint(), expectedFrame(w).size());
    frame.moveCenter(area.center());
    moveFrame(w, keptOnArea(frame, area));
}

void Window::placeRandomly(const QRect& range)
{
    QRandomGenerator* random = QRandomGenerator::global();
    const QRect r = range.normalized();
    placeAt(random->bounded(r.left(), r.right() + 1), random->bounded(r.top(), r.bottom() + 1));
}

void Window::keepOnArea()
{
    overOpener_ = false;  // where it stands is its own place now
    QWidget* w = outer();
    moveFrame(w, keptOnArea(expectedFrame(w), availableArea()));
}

void Window::fitOnArea()
{
    QWidget* w = outer();
    const QRect area = availableArea();
    if (!w->isWindow() || area.isEmpty() || w->isMaximized() || w->isMinimized() || w->isFullScreen())
        return;
    const QSize room = area.size() - (expectedFrame(w).size() - w->size());
    w->setMinimumSize(w->minimumSize().boundedTo(room));
    if (w->width() > room.width() || w->height() > room.height())
        w->resize(w->size().boundedTo(room));
    moveFrame(w, keptOnArea(expectedFrame(w), area));
}

void Window::fitOnceFramed(QObject* o, QEvent* e)
{
    // The window manager tells a window's title bar and borders only after
    // it has shown: a place or size reckoned before may put them off the
    // area (the first window shown has no other to take them from).
    if (framed_ || o != this || !isWindow() || !isVisible())
        return;
    if (e->type() != QEvent::ActivationChange && e->type() != QEvent::Move && e->type() != QEvent::Resize)
        return;
    if (frameGeometry().size() == size())
        return;
    framed_ = true;
    fitOnArea();
    // Where the manager put it as it framed it may not be where it was
    // asked to be yet: centred again over its opener with the frame now
    // known (the frame, opened over the screen, keeps the size and place
    // it has grown to by then).
    if (overOpener_ && opener_ && opener_ != outer())
        placeOverOpener();
}

void Window::placeOverOpener()
{
    const QRect area = availableArea();
    QWidget* w = outer();
    // The opener's frame in the coordinates of this window's area: the
    // screen's for a top-level window, the frame's MDI viewport for a child.
    QRect over = area;
    if (const QWidget* o = opener_.data(); o && o != w && o->isVisible()) {
        QRect global = o->isWindow() ? expectedFrame(o) : QRect(o->mapToGlobal(QPoint(0, 0)), o->size());
        if (sub_ && sub_->mdiArea())
            global.moveTopLeft(sub_->mdiArea()->viewport()->mapFromGlobal(global.topLeft()));
        over = global;
    }
    QRect frame(QPoint(), expectedFrame(w).size());
    frame.moveCenter(over.center());
    moveFrame(w, keptOnArea(frame, area));
    overOpener_ = true;
}

void Window::applyPlacement()
{
    switch (def_.placement) {
    case Placement::Default:
        // Centred over the window it was opened from (the frame over its
        // screen), not where the window manager would put it.
        placeOverOpener();
        break;
    case Placement::Fixed: placeAt(def_.x, def_.y); break;
    case Placement::Centred: placeCentred(); break;
    }
}

void Window::placeForSize()
{
    // The outer window first: the frame's sub-window sizes this one.
    for (QWidget* w : {outer(), static_cast<QWidget*>(this)}) {
        if (!w->testAttribute(Qt::WA_PendingResizeEvent))
            continue;
        w->setAttribute(Qt::WA_PendingResizeEvent, false);
        QResizeEvent e(w->size(), QSize());
        QCoreApplication::sendEvent(w, &e);
        if (QLayout* l = w->layout())
            l->activate();
    }
}

void Window::widenForList(const QWidget* list, int pixels)
{
    if (pixels <= 0 || !list || list->width() <= 0)
        return;
    int grow = 0;
    if (def_.resizable)
        grow = (pixels * width() + list->width() - 1) / list->width();
    else if (const Item* g = growingList(); g && g->widget == list)
        grow = pixels;
    if (grow <= 0)
        return;
    QWidget* w = outer();
    const QSize decoration = expectedFrame(w).size() - w->size();
    const int most = availableArea().width() - decoration.width();
    // Columns wider than the screen are scrolled to sideways instead.
    if (w->width() + grow <= most)
        w->resize(w->width() + grow, w->height());
}

} // namespace ven
