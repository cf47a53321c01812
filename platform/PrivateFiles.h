// Files and folders that the program makes take the sharing of the folder
// they are made in: in a private folder they are for the user alone (files
// 0600, folders 0700); in a folder that its group may write (a folder shared
// by a group, as git's shared repositories do) they are group-readable and
// -writable, in the folder's group.
#pragma once

#include <QString>

namespace ven {

// Sets the process's file-creation mask so that everything made from now on
// is readable by the user alone unless its maker shares it (shareLikeFolder).
// Called once at start.
void keepNewFilesPrivate();

// True when the group of `folder` may write in it.
bool folderIsShared(const QString& folder);

// Gives the file just made and opened as `fd` in `folder` the sharing of the
// folder: in a shared one, mode 0660 and the folder's group; elsewhere
// nothing changes. False (errno set) when the change was refused.
bool shareLikeFolder(int fd, const QString& folder);
// The same for a file (or a folder: 2770) by its path.
bool shareLikeFolder(const QString& path);

// Gives a file that a copy has just made the mode of a file the program
// makes afresh there: 0600, or 0660 and the folder's group in a shared
// folder, whatever the mode of the file it was copied from.
bool shareAsNewFile(const QString& path);

// Makes the folder `path` and every missing folder above it; each folder
// made takes the sharing of the one it is made in. True when the folder
// exists afterwards; false (errno set) when one could not be made or shared.
bool makeFolders(const QString& path);

} // namespace ven
