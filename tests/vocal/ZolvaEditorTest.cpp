// The vocal panel in process: its layout, the analyser switch kept in the state and handed to the
// processor, the meters fed by its timer, its theme colours, and reference pictures of both themes.
#include "Stage.h"
#include "support/OffscreenGL.h"
#include "support/ReferenceImages.h"
#include "support/TestSupport.h"

#include "framework/editor/TopLevelEditor.h"
#include "framework/resources/Resources.h"
#include "vocal/ZolvaEditor.h"
#include "vocal/ZolvaProcessor.h"

#include <cmath>

namespace
{
// expectMatches in the last test receives both directories, so the theme pictures are compared
// against images under referenceDir while outputDir is passed alongside them.
const juce::File referenceDir{TARVO_VOCAL_REFERENCE_DIR};
const juce::File outputDir{TARVO_VOCAL_OUTPUT_DIR};

// The channel count, rate and block size are set before prepareToPlay and match the 2 × 512 buffer
// that play() passes in, so every block has the size the processor was prepared for.
void prepare (ZolvaProcessor& processor)
{
    processor.setPlayConfigDetails (2, 2, 48000.0, 512);
    processor.prepareToPlay (48000.0, 512);
}

// Blocks of a 1 kHz sine at the given peak.
void play (ZolvaProcessor& processor, float amplitude, int blocks)
{
    juce::AudioBuffer<float> buffer (2, 512);
    juce::MidiBuffer midi;
    // The phase is static, so it carries across calls and across tests and each call continues the
    // sine where the last one stopped. 0.1308997 is 2π/48, so phase % 48 gives one period every 48
    // samples: 48000 / 48 = 1000 Hz.
    static int phase = 0;

    for (int block = 0; block < blocks; ++block)
    {
        // Both channels get the same sample.
        for (int i = 0; i < 512; ++i, ++phase)
            for (int channel = 0; channel < 2; ++channel)
                buffer.setSample (channel, i,
                                  amplitude * std::sin (0.1308997f * static_cast<float> (phase % 48)));

        // processBlock works in place, which is why the buffer is refilled with the sine at the
        // start of every block instead of carrying over the previous output.
        processor.processBlock (buffer, midi);
    }
}

// The switch's record is the "RTA_IN" child of the parameter state. Before any editor has created
// it, this returns an invalid tree, which the switch test checks.
juce::ValueTree analyserRecord (ZolvaProcessor& processor)
{
    return processor.getParameterTree().state.getChildWithName ("RTA_IN");
}

// The editor sits in its own scope, so it is destroyed before getStateInformation runs. The chunk
// then holds whatever the switch wrote into the source processor's state.
juce::MemoryBlock stateWithSwitch (bool on)
{
    ZolvaProcessor source;
    {
        ZolvaEditor editor (source);
        editor.getAnalyserSwitch().setToggleState (on, juce::sendNotification);
    }
    juce::MemoryBlock chunk;
    source.getStateInformation (chunk);
    return chunk;
}

// The image is a software ARGB image the size of the component, cleared to transparent.
// paintEntireComponent draws the component and its children into it, with true ignoring the
// component's own alpha.
juce::Image render (juce::Component& c)
{
    juce::Image image (juce::Image::ARGB, c.getWidth(), c.getHeight(), true, juce::SoftwareImageType());
    juce::Graphics g (image);
    c.paintEntireComponent (g, true);
    return image;
}

// The panel in a window of its own, as the frame shows it, with the processor's look-and-feel.
struct ShownEditor
{
    // Members are built in declaration order, so the editor exists before the stage is given it;
    // they are destroyed in reverse, the stage first.
    explicit ShownEditor (ZolvaProcessor& p)
        : editor (p)
        , stage (editor, p.getLookAndFeel())
    {
    }

    ZolvaEditor editor;
    TarvoGallery::Stage stage;
};
} // namespace

