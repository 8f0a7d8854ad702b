/*
 * Exercises TopLevelEditor, the frame that puts a scaled panel under a top bar: its size at open
 * and after menu steps, the settings menu's items, theme choice, clipboard text, the momentary
 * bypass button, the bar layout and where a meter thumb's pop-up lives. The frame reads and writes
 * its scale under Ids::pluginSize in the processor's state tree, so tests seed or read that
 * property. An 830 × 350 panel gives 830 × 390 at scale 1, the bar adding 40 pixels that scale
 * with the panel. Menu actions go through handleMenuResult with the item IDs the menu reports.
 */
#include "EditorTestSupport.h"
#include "framework/resources/Resources.h"
#include "framework/editor/TopLevelEditor.h"
#include "framework/widgets/Meter.h"
#include "framework/widgets/MeterThumb.h"
#include "Stage.h"

using namespace EditorTests;
using Tessark::TopLevelEditor;

namespace
{
struct BusSizedPanel : Tessark::AudioProcessorEditor
{
    explicit BusSizedPanel (Tessark::AudioProcessor& p) : Tessark::AudioProcessorEditor (p) { setSize (830, 350); }
};

struct ThemedLookAndFeel : Tessark::MevoLookAndFeel
{
    // Two theme names are enough for the settings menu to grow a Theme submenu.
    juce::StringArray getThemeNames() const override { return { "Modern", "Vintage" }; }
};

// The build time this program's identity gives (as a plug-in's link step writes it), shown in local
// time to the minute: not the day JUCE's library was compiled.
juce::String linkTimeText()
{
    // Built as UTC and formatted with date and time, no seconds, on a 24-hour clock; the menu and
    // clipboard tests compare against this text.
    return juce::Time (2024, 2, 1, 9, 30, 0, 0, false).toString (true, true, false, true);
}

double storedSize (TestProcessor& processor)
{
    // The scale the frame last stored, read back as a double.
    return processor.getParameterTree().state.getProperty (Tessark::Ids::pluginSize);
}

struct MenuItemState
{
    juce::String text;
    bool enabled, ticked;
};

// The items of the settings menu, submenus flattened, as "Size/Smaller" and so on.
std::map<juce::String, MenuItemState> menuItems (const juce::PopupMenu& menu, const juce::String& prefix = {})
{
    // Keys are the item ID where it is positive, otherwise the text; a later item with the same
    // key replaces an earlier one.
    std::map<juce::String, MenuItemState> items;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        // Submenu items are merged under the submenu's text and a slash; separators are dropped.
        if (item.subMenu != nullptr)
            for (auto& [key, value] : menuItems (*item.subMenu, prefix + item.text + "/"))
                items[key] = value;
        else if (! item.isSeparator)
            items[prefix + (item.itemID > 0 ? juce::String (item.itemID) : item.text)] = { item.text, item.isEnabled,
                                                                                            item.isTicked };
    }

    return items;
}

juce::Rectangle<int> displayArea()
{
    // The primary display's usable area, which the frame's size must fit.
    return juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
}
} // namespace

TEST (Frame, OpensAtTheStoredScaleWithinTheDisplay)
{
    REQUIRE_DISPLAY();

    struct Case
    {
        double stored;
        int width, height;
        double storedAfter;
    };

    // 1.5 × 830 = 1245 and 1.5 × 390 = 585; a stored 0 opens at scale 1 and stores it, and 0.25 is
    // raised to the 0.5 floor, 415 × 195.
    const Case cases[] = {
        { 1.0, 830, 390, 1.0 },
        { 1.5, 1245, 585, 1.5 },
        { 0.0, 830, 390, 1.0 },     // no size yet
        { 0.25, 415, 195, 0.5 },    // below the minimum of half the size
        { 10.0, -1, -1, -1.0 },     // larger than the display: clamped to it
    };

    for (const auto& c : cases)
    {
        TestProcessor processor;
        processor.getParameterTree().state.setProperty (Tessark::Ids::pluginSize, c.stored, nullptr);
        TopLevelEditor frame (new BusSizedPanel (processor), false);

        // A width of -1 marks the case whose size depends on the display.
        if (c.width > 0)
        {
            EXPECT_EQ (frame.getWidth(), c.width) << "stored " << c.stored;
            EXPECT_EQ (frame.getHeight(), c.height) << "stored " << c.stored;
            EXPECT_DOUBLE_EQ (storedSize (processor), c.storedAfter) << "stored " << c.stored;
        }
        else
        {
            EXPECT_LE (frame.getWidth(), displayArea().getWidth());
            // The height bound leaves 40 pixels of the display's height free.
            EXPECT_LE (frame.getHeight(), displayArea().getHeight() - 40);
            // The stored scale then follows the clamped width.
            EXPECT_NEAR (storedSize (processor), frame.getWidth() / 830.0, 1.0e-6);
        }

        // The panel is scaled as a whole below a bar scaled with it.
        EXPECT_NEAR (frame.getPanel()->getTransform().getScaleFactor(), frame.getScale(), 1.0e-6);
        EXPECT_EQ (processor.getLookAndFeel().editorTransform, frame.getPanel()->getTransform());
    }
}

