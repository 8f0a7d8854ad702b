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
    // stays off its items and no hover opens a submenu behind the keys' back. A loaded machine can
    // be seconds late in showing the menu or a submenu, so the walk waits for the window to show
    // each (the menu, then each submenu, covers more of the panel that was there before the click);
    // should the choice still not arrive, close whatever is open and try again.
    int shownWidth = 0, shownHeight = 0;
    window->size (shownWidth, shownHeight);

    // A menu is far larger than this, and meters moving under it change far less.
    const int menuPixels = 3000 * shownWidth / width * shownWidth / width;

    for (int attempt = 0; attempt < 4; ++attempt)
    {
        const int patience = attempt + 1;
        const auto before = screenshot();
        const auto covered = [&]
        {
            const auto now = screenshot();
            return now.getBounds() == before.getBounds()
                       ? TestSupport::ReferenceImages::countDifferences (now, before, 8, now.getBounds())
                       : 0;
        };

        // The settings button, wherever the window's scale puts it.
        window->click (shownWidth - 24 * shownWidth / width, 20 * shownWidth / width);

        if (runUntil ([&] { return covered() > menuPixels; }, 4000 * patience))
        {
            if (!window->focusPlugin())
                return false;

            for (const auto& key : keys)
            {
                if (key == "Right")
                {
                    const int shown = covered();
                    window->pressKey (key);
                    runUntil ([&] { return covered() > shown + menuPixels; }, 4000 * patience);
                }
                else
                {
                    window->pressKey (key);
                    run (100 * patience);
                }
            }

            runUntil (done, 2000 * patience);
        }

        for (int escape = 0; escape < 2 && !done(); ++escape)
        {
            window->pressKey ("Escape");
            run (250 * patience);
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

    if (!chooseInSettingsMenu (keys,
                               [&]
                               {
                                   int w = 0, h = 0;
                                   window->size (w, h);
                                   return w != startWidth;
                               }))
        return false;

    // The plug-in's window grows with ours, or the editor shows clipped to its old size.
    int hostWidth = 0, hostHeight = 0, pluginWidth = 0, pluginHeight = 0;
    const auto fills = [&]
    {
        window->size (hostWidth, hostHeight);
        return window->pluginSize (pluginWidth, pluginHeight) && pluginWidth == hostWidth && pluginHeight == hostHeight;
    };

    if (!runUntil (fills, 3000))
        ADD_FAILURE() << "the plug-in's window stays " << pluginWidth << " x " << pluginHeight << " inside the host's "
                      << hostWidth << " x " << hostHeight;

    return true;
}

} // namespace PluginTests