TEST (ZolvaEditor, LaysItsControlsOutAtTheFixedSize)
{
    ZolvaProcessor processor;
    ZolvaEditor editor (processor);
    ASSERT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, 632, 334));

    // getBounds is relative to each component's parent. The filter knobs and keys therefore have
    // small offsets, and the meters use the editor's coordinates.
    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] = {
        {&editor.getAnalyserPanel(), {28, 12, 576, 152}},  {&editor.getFilterGroup(), {24, 182, 230, 128}},
        {&editor.getHighpassSlider(), {16, 36, 66, 66}},   {&editor.getBrightButton(), {90, 34, 50, 24}},
        {&editor.getBumpButton(), {90, 64, 50, 24}},       {&editor.getLowpassSlider(), {148, 36, 66, 66}},
        {&editor.getAnalyserSwitch(), {279, 176, 74, 26}}, {&editor.getIntensitySlider(), {283, 218, 66, 66}},
        {&editor.getLevelerMeter(), {368, 182, 14, 128}},  {&editor.getVUMeter(), {408, 184, 198, 124}},
    };

    for (const auto& [component, bounds] : expected)
        EXPECT_EQ (component->getBounds(), bounds)
            << component->getComponentID() << " " << component->getName();

    // Knobs and keys are bound by their parameter IDs.
    EXPECT_EQ (editor.getHighpassSlider().getComponentID(), "highpass_filter_freq");
    EXPECT_EQ (editor.getLowpassSlider().getComponentID(), "lowpass_filter_freq");
    EXPECT_EQ (editor.getIntensitySlider().getComponentID(), "input_drive");
    EXPECT_EQ (editor.getBrightButton().getComponentID(), "high_boost");
    EXPECT_EQ (editor.getBumpButton().getComponentID(), "highpass_filter_bump");
    // There are five attachments, one for each control bound by parameter ID above.
    EXPECT_EQ (editor.getAttachments().size(), 5);
    EXPECT_EQ (editor.getLowpassSlider().getStyle(), 1);
}

