// Regions: invisible areas of a window that take clicks and tell the mouse
// entering them.
#include "platform/Window.h"

#include <QEnterEvent>
#include <QMouseEvent>

namespace ven {

void Window::armRegions()
{
    bool any = false;
    for (const Item& it : items_)
        any = any || it.def->kind == Kind::Region;
    if (!any)
        return;
    // Moves over any control tell which regions the mouse is in, also where
    // a control covers a region.
    setMouseTracking(true);
    for (QWidget* w : findChildren<QWidget*>())
        w->setMouseTracking(true);
}

void Window::trackRegions(QObject* o, QEvent* e)
{
    if (!hasMouseTracking() || !o->isWidgetType())
        return;
    auto* w = static_cast<QWidget*>(o);
    if (w != this && !isAncestorOf(w))
        return;
    QPointF at;
    switch (e->type()) {
    case QEvent::Enter:
    case QEvent::MouseMove: at = static_cast<QSinglePointEvent*>(e)->globalPosition(); break;
    case QEvent::Leave:
        if (w == this)
            regionsIn_.clear();
        return;
    default: return;
    }
    // From the screen position: an event that was queued before the window
    // moved (a window that jumps away from the mouse) falls outside it now.
    const QPoint p = mapFromGlobal(at.toPoint());
    for (const Item& it : items_) {
        if (it.def->kind != Kind::Region || !it.widget)
            continue;
        const QString name = QString::fromUtf8(it.def->name);
        const bool in = it.widget->isVisibleTo(this) && it.widget->geometry().contains(p);
        const auto was = std::find(regionsIn_.begin(), regionsIn_.end(), name);
        if (in && was == regionsIn_.end()) {
            regionsIn_.push_back(name);
            fieldEvent(name, FieldEvent::MouseIn);
        } else if (!in && was != regionsIn_.end()) {
            regionsIn_.erase(was);
        }
    }
}

} // namespace ven
