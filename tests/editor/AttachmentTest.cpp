/*
 * Drives the panel's parameter attachments through mouse, wheel, click, host and threaded changes
 * and checks what the recording host hears, then checks the slider setup copied from each
 * parameter and the drag mapping of ValueDragger. Each test gets a fresh processor, panel and host
 * from the fixture, and interactive tests wrap the panel in a Stage that delivers pointer events.
 * Host traffic is compared as a folded summary, so a run of identical "set" events reads as one
 * entry. Host-side changes only reach the controls after TestSupport::pumpMessages lets the
 * message loop run.
 */
#include "EditorTestSupport.h"
#include "Stage.h"

using namespace EditorTests;

namespace
{
// Parameter indices in the order makeLayout adds them; the host summaries below spell these as the
// digits 0 and 3.
constexpr int gainIndex = 0, frequencyIndex = 1, switchIndex = 3;

// Members are destroyed in reverse order, so the host listener and then the panel go before the
// processor they both refer to.
struct AttachmentFixture : ::testing::Test
{
    TestProcessor processor;
    Tessark::MevoLookAndFeel lookAndFeel;
    std::unique_ptr<Panel> panel = std::make_unique<Panel> (processor);
    RecordingHost host { processor };

    // Panel::resized puts the gain knob at 0, 0, 100, 100, so this is 50, 50 in panel coordinates,
    // where presses and wheel steps aim.
    juce::Point<float> gainCentre() const { return panel->gainKnob.getBounds().getCentre().toFloat(); }
};
} // namespace

TEST_F (AttachmentFixture, ADragBeginsAndEndsOneGesturePerParameter)
{
    REQUIRE_DISPLAY();
    TarvoGallery::Stage stage (*panel, lookAndFeel);
    const auto start = gainCentre();

    stage.press (start);
    // Ten 3-pixel steps upward, then a release at the last point: every step belongs to the one
    // gesture the press opened.
    for (int step = 1; step <= 10; ++step)
        stage.drag (start.translated (0.0f, -3.0f * step));
    stage.release (start.translated (0.0f, -30.0f));

    // The sets from every step fold into one entry, so only a single begin before them and a
    // single end after them produce this string.
    EXPECT_EQ (host.summary(), "begin 0, set 0, end 0");
    // Upward travel raises gain above its default of 0 dB.
    EXPECT_GT (processor.value ("gain"), 0.0f);
    EXPECT_EQ (panel->numPendingGestures(), 0);
    EXPECT_FALSE (panel->isGestureActive());
}

TEST_F (AttachmentFixture, AWheelBurstFormsOneGestureThatEndsAfterSevenHundredFiftyMilliseconds)
{
    REQUIRE_DISPLAY();
    TarvoGallery::Stage stage (*panel, lookAndFeel);

    // The first step's change reaches the host before the attachment arms the gesture.
    for (int step = 0; step < 5; ++step)
    {
        // Five steps 20 ms apart stay inside one burst, far below the 750 ms of quiet that ends
        // it.
        stage.wheel (gainCentre(), 0.1f);
        TestSupport::pumpMessages (20);
    }

    // Folded: the first step's set, then begin, then the remaining four steps' sets as one entry.
    EXPECT_EQ (host.summary(), "set 0, begin 0, set 0");
    EXPECT_TRUE (panel->isGestureActive());

    // Waiting 800 ms, past the 750 ms of quiet, lets the gesture end.
    TestSupport::pumpMessages (800);
    EXPECT_EQ (host.summary(), "set 0, begin 0, set 0, end 0");
    EXPECT_FALSE (panel->isGestureActive());

    // A later step arms a new gesture; its own change again goes out before it.
    host.events.clear();
    stage.wheel (gainCentre(), 0.1f);
    stage.wheel (gainCentre(), 0.1f);
    TestSupport::pumpMessages (800);
    // Two quick steps repeat the pattern of the first burst exactly.
    EXPECT_EQ (host.summary(), "set 0, begin 0, set 0, end 0");
}

