#include "EditorHostSupport.h"

#include "support/ReferenceImages.h"

#include <gtest/gtest.h>

#include <vector>

namespace PluginTests
{

namespace
{
void writeScreenshot (const juce::Image& image, const std::string& png)
{
    if (!png.empty() && image.isValid() && !TestSupport::ReferenceImages::writePng (image, juce::File (png)))
        ADD_FAILURE() << "cannot write " << png;
}
} // namespace

juce::Image OpenEditor::screenshot (const std::string& png)
{
    auto image = window->capture();
    writeScreenshot (image, png);
    return image;
}

juce::Image OpenEditor::screenshotWhen (const std::function<bool (const juce::Image&)>& expected,
                                        int patienceMs, const std::string& png)
{
    // Counted in time the window runs, so the pictures and their checks add to the patience.
    constexpr int stepMs = 100;
    auto image = screenshot();

    for (int waited = 0; waited < patienceMs && !expected (image); waited += stepMs)
    {
        run (stepMs);
        image = screenshot();
    }

    writeScreenshot (image, png);
    return image;
}

juce::Image OpenEditor::settledScreenshot (const std::string& png)
{
    constexpr int quietMs = 300;
    auto previous = screenshot();
    // Until the first frame the window is black, which is no settled picture either.
    const auto drawn = [] (const juce::Image& image)
    {
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, image.getHeight() / 2) != juce::Colours::black)
                return true;

        return false;
    };
    const auto unchanged = [&]
    {
        run (quietMs);
        auto now = screenshot();
        const bool same = drawn (now) && drawn (previous) && now.getBounds() == previous.getBounds() &&
                          TestSupport::ReferenceImages::countDifferences (now, previous, 0, now.getBounds()) == 0;
        previous = now;
        return same;
    };

    if (!runUntil (unchanged, 5000))
        ADD_FAILURE() << "the editor never stopped changing";

    return png.empty() ? previous : screenshot (png);
}

bool OpenEditor::chooseInSettingsMenu (const std::vector<std::string>& keys,
                                       const std::function<bool()>& done)
{
    // With the keyboard focus on the plug-in's window, as a click into it gives under a window
    // manager. The menu opens at the pointer and to its left where the window ends, so the pointer
    // stays off its items and no hover opens a submenu behind the keys' back. On a loaded machine
    // the menu may not be up yet when the keys arrive; then close whatever is open and try again,
    // each time leaving the menu and its submenus longer to show.
    int shownWidth = 0, shownHeight = 0;
    window->size (shownWidth, shownHeight);

    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const int patience = attempt + 1;

        // The settings button, wherever the window's scale puts it.
        window->click (shownWidth - 24 * shownWidth / width, 20 * shownWidth / width);
        run (600 * patience);

        if (!window->focusPlugin())
            return false;

        for (const auto& key : keys)
        {
            window->pressKey (key);
            run (250 * patience);
        }

        runUntil (done, 500 * patience);

        for (int escape = 0; escape < 2 && !done(); ++escape)
        {
            window->pressKey ("Escape");
            run (250);
        }

        if (done())
            return true;
    }

    return false;
}

bool OpenEditor::chooseLarger (int sizeItem)
{
    // Down walks to "Size", Right opens it on "Smaller", Down moves to "Larger".
    int startWidth = 0, startHeight = 0;
    window->size (startWidth, startHeight);

    std::vector<std::string> keys (static_cast<size_t> (sizeItem + 1), "Down");
    keys.insert (keys.end(), {"Right", "Down", "Return"});

    return chooseInSettingsMenu (keys,
                                 [&]
                                 {
                                     int w = 0, h = 0;
                                     window->size (w, h);
                                     return w != startWidth;
                                 });
}

} // namespace PluginTests
