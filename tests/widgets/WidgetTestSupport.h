#pragma once

#include <gtest/gtest.h>

#include <cstdlib>

// Tests that drive a real window need an X display; the test scripts always provide one.
#define REQUIRE_DISPLAY()                                                                                    \
    do                                                                                                       \
    {                                                                                                        \
        const char* display = std::getenv ("DISPLAY");                                                       \
        if (display == nullptr || *display == 0)                                                             \
        {                                                                                                    \
            if (std::getenv ("TARVO_REQUIRE_DISPLAY") != nullptr)                                            \
                FAIL() << "no X display, although TARVO_REQUIRE_DISPLAY is set";                             \
            GTEST_SKIP() << "needs an X display";                                                            \
        }                                                                                                    \
    } while (false)
