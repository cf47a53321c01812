// Dialog units: a font's average character width and height as the units of
// a window's places and sizes.
#include "platform/DialogUnits.h"

#include <QFontMetrics>

namespace ven {

DialogUnits::DialogUnits(const QFont& font)
{
    QFontMetricsF fm(font);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    cx_ = (fm.horizontalAdvance(letters) / 52.0) / 4.0;
    cy_ = fm.height() / 8.0;
}

int DialogUnits::x(int units) const { return qRound(units * cx_); }
int DialogUnits::y(int units) const { return qRound(units * cy_); }
int DialogUnits::toUnitsX(int pixels) const { return cx_ > 0 ? qRound(pixels / cx_) : 0; }
QRect DialogUnits::rect(int x0, int y0, int w, int h) const { return QRect(x(x0), y(y0), x(w), y(h)); }

} // namespace ven
