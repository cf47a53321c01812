// The records that document owners keep under their numbers, for the
// numbering of new owners and for the cancel of an owner never stored.
#pragma once

#include "data/Dictionary.h"
#include "platform/Numbering.h"

namespace ven {

// The documents filed under an owner's number, by the owner's letter
// ("N" a name, "D" a diary entry, "I" an idea detail, "C" a category).
inline SideRecords ownerDocuments(const char* letter)
{
    return {.file = &VenDoc, .key = DOC::CAT_KEY, .numberField = DOC::CATNUM, .letterField = DOC::CATID, .letter = letter};
}

} // namespace ven
