// Window placements in the settings file.
#include "platform/SettingsFile.h"

#include "platform/Ini.h"
#include "platform/TellOnce.h"
#include "platform/Procedure.h"

#include <QDir>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

namespace ven {

QString SettingsFile::file() const
{
    return file_.isEmpty() ? QDir::current().filePath(QStringLiteral("Vendrolix.ini")) : file_;
}

QString SettingsFile::programFile()
{
    return QDir(Program_Path.isEmpty() ? QDir::currentPath() : Program_Path).filePath(QStringLiteral("Vendrolix.ini"));
}

namespace {

// The area a window may stand in: the frame's MDI viewport for its
// sub-windows, the screens for top-level windows.
bool onSomeScreen(const QWidget* w, const QRect& r)
{
    if (auto* sub = qobject_cast<const QMdiSubWindow*>(w)) {
        if (QMdiArea* area = sub->mdiArea())
            return area->viewport()->rect().intersects(r);
        return true;
    }
    for (QScreen* s : QGuiApplication::screens())
        if (s->availableGeometry().intersects(r))
            return true;
    return false;
}

// A place is the window's own area without the window manager's title bar
// and borders (which are known only once it has shown), kept in the
// screen's pixels, not the program's scaled ones: a place saved at one
// scale factor comes back where it was on the screen at another. A screen's
// top left is the same in both; within it the program's pixels are the
// screen's divided by its scale. A frame child's place counts from the
// frame's area.
qreal scaleOf(const QScreen* s)
{
    return s ? s->devicePixelRatio() : 1.0;
}

const QScreen* screenOf(const QWidget* w)
{
    return w->screen() ? w->screen() : QGuiApplication::primaryScreen();
}

QRect toScreenPixels(const QWidget* w, const QRect& r)
{
    const QScreen* s = screenOf(w);
    const QPoint origin = w->isWindow() && s ? s->geometry().topLeft() : QPoint();
    return QRect(origin + (r.topLeft() - origin) * scaleOf(s), r.size() * scaleOf(s));
}

QRect fromScreenPixels(const QWidget* w, const QRect& r)
{
    const QScreen* s = screenOf(w);
    if (w->isWindow())
        for (const QScreen* each : QGuiApplication::screens())
            if (QRect(each->geometry().topLeft(), each->geometry().size() * scaleOf(each)).contains(r.topLeft()))
                s = each;  // the screen that holds the saved top left
    const QPoint origin = w->isWindow() && s ? s->geometry().topLeft() : QPoint();
    return QRect(origin + (r.topLeft() - origin) / scaleOf(s), r.size() / scaleOf(s));
}

} // namespace

bool SettingsFile::restorePlacement(const QString& procedure, QWidget* window) const
{
    const QString f = file();
    const QString maximize = readIni(f, procedure, QStringLiteral("Maximize"), QString());
    if (maximize == QLatin1String("Yes")) {
        window->setWindowState(window->windowState() | Qt::WindowMaximized);
        return true;
    }
    const int x = readIniInt(f, procedure, QStringLiteral("XPos"), INT_MIN);
    const int y = readIniInt(f, procedure, QStringLiteral("YPos"), INT_MIN);
    const int w = readIniInt(f, procedure, QStringLiteral("Width"), 0);
    const int h = readIniInt(f, procedure, QStringLiteral("Height"), 0);
    if (x == INT_MIN || y == INT_MIN || w <= 0 || h <= 0 || w > 100000 || h > 100000)
        return false;
    const QRect r = fromScreenPixels(window, QRect(x, y, w, h));
    if (!onSomeScreen(window, r))
        return false;
    window->setGeometry(r);
    return true;
}

void SettingsFile::savePlacement(const QString& procedure, const QWidget* window) const
{
    if (window->isMinimized())
        return;
    const QString f = file();
    if (!sectors_.contains(procedure, Qt::CaseInsensitive))
        sectors_ << procedure;
    const bool max = window->isMaximized();
    writeIniTold(f, procedure, QStringLiteral("Maximize"), max ? QStringLiteral("Yes") : QStringLiteral("No"));
    if (max)
        return;
    const QRect r = toScreenPixels(window, window->geometry());
    writeIniTold(f, procedure, QStringLiteral("XPos"), QString::number(r.x()));
    writeIniTold(f, procedure, QStringLiteral("YPos"), QString::number(r.y()));
    writeIniTold(f, procedure, QStringLiteral("Width"), QString::number(r.width()));
    writeIniTold(f, procedure, QStringLiteral("Height"), QString::number(r.height()));
}

void SettingsFile::readSectors()
{
    sectors_ = readIni(file(), QStringLiteral("__Dont_Touch_Me__"), QStringLiteral("Sectors"), QString())
                   .split(',', Qt::SkipEmptyParts);
}

void SettingsFile::writeSectors() const
{
    // Another copy on the folder may have noted sections since this one
    // read the list: they stay, and this copy's are added.
    QStringList all = readIni(file(), QStringLiteral("__Dont_Touch_Me__"), QStringLiteral("Sectors"), QString())
                          .split(',', Qt::SkipEmptyParts);
    for (const QString& s : sectors_)
        if (!all.contains(s, Qt::CaseInsensitive))
            all << s;
    sectors_ = all;
    writeIniTold(file(), QStringLiteral("__Dont_Touch_Me__"), QStringLiteral("Sectors"), all.join(','));
}

SettingsFile& settingsFile()
{
    static SettingsFile s;
    return s;
}

WallpaperStyle wallpaperStyle(const QString& style)
{
    QString s = style;
    while (s.endsWith(' '))
        s.chop(1);
    WallpaperStyle w;
    w.stretched = s == QLatin1String("Stretched");
    w.centered = s == QLatin1String("Centered");
    w.tiled = s == QLatin1String("Tiled");
    return w;
}

} // namespace ven
