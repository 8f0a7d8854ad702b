#pragma once

#include "MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace TestSupport
{
// Whether an X display is there for tests that open windows. The test scripts always provide one and
// set TARVO_REQUIRE_DISPLAY; then a missing display is also reported as a failure.
bool haveDisplay();
} // namespace TestSupport

// Skips the calling test when there is no X display.
#define REQUIRE_DISPLAY()                                                                                    \
    do                                                                                                       \
    {                                                                                                        \
        if (! TestSupport::haveDisplay())                                                                    \
            GTEST_SKIP() << "needs an X display";                                                            \
    } while (false)