TEST (Frame, SizeStepsFromTheMenuFollowTheirRules)
{
    REQUIRE_DISPLAY();
    TestProcessor processor;
    processor.getParameterTree().state.setProperty (Tessark::Ids::pluginSize, 0.75, nullptr);
    TopLevelEditor frame (new BusSizedPanel (processor), false);
    ASSERT_EQ (frame.getWidth(), 622); // int (0.75 * 830)

    // Rebuilds the menu on each call, so its enabled states follow the frame's current scale.
    auto enabled = [&frame] (int id) { return menuItems (frame.createSettingsMenu())["Size/" + juce::String (id)].enabled; };

    // "Smaller" at 0.75 asks for 0.5, the minimum: afterwards it is disabled.
    EXPECT_TRUE (enabled (TopLevelEditor::smallerItem));
    // 0.75 - 0.25 = 0.5 is the floor: 0.5 × 830 = 415 wide and 0.5 × 390 = 195 tall.
    frame.handleMenuResult (TopLevelEditor::smallerItem);
    EXPECT_EQ (frame.getWidth(), 415);
    EXPECT_EQ (frame.getHeight(), 195);
    EXPECT_NEAR (storedSize (processor), 0.5, 0.001); // the requested scale, 622 / 830 - 0.25
    EXPECT_FALSE (enabled (TopLevelEditor::smallerItem));
    EXPECT_TRUE (enabled (TopLevelEditor::resetItem));

    // "Larger" twice, then "Reset" returns to the base size and stores 1.
    frame.handleMenuResult (TopLevelEditor::largerItem);
    // 0.5 + 0.25 = 0.75, and int (622.5) = 622 again.
    EXPECT_EQ (frame.getWidth(), 622);
    EXPECT_TRUE (enabled (TopLevelEditor::smallerItem));
    frame.handleMenuResult (TopLevelEditor::largerItem);
    EXPECT_NEAR (frame.getWidth(), 830, 1); // steps add to the actual scale, which truncation keeps below
    frame.handleMenuResult (TopLevelEditor::largerItem);
    // About 0.999 + 0.25 = 1.249, and 1.249 × 830 is about 1037.
    EXPECT_NEAR (frame.getWidth(), 1037, 1);
    frame.handleMenuResult (TopLevelEditor::resetItem);
    EXPECT_EQ (frame.getWidth(), 830);
    EXPECT_EQ (frame.getHeight(), 390);
    EXPECT_DOUBLE_EQ (storedSize (processor), 1.0);
    EXPECT_FALSE (enabled (TopLevelEditor::resetItem));

    // "Fit To Screen" fills the display less the bar's 40 pixels, in the panel's proportions.
    frame.handleMenuResult (TopLevelEditor::fitToScreenItem);
    const auto area = displayArea();
    EXPECT_TRUE (frame.getWidth() == area.getWidth() || frame.getHeight() == area.getHeight() - 40)
        << frame.getWidth() << " x " << frame.getHeight() << " on " << area.toString();
    EXPECT_NEAR (frame.getWidth() / static_cast<double> (frame.getHeight()), 830.0 / 390.0, 0.01);
    // At the display's limit neither growing step is offered.
    EXPECT_FALSE (enabled (TopLevelEditor::largerItem));
    EXPECT_FALSE (enabled (TopLevelEditor::fitToScreenItem));
    EXPECT_TRUE (enabled (TopLevelEditor::resetItem));
    EXPECT_TRUE (enabled (TopLevelEditor::smallerItem));
}

