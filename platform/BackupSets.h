// The two alternating backup sets of a data folder (the base path noted in
// the folder's "Vendrolix.ini" with "#1" or "#2" added): which of them holds
// a good copy of a file, told to a person whose file is damaged or lost,
// and the mark that a set left unfinished carries.
#pragma once

#include <QString>

namespace ven {

// The file in a set that says the set is being written or was left
// unfinished; a set that holds it is no good copy.
extern const QString kUnfinishedSetMark;

// Where a good copy of the data file at `path` lies and how to put it back:
// the set written last that holds the file whole, else the other set; the
// general advice when neither does (no backup yet).
QString restoreAdvice(const QString& path);

} // namespace ven
