// The size of a benchmark's data: as written, or divided by the number in
// VEN_BENCH_DIVISOR (CI runs each benchmark once with 100, to see that it
// still runs to its end without an error, not to measure it).
#pragma once

#include <algorithm>
#include <cstdlib>

namespace ven::bench {

inline int scaled(int n)
{
    static const int divisor = [] {
        const char* d = std::getenv("VEN_BENCH_DIVISOR");
        return d ? std::max(1, std::atoi(d)) : 1;
    }();
    return std::max(1, n / divisor);
}

} // namespace ven::bench