TEST (Frame, SettingsMenuListsThemesOnlyWhereTheLookAndFeelHasThem)
{
    REQUIRE_DISPLAY();
    {
        TestProcessor processor;
        TopLevelEditor frame (new BusSizedPanel (processor), false);
        const auto items = menuItems (frame.createSettingsMenu());

        for (const auto& [key, item] : items)
            EXPECT_FALSE (key.startsWith ("Theme/")) << key;

        // Items 5 to 8 are fixed; the version and build lines are shown but cannot be chosen.
        EXPECT_EQ (items.at ("5").text, "Documentation");
        EXPECT_EQ (items.at ("6").text, "Version v1.0.0");
        EXPECT_FALSE (items.at ("6").enabled);
        EXPECT_EQ (items.at ("7").text, "Built " + linkTimeText());
        EXPECT_FALSE (items.at ("7").enabled);
        EXPECT_EQ (items.at ("8").text, "Copy To Clipboard");
        EXPECT_EQ (items.at ("Size/1").text, "Smaller");
        EXPECT_EQ (items.at ("Size/3").text, "Fit To Screen");
    }

    auto* lookAndFeel = new ThemedLookAndFeel();
    TestProcessor processor (lookAndFeel);
    // The theme is set before the frame builds its menu, so Modern starts ticked.
    lookAndFeel->setTheme ("Modern");
    TopLevelEditor frame (new BusSizedPanel (processor), false);

    auto items = menuItems (frame.createSettingsMenu());
    // Themes take IDs from 9 upward, in the order getThemeNames gives them.
    EXPECT_EQ (items.at ("Theme/9").text, "Modern");
    EXPECT_TRUE (items.at ("Theme/9").ticked);
    EXPECT_EQ (items.at ("Theme/10").text, "Vintage");
    EXPECT_FALSE (items.at ("Theme/10").ticked);

    // Choosing 10 sets the look and feel's theme and stores its name under Ids::pluginTheme.
    frame.handleMenuResult (10);
    EXPECT_EQ (lookAndFeel->getCurrentTheme(), "Vintage");
    EXPECT_EQ (processor.getParameterTree().state.getProperty (Tessark::Ids::pluginTheme).toString(), "Vintage");
    EXPECT_TRUE (menuItems (frame.createSettingsMenu()).at ("Theme/10").ticked);
}

TEST (Frame, CopiesItsVersionAndBuildDate)
{
    REQUIRE_DISPLAY();
    TestProcessor processor;
    TopLevelEditor frame (new BusSizedPanel (processor), false);

    frame.handleMenuResult (TopLevelEditor::copyToClipboardItem);
    const auto text = juce::SystemClipboard::getTextFromClipboard();
    // The copied text joins the version line and the build time with " - ".
    EXPECT_EQ (text, "Version v1.0.0 - " + linkTimeText());
    // Day, month, year and the time to the minute; hours before ten have one digit.
    EXPECT_TRUE (text.matchesWildcard ("Version v1.0.0 - ?* ????* ?*:??", false)) << text;
}

TEST (Frame, MomentaryBypassHoldsTheParameterWithAGestureOfItsOwn)
{
    REQUIRE_DISPLAY();
    TestProcessor processor;
    RecordingHost host (processor);
    TopLevelEditor frame (new BusSizedPanel (processor), false);
    auto& button = frame.getMomentaryBypassButton();
    // The bypass parameter's index, as the host events report it.
    const int index = processor.getMomentaryBypassParameter()->getParameterIndex();

    button.setToggleState (true, juce::sendNotification); // what a press does in toggle mode 1
    EXPECT_FLOAT_EQ (processor.getMomentaryBypassParameter()->getValue(), 1.0f);
    EXPECT_TRUE (processor.isBypassed());
    EXPECT_FALSE (frame.getPanel()->isEnabled());
    // The press forms a whole gesture of its own, begin, set and end, and the panel is disabled
    // while bypassed.
    EXPECT_EQ (host.summary(), juce::String ("begin ") + juce::String (index) + ", set " + juce::String (index)
                                   + ", end " + juce::String (index));

    button.setToggleState (false, juce::sendNotification);
    EXPECT_FLOAT_EQ (processor.getMomentaryBypassParameter()->getValue(), 0.0f);
    EXPECT_TRUE (frame.getPanel()->isEnabled());
    // The release makes a second whole gesture, giving two begins and two ends.
    EXPECT_EQ (host.count ("begin"), 2);
    EXPECT_EQ (host.count ("end"), 2);
}

