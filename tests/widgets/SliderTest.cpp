/*
 * Tests how Tessark::Slider answers keys, mouse input and its value box, and how Slider, Label and
 * Button react to being disabled. Key tests call keyPressed directly on a bare slider. Layout and
 * value box tests set MevoLookAndFeel so the slider gets its layout areas and a Tessark::Label as
 * value box, and they remove it again before the look-and-feel goes out of scope. Mouse tests put
 * a knob over a Catcher inside KnobOverCatcher and feed presses and drags through
 * TarvoGallery::Stage, so they need a display. A click the knob does not hit reaches the Catcher,
 * which counts it.
 */
#include "Stage.h"
#include "support/TestSupport.h"

#include "framework/widgets/Label.h"
#include "framework/lookandfeel/MevoLookAndFeel.h"
#include "framework/widgets/Slider.h"

namespace
{
using juce::KeyPress;
using juce::ModifierKeys;
using juce::Slider;

// One row of the key table: the slider's style and interval, a key with its modifier flags,
// whether keyPressed should report it handled, and the expected change of the value.
struct KeyCase
{
    const char* what;
    Slider::SliderStyle style;
    double interval;
    int key;
    int mods;
    bool handled;
    double change; // of the value, from -30 over a -60..0 range
};

class SliderKeys : public testing::TestWithParam<KeyCase>
{
};

TEST_P (SliderKeys, ArrowsStepByTheIntervalOrATenthOfTheRange)
{
    const auto& c = GetParam();
    Tessark::Slider slider;
    slider.setSliderStyle (c.style);
    slider.setRange (-60.0, 0.0, c.interval);
    // Starting at −30, the middle of −60..0, leaves room to step either way without reaching an
    // end.
    slider.setValue (-30.0, juce::dontSendNotification);

    EXPECT_EQ (slider.keyPressed (KeyPress (c.key, ModifierKeys (c.mods), 0)), c.handled) << c.what;
    EXPECT_NEAR (slider.getValue(), -30.0 + c.change, 1e-9) << c.what;
}

constexpr auto rotary = Slider::RotaryHorizontalVerticalDrag;
constexpr auto vertical = Slider::LinearVertical;
constexpr auto horizontal = Slider::LinearHorizontal;
constexpr int shift = ModifierKeys::shiftModifier, ctrl = ModifierKeys::ctrlModifier,
              alt = ModifierKeys::altModifier;

// Without an interval a step is a tenth of the 60 wide range, which is 6, and shift takes a tenth
// of that, 0.6. With an interval of 0.1 the step is 0.1. A rotary slider answers all four arrows,
// a vertical one ignores left and right, and a horizontal one ignores up. Keys held with ctrl or
// alt, and other keys, are reported unhandled and leave the value alone.
INSTANTIATE_TEST_SUITE_P (
    Table, SliderKeys,
    testing::Values (KeyCase{"rotary up", rotary, 0.0, KeyPress::upKey, 0, true, 6.0},
                     KeyCase{"rotary right", rotary, 0.0, KeyPress::rightKey, 0, true, 6.0},
                     KeyCase{"rotary down", rotary, 0.0, KeyPress::downKey, 0, true, -6.0},
                     KeyCase{"rotary left", rotary, 0.0, KeyPress::leftKey, 0, true, -6.0},
                     KeyCase{"shift takes a tenth", rotary, 0.0, KeyPress::upKey, shift, true, 0.6},
                     KeyCase{"the interval is the step", rotary, 0.1, KeyPress::upKey, 0, true, 0.1},
                     KeyCase{"vertical up", vertical, 0.0, KeyPress::upKey, 0, true, 6.0},
                     KeyCase{"vertical down", vertical, 0.0, KeyPress::downKey, 0, true, -6.0},
                     KeyCase{"vertical ignores left", vertical, 0.0, KeyPress::leftKey, 0, false, 0.0},
                     KeyCase{"vertical ignores right", vertical, 0.0, KeyPress::rightKey, 0, false, 0.0},
                     KeyCase{"horizontal right", horizontal, 0.0, KeyPress::rightKey, 0, true, 6.0},
                     KeyCase{"horizontal ignores up", horizontal, 0.0, KeyPress::upKey, 0, false, 0.0},
                     KeyCase{"ctrl is not ours", rotary, 0.0, KeyPress::upKey, ctrl, false, 0.0},
                     KeyCase{"alt is not ours", rotary, 0.0, KeyPress::upKey, alt, false, 0.0},
                     KeyCase{"other keys are not ours", rotary, 0.0, 'a', 0, false, 0.0}));

TEST (SliderKeysAtTheEnd, StepsClampToTheRange)
{
    Tessark::Slider slider;
    slider.setSliderStyle (rotary);
    slider.setRange (-60.0, 0.0);
    slider.setValue (-2.0, juce::dontSendNotification);

    // Up from −2 would reach +4, so the step stops at the top of the range, 0.
    EXPECT_TRUE (slider.keyPressed (KeyPress (KeyPress::upKey)));
    EXPECT_EQ (slider.getValue(), 0.0);
}

TEST (SliderKeysTextBox, ReturnOpensTheValueBoxAndEscapeClosesItDiscardingTheText)
{
    Tessark::MevoLookAndFeel lf;
    Tessark::Slider slider;
    slider.setLookAndFeel (&lf);
    slider.setSliderStyle (rotary);
    // readOnly is false, so the value box can be edited.
    slider.setTextBoxStyle (Slider::TextBoxBelow, false, 60, 20);
    slider.setRange (0.0, 10.0, 1.0);
    slider.setValue (3.0, juce::dontSendNotification);
    slider.setSize (60, 80);

    // The test expects the value box as child 0 of the slider.
    auto* box = dynamic_cast<Tessark::Label*> (slider.getChildComponent (0));
    ASSERT_NE (box, nullptr) << "the look-and-feel makes the value box a Tessark::Label";

    EXPECT_TRUE (slider.keyPressed (KeyPress (KeyPress::returnKey)));
    ASSERT_TRUE (box->isBeingEdited());
    // This text is typed into the open editor but not committed.
    box->getCurrentTextEditor()->setText ("7", false);

    // Escape closes the editor without committing, so the value stays 3 and the box shows 3 again,
    // not the 7 that was typed.
    EXPECT_TRUE (slider.keyPressed (KeyPress (KeyPress::escapeKey)));
    EXPECT_FALSE (box->isBeingEdited());
    EXPECT_EQ (slider.getValue(), 3.0);
    EXPECT_EQ (box->getText(), "3");

    // With a modifier Return is not ours.
    EXPECT_FALSE (slider.keyPressed (KeyPress (KeyPress::returnKey, ModifierKeys::shiftModifier, 0)));
    EXPECT_FALSE (box->isBeingEdited());
    slider.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (SliderLayout, DragSensitivityCoversTheSliderArea)
{
    Tessark::MevoLookAndFeel lf;

    struct Case
    {
        const char* what;
        Slider::SliderStyle style;
        Slider::TextEntryBoxPosition box;
        int width, height, pixelsForFullRange;
    };

    // These are the pixels for the whole range. A knob 58 high gives 2 × 58 = 116, and a 60 x 80
    // knob with a box counts only its 56 px knob, twice: 112. A fader uses its 250 px height, and
    // a horizontal slider 200 − 40 box − 8 gap = 152, the same length its layout gives.
    const Case cases[] = {
        {"a knob takes twice its height", rotary, Slider::NoTextBox, 58, 58, 116},
        {"a knob with a value box counts its knob only", rotary, Slider::TextBoxBelow, 60, 80, 112},
        {"a fader its height", vertical, Slider::NoTextBox, 20, 250, 250},
        {"a horizontal slider its width without the box", horizontal, Slider::TextBoxRight, 200, 20, 152},
    };

    for (const auto& c : cases)
    {
        Tessark::Slider slider;
        slider.setLookAndFeel (&lf);
        slider.setSliderStyle (c.style);
        // The 40 x 20 box size shapes only the linear rows; knob layouts size the box from the
        // height.
        slider.setTextBoxStyle (c.box, false, 40, 20);
        slider.setSize (c.width, c.height);
        EXPECT_EQ (slider.getMouseDragSensitivity(), c.pixelsForFullRange) << c.what;
        slider.setLookAndFeel (nullptr);
    }
}

TEST (SliderLayout, HitsOnlyTheKnobAndItsValueBox)
{
    Tessark::MevoLookAndFeel lf;
    Tessark::Slider knob;
    knob.setLookAndFeel (&lf);
    knob.setSliderStyle (rotary);
    knob.setTextBoxStyle (Slider::TextBoxBelow, false, 60, 20);
    knob.setSize (60, 80); // knob (2, 0, 56, 56), value box (2, 60, 56, 20)

    // Each point is x, y and whether it hits. The knob covers x 2..57 and y 0..55, and the box
    // covers y 60..79 at the same x, so x 1 and x 58 beside them miss, and so does y 56..59
    // between them.
    const std::tuple<int, int, bool> points[] = {
        {30, 30, true},  {2, 0, true},    {57, 55, true}, {1, 30, false}, {58, 30, false},
        {30, 56, false}, {30, 59, false}, {30, 60, true}, {57, 79, true}, {59, 70, false},
    };

    for (const auto& [x, y, hit] : points)
        EXPECT_EQ (knob.hitTest (x, y), hit) << x << ", " << y;

    knob.setLookAndFeel (nullptr);
}

//==============================================================================
struct Catcher : juce::Component
{
    // Counts every press that reaches it, which is how the tests see a click that the knob let
    // through.
    void mouseDown (const juce::MouseEvent&) override { ++presses; }
    int presses = 0;
};

// The knob and the Catcher both fill the whole 60 x 80 area. The knob, added second, lies on top,
// so a click reaches the Catcher only where the knob's hit test refuses it.
struct KnobOverCatcher : juce::Component
{
    KnobOverCatcher()
    {
        addAndMakeVisible (catcher);
        addAndMakeVisible (knob);
        knob.setSliderStyle (rotary);
        knob.setTextBoxStyle (Slider::TextBoxBelow, false, 60, 20);
        knob.setRange (-60.0, 0.0);
        knob.setValue (-30.0, juce::dontSendNotification);
        // setSize comes after both children are added, so resized gives both of them their bounds.
        setSize (60, 80);
    }

    void resized() override
    {
        catcher.setBounds (getLocalBounds());
        knob.setBounds (getLocalBounds());
    }

    Catcher catcher;
    Tessark::Slider knob;
};

TEST (SliderMouse, ClicksOutsideTheLayoutAreasFallThroughToWhatLiesBeneath)
{
    REQUIRE_DISPLAY();
    Tessark::MevoLookAndFeel lf;
    KnobOverCatcher content;
    TarvoGallery::Stage stage (content, lf);

    // x 1 lies left of the knob area (2..57), so the press passes to the Catcher.
    stage.press ({1.0f, 30.0f});
    stage.release ({1.0f, 30.0f});
    EXPECT_EQ (content.catcher.presses, 1) << "left of the knob";

    // y 58 lies in the gap between the knob, which ends at 55, and the box, which starts at 60.
    stage.press ({30.0f, 58.0f});
    stage.release ({30.0f, 58.0f});
    EXPECT_EQ (content.catcher.presses, 2) << "between knob and value box";

    // The knob takes this press, so the count stays at 2.
    stage.press ({30.0f, 30.0f});
    stage.release ({30.0f, 30.0f});
    EXPECT_EQ (content.catcher.presses, 2) << "on the knob";
}

TEST (SliderMouse, AltDragJumpsToTheDefaultOnlyWhenDoubleClickReturnIsOn)
{
    REQUIRE_DISPLAY();

    for (const bool returnEnabled : {true, false})
    {
        Tessark::MevoLookAndFeel lf;
        KnobOverCatcher content;
        // Both passes drag up 20 px with alt held. Only when a return value is set does the knob
        // jump to −20; otherwise the value stays at −30.
        content.knob.setDoubleClickReturnValue (returnEnabled, -20.0);
        TarvoGallery::Stage stage (content, lf);

        // (30, 28) is the centre of the knob area (2, 0, 56, 56).
        const juce::Point<float> centre (30.0f, 28.0f);
        stage.press (centre);
        stage.drag (centre.translated (0.0f, -20.0f), ModifierKeys (ModifierKeys::leftButtonModifier | alt));
        stage.release (centre.translated (0.0f, -20.0f));

        EXPECT_EQ (content.knob.getValue(), returnEnabled ? -20.0 : -30.0)
            << "return enabled: " << returnEnabled;
    }
}

TEST (SliderMouse, APlainDragMovesTheKnobAndACtrlAltDragDoesNot)
{
    REQUIRE_DISPLAY();
    Tessark::MevoLookAndFeel lf;
    KnobOverCatcher content;
    TarvoGallery::Stage stage (content, lf);
    const juce::Point<float> centre (30.0f, 28.0f);

    // Left button, ctrl and alt held from press to release leave the value at −30; the same drag
    // without modifiers then raises it.
    const ModifierKeys hostClick (ModifierKeys::leftButtonModifier | ctrl | alt);
    stage.press (centre, hostClick);
    stage.drag (centre.translated (0.0f, -30.0f), hostClick);
    stage.release (centre.translated (0.0f, -30.0f), hostClick);
    EXPECT_EQ (content.knob.getValue(), -30.0);

    stage.press (centre);
    stage.drag (centre.translated (0.0f, -30.0f));
    stage.release (centre.translated (0.0f, -30.0f));
    EXPECT_GT (content.knob.getValue(), -30.0);
}

//==============================================================================
TEST (SliderValueBox, DraggingTheValueTextMovesTheSlider)
{
    REQUIRE_DISPLAY();
    Tessark::MevoLookAndFeel lf;
    KnobOverCatcher content;
    TarvoGallery::Stage stage (content, lf);
    auto* box = dynamic_cast<Tessark::Label*> (content.knob.getChildComponent (0));
    ASSERT_NE (box, nullptr);
    EXPECT_EQ (box->getParentSlider(), &content.knob);

    // (30, 70) lies inside the value box (2, 60, 56, 20).
    const juce::Point<float> onText (30.0f, 70.0f);
    stage.press (onText);
    stage.drag (onText.translated (0.0f, -40.0f));
    stage.release (onText.translated (0.0f, -40.0f));

    EXPECT_GT (content.knob.getValue(), -30.0);
    EXPECT_FALSE (box->isBeingEdited()) << "a drag does not open the editor";
}

TEST (SliderValueBox, AnEditThatEndsEmptyKeepsTheOldTextAndValue)
{
    Tessark::MevoLookAndFeel lf;
    Tessark::Slider slider;
    slider.setLookAndFeel (&lf);
    slider.setSliderStyle (rotary);
    slider.setTextBoxStyle (Slider::TextBoxBelow, false, 60, 20);
    // An interval of 0.5 lets −12.5 and −6 both be held exactly.
    slider.setRange (-60.0, 0.0, 0.5);
    slider.setValue (-12.5, juce::dontSendNotification);
    slider.setSize (60, 80);

    auto* box = dynamic_cast<Tessark::Label*> (slider.getChildComponent (0));
    ASSERT_NE (box, nullptr);
    const auto before = box->getText();

    box->showEditor();
    ASSERT_NE (box->getCurrentTextEditor(), nullptr);
    EXPECT_EQ (box->getTextBeforeEdit(), before);
    box->getCurrentTextEditor()->setText ({}, false);
    // hideEditor (false) keeps the editor's contents, so the empty text is committed, not
    // discarded.
    box->hideEditor (false);

    // Committing the empty text leaves the text and the value as they were before the edit.
    EXPECT_EQ (box->getText(), before);
    EXPECT_EQ (slider.getValue(), -12.5);

    // A real entry still goes through.
    box->showEditor();
    box->getCurrentTextEditor()->setText ("-6", false);
    box->hideEditor (false);
    EXPECT_EQ (slider.getValue(), -6.0);
    slider.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (Enablement, ControlsTakeClicksAndShowTheirCursorOnlyWhileEnabled)
{
    Tessark::Slider slider;
    Tessark::Label label;
    Tessark::Button button;

    // The slider and the button expect a pointing hand, and the label an I-beam.
    const std::tuple<juce::Component*, juce::MouseCursor::StandardCursorType, const char*> controls[] = {
        {&slider, juce::MouseCursor::PointingHandCursor, "slider"},
        {&label, juce::MouseCursor::IBeamCursor, "label"},
        {&button, juce::MouseCursor::PointingHandCursor, "button"},
    };

    for (const auto& [control, cursor, what] : controls)
    {
        bool self = false, children = false;

        // mouseEnter gets an event at the origin, with zero pressure and no clicks, and the
        // control as both event component and originator; the checks below run after it.
        control->mouseEnter ({juce::Desktop::getInstance().getMainMouseSource(),
                              {},
                              {},
                              0.0f,
                              0.0f,
                              0.0f,
                              0.0f,
                              0.0f,
                              control,
                              control,
                              juce::Time(),
                              {},
                              juce::Time(),
                              0,
                              false});
        // While enabled the control takes clicks for itself and for its children.
        control->getInterceptsMouseClicks (self, children);
        EXPECT_TRUE (self && children) << what;
        EXPECT_TRUE (control->getMouseCursor() == juce::MouseCursor (cursor)) << what;

        // Disabling must stop the control taking any clicks and turn its cursor back to the normal
        // arrow.
        control->setEnabled (false);
        control->getInterceptsMouseClicks (self, children);
        EXPECT_FALSE (self || children) << what;
        EXPECT_TRUE (control->getMouseCursor() == juce::MouseCursor (juce::MouseCursor::NormalCursor))
            << what;
    }
}
} // namespace
