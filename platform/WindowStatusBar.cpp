// The status bar: a window's zones of text under its controls.
#include "platform/Window.h"

#include "platform/StatusZone.h"

#include <QStatusBar>

namespace ven {

void Window::buildStatusBar()
{
    if (def_.statusZones.empty())
        return;
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    statusBar_->setSizeGripEnabled(false);
    statusBar_->setAutoFillBackground(true);
    // Zones are named from one (Zone1, Zone2, …); a positive width is fixed in dialog units with
    // no stretch, while zero or less gets stretch 1 and shares whatever room is left over.
    for (int width : def_.statusZones) {
        auto* zone = new StatusZone(statusBar_);
        zone->setObjectName(QStringLiteral("Zone%1").arg(statusZones_.size() + 1));
        if (width > 0)
            zone->setFixedWidth(units_.x(width));
        statusBar_->addWidget(zone, width > 0 ? 0 : 1);
        statusZones_.push_back(zone);
    }
    // The bar stands under the controls: the window grows by its height.
    resize(width(), height() + statusBarHeight());
    // Placed only after the resize, since the bar's top is reckoned from the grown height.
    placeStatusBar();
}

int Window::statusBarHeight() const { return statusBar_ ? statusBar_->sizeHint().height() : 0; }

void Window::placeStatusBar()
{
    if (statusBar_) {
        const int h = statusBarHeight();
        statusBar_->setGeometry(0, height() - h, width(), h);
    }
}

void Window::setStatusText(int zone, const QString& text)
{
    // Zone numbers run from 1 to the zone count; any other number is ignored, so with three zones,
    // zone 0 or 4 changes nothing.
    if (zone >= 1 && zone <= int(statusZones_.size()))
        static_cast<StatusZone*>(statusZones_[zone - 1])->setText(text);
}

QString Window::statusText(int zone) const
{
    return zone >= 1 && zone <= int(statusZones_.size()) ? statusZones_[zone - 1]->text() : QString();
}

} // namespace ven
