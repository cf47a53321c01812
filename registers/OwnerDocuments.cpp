// An owner's documents, read by the document owner key.
#include "registers/OwnerDocuments.h"

#include "data/Dictionary.h"

namespace ven {

std::set<int64_t> documentsOf(const QString& catid, int64_t catnum)
{
    std::set<int64_t> out;
    Context ctx;
    KeyedFile& d = ctx.file(VenDoc);
    if (!d.open())
        return out;
    d.rec().clear();
    d.rec().set(DOC::CATID, catid);
    d.rec().set(DOC::CATNUM, catnum);
    d.setFromBuffer(DOC::CAT_KEY);
    // The scan starts at the owner's first key entry and ends at the first record of another
    // owner; the letters match trimmed and without regard to case, so "a " and "A" count as one
    // owner.
    while (d.next() && d.rec().str(DOC::CATID).trimmed().compare(catid.trimmed(), Qt::CaseInsensitive) == 0
           && d.rec().num(DOC::CATNUM) == catnum)
        out.insert(d.rec().num(DOC::DOCNUM));
    return out;
}

} // namespace ven