TEST (ZolvaEditor, TheAnalysersRulersSpanAHundredAndTenDecibelsAndThreeDecades)
{
    ZolvaProcessor processor;
    ZolvaEditor editor (processor);
    auto& gain = editor.getGainRuler();
    auto& frequency = editor.getFrequencyRuler();

    // Each marker becomes name@position. resolve (nullptr) gives the plain number of a position
    // that refers to nothing else.
    auto markers = [] (Tessark::Ruler& ruler)
    {
        juce::StringArray texts;
        auto* list = ruler.getMarkers (true);

        for (int i = 0; i < list->getNumMarkers(); ++i)
            texts.add (list->getMarker (i)->name + "@" +
                       juce::String (list->getMarker (i)->position.resolve (nullptr)));

        return texts.joinIntoString (" ");
    };

    // Gain: vertical, 0 dB towards the top, joined to the spectra on its right, fixed.
    EXPECT_EQ (gain.getOrientation(), Tessark::Ruler::vertical);
    EXPECT_EQ (gain.getConnectedEdges(), juce::Button::ConnectedOnRight);
    EXPECT_EQ (gain.getRange().start, -100.0f);
    EXPECT_EQ (gain.getRange().end, 10.0f);
    EXPECT_FALSE (static_cast<bool> (gain.zoomEnabled.getValue()));
    EXPECT_FALSE (static_cast<bool> (gain.panEnabled.getValue()));
    EXPECT_EQ (markers (gain), "0@0 -20@-20 -40@-40 -60@-60 -80@-80");
    // In a vertical ruler, a larger view position is lower on screen, so -80 dB mapping below 0 dB
    // puts 0 dB towards the top.
    EXPECT_GT (gain.getPositionInView (-80.0f), gain.getPositionInView (0.0f)) << "0 dB above -80 dB";

    // Frequency: logarithmic from 20 Hz to 20 kHz, over the bottom of the spectra, fixed.
    const auto& range = frequency.getRange();
    EXPECT_EQ (frequency.getOrientation(), Tessark::Ruler::horizontal);
    EXPECT_EQ (range.start, 20.0f);
    EXPECT_EQ (range.end, 20000.0f);
    // On the logarithmic range the midpoint is the geometric mean, √(20 × 20000) = 632.456 Hz. 1
    // kHz maps to log(1000/20) / log(1000) = 1.69897 / 3 = 0.566323.
    EXPECT_NEAR (range.convertFrom0to1 (0.5f), 632.456f, 0.01f);
    EXPECT_NEAR (range.convertTo0to1 (1000.0f), 0.566323f, 1.0e-5f);
    // Values outside 20 Hz to 20 kHz are clamped to the nearer end.
    EXPECT_EQ (range.snapToLegalValue (5.0f), 20.0f);
    EXPECT_EQ (range.snapToLegalValue (30000.0f), 20000.0f);
    EXPECT_FALSE (static_cast<bool> (frequency.zoomEnabled.getValue()));
    EXPECT_FALSE (static_cast<bool> (frequency.panEnabled.getValue()));
    EXPECT_EQ (frequency.findColour (Tessark::Ruler::backgroundColourId), juce::Colours::transparentBlack);
    // The end labels keep their round names, but they sit at 22.5 and 17500, inside the range.
    EXPECT_EQ (markers (frequency),
               "20@22.5 50@50 100@100 200@200 500@500 1k@1000 2k@2000 5k@5000 10k@10000 20k@17500");

    // Where they sit: the gain ruler beside the render view, the frequency ruler inside it.
    EXPECT_EQ (gain.getParentComponent(), &editor.getAnalyserPanel());
    EXPECT_EQ (gain.getBounds(), juce::Rectangle<int> (0, 0, 28, 152));
    // The render view starts where the 28-pixel gain ruler ends and takes the remaining 576 − 28 =
    // 548 pixels. The frequency ruler fills the view's bottom 28 rows, 124 + 28 = 152.
    EXPECT_EQ (editor.getRenderView().getBounds(), juce::Rectangle<int> (28, 0, 548, 152));
    EXPECT_EQ (frequency.getParentComponent(), &editor.getRenderView());
    EXPECT_EQ (frequency.getBounds(), juce::Rectangle<int> (0, 124, 548, 28));
    ASSERT_EQ (editor.getRenderViews().size(), 1);
    EXPECT_EQ (editor.getRenderViews()[0], &editor.getRenderView());
}

TEST (ZolvaEditor, TheAnalyserSwitchIsAStateRecordThatTheProcessorFollows)
{
    ZolvaProcessor processor;
    prepare (processor);
    // Preparing the processor alone creates no record; the editor's constructor is what adds it,
    // as the next check shows.
    EXPECT_FALSE (analyserRecord (processor).isValid()) << "no record before the first editor";

    ZolvaEditor editor (processor);
    auto& rtaSwitch = editor.getAnalyserSwitch();
    ASSERT_TRUE (analyserRecord (processor).isValid());
    // The record stores a boolean false, not an empty or missing property.
    EXPECT_EQ (analyserRecord (processor).getProperty ("value"), juce::var (false)) << "a plain off";
    EXPECT_FALSE (rtaSwitch.getToggleState());
    EXPECT_FALSE (processor.rtaActive);

    rtaSwitch.setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (static_cast<bool> (analyserRecord (processor).getProperty ("value")));
    EXPECT_TRUE (processor.rtaActive);

    rtaSwitch.setToggleState (false, juce::sendNotification);
    EXPECT_FALSE (static_cast<bool> (analyserRecord (processor).getProperty ("value")));
    EXPECT_FALSE (processor.rtaActive);

    // A disabled panel (momentary bypass held) keeps the analysers off when switched on.
    editor.setEnabled (false);
    // While the panel is disabled, switching on leaves rtaActive false.
    rtaSwitch.setToggleState (true, juce::sendNotification);
    EXPECT_FALSE (processor.rtaActive);
}

