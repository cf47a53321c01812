// Dialog units: the sizes and places of a window's controls, in units of its
// font, turned into pixels.
#pragma once

#include <QFont>
#include <QRect>

namespace ven {

// Converts dialog units to pixels for a font: a horizontal unit is a
// quarter of the font's average character width, a vertical unit an
// eighth of its height.
class DialogUnits {
public:
    explicit DialogUnits(const QFont& font);
    int x(int units) const;
    int y(int units) const;
    int toUnitsX(int pixels) const;
    QRect rect(int x, int y, int w, int h) const;

private:
    double cx_, cy_;
};

} // namespace ven
