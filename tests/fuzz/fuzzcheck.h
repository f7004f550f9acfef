#pragma once

#include <cstdlib>

// A property a fuzz target checks: when it does not hold, the run stops as a
// crash, so the fuzzer keeps the input.
inline void check(bool condition)
{
    if (!condition)
        std::abort();
}