TEST (ZolvaEditor, ASavedSwitchReopensWithTheProcessorAnalysing)
{
    // Both values are run so that a switch stuck at its default cannot pass.
    for (const bool on : {true, false})
    {
        const auto chunk = stateWithSwitch (on);
        ZolvaProcessor processor;
        // The state is restored before any editor exists, so the editor has to read the switch
        // from the restored record when it is built.
        processor.setStateInformation (chunk.getData(), static_cast<int> (chunk.getSize()));
        ZolvaEditor editor (processor);
        EXPECT_EQ (editor.getAnalyserSwitch().getToggleState(), on);
        EXPECT_EQ (processor.rtaActive.load(), on);
    }
}

TEST (ZolvaEditor, AStateRestoredWhileTheEditorIsOpenTakesTheSwitchAlong)
{
    ZolvaProcessor processor;
    ZolvaEditor editor (processor);
    const auto on = stateWithSwitch (true);
    processor.setStateInformation (on.getData(), static_cast<int> (on.getSize()));
    // Messages are pumped before checking, so any update delivered through the message loop has
    // run.
    TestSupport::pumpMessages (50);

    EXPECT_TRUE (editor.getAnalyserSwitch().getToggleState());
    EXPECT_TRUE (processor.rtaActive);

    // A click from here on is saved with the new state.
    editor.getAnalyserSwitch().setToggleState (false, juce::sendNotification);
    EXPECT_FALSE (static_cast<bool> (analyserRecord (processor).getProperty ("value")));
    EXPECT_FALSE (processor.rtaActive);
}

TEST (ZolvaEditor, AnEditorOpenedBeforeTheFirstPrepareShowsTheSpectraOnceTheAnalysersExist)
{
    REQUIRE_DISPLAY();
    TestSupport::OffscreenGL gl;
    ASSERT_TRUE (gl.isRunning()) << "no OpenGL context";

    // A freshly inserted plug-in in a stopped engine: the editor opens, with the switch saved on,
    // before the host has prepared the processor.
    ZolvaProcessor processor;
    // The saved state is restored and the frame is created before prepare. At this point the
    // switch is already on but analyser A does not exist yet.
    const auto on = stateWithSwitch (true);
    processor.setStateInformation (on.getData(), static_cast<int> (on.getSize()));
    std::unique_ptr<juce::AudioProcessorEditor> frame (processor.createEditorIfNeeded());
    auto& editor = dynamic_cast<ZolvaEditor&> (*dynamic_cast<Tessark::TopLevelEditor&> (*frame).getPanel());
    ASSERT_TRUE (editor.getAnalyserSwitch().getToggleState());
    ASSERT_EQ (processor.getAnalyserA(), nullptr);

    auto& view = editor.getRenderView();
    const auto renderView = [&]
    {
        juce::Image image;
        EXPECT_TRUE (gl.run (
            [&]
            {
                gl.beginFrame (view.getWidth(), view.getHeight());
                view.renderOpenGL();
                image = gl.readPixels();
            }));
        return image;
    };

    // The context is created before the first render, so before shows what the view draws while
    // there are still no analysers.
    gl.run ([&] { view.newOpenGLContextCreated(); });
    const auto before = renderView();

    prepare (processor);
    play (processor, 0.5f, 40);
    // The timer callback is called directly instead of waiting for the timer to fire, so the
    // analysers created by prepare reach the displays at a known point.
    editor.timerCallback();
    const auto after = renderView();
    gl.run ([&] { view.openGLContextClosing(); });

    // The tone's spectrum lights a good part of the view that the grid alone left dark.
    int lit = 0;

    // A pixel counts when its brightness rose by more than 0.05 over the earlier frame. At least a
    // twentieth of the view must count.
    for (int y = 0; y < after.getHeight(); ++y)
        for (int x = 0; x < after.getWidth(); ++x)
            lit += after.getPixelAt (x, y).getBrightness() > before.getPixelAt (x, y).getBrightness() + 0.05f;

    EXPECT_GT (lit, after.getWidth() * after.getHeight() / 20) << "no spectrum drawn";
}