TEST (Frame, LaysOutTheTopBarWithTheScale)
{
    REQUIRE_DISPLAY();
    TestProcessor processor;
    processor.getParameterTree().state.setProperty (Tessark::Ids::pluginSize, 1.5, nullptr);
    TopLevelEditor frame (new BusSizedPanel (processor), false);

    // Bar 60, buttons 36 (inset by 2), margin 18, gap 12.
    const int k = 36, y = 30 - 18;
    // At scale 1.5 the bar is 60 tall and y = 30 - 18 = 12 centres a 36-pixel button in it; the
    // settings button ends 18 pixels from 1245, so x = 1245 - 18 - 36 + 2 = 1193, and the 2-pixel
    // inset leaves 32 × 32.
    EXPECT_EQ (frame.getSettingsButton().getBounds(), juce::Rectangle<int> (1245 - 18 - k + 2, y + 2, k - 4, k - 4));
    // The bypass button sits one 12-pixel gap and one button further left, at x = 1145.
    EXPECT_EQ (frame.getMomentaryBypassButton().getBounds(),
               juce::Rectangle<int> (1245 - 18 - k - 12 - k + 2, y + 2, k - 4, k - 4));
    EXPECT_EQ (frame.getMomentaryBypassButton().getToggleMode(), 1);
    EXPECT_EQ (frame.getName(), "Top Level Editor");
    // The panel starts right below the 60-pixel bar.
    EXPECT_EQ (frame.getPanel()->getBoundsInParent().getY(), 60);

    // The bar is black, the name grey, in Manrope.
    const auto image = frame.createComponentSnapshot (frame.getLocalBounds(), false);
    EXPECT_EQ (image.getPixelAt (600, 5), juce::Colours::black);
    bool grey = false;
    // Looks in the bar's left part for any pixel that is light (red above 0x60) and almost
    // unsaturated, as the drawn name would be.
    for (int x = 60; x < 250 && ! grey; ++x)
        for (int py = 15; py < 45 && ! grey; ++py)
            grey = image.getPixelAt (x, py).getRed() > 0x60 && image.getPixelAt (x, py).getSaturation() < 0.05f;
    EXPECT_TRUE (grey) << "no name drawn in the bar";
}

TEST (Frame, AMeterThumbShowsItsValueInsideTheFrame)
{
    REQUIRE_DISPLAY();

    struct ThresholdPanel : BusSizedPanel
    {
        explicit ThresholdPanel (Tessark::AudioProcessor& p) : BusSizedPanel (p)
        {
            addAndMakeVisible (meter);
            addAndMakeVisible (thumb);
            // The thumb covers -60 to 0 on the meter's right side and follows the meter it is
            // given.
            thumb.setRange (-60.0, 0.0);
            thumb.setPlacement (Tessark::MeterThumb::right);
            thumb.setThumbSize (18);
            thumb.setMeter (meter);
            meter.setBounds (100, 30, 20, 280);
        }

        Tessark::Meter meter;
        Tessark::MeterThumb thumb;
    };

    TestProcessor processor;
    auto* panel = new ThresholdPanel (processor);
    TopLevelEditor frame (panel, false);
    // The Stage wraps the frame itself, so pointer positions are in frame coordinates.
    TarvoGallery::Stage stage (frame, processor.getLookAndFeel());

    auto bubbles = [] (const juce::Component& parent)
    {
        int n = 0;

        for (auto* child : parent.getChildren())
            n += dynamic_cast<juce::BubbleComponent*> (child) != nullptr ? 1 : 0;

        return n;
    };

    // Hovering the meter: the pop-up belongs to the frame, above the scaled panel.
    stage.move (frame.getLocalArea (&panel->meter, panel->meter.getLocalBounds()).getCentre().toFloat());
    // The pop-up is a BubbleComponent among the frame's direct children, not the panel's; bubbles
    // counts direct children only.
    EXPECT_EQ (bubbles (frame), 1);
    EXPECT_EQ (bubbles (*panel), 0);
    // Moves the pointer off the frame before the test's objects are destroyed.
    stage.leave();
}