TEST_F (AttachmentFixture, PressesWithCtrlAltOnTheLeftButtonLeaveGesturesAlone)
{
    REQUIRE_DISPLAY();
    TarvoGallery::Stage stage (*panel, lookAndFeel);
    const juce::ModifierKeys hostReserved (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier
                                           | juce::ModifierKeys::altModifier);
    // In JUCE's flags ctrl is 2, alt is 4 and the left button is 16, so 2 + 4 + 16 = 22.
    ASSERT_EQ (hostReserved.getRawFlags(), 22);

    // A press with this combination must arm no gesture, neither while held nor after release.
    stage.press (gainCentre(), hostReserved);
    EXPECT_FALSE (panel->isGestureActive());
    stage.release (gainCentre(), hostReserved);
    EXPECT_EQ (host.count ("begin"), 0);
}

TEST_F (AttachmentFixture, SettingTheValueTheParameterAlreadyHasDoesNotCallTheHost)
{
    // gain's attachment, since Panel adds it first.
    auto* attachment = panel->getAttachments()[0];
    // The plain value with false and the normalised value with true; both equal what gain already
    // holds, 0 dB or 0.5 of its range, so neither reaches the host.
    attachment->setValue ("gain", false, processor.value ("gain"));
    attachment->setValue ("gain", true, processor.parameter ("gain").getValue());
    EXPECT_TRUE (host.events.isEmpty());

    // A new plain value of 6 dB reaches the host once and is stored as given.
    attachment->setValue ("gain", false, 6.0f);
    EXPECT_EQ (host.summary(), "set 0");
    EXPECT_FLOAT_EQ (processor.value ("gain"), 6.0f);
}

TEST_F (AttachmentFixture, AButtonClickSetsExactlyZeroOrOne)
{
    int otherListenerClicks = 0;
    // Stands in for another listener on the button, to check that host-driven updates still reach
    // it.
    panel->toggle.onClick = [&otherListenerClicks] { ++otherListenerClicks; };

    panel->toggle.triggerClick();
    TestSupport::pumpMessages (20);
    EXPECT_EQ (processor.parameter ("switch").getValue(), 1.0f);
    // Index 3 is the switch parameter; the click sends its value with no gesture around it.
    EXPECT_EQ (host.summary(), "set 3");

    panel->toggle.triggerClick();
    TestSupport::pumpMessages (20);
    EXPECT_EQ (processor.parameter ("switch").getValue(), 0.0f);
    EXPECT_EQ (host.count ("begin"), 0); // a click makes no gesture of its own

    // A host change sets the toggle and tells the button's other listeners, without an echo.
    otherListenerClicks = 0;
    host.events.clear();
    processor.parameter ("switch").setValueNotifyingHost (1.0f);
    TestSupport::pumpMessages (20);
    EXPECT_TRUE (panel->toggle.getToggleState());
    EXPECT_EQ (otherListenerClicks, 1);
    EXPECT_EQ (host.summary(), "set 3");
}

TEST_F (AttachmentFixture, HostAutomationMovesTheControlOnTheNextMessageLoopPassWithoutAnEcho)
{
    processor.parameter ("gain").setValueNotifyingHost (0.75f); // +12 dB
    EXPECT_DOUBLE_EQ (panel->gainKnob.getValue(), 0.0);         // not yet

    // -24 + 0.75 × 48 = 12 dB once the queued update runs; the only host entry is the automation's
    // own set.
    TestSupport::pumpMessages (20);
    EXPECT_NEAR (panel->gainKnob.getValue(), 12.0, 1.0e-4);
    EXPECT_EQ (host.summary(), "set 0");

    // A change from another thread arrives the same way.
    std::thread ([this] { processor.parameter ("gain").setValueNotifyingHost (0.25f); }).join();
    TestSupport::pumpMessages (20);
    // 0.25 of the range gives -24 + 0.25 × 48 = -12 dB.
    EXPECT_NEAR (panel->gainKnob.getValue(), -12.0, 1.0e-4);
}

