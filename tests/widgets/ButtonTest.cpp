/*
 * Tests Tessark::Button's click handling in its three toggle modes using a TarvoGallery::Stage,
 * which delivers press, drag and release events with a hold time in milliseconds. Probe records
 * the toggle state that each onClick sees. A parameterised table covers the per-mode press and
 * release cases. Further tests cover ctrl+alt clicks left to the host, switching modes, the down
 * flash after a click, and which look-and-feel drawing call each button style makes.
 */
#include "Stage.h"
#include "support/TestSupport.h"

#include "framework/widgets/Button.h"
#include "framework/lookandfeel/MevoLookAndFeel.h"

namespace
{
using juce::ModifierKeys;

struct Probe
{
    // The lambda captures this and the button by reference, so the probe must stay alive and at
    // the same address for as long as the button can click.
    explicit Probe (Tessark::Button& b)
    {
        b.onClick = [this, &b] { clicks.push_back (b.getToggleState()); };
    }

    std::vector<bool> clicks; // the toggle state seen by each click
};

// pressMs is the time held before the release, onWhileHeld is the state right after the press, and
// clicks is the expected sequence of states reported by onClick.
struct ModeCase
{
    const char* what;
    int mode;
    bool startOn;
    int pressMs;
    bool releaseOutside;
    bool onWhileHeld, onAfterRelease;
    std::vector<bool> clicks;
};

class ToggleModes : public testing::TestWithParam<ModeCase>
{
};

TEST_P (ToggleModes, PressAndReleaseSetTheStateAndReportClicks)
{
    REQUIRE_DISPLAY();
    const auto& c = GetParam();
    Tessark::MevoLookAndFeel lf;
    Tessark::Button button;
    button.setSize (50, 26);
    button.setToggleState (c.startOn, juce::dontSendNotification);
    // The state is set before the mode. Because switching to mode 1 turns the state off, a mode 1
    // case that starts on would begin off.
    button.setToggleMode (c.mode);
    Probe probe (button);
    TarvoGallery::Stage stage (button, lf);

    stage.press (stage.centre());
    EXPECT_EQ (button.getToggleState(), c.onWhileHeld) << c.what;

    // (200, 200) lies outside the 50 x 26 button.
    const auto releaseAt = c.releaseOutside ? juce::Point<float> (200.0f, 200.0f) : stage.centre();

    // When releasing outside, the hold time is spent dragging out, and the release follows 1 ms
    // later.
    if (c.releaseOutside)
        stage.drag (releaseAt, ModifierKeys::leftButtonModifier, c.pressMs);

    stage.release (releaseAt, {}, c.releaseOutside ? 1 : c.pressMs);
    EXPECT_EQ (button.getToggleState(), c.onAfterRelease) << c.what;
    EXPECT_EQ (probe.clicks, c.clicks) << c.what;
}

// Mode 2 springs back from 250 ms on: 249 ms latches, while 250 ms reports a second click with the
// restored state. Mode 1 reports twice, on at the press and off at the release.
INSTANTIATE_TEST_SUITE_P (
    Table, ToggleModes,
    testing::Values (
        ModeCase{"mode 0 toggles on release", 0, false, 100, false, false, true, {true}},
        ModeCase{"mode 0 ignores a release elsewhere", 0, false, 100, true, false, false, {}},
        ModeCase{"mode 1 is on while held", 1, false, 100, false, true, false, {true, false}},
        ModeCase{"mode 1 long press", 1, false, 400, false, true, false, {true, false}},
        ModeCase{"mode 2 short click latches", 2, false, 100, false, true, true, {true}},
        ModeCase{"mode 2 just under the spring-back time latches", 2, false, 249, false, true, true, {true}},
        ModeCase{"mode 2 long press springs back", 2, false, 250, false, true, false, {true, false}},
        ModeCase{"mode 2 short click turns off", 2, true, 100, false, false, false, {false}},
        ModeCase{"mode 2 long press from on", 2, true, 300, false, false, true, {false, true}}));

// A left click with ctrl and alt held, kept down for 300 ms, must change no state and report no
// click in any mode, including mode 2, where a long press would otherwise spring back.
TEST (ToggleModesHostClick, CtrlAltClicksAreLeftToTheHostInEveryMode)
{
    REQUIRE_DISPLAY();

    for (const int mode : {0, 1, 2})
    {
        Tessark::MevoLookAndFeel lf;
        Tessark::Button button;
        button.setSize (50, 26);
        button.setToggleMode (mode);
        Probe probe (button);
        TarvoGallery::Stage stage (button, lf);

        const ModifierKeys hostClick (ModifierKeys::leftButtonModifier | ModifierKeys::ctrlModifier |
                                      ModifierKeys::altModifier);
        stage.press (stage.centre(), hostClick);
        // The release carries the same keys but no mouse button, as a real button-up would.
        stage.release (stage.centre(), hostClick.withoutMouseButtons(), 300);

        EXPECT_FALSE (button.getToggleState()) << "mode " << mode;
        EXPECT_TRUE (probe.clicks.empty()) << "mode " << mode;
    }
}

// No display is needed here because mode changes need no mouse events.
TEST (ToggleModesSwitching, AHeldOnButtonSwitchedToMode1TurnsOffSilently)
{
    Tessark::Button button;
    button.setToggleState (true, juce::dontSendNotification);
    Probe probe (button);

    button.setToggleMode (2);
    EXPECT_TRUE (button.getToggleState()) << "only mode 1 resets the state";

    button.setToggleMode (1);
    EXPECT_FALSE (button.getToggleState());
    EXPECT_TRUE (probe.clicks.empty());
}

TEST (ButtonClickFlash, AMode0ClickLeavesNoButtonStuckDown)
{
    REQUIRE_DISPLAY();
    Tessark::MevoLookAndFeel lf;
    Tessark::Button button;
    button.setSize (50, 26);
    TarvoGallery::Stage stage (button, lf);

    stage.press (stage.centre());
    stage.release (stage.centre());
    ASSERT_TRUE (button.getToggleState());

    // JUCE flashes the "down" state after a click and ends it from its own painting.
    stage.snapshot();
    // Taking the snapshot paints the button, which ends JUCE's flash of the down state.
    EXPECT_NE (button.getState(), juce::Button::buttonDown);
}

//==============================================================================
struct RecordingLookAndFeel : Tessark::LookAndFeel
{
    // Records, in order, which of the three button drawing operations the button calls, and draws
    // nothing.
    juce::String getName() const override { return "Recording"; }
    void drawBackground (juce::Graphics&, juce::Rectangle<int>, bool) override {}
    void drawStandardButton (juce::Graphics&, Tessark::Button&) override { calls += "standard "; }
    void drawAlternateButton (juce::Graphics&, Tessark::Button&) override { calls += "alternate "; }
    void drawTextButton (juce::Graphics&, Tessark::Button&) override { calls += "text "; }
    juce::String calls;
};

TEST (ButtonPainting, TheStylePicksTheDrawingOperation)
{
    // Style 3 calls none of the three operations.
    const std::pair<int, const char*> cases[] = {{0, "standard "}, {1, "alternate "}, {2, "text "}, {3, ""}};

    for (const auto& [style, expected] : cases)
    {
        RecordingLookAndFeel lf;
        Tessark::Button button;
        button.setLookAndFeel (&lf);
        button.setStyle (style);
        button.setSize (40, 20);
        // The snapshot forces a paint, which is what reaches the recording look-and-feel.
        button.createComponentSnapshot (button.getLocalBounds());
        EXPECT_EQ (lf.calls, expected) << "style " << style;
        // Detached before the loop's look-and-feel goes out of scope.
        button.setLookAndFeel (nullptr);
    }

    // Any other look-and-feel: nothing drawn at all.
    juce::LookAndFeel_V4 plain;
    Tessark::Button button;
    button.setLookAndFeel (&plain);
    button.setSize (40, 20);
    const auto image = button.createComponentSnapshot (button.getLocalBounds());
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            ASSERT_EQ (image.getPixelAt (x, y).getAlpha(), 0) << x << ", " << y;
    button.setLookAndFeel (nullptr);
}
} // namespace
