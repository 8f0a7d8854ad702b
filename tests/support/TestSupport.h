#pragma once

#include "MessagePump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace TestSupport
{
// Whether an X display is there for tests that open windows. The test scripts always provide one and
// set TARVO_REQUIRE_DISPLAY; then a missing display is also reported as a failure.
bool haveDisplay();

// A colour as 0xAARRGGBB, so that a failing comparison names both values exactly.
inline juce::String hex (juce::Colour c)
{
    return "0x" + juce::String::toHexString ((int) c.getARGB()).paddedLeft ('0', 8);
}
} // namespace TestSupport

// Skips the calling test when there is no X display.
#define REQUIRE_DISPLAY()                                                                                    \
    do                                                                                                       \
    {                                                                                                        \
        if (! TestSupport::haveDisplay())                                                                    \
            GTEST_SKIP() << "needs an X display";                                                            \
    } while (false)
