// The status bar: a window's zones of text under its controls.
#include "platform/Window.h"

#include <QLabel>
#include <QPainter>
#include <QStatusBar>

namespace ven {

namespace {

// A zone of a window's status bar. A text longer than the zone (an alarm's
// whole text beside a clock) ends in "…" and shows whole as the zone's tip;
// the zone never widens its window.
class StatusZone : public QLabel {
public:
    explicit StatusZone(QWidget* parent) : QLabel(parent)
    {
        setTextFormat(Qt::PlainText);
        setProperty("elides", true);
    }
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }
    void showText(const QString& text)
    {
        setText(text);
        updateTip();
    }

protected:
    void resizeEvent(QResizeEvent* e) override
    {
        QLabel::resizeEvent(e);
        updateTip();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const QRect r = contentsRect();
        p.setPen(palette().color(foregroundRole()));
        p.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
    }

private:
    void updateTip() { setToolTip(fontMetrics().horizontalAdvance(text()) > contentsRect().width() ? text() : QString()); }
};

} // namespace

void Window::buildStatusBar()
{
    if (def_.statusZones.empty())
        return;
    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar"));
    statusBar_->setSizeGripEnabled(false);
    statusBar_->setAutoFillBackground(true);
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
    if (zone >= 1 && zone <= int(statusZones_.size()))
        static_cast<StatusZone*>(statusZones_[zone - 1])->showText(text);
}

QString Window::statusText(int zone) const
{
    return zone >= 1 && zone <= int(statusZones_.size()) ? statusZones_[zone - 1]->text() : QString();
}

} // namespace ven
