// Range limits: the records of a key order whose leading fields lie within
// low..high, compared as the engine orders them.
#pragma once

#include "platform/KeyedFile.h"

#include <vector>

namespace ven {

// A range limit: the records whose field lies within low..high (texts
// without letter case), on a leading component of the key order.
struct RangeLimit {
    uint16_t field;
    Value low, high;
};
// Fills `probe` with the lowest (high: the highest) values of `key`'s
// components within the limits, for positioning at the view's start or end.
void fillKeyBounds(const FileDef& def, int key, const std::vector<RangeLimit>& ranges, Record& probe, bool high);
bool withinRanges(const FileDef& def, const std::vector<RangeLimit>& ranges, const Record& r);

// Compares two values of a field as the engine orders them: numbers by
// value, texts in the language's order without letter case and trailing
// blanks.
int compareValues(FieldType t, const Value& a, const Value& b);
// The smallest and largest values of a field's type.
Value typeBound(const FieldDef& f, bool high);

} // namespace ven
