// Value labels bound to parameters: the text they show, and drags, wheel steps, typing and
// Alt-clicks as the host hears them.
#include "EditorTestSupport.h"
#include "Stage.h"

#include "framework/editor/LabelAttachment.h"
#include "framework/widgets/Label.h"

#include <functional>

using namespace EditorTests;

namespace
{
constexpr int gainIndex = 0, frequencyIndex = 1, stepsIndex = 2;

// Value labels 20 pixels high on "gain" (-24..24 dB), "freq" (20 Hz..20 kHz) and "steps" (0..10
// in whole steps).
struct LabelPanel : Tessark::AudioProcessorEditor
{
    explicit LabelPanel (TestProcessor& p)
        : Tessark::AudioProcessorEditor (p)
    {
        for (auto* label : {&gainLabel, &frequencyLabel, &stepsLabel})
            addAndMakeVisible (*label);

        addAttachment (new Tessark::LabelAttachment (*this, "gain", gainLabel));
        addAttachment (new Tessark::LabelAttachment (*this, "freq", frequencyLabel));
        addAttachment (new Tessark::LabelAttachment (*this, "steps", stepsLabel));
        setSize (300, 100);
    }

    void resized() override
    {
        gainLabel.setBounds (20, 40, 60, 20);
        frequencyLabel.setBounds (120, 40, 60, 20);
        stepsLabel.setBounds (220, 40, 60, 20);
    }

    Tessark::Label gainLabel, frequencyLabel, stepsLabel;
};

struct LabelAttachmentFixture : ::testing::Test
{
    TestProcessor processor;
    Tessark::MevoLookAndFeel lookAndFeel;
    std::unique_ptr<LabelPanel> panel = std::make_unique<LabelPanel> (processor);
    RecordingHost host{processor};

    juce::Point<float> centreOf (const juce::Component& c) const
    {
        return c.getBounds().getCentre().toFloat();
    }

    void setNormalised (const char* id, float value)
    {
        processor.parameter (id).setValueNotifyingHost (value);
        TestSupport::pumpMessages (20);
        host.events.clear();
    }
};
} // namespace

TEST_F (LabelAttachmentFixture, ALabelShowsItsParameterAndTakesItsNameAndId)
{
    EXPECT_EQ (panel->gainLabel.getText(), processor.parameter ("gain").getText (0.5f, 1024));
    EXPECT_EQ (panel->frequencyLabel.getText(), processor.parameter ("freq").getCurrentValueAsText());
    EXPECT_EQ (panel->gainLabel.getComponentID(), "gain");
    EXPECT_EQ (panel->gainLabel.getName(), "Gain");
    EXPECT_EQ (panel->gainLabel.getTooltip(), "Gain");

    // A name or tooltip of the label's own is kept.
    Tessark::Label named;
    named.setName ("Mine");
    named.setTooltip ("My tip");
    panel->addAttachment (new Tessark::LabelAttachment (*panel, "gain", named));
    EXPECT_EQ (named.getName(), "Mine");
    EXPECT_EQ (named.getTooltip(), "My tip");
}

TEST_F (LabelAttachmentFixture, AHostChangeUpdatesTheTextWithoutAnEcho)
{
    processor.parameter ("gain").setValueNotifyingHost (0.75f);
    TestSupport::pumpMessages (20);
    EXPECT_EQ (panel->gainLabel.getText(), processor.parameter ("gain").getText (0.75f, 1024));
    EXPECT_EQ (host.summary(), "set 0");
}

TEST_F (LabelAttachmentFixture, ADragMovesByFifteenLabelHeightsPerRangeInOneGesture)
{
    REQUIRE_DISPLAY();
    TarvoGallery::Stage stage (*panel, lookAndFeel);
    setNormalised ("gain", 0.25f);
    const auto start = centreOf (panel->gainLabel);

    // 30 pixels right and 15 up over a 20-pixel label: 45 / 300 of the range.
    stage.press (start);
    for (int step = 1; step <= 5; ++step)
        stage.drag (start.translated (6.0f * (float) step, -3.0f * (float) step));
    stage.release (start.translated (30.0f, -15.0f));

    EXPECT_NEAR (processor.parameter ("gain").getValue(), 0.4f, 1.0e-5f);
    EXPECT_EQ (host.summary(), "begin 0, set 0, end 0");
    EXPECT_FALSE (panel->isGestureActive());

    TestSupport::pumpMessages (20); // the text follows the parameter on the next pass
    EXPECT_EQ (panel->gainLabel.getText(), processor.parameter ("gain").getText (0.4f, 1024));
    EXPECT_FALSE (panel->gainLabel.isBeingEdited()); // a drag opens no editor
}

