// The documents of one owner (its letter and number, the letter without
// regard to case).
//
// GUI thread only. Reads and writes through instances of its own.
#pragma once

#include <QString>

#include <cstdint>
#include <set>

namespace ven {

// The numbers of the documents filed under the owner now.
std::set<int64_t> documentsOf(const QString& catid, int64_t catnum);

} // namespace ven
