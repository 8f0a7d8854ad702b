#pragma once

#include <cstdio>

// Checks for the test programs that run without the test framework (the ThreadSanitizer builds):
// each failure is printed and counted, and main returns whether there was any.
namespace PlainChecks
{
inline int failures = 0;

inline void check (bool condition, const char* what)
{
    if (!condition)
    {
        ++failures;
        std::fprintf (stderr, "FAILED: %s\n", what);
    }
}
} // namespace PlainChecks