TEST_F (AttachmentFixture, SlidersTakeTheParameterMappingOrTheirRange)
{
    // Interval 0 and skew 1: the parameter's own mapping drives the slider.
    auto& gain = panel->gainKnob;
    // Gain's range of -24 to 24 dB is taken straight from the parameter.
    EXPECT_DOUBLE_EQ (gain.getMinimum(), -24.0);
    EXPECT_DOUBLE_EQ (gain.getMaximum(), 24.0);
    // With no interval or skew to copy, proportions come from the parameter's convertTo0to1: 6 dB
    // gives (6 + 24) / 48 = 0.625.
    EXPECT_NEAR (gain.valueToProportionOfLength (6.0), processor.parameter ("gain").convertTo0to1 (6.0f), 1.0e-6);

    // A skewed range is copied as range and skew.
    auto& frequency = panel->frequencyKnob;
    EXPECT_NEAR (frequency.getSkewFactor(), processor.parameter ("freq").getNormalisableRange().skew, 1.0e-6);
    // makeLayout centres the frequency skew on 632.456 Hz, so half the slider's travel lands
    // there.
    EXPECT_NEAR (frequency.proportionOfLengthToValue (0.5), 632.456, 0.01);

    // So is an interval.
    Tessark::Slider stepped;
    // steps spans 0 to 10 in steps of 1 with default 5, which the new slider takes as its interval
    // and value.
    panel->addAttachment (new Tessark::SliderAttachment (*panel, "steps", stepped));
    EXPECT_DOUBLE_EQ (stepped.getInterval(), 1.0);
    EXPECT_DOUBLE_EQ (stepped.getValue(), 5.0);

    // Texts, names and ids come from the parameter.
    EXPECT_EQ (gain.getTextFromValue (-1.5), "-1.5 dB");
    // The frequency converter reads a k suffix, so 2.5k becomes 2500 Hz; the gain converter prints
    // one decimal and the unit.
    EXPECT_DOUBLE_EQ (frequency.getValueFromText ("2.5k"), 2500.0);
    // Component ID, name and tooltip come from the parameter's ID and name;
    // getControlParameterIndex matches on the component ID.
    EXPECT_EQ (gain.getComponentID(), "gain");
    EXPECT_EQ (gain.getName(), "Gain");
    EXPECT_EQ (gain.getTooltip(), "Gain");
    EXPECT_EQ (panel->toggle.getComponentID(), "switch");
}

