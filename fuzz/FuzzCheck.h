#pragma once

#include <cstdio>
#include <cstdlib>

// A broken promise of the code under test: named on standard error, then an abort that the fuzzer
// records as a crash with its input.
inline void FuzzRequire(bool holds, const char* promise)
{
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s\n", promise);
    std::abort();
}
