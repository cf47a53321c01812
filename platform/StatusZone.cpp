// A status bar's zone of text (see StatusZone.h).
#include "platform/StatusZone.h"

#include <QPainter>

#include <algorithm>

namespace ven {

StatusZone::StatusZone(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setProperty("elides", true);  // the inspector: a text cut short shows whole in the tip
}

void StatusZone::setText(const QString& text)
{
    QLabel::setText(text);
    updateTip();
}

void StatusZone::setWantedWidth(int pixels, bool orText)
{
    wanted_ = pixels;
    orText_ = orText;
    updateGeometry();
}

QSize StatusZone::sizeHint() const
{
    const QSize s = QLabel::sizeHint();
    if (wanted_ <= 0)
        return s;
    return {orText_ ? std::max(wanted_, s.width()) : wanted_, s.height()};
}

QSize StatusZone::minimumSizeHint() const
{
    // Narrowed, a zone still shows the start of its text, to be pointed at
    // for its tip.
    const QMargins m = contentsMargins();
    const int least = fontMetrics().horizontalAdvance(QStringLiteral("Wi…")) + m.left() + m.right();
    return {std::min(least, sizeHint().width()), QLabel::minimumSizeHint().height()};
}

void StatusZone::resizeEvent(QResizeEvent* e)
{
    QLabel::resizeEvent(e);
    updateTip();
}

void StatusZone::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect r = contentsRect();
    p.setPen(palette().color(foregroundRole()));
    p.drawText(r, int(alignment()), fontMetrics().elidedText(text(), Qt::ElideRight, r.width()));
}

void StatusZone::updateTip()
{
    setToolTip(fontMetrics().horizontalAdvance(text()) > contentsRect().width() ? text() : QString());
}

} // namespace ven
