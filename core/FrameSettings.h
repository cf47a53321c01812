// The frame's settings: the keys it reads from "Vendrolix.ini" into the
// globals at start-up, in their order, with the defaults for blank values.
#pragma once

#include <QString>
#include <QStringList>

namespace ven {

// The frame's own copies of its and its toolbar's wallpaper settings.
struct FrameWallpaperSettings {
    QString WallPaper, WallPaperStyle, TbWallPaper, TbWallPaperStyle;
};
inline FrameWallpaperSettings FrameWallpaper;

// ".\Vendrolix.ini": the current folder's settings file.
QString CurrentIni();
// Program_Path & "\Vendrolix.ini".
QString ProgramIni();

// A folder started elsewhere than where its settings were last written (a
// copy, a move, a restored backup set): the folder it came from and, one a
// line, the settings outside the folder that name what is missing here,
// with where to change them. Empty when the folder has not moved.
struct FolderMove {
    QString from;
    QStringList missing;
};
inline FolderMove FolderMoved;

// Program_Path is the current folder, always, and is written to [Paths]
// "Program_Path". When that entry named another folder, the settings that
// named places inside it are moved to the same places inside this one
// (FolderMoved). Then every key of the table into its global, and the
// defaults: the frame's and the toolbar's wallpapers with the style
// "Tiled", Daily_Notes := Program_Path.
void ReadFrameSettings();
// Reads the four frame wallpaper keys again; with `defaults` as at start-up,
// without them a blank image keeps the current one and its style.
void ReadFrameWallpapers(bool defaults);

} // namespace ven
