// Test entry point: JUCE's GUI side initialised once for the whole run, on the main thread, which
// becomes JUCE's message thread.
#include "TestSupport.h"

#include "GraphicsDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace TestSupport
{
bool haveDisplay()
{
    const char* display = std::getenv ("DISPLAY");

    if (display != nullptr && *display != 0)
        return true;

    if (std::getenv ("TARVO_REQUIRE_DISPLAY") != nullptr)
        ADD_FAILURE() << "no X display, although TARVO_REQUIRE_DISPLAY is set";

    return false;
}
} // namespace TestSupport

int main (int argc, char** argv)
{
    testing::InitGoogleTest (&argc, argv);
    TarvoHost::keepGraphicsDriverResident();
    TarvoHost::makeWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI juce;
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();
    return RUN_ALL_TESTS();
}