TEST_F (LabelAttachmentFixture, DraggingBeyondEitherEndHoldsTheParameterThere)
{
    REQUIRE_DISPLAY();
    TarvoGallery::Stage stage (*panel, lookAndFeel);
    const auto start = centreOf (panel->gainLabel);

    stage.press (start);
    stage.drag (start.translated (400.0f, 0.0f));
    EXPECT_EQ (processor.parameter ("gain").getValue(), 1.0f);
    stage.drag (start.translated (-10.0f, 400.0f));
    EXPECT_EQ (processor.parameter ("gain").getValue(), 0.0f);
    stage.release (start.translated (-10.0f, 400.0f));

    EXPECT_EQ (host.count ("begin"), 1);
    EXPECT_EQ (host.count ("end"), 1);
}

TEST_F (LabelAttachmentFixture, ShiftOrCtrlSwitchesTheDragToVelocityMode)
{
    REQUIRE_DISPLAY();
    const auto start = centreOf (panel->gainLabel);

    for (const auto key : {juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier})
    {
        const juce::ModifierKeys held (juce::ModifierKeys::leftButtonModifier | key);
        SCOPED_TRACE (key == juce::ModifierKeys::shiftModifier ? "Shift" : "Ctrl");
        TarvoGallery::Stage stage (*panel, lookAndFeel);
        setNormalised ("gain", 0.5f);

        // 2 pixels per move: each step is tiny, far less than the 2 / 300 a linear drag would give.
        stage.press (start, held);
        for (int step = 1; step <= 10; ++step)
            stage.drag (start.translated (2.0f * (float) step, 0.0f), held);
        stage.release (start.translated (20.0f, 0.0f));

        const float moved = processor.parameter ("gain").getValue() - 0.5f;
        EXPECT_GT (moved, 0.0f);
        EXPECT_LT (moved, 0.01f);
        EXPECT_EQ (host.summary(), "begin 0, set 0, end 0");
    }
}

TEST_F (LabelAttachmentFixture, AltClickReturnsToTheDefaultAndThatPressDoesNotDrag)
{
    REQUIRE_DISPLAY();
    TarvoGallery::Stage stage (*panel, lookAndFeel);
    setNormalised ("gain", 0.9f);
    const auto start = centreOf (panel->gainLabel);
    const auto alt = juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier;

    stage.press (start, alt);
    EXPECT_EQ (processor.parameter ("gain").getValue(), 0.5f);
    stage.drag (start.translated (30.0f, 0.0f), juce::ModifierKeys::leftButtonModifier);
    EXPECT_EQ (processor.parameter ("gain").getValue(), 0.5f);
    stage.release (start.translated (30.0f, 0.0f));
    EXPECT_EQ (host.summary(), "set 0"); // no gesture of its own
    EXPECT_FALSE (panel->gainLabel.isBeingEdited());

    // The next press drags again.
    host.events.clear();
    stage.press (start);
    stage.drag (start.translated (30.0f, 0.0f));
    stage.release (start.translated (30.0f, 0.0f));
    EXPECT_NEAR (processor.parameter ("gain").getValue(), 0.6f, 1.0e-5f);
    EXPECT_EQ (host.summary(), "begin 0, set 0, end 0");
}

TEST_F (LabelAttachmentFixture, PressesWithCtrlAltOnTheLeftButtonAreLeftToTheHost)
{
    REQUIRE_DISPLAY();
    TarvoGallery::Stage stage (*panel, lookAndFeel);
    const juce::ModifierKeys hostReserved (juce::ModifierKeys::leftButtonModifier |
                                           juce::ModifierKeys::ctrlModifier |
                                           juce::ModifierKeys::altModifier);
    const auto start = centreOf (panel->gainLabel);

    stage.press (start, hostReserved);
    EXPECT_FALSE (panel->isGestureActive());
    stage.drag (start.translated (30.0f, 0.0f), hostReserved);
    stage.release (start.translated (30.0f, 0.0f), hostReserved);
    EXPECT_TRUE (host.events.isEmpty());
}

