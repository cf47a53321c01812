// Range limits: a key order's bounds within the limits, and whether a record
// lies within them.
#include "platform/RangeLimit.h"

#include "platform/Collation.h"

#include <algorithm>
#include <limits>

namespace ven {

namespace {

// Only these three types are compared by collation; every other type is compared as a number.
bool isText(FieldType t) { return t == FieldType::String || t == FieldType::CString || t == FieldType::Memo; }

} // namespace

// Compares two values of a field as the engine orders them: numbers by
// value, texts in the language's order without letter case and trailing
// blanks.
int compareValues(FieldType t, const Value& a, const Value& b)
{
    auto num = [](const Value& v) -> double {
        if (auto* i = std::get_if<int64_t>(&v))
            return double(*i);
        if (auto* d = std::get_if<double>(&v))
            return *d;
        return std::get<QString>(v).toDouble();
    };
    if (isText(t)) {
        auto text = [](const Value& v) {
            // A text held as a string is used as it is, and a whole number as its digits, so 42
            // compares as "42".
            QString s = std::holds_alternative<QString>(v) ? std::get<QString>(v) : QString::number(double(std::get_if<int64_t>(&v) ? *std::get_if<int64_t>(&v) : 0));
            // Trailing blanks are dropped, so "AB  " and "AB" compare equal.
            while (s.endsWith(' '))
                s.chop(1);
            return s;
        };
        return collateText(text(a), text(b));
    }
    const double x = num(a), y = num(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

// The smallest and largest values of a field's type.
Value typeBound(const FieldDef& f, bool high)
{
    switch (f.type) {
    case FieldType::Byte: return int64_t(high ? 255 : 0);
    case FieldType::Short: return int64_t(high ? 32767 : -32768);
    case FieldType::UShort: return int64_t(high ? 65535 : 0);
    case FieldType::Long: return int64_t(high ? std::numeric_limits<int32_t>::max() : std::numeric_limits<int32_t>::min());
    case FieldType::ULong: return int64_t(high ? std::numeric_limits<uint32_t>::max() : 0);
    // The low bound is the negated maximum, because std::numeric_limits<double>::min() is the
    // smallest positive double, not the most negative one.
    case FieldType::Real: return high ? std::numeric_limits<double>::max() : -std::numeric_limits<double>::max();
    case FieldType::Time: return int64_t(high ? 8640000 : 0);
    case FieldType::String:
    case FieldType::CString:
    // The high text is f.size characters U+FFFF, with at least one so that a size of 0 still gets
    // a high bound; the low text is empty.
    case FieldType::Memo: return high ? QString(std::max<int>(1, f.size), QChar(0xFFFF)) : QString();
    }
    return int64_t(0);
}

void fillKeyBounds(const FileDef& def, int key, const std::vector<RangeLimit>& ranges, Record& r, bool high)
{
    // The probe is cleared first, so a negative key leaves it empty.
    r.clear();
    if (key < 0)
        return;
    for (const KeyPart& p : def.keys[key].parts) {
        auto g = std::find_if(ranges.begin(), ranges.end(), [&](const RangeLimit& x) { return x.field == p.field; });
        // A descending part swaps the ends: with high true and the part descending, high !=
        // descending is false, so the probe takes the limit's low value.
        if (g != ranges.end())
            r.setValue(p.field, (high != p.descending) ? g->high : g->low);
        else
            r.setValue(p.field, typeBound(def.fields[p.field], high != p.descending));
    }
}

bool withinRanges(const FileDef& def, const std::vector<RangeLimit>& ranges, const Record& r)
{
    for (const RangeLimit& g : ranges) {
        const FieldType t = def.fields[g.field].type;
        // A record must lie within every limit, and both ends count as inside it; an empty list of
        // limits accepts every record.
        if (compareValues(t, r.value(g.field), g.low) < 0 || compareValues(t, r.value(g.field), g.high) > 0)
            return false;
    }
    return true;
}

} // namespace ven