TEST (ZolvaEditor, TheReductionLampsFollowTheThemeAndTheEnablement)
{
    ZolvaProcessor processor;
    ShownEditor shown (processor);
    auto& editor = shown.editor;
    auto& lookAndFeel = processor.getLookAndFeel();

    const struct
    {
        const char* theme;
        bool enabled;
        juce::Colour lamp;
    } cases[] = {
        {"Vintage", true, juce::Colour (0xffe04141)},
        {"Modern", true, juce::Colour (0xffba0707)},
        {"Modern", false, juce::Colour (0xffba0707).withSaturation (0.0f).withMultipliedBrightness (0.25f)},
        {"Vintage", false, juce::Colour (0xffe04141).withSaturation (0.0f).withMultipliedBrightness (0.25f)},
    };

    for (const auto& c : cases)
    {
        lookAndFeel.setTheme (c.theme);
        editor.setEnabled (c.enabled);
        editor.sendLookAndFeelChange();
        EXPECT_EQ (editor.getLevelerMeter().getSegment (0)->colour, c.lamp)
            << c.theme << (c.enabled ? "" : ", disabled");
    }

    // The panel is re-enabled after the last case, which leaves it disabled.
    editor.setEnabled (true);
}

TEST (ZolvaEditor, TheTimerFeedsTheMetersAndRestsThemWhileTheProcessorIdles)
{
    REQUIRE_DISPLAY();
    ZolvaProcessor processor;
    prepare (processor);
    // A normalised value of 1.0 sets the drive to its top, +24 dB. That pushes the 0.5-peak tone
    // far enough for the leveler to reduce by at least the first lamp's 1 dB.
    processor.getParameterTree().getParameter ("input_drive")->setValueNotifyingHost (1.0f); // +24 dB
    ShownEditor shown (processor);
    auto& editor = shown.editor;

    play (processor, 0.5f, 200);
    editor.timerCallback();
    EXPECT_TRUE (editor.getLevelerMeter().getSegment (0)->lit)
        << "reducing " << processor.getLeveler().publishedGain.load();
    EXPECT_GT (editor.getVUMeter().getNeedlePosition(), 0.5f);

    // No blocks for a while: the processor idles, the lamps go dark and the needle rests.
    ASSERT_TRUE (TestSupport::pumpMessagesUntil ([&] { return processor.isIdle(); }));
    // The callback runs once more after the processor reports idle, so the meters read the idle
    // state and not the last level.
    editor.timerCallback();
    EXPECT_FALSE (editor.getLevelerMeter().getSegment (0)->lit);
    EXPECT_EQ (editor.getVUMeter().getNeedlePosition(), 0.0f);
}

TEST (ZolvaEditor, BumpByAutomationRedrawsTheHighPassSymbolWithItsPeak)
{
    REQUIRE_DISPLAY();
    ZolvaProcessor processor;
    ShownEditor shown (processor);
    auto& editor = shown.editor;
    auto* bump = processor.getParameterTree().getParameter ("highpass_filter_bump");

    // The symbol's origin is (64, 194): with Bump its stroke rises to a peak at (73, 194).
    auto peakDrawn = [&]
    {
        // The check samples one pixel below the peak at (73, 194) and counts it as drawn when its
        // brightness is above 0.4.
        const auto pixel = render (editor).getPixelAt (73, 195);
        return pixel.getBrightness() > 0.4f;
    };

    EXPECT_FALSE (peakDrawn());
    bump->setValueNotifyingHost (1.0f);
    // Messages are pumped so that the parameter change reaches the button and the repaint it asks
    // for.
    TestSupport::pumpMessages (50);
    EXPECT_TRUE (editor.getBumpButton().getToggleState());
    EXPECT_TRUE (peakDrawn());
}

TEST (ZolvaEditor, BothThemesLookAsReviewed)
{
    REQUIRE_DISPLAY();

    for (const char* theme : {"Modern", "Vintage"})
    {
        ZolvaProcessor processor;
        processor.getLookAndFeel().setTheme (theme);
        ShownEditor shown (processor);
        // The reference name is the theme in lower case, for example "panel-modern".
        TestSupport::ReferenceImages::expectMatches (
            render (shown.editor), "panel-" + juce::String (theme).toLowerCase(), referenceDir, outputDir);
    }
}