TEST_F (LabelAttachmentFixture,
        AWheelBurstIsOneGestureFromItsFirstStepEndingAfterSevenHundredFiftyMilliseconds)
{
    REQUIRE_DISPLAY();
    TarvoGallery::Stage stage (*panel, lookAndFeel);
    setNormalised ("gain", 0.5f);
    const auto over = centreOf (panel->gainLabel);

    // Unlike a slider's, a label's first step is already inside the gesture.
    for (int step = 0; step < 5; ++step)
    {
        stage.wheel (over, 0.1f);
        TestSupport::pumpMessages (20);
    }

    EXPECT_NEAR (processor.parameter ("gain").getValue(), 0.6f, 1.0e-5f);
    EXPECT_EQ (host.summary(), "begin 0, set 0");
    EXPECT_TRUE (panel->isGestureActive());

    TestSupport::pumpMessages (800);
    EXPECT_EQ (host.summary(), "begin 0, set 0, end 0");
    EXPECT_FALSE (panel->isGestureActive());
}

TEST_F (LabelAttachmentFixture, AWheelStepTooSmallForAStepMovesByOneInterval)
{
    REQUIRE_DISPLAY();
    TarvoGallery::Stage stage (*panel, lookAndFeel);
    setNormalised ("steps", 0.3f);
    const auto over = centreOf (panel->stepsLabel);

    // A step of 0.02 would snap 3.2 back to 3: the parameter goes to 4 instead.
    stage.wheel (over, 0.1f);
    EXPECT_EQ (processor.value ("steps"), 4.0f);
    stage.wheel (over, -0.1f);
    EXPECT_EQ (processor.value ("steps"), 3.0f);

    // At the bottom a step down sets nothing; a still wheel neither.
    setNormalised ("steps", 0.0f);
    stage.wheel (over, -0.1f);
    stage.wheel (over, 0.0f);
    EXPECT_EQ (processor.value ("steps"), 0.0f);
    EXPECT_EQ (host.count ("set"), 0);

    TestSupport::pumpMessages (800); // let the wheel gesture run out
}

TEST_F (LabelAttachmentFixture, TypedTextGoesThroughTheParameterAndIsShownInItsFormat)
{
    REQUIRE_DISPLAY();
    TarvoGallery::Stage stage (*panel, lookAndFeel);
    auto& label = panel->frequencyLabel;

    label.showEditor();
    ASSERT_NE (label.getCurrentTextEditor(), nullptr);
    label.getCurrentTextEditor()->setText ("2.5k", false);
    label.hideEditor (false);

    EXPECT_NEAR (processor.value ("freq"), 2500.0f, 0.01f);
    EXPECT_EQ (label.getText(), processor.parameter ("freq").getCurrentValueAsText());
    EXPECT_EQ (host.summary(), "set 1");

    // The same value typed differently changes nothing but the text.
    host.events.clear();
    label.showEditor();
    label.getCurrentTextEditor()->setText ("2500", false);
    label.hideEditor (false);
    EXPECT_TRUE (host.events.isEmpty());
    EXPECT_EQ (label.getText(), processor.parameter ("freq").getCurrentValueAsText());
}