TEST_F (AttachmentFixture, DoubleClickAndAltClickReturnToTheDefault)
{
    REQUIRE_DISPLAY();
    TarvoGallery::Stage stage (*panel, lookAndFeel);
    // 0.9 of the skewed frequency range lies above 5 kHz, so a return to the 1 kHz default is
    // visible.
    processor.parameter ("freq").setValueNotifyingHost (0.9f);
    TestSupport::pumpMessages (20);
    ASSERT_GT (panel->frequencyKnob.getValue(), 5000.0);

    const auto centre = panel->frequencyKnob.getBounds().getCentre().toFloat();
    // Alt with the left button is the reset press; the new value lands once the message loop runs.
    stage.press (centre, juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    stage.release (centre);
    TestSupport::pumpMessages (20);
    EXPECT_NEAR (processor.value ("freq"), 1000.0f, 0.01f);

    processor.parameter ("freq").setValueNotifyingHost (0.1f);
    TestSupport::pumpMessages (20);
    // This pair of presses is the double-click, tried from a value far below the default.
    stage.press (centre, juce::ModifierKeys::leftButtonModifier, 400);
    stage.release (centre);
    stage.press (centre, juce::ModifierKeys::leftButtonModifier, 50);
    stage.release (centre);
    TestSupport::pumpMessages (20);
    EXPECT_NEAR (processor.value ("freq"), 1000.0f, 0.01f);
}

TEST_F (AttachmentFixture, AControlThatDiesFirstLeavesItsAttachmentInert)
{
    // gain's attachment, whose control lives through the whole test.
    auto* attachment = panel->getAttachments()[0];
    {
        // A stand-in control that dies while its attachment lives on.
        Tessark::Slider doomed;
        // While its slider exists, the new attachment reports steps as its parameter.
        auto* orphan = panel->addAttachment (new Tessark::SliderAttachment (*panel, "steps", doomed));
        EXPECT_EQ (orphan->getParameterIDs(), juce::StringArray ("steps"));
    }
    auto* orphan = panel->getAttachments().getLast();
    // Once the slider's scope closes, the attachment keeps neither a control nor parameter IDs.
    EXPECT_EQ (orphan->getControl(), nullptr);
    EXPECT_TRUE (orphan->getParameterIDs().isEmpty());

    processor.parameter ("steps").setValueNotifyingHost (1.0f);
    TestSupport::pumpMessages (20); // nothing to update, nothing to crash
    EXPECT_NE (attachment->getControl(), nullptr);
}

// Each case starts at 10010, the middle of 20 to 20000, and moves 30 pixels with 300 pixels per
// range: 30 / 300 × 19980 = 1998, giving 12008 forwards or 8012 backwards.
TEST (ValueDragger, MapsMouseTravelToTheRange)
{
    struct Case
    {
        const char* name;
        int direction;
        bool inverted;
        juce::Point<float> to;
        float expected;
    };

    // Direction 0 is horizontal, 1 is vertical with downward travel increasing, and 2 adds
    // rightward and upward travel, 15 + 15 = 30 px here; inverted flips the sign.
    const Case cases[] = {
        { "30 px right", 0, false, { 130.0f, 100.0f }, 12008.0f },
        { "30 px right, inverted", 0, true, { 130.0f, 100.0f }, 8012.0f },
        { "30 px down, vertical", 1, false, { 100.0f, 130.0f }, 12008.0f },
        { "30 px up, vertical", 1, false, { 100.0f, 70.0f }, 8012.0f },
        { "15 right and 15 up, both", 2, false, { 115.0f, 85.0f }, 12008.0f },
        { "vertical ignores x", 1, false, { 400.0f, 100.0f }, 10010.0f },
    };

    juce::Component component;
    auto source = juce::Desktop::getInstance().getMainMouseSource();

    // Builds an event with zero pressure and tilt, one click and no drag flag, whose press
    // position is its own position.
    auto event = [&component, &source] (juce::Point<float> position, juce::ModifierKeys mods = {})
    {
        return juce::MouseEvent (source, position, mods, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &component, &component,
                                 juce::Time(), position, juce::Time(), 1, false);
    };

    for (const auto& c : cases)
    {
        Tessark::ValueDragger dragger;
        dragger.minimum = 20.0f;
        dragger.maximum = 20000.0f;
        dragger.pixelsPerRange = 300.0f;
        dragger.direction = c.direction;
        dragger.inverted = c.inverted;

        // Travel is measured from the point given here, since every built event reports its own
        // position as the press position.
        dragger.startDrag (10010.0f, event ({ 100.0f, 100.0f }));
        EXPECT_NEAR (dragger.mouseDrag (event (c.to), false, 1.0f), c.expected, 0.01f) << c.name;
    }

    // Velocity mode: steps follow the speed of each move, not the distance from the press.
    Tessark::ValueDragger dragger;
    dragger.pixelsPerRange = 100.0f; // maxSpeed 200
    dragger.direction = 0;
    dragger.velocityModifiers = juce::ModifierKeys (-1); // Shift or Ctrl
    dragger.startDrag (0.5f, event ({ 0.0f, 0.0f }));

    const auto shift = juce::ModifierKeys::shiftModifier;
    EXPECT_FLOAT_EQ (dragger.mouseDrag (event ({ 1.0f, 0.0f }, shift), false, 1.0f), 0.5f);         // speed - 1 = 0
    EXPECT_NEAR (dragger.mouseDrag (event ({ 151.0f, 0.0f }, shift), false, 1.0f), 0.7f, 1.0e-6f);  // 150 px: +0.2
    EXPECT_NEAR (dragger.mouseDrag (event ({ 1.0f, 0.0f }, shift), false, 1.0f), 0.5f, 1.0e-6f);    // and back
    // Without Shift the press-relative mapping returns: 51 px from the start at 100 px per range
    // adds 0.51.
    EXPECT_NEAR (dragger.mouseDrag (event ({ 51.0f, 0.0f }), false, 1.0f), 0.5f + 51.0f / 100.0f, 1.0e-6f); // linear again

    // The curved mode slows down above 0.18.
    Tessark::ValueDragger curved;
    curved.pixelsPerRange = 100.0f;
    curved.direction = 0;
    curved.startDrag (0.1f, event ({ 0.0f, 0.0f }));
    // 1 px at 100 px per range is 0.01 in the linear mapping; the true argument selects the curved
    // mode.
    const float low = curved.mouseDrag (event ({ 1.0f, 0.0f }), true, 1.0f) - 0.1f;
    curved.startDrag (0.8f, event ({ 0.0f, 0.0f }));
    const float high = curved.mouseDrag (event ({ 1.0f, 0.0f }), true, 1.0f) - 0.8f;
    // Near 0.1 the step keeps about 99% of that, near 0.8 only about 13%.
    EXPECT_NEAR (low, 0.01f * 0.99f, 0.0005f);
    EXPECT_NEAR (high, 0.01f * 0.13f, 0.0005f);
}
