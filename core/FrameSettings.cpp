// The frame's settings table and its defaults.
#include "core/FrameSettings.h"

#include "core/DateHelpers.h"
#include "core/Globals.h"
#include "platform/Collation.h"
#include "platform/DateTime.h"
#include "platform/Ini.h"
#include "platform/Paths.h"
#include "platform/TellOnce.h"
#include "platform/Procedure.h"

#include <QDir>
#include <QFileInfo>

namespace ven {
namespace {

enum class Type { Text, Byte, Day, Letter };

struct Key {
    const char* section;
    const char* key;
    Type type;
    void* global;
    int high = 0;  // numbers: the highest value the global takes; beyond it reads as 0
};

// The keys in the order they are read; every read passes an empty default.
const Key kKeys[] = {
    {"Paths", "Document_Path", Type::Text, &Document_Path},
    {"Paths", "Sound_Path", Type::Text, &Sound_Path},
    {"Paths", "Sound_File", Type::Text, &Sound_File},
    {"Paths", "HourBell", Type::Text, &HourBell},
    {"Paths", "HalfBell", Type::Text, &HalfBell},
    {"Paths", "QuarterBell", Type::Text, &QuarterBell},
    {"Paths", "AlertSound", Type::Text, &AlertSound},
    {"Paths", "Daily_Notes", Type::Text, &Daily_Notes},
    {"Main", "LastOn", Type::Day, &LastOn, kLastDay},
    {"Main", "Calendar", Type::Byte, &GOpenCalendar, 3},
    {"Main", "TimeDisplay", Type::Byte, &TimeDisplay, 255},
    {"Main", "Start_In_Tray", Type::Byte, &Start_In_Tray, 255},
    {"Main", "Start_Maximized", Type::Byte, &Start_Maximized, 255},
    {"Main", "Log_Activity", Type::Letter, &Log_Activity},
    {"Main", "DefaultPrinter", Type::Text, &DefaultPrinter},
    {"Main", "TelefaxDevice", Type::Text, &TelefaxDevice},
    {"Main", "WallPaper", Type::Text, &FrameWallpaper.WallPaper},
    {"Main", "WallPaperStyle", Type::Text, &FrameWallpaper.WallPaperStyle},
    {"Main", "TbWallPaper", Type::Text, &FrameWallpaper.TbWallPaper},
    {"Main", "TbWallPaperStyle", Type::Text, &FrameWallpaper.TbWallPaperStyle},
    {"Main", "BrWallPaper", Type::Text, &BrWallPaper},
    {"Main", "BrWallPaperStyle", Type::Text, &BrWallPaperStyle},
    {"Main", "FrWallPaper", Type::Text, &FrWallPaper},
    {"Main", "FrWallPaperStyle", Type::Text, &FrWallPaperStyle},
    {"Main", "WdWallPaper", Type::Text, &WdWallPaper},
    {"Main", "WdWallPaperStyle", Type::Text, &WdWallPaperStyle},
};

// A number out of the global's range (a hand-edited file) reads as blank.
int number(const Key& k, const QString& file)
{
    const int v = readIniInt(file, k.section, k.key, 0);
    return v < 0 || v > k.high ? 0 : v;
}

void read(const Key& k, const QString& file)
{
    switch (k.type) {
    case Type::Text: *static_cast<QString*>(k.global) = readIni(file, k.section, k.key, {}); break;
    case Type::Letter: *static_cast<QString*>(k.global) = readIni(file, k.section, k.key, {}).left(1); break;
    case Type::Byte: *static_cast<uint8_t*>(k.global) = uint8_t(number(k, file)); break;
    case Type::Day: *static_cast<int32_t*>(k.global) = number(k, file); break;
    }
}

// The settings that name a file or a folder. One that lies inside the
// program folder follows the folder when it is copied, moved or restored
// elsewhere. `where` is where a person changes one that lies outside and is
// missing (blank: a folder remembered for the next file chooser, not worth a
// word); `base` names a path whose sets are made beside it, so its folder
// must exist, not the path itself.
struct PathKey {
    const char* section;
    const char* key;
    const char* label;
    const char* where;
    bool base = false;
};
#define VEN_CONFIGURE_TAB(tab) "File -> Configure, tab \"" tab "\""
const PathKey kPathKeys[] = {
    {"Paths", "Document_Path", "", ""},
    {"Paths", "Sound_Path", "", ""},
    {"Paths", "Sound_File", "", ""},
    {"Paths", "HourBell", "On the Hour Bell", VEN_CONFIGURE_TAB("Sounds and Tab Names")},
    {"Paths", "HalfBell", "Half Hour Bell", VEN_CONFIGURE_TAB("Sounds and Tab Names")},
    {"Paths", "QuarterBell", "Quarter Hour Bell", VEN_CONFIGURE_TAB("Sounds and Tab Names")},
    {"Paths", "AlertSound", "Alert Sound", VEN_CONFIGURE_TAB("Sounds and Tab Names")},
    {"Paths", "BackUp_Path", "Back Up Path", VEN_CONFIGURE_TAB("Sounds and Tab Names"), true},
    {"Paths", "Daily_Notes", "Daily Notes Path", VEN_CONFIGURE_TAB("Miscellaneous")},
    {"Paths", "ChatFileName", "Chat File Path", VEN_CONFIGURE_TAB("Miscellaneous")},
    {"Paths", "LogoFileName", "Logofile with Path", VEN_CONFIGURE_TAB("Miscellaneous")},
    {"Main", "WallPaper", "Main Frame Wallpaper", VEN_CONFIGURE_TAB("Wallpapers")},
    {"Main", "BrWallPaper", "Browse Wallpaper", VEN_CONFIGURE_TAB("Wallpapers")},
    {"Main", "FrWallPaper", "Forms Wallpaper", VEN_CONFIGURE_TAB("Wallpapers")},
    {"Main", "TbWallPaper", "Toolbar Wallpaper", VEN_CONFIGURE_TAB("Wallpapers")},
    {"Main", "WdWallPaper", "Window Wallpaper", VEN_CONFIGURE_TAB("Wallpapers")},
};
#undef VEN_CONFIGURE_TAB

// `value` inside the folder `from` (as written: the old folder may be gone),
// the same place inside `to`; any other value unchanged.
QString followed(const QString& value, const QString& from, const QString& to)
{
    const QString v = QDir::cleanPath(value.trimmed());
    if (v == from)
        return to;
    if (from == u"/" ? v.startsWith(u'/') : v.startsWith(from + u'/'))
        return joinPath(to, v.mid(from == u"/" ? 1 : from.size() + 1));
    return value;
}

// A folder started in a place other than the one its settings were written
// in: the paths inside it follow it; those outside that are missing here
// are noted for the start to tell.
void followFolder(const QString& from, const QString& file)
{
    FolderMoved = {QDir::toNativeSeparators(from), {}};
    const QString old = QDir::cleanPath(from);
    const QString now = QDir::cleanPath(Program_Path);
    for (const PathKey& k : kPathKeys) {
        const QString value = readIni(file, k.section, k.key, {}).trimmed();
        if (value.isEmpty())
            continue;
        const QString to = followed(value, old, now);
        if (to != value) {
            writeIniTold(file, k.section, k.key, QDir::toNativeSeparators(to));
            continue;
        }
        if (!*k.where)
            continue;
        const QFileInfo info(value);
        if (info.isRelative() || (k.base ? QFileInfo(info.absolutePath()).isDir() : info.exists()))
            continue;
        FolderMoved.missing << QStringLiteral("%1: %2 (%3)").arg(QString::fromUtf8(k.label), value, QString::fromUtf8(k.where));
    }
}

void applyWallpaperDefaults()
{
    if (FrameWallpaper.WallPaper.trimmed().isEmpty()) {
        FrameWallpaper.WallPaper = joinPath(Program_Path, "Tarn-Vel.gif");
        FrameWallpaper.WallPaperStyle = "Tiled";
    }
    if (FrameWallpaper.TbWallPaper.trimmed().isEmpty()) {
        FrameWallpaper.TbWallPaper = joinPath(Program_Path, "ToolBar_Bgr.gif");
        FrameWallpaper.TbWallPaperStyle = "Tiled";
    }
}

} // namespace

QString CurrentIni()
{
    return QDir::current().filePath("Vendrolix.ini");
}

QString ProgramIni()
{
    return joinPath(Program_Path.isEmpty() ? QDir::currentPath() : Program_Path, "Vendrolix.ini");
}

void ReadFrameSettings()
{
    // The folder the program runs in is its folder, whatever the settings
    // say: a copied, moved or restored folder writes into itself, never
    // into the one it came from.
    Program_Path = QDir::toNativeSeparators(QDir::currentPath());
    FolderMoved = {};
    const QString file = ProgramIni();
    const QString written = readIni(file, "Paths", "Program_Path", {}).trimmed();
    if (written != Program_Path) {
        // The same folder by another way (a symbolic link) has not moved.
        if (!written.isEmpty() && resolvedPath(written) != resolvedPath(Program_Path))
            followFolder(written, file);
        writeIniTold(file, "Paths", "Program_Path", Program_Path);
    }
    for (const Key& k : kKeys)
        read(k, file);
    applyWallpaperDefaults();
    if (Daily_Notes.trimmed().isEmpty())
        Daily_Notes = Program_Path;
    // The language text keys sort by: the setting, else the user's locale.
    setCollation(readIni(file, "Main", "Collation", {}));
}

void ReadFrameWallpapers(bool defaults)
{
    const QString file = ProgramIni();
    FrameWallpaperSettings now = FrameWallpaper;
    for (const Key& k : kKeys)
        if (k.global >= static_cast<void*>(&FrameWallpaper) && k.global < static_cast<void*>(&FrameWallpaper + 1))
            read(k, file);
    if (defaults) {
        applyWallpaperDefaults();
        return;
    }
    // Without defaults a blank image leaves the current one, in the style it
    // is shown in (a blank stored style would draw it once at the corner).
    if (FrameWallpaper.WallPaper.trimmed().isEmpty())
        FrameWallpaper.WallPaper = now.WallPaper, FrameWallpaper.WallPaperStyle = now.WallPaperStyle;
    if (FrameWallpaper.TbWallPaper.trimmed().isEmpty())
        FrameWallpaper.TbWallPaper = now.TbWallPaper, FrameWallpaper.TbWallPaperStyle = now.TbWallPaperStyle;
}

} // namespace ven
