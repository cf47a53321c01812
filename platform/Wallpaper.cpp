// Wallpaper: a window's image painted stretched, tiled, centred or at its
// top-left corner behind its controls.
#include "platform/Wallpaper.h"

#include "platform/PictureFiles.h"
#include "platform/Window.h"

#include <QImageReader>
#include <QPainter>

namespace ven {

void Window::setWallpaper(const QString& file)
{
    wallpaperFile_ = file;
    wallpaperImage_ = QPixmap();
    if (!file.isEmpty()) {
        // The user's picture, else the program's own of that name.
        QImageReader reader(findPictureFile(file));
        QImage img = reader.read();  // missing or unreadable: no image, no message
        if (!img.isNull())
            wallpaperImage_ = QPixmap::fromImage(img);
    }
    QWidget::update();
}

void Window::setWallpaperFlags(bool tiled, bool centered, bool stretched)
{
    tiled_ = tiled;
    centered_ = centered;
    stretched_ = stretched;
    QWidget::update();
}

void Window::paintEvent(QPaintEvent* e)
{
    QWidget::paintEvent(e);
    if (wallpaperImage_.isNull())
        return;
    QPainter p(this);
    paintWallpaper(p, rect(), wallpaperImage_, tiled_, centered_, stretched_);
}

void paintWallpaper(QPainter& p, const QRect& r, const QPixmap& image, bool tiled, bool centered, bool stretched)
{
    if (stretched)
        p.drawPixmap(r, image);
    else if (tiled)
        p.drawTiledPixmap(r, image);
    else if (centered)
        p.drawPixmap(r.x() + (r.width() - image.width()) / 2, r.y() + (r.height() - image.height()) / 2, image);
    else
        p.drawPixmap(r.topLeft(), image);
}

} // namespace ven