// While the label's text editor is open, the mouse inside it edits the text only, and an entry
// that is empty (or only blanks) leaves the parameter as it was and shows its text again. The click
// that opens the editor, and every case, leave no host gesture behind: a value typed afterwards
// reaches the host as a plain change.
TEST_F (LabelAttachmentFixture, WhileTheEditorIsOpenTheMouseAndAnEmptyEntryLeaveTheParameterAlone)
{
    REQUIRE_DISPLAY();
    using Stage = TarvoGallery::Stage;
    auto& label = panel->gainLabel;
    const auto centre = centreOf (label);
    const auto left = [] (int mods)
    { return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | mods); };

    // Presses come well after the click that opened the editor, so none makes a double click.
    constexpr int apart = 600;

    const auto confirm = [&] (const juce::String& text)
    {
        label.getCurrentTextEditor()->setText (text, false);
        label.getCurrentTextEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        TestSupport::pumpMessages (20); // the editor hands Return on asynchronously
    };

    const auto dragAcross = [&] (Stage& stage, int mods)
    {
        const auto from = centre.translated (-20.0f, 0.0f);
        stage.press (from, left (mods), apart);
        for (int step = 1; step <= 8; ++step)
            stage.drag (from.translated (5.0f * (float) step, -2.0f * (float) step), left (mods));
        stage.release (from.translated (40.0f, -16.0f), juce::ModifierKeys (mods));
    };

    struct Case
    {
        const char* name;
        std::function<void (Stage&)> act;
        bool editorStaysOpen;
    };

    const Case cases[] = {
        {"an emptied entry and Return", [&] (Stage&) { confirm ({}); }, false},
        {"blanks and Return", [&] (Stage&) { confirm (" \t  "); }, false},
        {"an emptied entry kept as the editor closes",
         [&] (Stage&)
         {
             label.getCurrentTextEditor()->setText ({}, false);
             label.hideEditor (false); // as a click elsewhere does
         },
         false},
        {"a drag across the text", [&] (Stage& stage) { dragAcross (stage, 0); }, true},
        {"a Shift drag across the text",
         [&] (Stage& stage) { dragAcross (stage, juce::ModifierKeys::shiftModifier); }, true},
        {"a Ctrl drag across the text",
         [&] (Stage& stage) { dragAcross (stage, juce::ModifierKeys::ctrlModifier); }, true},
        {"an Alt drag across the text",
         [&] (Stage& stage) { dragAcross (stage, juce::ModifierKeys::altModifier); }, true},
        {"an Alt-click",
         [&] (Stage& stage)
         {
             stage.press (centre, left (juce::ModifierKeys::altModifier), apart);
             stage.release (centre, juce::ModifierKeys (juce::ModifierKeys::altModifier));
         },
         true},
        {"a click into the text",
         [&] (Stage& stage)
         {
             stage.press (centre.translated (-10.0f, 0.0f), left (0), apart);
             stage.release (centre.translated (-10.0f, 0.0f));
         },
         true},
        {"Return during a press into the text, then a drag and a release",
         [&] (Stage& stage)
         {
             const auto from = centre.translated (-10.0f, 0.0f);
             stage.press (from, left (0), apart);
             confirm (label.getText()); // the editor closes under the held button
             stage.drag (from.translated (30.0f, -10.0f), left (0));
             stage.release (from.translated (30.0f, -10.0f));
         },
         false},
        {"wheel turns over the text",
         [&] (Stage& stage)
         {
             for (const float delta : {0.1f, 0.1f, -0.3f})
                 stage.wheel (centre, delta);
             TestSupport::pumpMessages (800); // a wheel gesture would have run out by now
         },
         true},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        Stage stage (*panel, lookAndFeel);
        setNormalised ("gain", 0.75f); // +12 dB; an empty text would read as 0 dB
        const auto shown = label.getText();

        // A click opens the editor, and starts nothing at the host.
        stage.press (centre);
        stage.release (centre);
        ASSERT_TRUE (label.isBeingEdited());
        EXPECT_TRUE (host.events.isEmpty()) << host.summary();
        EXPECT_FALSE (panel->isGestureActive());

        c.act (stage);
        TestSupport::pumpMessages (20); // a change would reach the label on the next pass

        EXPECT_EQ (processor.parameter ("gain").getValue(), 0.75f);
        EXPECT_TRUE (host.events.isEmpty()) << host.summary();
        EXPECT_FALSE (panel->isGestureActive());
        EXPECT_EQ (panel->numPendingGestures(), 0);
        EXPECT_EQ (label.isBeingEdited(), c.editorStaysOpen);

        if (auto* editor = label.getCurrentTextEditor())
            EXPECT_EQ (editor->getText(), shown); // the text is there to be edited on
        else
            EXPECT_EQ (label.getText(), shown); // shown again in the parameter's format

        // A value typed now is one plain change: no gesture was left armed or open.
        if (!label.isBeingEdited())
        {
            stage.press (centre, left (0), apart);
            stage.release (centre);
            ASSERT_TRUE (label.isBeingEdited());
        }

        confirm ("-6");
        EXPECT_EQ (processor.value ("gain"), -6.0f);
        EXPECT_EQ (label.getText(), processor.parameter ("gain").getCurrentValueAsText());
        EXPECT_EQ (host.summary(), "set 0");
        EXPECT_FALSE (panel->isGestureActive());
        EXPECT_FALSE (label.isBeingEdited());
        host.events.clear();
    }
}

TEST_F (LabelAttachmentFixture, ALabelThatDiesFirstLeavesItsAttachmentInert)
{
    {
        Tessark::Label doomed;
        panel->addAttachment (new Tessark::LabelAttachment (*panel, "steps", doomed));
    }
    auto* orphan = panel->getAttachments().getLast();
    EXPECT_EQ (orphan->getControl(), nullptr);

    processor.parameter ("steps").setValueNotifyingHost (1.0f);
    TestSupport::pumpMessages (20); // nothing to update, nothing to crash
    EXPECT_EQ (panel->stepsLabel.getText(), processor.parameter ("steps").getCurrentValueAsText());
}
