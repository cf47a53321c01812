// Wallpaper: an image painted behind a window's controls in its style.
#pragma once

#include <QPixmap>
#include <QRect>

class QPainter;

namespace ven {

// Paints a wallpaper image into `r` in its style: stretched over it, tiled,
// centred, or at its top-left corner when no flag is set.
void paintWallpaper(QPainter& p, const QRect& r, const QPixmap& image, bool tiled, bool centered, bool stretched);

} // namespace ven
