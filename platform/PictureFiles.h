// Picture files: where the file a window, button or image names is found.
#pragma once

#include <QString>

namespace ven {

// Where a picture file is looked for: an absolute path that exists is
// itself; a relative name is looked for in the program folder; otherwise
// the program's own picture or sound of that file name, if it has one.
QString findPictureFile(const QString& name);

} // namespace ven
