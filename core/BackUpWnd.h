// BackUpWnd: copies the data files, or the whole program folder, into the
// one of the two alternating backup sets that was not written last.
#pragma once

#include "platform/WindowController.h"

#include <memory>

namespace ven {

std::unique_ptr<WindowController> makeBackUpWnd(const QString& parameter);

// A backup folder must lie outside the program folder, so that a backup
// survives the loss of that folder: the folder itself, one inside it (also
// reached through a symbolic link or "..") and a relative path (which lands
// in the current folder, the program folder) are refused. Letter case counts
// where the file system tells it apart.
bool backupPathRefused(const QString& path);
extern const QString kBackupInProgram;

} // namespace ven
