// The bus plug-in's panel in-process: which control is bound to which parameter, the enablement of
// the sections and of the drive and high-pass controls, the Reset buttons, the meter feed and its
// rest while the processor idles, the layout, and the shapes of the host's highlights.
#include "BusPanelLayout.h"
#include "BusProcessorSupport.h"
#include "PluginEditor.h"
#include "PluginProcessor.h"
#include "editor/EditorTestSupport.h"
#include "support/RepaintRecorder.h"
#include "support/TestSupport.h"

#include "framework/editor/ParameterAttachment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <vector>

namespace
{
using Scheme = juce::LookAndFeel_V4::ColourScheme;

// The first descendant of the given type whose component ID (a bound control's parameter ID) or,
// failing that, whose name matches.
template <typename Type = juce::Component>
Type* find (juce::Component& root, const juce::String& idOrName)
{
    // Searches depth first in child order, testing a child before its descendants; a child of
    // another type is skipped but still searched, so a matching ID or name on the wrong type does
    // not end the search.
    for (auto* child : root.getChildren())
    {
        if (auto* typed = dynamic_cast<Type*> (child))
            if (child->getComponentID() == idOrName || child->getName() == idOrName)
                return typed;

        if (auto* found = find<Type> (*child, idOrName))
            return found;
    }

    return nullptr;
}

using BusTest::preparedProcessor;
// Sets a parameter by its normalised value, which every call below passes within 0..1.
constexpr auto set = BusTest::setNormalised;

int indexOf (PluginProcessor& processor, const char* id)
{
    // The parameter's host index: the number the recording host's summary prints after "set", and
    // the index setControlHighlight takes.
    return processor.getParameterTree().getParameter (id)->getParameterIndex();
}

// The attachments hand parameter changes to the message thread asynchronously.
void settle()
{
    // Each set() below is followed by settle() before the panel is inspected, or the panel could
    // still show the values from before.
    TestSupport::pumpMessages (30);
}

// The panel as the frame shows it: with the processor's look-and-feel, on the desktop.
struct ShownEditor
{
    explicit ShownEditor (PluginProcessor& p)
        : editor (p)
    {
        // The look-and-feel is the processor's, so the destructor detaches it and leaves the
        // desktop; the destructor's body runs before the editor member is destroyed, so the editor
        // is still whole then.
        editor.setLookAndFeel (&p.getLookAndFeel());
        editor.addToDesktop (0);
        editor.setVisible (true);
    }

    ~ShownEditor()
    {
        editor.removeFromDesktop();
        editor.setLookAndFeel (nullptr);
    }

    PluginEditor editor;
};

void processBlocks (PluginProcessor& processor, int count, float amplitude)
{
    // Two channels of 256 samples; 375 Hz at 48 kHz is 128 samples a cycle, so each block holds
    // exactly two cycles and, starting again from i = 0, continues the previous block without a
    // break in the wave.
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;

    for (int block = 0; block < count; ++block)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                buffer.setSample (c, i,
                                  amplitude * std::sin (2.0f * juce::MathConstants<float>::pi * 375.0f *
                                                        (float) i / 48000.0f));

        processor.processBlock (buffer, midi);
    }
}
} // namespace

TEST (BusEditor, BindsEveryControlToItsParameter)
{
    auto processor = preparedProcessor();
    PluginEditor editor (*processor);

    enum Kind
    {
        slider,
        button,
        label
    };

    struct Row
    {
        const char* id;
        Kind kind;
    };

    // clang-format off
    const Row rows[] = {
        { "input_drive", slider }, { "input_drive_in", button }, { "input_trim", slider }, { "input_trim", label },
        { "compressor_solo", button }, { "compressor_in", button },
        { "compressor_threshold", slider },
        { "compressor_ratio", slider }, { "compressor_ratio", label },
        { "compressor_attack", slider }, { "compressor_attack", label },
        { "compressor_release", slider }, { "compressor_release", label },
        { "compressor_hpf_in", button },
        { "compressor_hpf_freq", slider }, { "compressor_hpf_freq", label },
        { "compressor_makeup", slider }, { "compressor_makeup", label },
        { "equalizer_solo", button }, { "equalizer_in", button }, { "eq_pre_comp", button },
        { "equalizer_hi_gain", slider }, { "equalizer_hi_gain", label },
        { "equalizer_hi_freq", slider }, { "equalizer_hi_freq", label },
        { "equalizer_mid_gain", slider }, { "equalizer_mid_gain", label },
        { "equalizer_low_gain", slider }, { "equalizer_low_gain", label },
        { "limiter_in", button }, { "output_trim", slider }, { "output_trim", label },
    };
    // clang-format on

    ASSERT_EQ (std::size (rows), 32u);
    // 32 rows and 32 attachments: a slider and its value label are bound separately to the same
    // parameter, so trims, ratio and the others appear twice.
    EXPECT_EQ (editor.getAttachments().size(), (int) std::size (rows));

    for (size_t i = 0; i < std::size (rows); ++i)
    {
        const auto& row = rows[i];
        SCOPED_TRACE (row.id);

        // The attachments are made in this order, one per control.
        auto* attachment = editor.getAttachments()[(int) i];
        ASSERT_NE (attachment, nullptr);
        // Each attachment holds exactly one parameter ID, its row's.
        EXPECT_EQ (attachment->getParameterIDs(), juce::StringArray (row.id));

        auto* control = attachment->getControl();
        ASSERT_NE (control, nullptr);
        EXPECT_EQ (control->getComponentID(), row.id);
        // getControlParameterIndex maps a control to the same index the host uses for its
        // parameter.
        EXPECT_EQ (editor.getControlParameterIndex (*control), indexOf (*processor, row.id));

        if (row.kind == slider)
            EXPECT_NE (dynamic_cast<Tessark::Slider*> (control), nullptr);
        else if (row.kind == button)
            EXPECT_NE (dynamic_cast<juce::Button*> (control), nullptr);
        else
            EXPECT_NE (dynamic_cast<Tessark::Label*> (control), nullptr);
    }

    // The icon buttons keep their own names and tooltips rather than the parameters'.
    auto* compressorIn = find<Tessark::IconButton> (editor, "compressor_in");
    ASSERT_NE (compressorIn, nullptr);
    EXPECT_EQ (compressorIn->getName(), "Compressor In");
    EXPECT_EQ (compressorIn->getTooltip(), "Compressor In");
    auto* eqSolo = find<Tessark::IconButton> (editor, "equalizer_solo");
    ASSERT_NE (eqSolo, nullptr);
    EXPECT_EQ (eqSolo->getName(), "EQ Solo");
    auto* eqReset = find<Tessark::IconButton> (editor, "EQ Reset");
    ASSERT_NE (eqReset, nullptr);
    EXPECT_EQ (eqReset->getTooltip(), "Reset EQ");
}

TEST (BusEditor, SectionsFollowTheInAndSoloSwitches)
{
    auto processor = preparedProcessor();
    PluginEditor editor (*processor);
    auto& compressorView = editor.getCompressorView();
    auto& equalizerView = editor.getEqualizerView();
    auto* compressorIn = find<Tessark::IconButton> (editor, "compressor_in");
    auto* compressorSolo = find<Tessark::IconButton> (editor, "compressor_solo");
    auto* eqIn = find<Tessark::IconButton> (editor, "equalizer_in");
    auto* eqSolo = find<Tessark::IconButton> (editor, "equalizer_solo");
    ASSERT_TRUE (compressorIn && compressorSolo && eqIn && eqSolo);

    // Four switch states in, then the expected enablement of each section view and of that
    // section's In and Solo switches.
    struct Case
    {
        bool compIn, compSolo, eqIn, eqSolo;
        bool compressorEnabled, compressorSwitchesEnabled, equalizerEnabled, equalizerSwitchesEnabled;
    };

    // A soloed section shows enabled even with its In switch off, and disables the other section
    // with its switches; with both soloed (only a host or a saved state gets there) all is disabled.
    // clang-format off
    const Case cases[] = {
        // comp in, solo, eq in, solo -> comp view, comp switches, eq view, eq switches
        { true,  false, true,  false,   true,  true,  true,  true  },
        { false, false, true,  false,   false, true,  true,  true  },
        { true,  false, false, false,   true,  true,  false, true  },
        { false, true,  true,  false,   true,  true,  false, false },
        { false, true,  false, false,   true,  true,  false, false },
        { true,  false, false, true,    false, false, true,  true  },
        { false, false, false, true,    false, false, true,  true  },
        { true,  true,  true,  true,    false, false, false, false },
        { false, false, false, false,   false, true,  false, true  },
    };
    // clang-format on

    for (const auto& c : cases)
    {
        SCOPED_TRACE (::testing::Message() << "compressor in " << c.compIn << " solo " << c.compSolo
                                           << ", equaliser in " << c.eqIn << " solo " << c.eqSolo);
        // All four switches are set in every case, so no case inherits a switch from the one
        // before it.
        set (*processor, PluginProcessor::compressorInId, c.compIn ? 1.0f : 0.0f);
        set (*processor, PluginProcessor::compressorSoloId, c.compSolo ? 1.0f : 0.0f);
        set (*processor, PluginProcessor::equalizerInId, c.eqIn ? 1.0f : 0.0f);
        set (*processor, PluginProcessor::equalizerSoloId, c.eqSolo ? 1.0f : 0.0f);
        settle();

        EXPECT_EQ (compressorView.isEnabled(), c.compressorEnabled);
        EXPECT_EQ (compressorIn->isEnabled(), c.compressorSwitchesEnabled);
        EXPECT_EQ (compressorSolo->isEnabled(), c.compressorSwitchesEnabled);
        EXPECT_EQ (equalizerView.isEnabled(), c.equalizerEnabled);
        EXPECT_EQ (eqIn->isEnabled(), c.equalizerSwitchesEnabled);
        EXPECT_EQ (eqSolo->isEnabled(), c.equalizerSwitchesEnabled);

        // The Reset buttons and the equaliser's own controls go with their section.
        EXPECT_TRUE (find<Tessark::IconButton> (editor, "Compressor Reset")->isEnabled());
        EXPECT_TRUE (find<Tessark::IconButton> (editor, "EQ Reset")->isEnabled());
        // The Pre Comp switch and the low gain knob must follow the equaliser section's
        // enablement.
        EXPECT_EQ (equalizerView.preCompButton.isEnabled(), c.equalizerEnabled);
        EXPECT_EQ (equalizerView.lowGainKnob.isEnabled(), c.equalizerEnabled);
    }
}

TEST (BusEditor, OpensWithTheEnablementOfARestoredState)
{
    auto processor = preparedProcessor();
    // Set before the editor exists and never settled, so the constructor alone must read the
    // state.
    set (*processor, PluginProcessor::compressorInId, 0.0f);
    set (*processor, PluginProcessor::equalizerSoloId, 1.0f);
    set (*processor, InputStage::driveInId, 0.0f);
    set (*processor, Compressor::hpfInId, 1.0f);

    // No message is pumped: the panel is right from its constructor.
    PluginEditor editor (*processor);
    EXPECT_FALSE (editor.getCompressorView().isEnabled());
    EXPECT_TRUE (editor.getEqualizerView().isEnabled());
    // The drive switch is off, so the drive knob and its meter open disabled.
    EXPECT_FALSE (editor.getInputView().driveKnob.isEnabled());
    EXPECT_FALSE (editor.getInputView().driveMeter.isEnabled());

    set (*processor, PluginProcessor::compressorInId, 1.0f);
    set (*processor, PluginProcessor::equalizerSoloId, 0.0f);
    // A second panel, built on the changed state, opens with the compressor enabled and its
    // high-pass knob enabled, the high-pass having been switched in above.
    PluginEditor second (*processor);
    EXPECT_TRUE (second.getCompressorView().isEnabled());
    EXPECT_TRUE (second.getCompressorView().hpfFreqKnob.isEnabled());
}

TEST (BusEditor, TheDriveAndHighPassControlsFollowTheirSwitches)
{
    auto processor = preparedProcessor();
    PluginEditor editor (*processor);
    auto& input = editor.getInputView();
    auto& compressor = editor.getCompressorView();

    // By default the drive is switched in, so its knob is live.
    EXPECT_TRUE (input.driveKnob.isEnabled());
    EXPECT_FALSE (compressor.hpfFreqKnob.isEnabled()); // the high-pass is out by default
    EXPECT_FALSE (compressor.hpfFreqLabel.isEnabled());

    set (*processor, InputStage::driveInId, 0.0f);
    set (*processor, Compressor::hpfInId, 1.0f);
    settle();
    EXPECT_FALSE (input.driveKnob.isEnabled());
    EXPECT_FALSE (input.driveMeter.isEnabled());
    // The trim knob belongs to the input view but not to the drive switch, so it stays enabled.
    EXPECT_TRUE (input.trimKnob.isEnabled());
    EXPECT_TRUE (compressor.hpfFreqKnob.isEnabled());
    EXPECT_TRUE (compressor.hpfFreqLabel.isEnabled());

    // A click on the switch does the same as the host.
    input.inButton.triggerClick();
    settle();
    EXPECT_TRUE (input.driveKnob.isEnabled());
    // The click toggles the drive switch from 0 back to 1 through its attachment, as the raw value
    // shows.
    EXPECT_EQ (processor->getParameterTree().getRawParameterValue (InputStage::driveInId)->load(), 1.0f);
}

TEST (BusEditor, ResetSetsOnlyWhatDiffersFromTheDefaultsWithoutAGesture)
{
    auto processor = preparedProcessor();
    PluginEditor editor (*processor);
    // Records what the host is told; its summary joins entries such as "set N", N being a
    // parameter index, with ", ".
    EditorTests::RecordingHost host (*processor);
    auto* compressorReset = find<Tessark::IconButton> (editor, "Compressor Reset");
    auto* eqReset = find<Tessark::IconButton> (editor, "EQ Reset");
    ASSERT_TRUE (compressorReset && eqReset);

    // Everything at its default: the host hears nothing.
    compressorReset->triggerClick();
    eqReset->triggerClick();
    settle();
    // An empty record shows that a reset sends nothing for values already at their defaults.
    EXPECT_TRUE (host.events.isEmpty()) << host.summary();

    set (*processor, Compressor::ratioId, 0.9f);
    set (*processor, Equalizer::midGainId, 0.2f);
    set (*processor, PluginProcessor::eqPreCompId, 1.0f);
    set (*processor, PluginProcessor::compressorInId, 0.0f);
    // set() notifies the host too, so those events are dropped before the reset is listened to.
    host.events.clear();

    compressorReset->triggerClick();
    settle();
    // Of the moved parameters only the ratio comes back through the compressor's reset, as a lone
    // set entry with nothing else: its In switch stays off, and the EQ's mid gain waits for the EQ
    // reset.
    EXPECT_EQ (host.summary(), "set " + juce::String (indexOf (*processor, Compressor::ratioId)));

    host.events.clear();
    eqReset->triggerClick();
    settle();
    EXPECT_EQ (host.summary(), "set " + juce::String (indexOf (*processor, Equalizer::midGainId)));

    // The switches are no part of a reset.
    EXPECT_EQ (processor->getParameterTree().getRawParameterValue (PluginProcessor::eqPreCompId)->load(),
               1.0f);
    EXPECT_EQ (processor->getParameterTree().getRawParameterValue (PluginProcessor::compressorInId)->load(),
               0.0f);
    // The ratio is back at its default exactly, not just near it.
    EXPECT_EQ (processor->getParameterTree().getParameter (Compressor::ratioId)->getValue(),
               processor->getParameterTree().getParameter (Compressor::ratioId)->getDefaultValue());
}

TEST (BusEditor, EachResetRestoresTheValuesOfItsSectionAndLeavesEveryOtherParameter)
{
    struct Case
    {
        const char* button;
        std::vector<const char*> restored; // in the order the host hears them
    };

    // Each list holds the values its reset restores, in the order the host hears them; hpfInId is
    // among the compressor's, while the In, Solo and Pre Comp switches are in neither.
    const Case cases[] = {
        {"Compressor Reset",
         {Compressor::thresholdId, Compressor::ratioId, Compressor::attackId, Compressor::releaseId,
          Compressor::hpfFreqId, Compressor::hpfInId, Compressor::makeupId}},
        {"EQ Reset", {Equalizer::hiGainId, Equalizer::hiFreqId, Equalizer::midGainId, Equalizer::lowGainId}},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.button);
        auto processor = preparedProcessor();
        PluginEditor editor (*processor);
        auto* reset = find<Tessark::IconButton> (editor, c.button);
        ASSERT_NE (reset, nullptr);

        // Every parameter at the far end from its default: the section's values, its In, Solo and
        // Pre Comp switches, and everything of the other sections.
        std::map<juce::String, float> moved;

        for (auto* parameter : processor->getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            ASSERT_NE (ranged, nullptr);
            // A default below 0.5 goes to 1 and any other to 0: a default of 0.3 ends at 1.0 and
            // one of 0.5 at 0, so the assertion after it can hold for each parameter.
            ranged->setValueNotifyingHost (ranged->getDefaultValue() < 0.5f ? 1.0f : 0.0f);
            ASSERT_NE (ranged->getValue(), ranged->getDefaultValue()) << ranged->getParameterID();
            // The value read back is recorded, not the one asked for, so a parameter that rounds
            // its value is compared with what it holds.
            moved[ranged->getParameterID()] = ranged->getValue();
        }

        settle();
        // The host starts recording only after the moves have settled, so it hears the reset
        // alone.
        EditorTests::RecordingHost host (*processor);
        reset->triggerClick();
        settle();

        juce::StringArray expectedEvents;

        for (const auto* id : c.restored)
            expectedEvents.add ("set " + juce::String (indexOf (*processor, id)));

        // Comparing the joined summary checks the order as well as which parameters were set, and
        // that no other event was heard.
        EXPECT_EQ (host.summary(), expectedEvents.joinIntoString (", "));

        for (auto* parameter : processor->getParameters())
        {
            auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter);
            const auto id = ranged->getParameterID();
            const bool restored =
                std::any_of (c.restored.begin(), c.restored.end(), [&id] (const char* r) { return id == r; });
            // Restored parameters must sit exactly at their defaults, and every other one exactly
            // where the move left it.
            EXPECT_EQ (ranged->getValue(), restored ? ranged->getDefaultValue() : moved[id])
                << id << (restored ? " was not restored" : " was touched");
        }
    }
}

TEST (BusEditor, MetersShowThePublishedValuesAndRestWhileTheProcessorIdles)
{
    REQUIRE_DISPLAY();
    auto processor = preparedProcessor();
    set (*processor, Compressor::thresholdId, 0.3f); // about -42 dB: heavy reduction
    set (*processor, InputStage::driveId, 1.0f);
    set (*processor, Compressor::makeupId, 1.0f);
    set (*processor, OutputStage::trimId, 1.0f); // +24 dB into the limiter
    ShownEditor shown (*processor);
    auto& editor = shown.editor;
    auto& compressor = editor.getCompressorView();
    auto& output = editor.getOutputView();

    // Audio keeps coming while the timer ticks.
    for (int tick = 0; tick < 12; ++tick)
    {
        // Eight blocks and then a pump of the message loop, twelve times over: the panel's timer
        // reads the published values between bursts of audio.
        processBlocks (*processor, 8, 0.5f);
        TestSupport::pumpMessages (25);
    }

    EXPECT_GT (editor.getInputView().driveMeter.getValue(), 0.0f);
    // The published values must reach the drive meter, both compressor meters, the VU needle near
    // the top of its scale and the output lamps.
    EXPECT_GT (compressor.inputLevelMeter.getLevel (0), 0.5f);
    EXPECT_GT (compressor.gainReductionMeter.getLevel (0), 0.1f);
    EXPECT_GT (output.vuMeter.getNeedle(), 0.9f);
    // Segment i lights from -(i + 1) dB, so segment 7 is the -8 dB lamp.
    EXPECT_TRUE (output.segmentedMeter.getSegment (7)->isLit()) << "the limiter takes off 8 dB or more";

    // No blocks for a while: the processor idles, and at the panel's next tick every meter rests.
    auto& drive = editor.getInputView().driveMeter;
    // Waits until the processor reports idle and the drive meter has rested; the other meters are
    // then read with no further pumping, so they must have rested by the same point.
    ASSERT_TRUE (TestSupport::pumpMessagesUntil ([&] { return processor->isIdle() && drive.getValue() == 0.0f; }));
    EXPECT_EQ (compressor.inputLevelMeter.getLevel (0), 0.0f);
    EXPECT_EQ (compressor.gainReductionMeter.getLevel (0), 0.0f);
    EXPECT_EQ (output.vuMeter.getNeedle(), 0.0f);

    for (int i = 0; i < output.segmentedMeter.getNumSegments(); ++i)
        EXPECT_FALSE (output.segmentedMeter.getSegment (i)->isLit()) << "lamp " << i;

    // The first processed block brings them back.
    processBlocks (*processor, 8, 0.5f);
    // A longer pump than between the bursts above gives the meters time to rise from rest.
    TestSupport::pumpMessages (60);
    EXPECT_GT (compressor.inputLevelMeter.getLevel (0), 0.5f);
}

TEST (BusEditor, TheCompressorMetersDimWithTheSection)
{
    auto processor = preparedProcessor();
    ShownEditor shown (*processor);
    auto& compressor = shown.editor.getCompressorView();
    // Enabled, the input meter's bar is green and the reduction meter's red.
    EXPECT_EQ (compressor.inputLevelMeter.getBarColour (0), Tessark::Palette::green);
    EXPECT_EQ (compressor.gainReductionMeter.getBarColour (0), Tessark::Palette::red);

    set (*processor, PluginProcessor::compressorInId, 0.0f);
    settle();
    // With the section out, each bar takes the look-and-feel's disabled form of its own colour.
    EXPECT_EQ (compressor.inputLevelMeter.getBarColour (0),
               Tessark::LookAndFeel::getDisabledColour (Tessark::Palette::green));
    EXPECT_EQ (compressor.gainReductionMeter.getBarColour (0),
               Tessark::LookAndFeel::getDisabledColour (Tessark::Palette::red));

    set (*processor, PluginProcessor::compressorInId, 1.0f);
    settle();
    EXPECT_EQ (compressor.inputLevelMeter.getBarColour (0), Tessark::Palette::green);
}

TEST (BusEditor, LaysTheSectionsOutAsDesigned)
{
    auto processor = preparedProcessor();
    PluginEditor editor (*processor);
    using namespace BusPanelLayout;
    // The panel has the layout's fixed size, so the expected rectangles below are in its
    // coordinates.
    ASSERT_EQ (editor.getBounds(), juce::Rectangle<int> (0, 0, width, height));

    // Controls sit inside section views, so their bounds are taken from their parent's coordinates
    // into the editor's.
    const auto inEditor = [&editor] (juce::Component& c)
    { return editor.getLocalArea (c.getParentComponent(), c.getBounds()); };
    auto& input = editor.getInputView();
    auto& compressor = editor.getCompressorView();
    auto& eq = editor.getEqualizerView();
    auto& output = editor.getOutputView();

    // The section panels and their switches are found by name or parameter ID anywhere in the
    // panel, the other controls through their views' members; a null from find fails the loop
    // below before its bounds are compared.
    const std::pair<juce::Component*, juce::Rectangle<int>> expected[] = {
        {find (editor, "INPUT"), inputPanel},
        {find (editor, "COMPRESSOR"), compressorPanel},
        {find (editor, "EQ"), eqPanel},
        {find (editor, "OUTPUT"), outputPanel},
        {find (editor, "Compressor Reset"), compressorReset},
        {find (editor, "compressor_solo"), compressorSolo},
        {find (editor, "compressor_in"), compressorIn},
        {find (editor, "EQ Reset"), eqReset},
        {find (editor, "equalizer_solo"), eqSolo},
        {find (editor, "equalizer_in"), eqIn},
        {&input.driveMeter, driveMeter},
        {&input.driveKnob, driveKnob},
        {&input.inButton, driveIn},
        {&input.trimKnob, inputTrimKnob},
        {&input.trimLabel, inputTrimLabel},
        {&compressor.inputLevelMeter, inputMeter},
        {&compressor.gainReductionMeter, reductionMeter},
        {&compressor.thresholdThumb, thresholdThumb},
        {&compressor.makeupSlider, makeupFader},
        {&compressor.makeupLabel, makeupLabel},
        {&compressor.ratioKnob, ratioKnob},
        {&compressor.ratioLabel, ratioLabel},
        {&compressor.releaseKnob, releaseKnob},
        {&compressor.releaseLabel, releaseLabel},
        {&compressor.hpfFreqKnob, hpfFreqKnob},
        {&compressor.hpfButton, hpfButton},
        {&compressor.hpfFreqLabel, hpfFreqLabel},
        {&eq.preCompButton, preComp},
        {&eq.hiGainKnob, hiGainKnob},
        {&eq.hiGainLabel, hiGainLabel},
        {&eq.hiFreqKnob, hiFreqKnob},
        {&eq.hiFreqLabel, hiFreqLabel},
        {&eq.midGainLabel, midGainLabel},
        {&eq.lowGainKnob, lowGainKnob},
    };

    for (const auto& [component, bounds] : expected)
    {
        // A missing component is reported by the rectangle it should have filled.
        ASSERT_NE (component, nullptr) << bounds.toString();
        EXPECT_EQ (inEditor (*component), bounds) << component->getName();
    }
}

TEST (BusEditor, EqualiserLowRowFollowsTheBottomEdgeAlone)
{
    auto processor = preparedProcessor();
    EqualizerView view (*processor);

    // At 300 pixels high the low row sits at 230, its label 18 lower at 248; 12 pixels more move
    // it to 242 and leave the mid knob and the high row where they were.
    view.setSize (180, 300);
    const auto midAtShort = view.midGainKnob.getBounds();
    const auto hiFreqAtShort = view.hiFreqLabel.getBounds();
    EXPECT_EQ (view.lowGainKnob.getY(), 230);
    EXPECT_EQ (view.lowGainLabel.getY(), 248);

    view.setSize (180, 312);
    EXPECT_EQ (view.midGainKnob.getBounds(), midAtShort);
    EXPECT_EQ (view.hiFreqLabel.getBounds(), hiFreqAtShort);
    EXPECT_EQ (view.lowGainKnob.getY(), 242);
}

TEST (BusEditor, ACompressorViewTooSmallKeepsItsLabelsWhole)
{
    auto processor = preparedProcessor();
    CompressorView view (*processor);
    // Too small for its groups: the knob group and the ratio knob collapse to zero width, while
    // the ratio label keeps its 60 by 22 and stays centred on the knob, -16 + 60 / 2 = 14, the
    // knob's x.
    view.setSize (100, 100);

    EXPECT_EQ (view.knobGroup.getWidth(), 0);
    EXPECT_EQ (view.ratioKnob.getBounds(), juce::Rectangle<int> (14, view.ratioKnob.getY(), 0, 58));
    EXPECT_EQ (view.ratioLabel.getBounds().withY (0), juce::Rectangle<int> (-16, 0, 60, 22));
    EXPECT_EQ (view.sidechainGroup.getHeight(), 0);
}

TEST (BusEditor, HostHighlightsTakeTheShapeOfTheControl)
{
    auto processor = preparedProcessor();
    PluginEditor editor (*processor);
    auto& compressor = editor.getCompressorView();

    struct Case
    {
        const char* parameter;
        juce::Component* control;
        // Where the outline runs, relative to the control's bounds in the panel.
        juce::Point<int> (*onOutline) (juce::Rectangle<int>);
    };

    // Each function returns a pixel on that control's outline, from the control's bounds in the
    // editor.
    const Case cases[] = {
        // A knob: a circle 6 pixels inside its bounds.
        {Compressor::ratioId, &compressor.ratioKnob,
         [] (juce::Rectangle<int> b) { return juce::Point<int> (b.getX() + 6, b.getCentreY()); }},
        // The threshold thumb: a rectangle along its bounds, 2 pixels wider.
        {Compressor::thresholdId, &compressor.thresholdThumb,
         [] (juce::Rectangle<int> b) { return juce::Point<int> (b.getRight() + 1, b.getCentreY()); }},
        // An In switch: a circle 1 pixel outside its bounds.
        {PluginProcessor::compressorInId, find (editor, "compressor_in"),
         [] (juce::Rectangle<int> b) { return juce::Point<int> (b.getX() - 1, b.getCentreY()); }},
        // Anything else, the makeup fader for one: a rectangle along the bounds.
        {Compressor::makeupId, &compressor.makeupSlider,
         [] (juce::Rectangle<int> b) { return juce::Point<int> (b.getX(), b.getCentreY()); }},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.parameter);
        ASSERT_NE (c.control, nullptr);
        const int index = indexOf (*processor, c.parameter);
        // Highlights the parameter by its host index in red; it is switched off at the end of the
        // iteration so that each image shows one outline.
        editor.setControlHighlight ({index, true, juce::Colours::red});

        // A transparent image painted only by paintOverChildren holds nothing but the highlight,
        // so any alpha comes from the outline.
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        {
            juce::Graphics g (image);
            editor.paintOverChildren (g);
        }

        const auto bounds = editor.getLocalArea (c.control, c.control->getLocalBounds());
        const auto outline = image.getPixelAt (c.onOutline (bounds).x, c.onOutline (bounds).y);
        EXPECT_GT (outline.getAlpha(), 100) << "nothing drawn at " << c.onOutline (bounds).toString();
        // Red turns into a dark red, not the base's pale one.
        EXPECT_GT (outline.getRed(), 60);
        EXPECT_LT (outline.getGreen(), 10);
        // A pixel on the control's centre line, a third of the way down plus 2, must stay clear:
        // the outline goes round the control rather than over it.
        EXPECT_EQ (
            image.getPixelAt (bounds.getCentreX(), bounds.getY() + bounds.getHeight() / 3 + 2).getAlpha(), 0)
            << "the outline crosses the control";

        editor.setControlHighlight ({index, false, juce::Colours::red});
    }
}

TEST (BusEditor, DriveMeterClampsItsValueAndRendersItsFaceAgainWhenDisabled)
{
    DriveMeter meter;
    meter.setSize (90, 52);
    // setValue clamps to 0..1: 1.7 reads back as 1 and -0.2 as 0; reset() returns the value to 0.
    meter.setValue (1.7f);
    EXPECT_EQ (meter.getValue(), 1.0f);
    meter.setValue (-0.2f);
    EXPECT_EQ (meter.getValue(), 0.0f);
    meter.setValue (0.4f);
    meter.reset();
    EXPECT_EQ (meter.getValue(), 0.0f);

    // The face is rendered at the first paint, here the snapshot, and dropped when the enablement
    // changes so that the next paint renders the disabled one.
    EXPECT_FALSE (meter.hasFace());
    const auto lit = meter.createComponentSnapshot (meter.getLocalBounds());
    EXPECT_TRUE (meter.hasFace());

    // Disabled, the warm glow gives way to a dark veil.
    meter.setEnabled (false);
    EXPECT_FALSE (meter.hasFace());
    const auto dark = meter.createComponentSnapshot (meter.getLocalBounds());
    const auto centre = juce::Point<int> (45, 40);
    // At the dial's centre the disabled meter is darker by more than 0.2 in brightness.
    EXPECT_LT (dark.getPixelAt (centre.x, centre.y).getBrightness(),
               lit.getPixelAt (centre.x, centre.y).getBrightness() - 0.2f);
}

TEST (BusEditor, TheOutputViewCaptionsItsLampsAndKeepsTheTrimCentred)
{
    auto processor = preparedProcessor();
    OutputView view (*processor);
    // Eight lamps: segment i is captioned and lit from -(i + 1) dB, so segment 0 is the -1 lamp
    // and segment 7 the -8 one.
    ASSERT_EQ (view.segmentedMeter.getNumSegments(), 8);

    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ (view.segmentedMeter.getSegment (i)->getLabel(), juce::String (-(i + 1)));
        EXPECT_EQ (view.segmentedMeter.getSegment (i)->getThreshold(), (float) -(i + 1));
    }

    // At its own size the trim group is narrower than the knob and label, which overhang it evenly.
    EXPECT_EQ (view.getBounds(), juce::Rectangle<int> (0, 0, 120, 300));
    // At its default 120 by 300 the trim group is 56 wide, and its label and knob start left of
    // the group's edge.
    EXPECT_EQ (view.trimGroup.getWidth(), 56);
    EXPECT_EQ (view.trimLabel.getX(), -2);
    EXPECT_EQ (view.trimKnob.getX(), -1);

    // At 180 wide the VU meter is 156 wide and the trim group 116, and the knob's centre, taken
    // into the view's coordinates, lands at 90, half of 180.
    view.setSize (180, 312);
    EXPECT_EQ (view.vuMeter.getWidth(), 156);
    EXPECT_EQ (view.trimGroup.getWidth(), 116);
    EXPECT_EQ (view.getLocalArea (&view.trimGroup, view.trimKnob.getBounds()).getCentreX(), 90);
}

TEST (BusEditor, MetersRepaintOnlyWhatMovedAndNothingWhileNothingChanges)
{
    REQUIRE_DISPLAY();
    auto processor = preparedProcessor();
    ShownEditor shown (*processor);
    auto& editor = shown.editor;
    // Where the frame's OpenGL context stands in the plug-in: every repaint inside the panel ends up
    // there, as an area of the panel, and goes no further.
    auto& recorder = TestSupport::RepaintRecorder::attachTo (editor, false);

    // Every repaint under the editor is recorded as an area in the editor's coordinates; these
    // references let the test write the processor's published meter values directly between ticks.
    auto& drive = processor->input.publishedDrive;
    auto& inputLevel = processor->compressor.publishedInputLevel;
    auto& reduction = processor->compressor.publishedGain;
    auto& outputLevel = processor->output.publishedOutputLevel;
    auto& limiterGain = processor->output.publishedGain;

    // Published values as the audio thread leaves them, with the processor kept busy.
    const auto publish = [&] (float d, float in, float gain, float out, float limiter)
    {
        drive = d;
        inputLevel = in;
        reduction = gain;
        outputLevel = out;
        limiterGain = limiter;
    };
    // Pumps in steps of 10, clearing the idle state before each one, so the processor counts as
    // busy and the meters keep following the values.
    const auto tick = [&] (int milliseconds)
    {
        for (int t = 0; t < milliseconds; t += 10)
        {
            processor->resetIdleState();
            TestSupport::pumpMessages (10);
        }
    };
    const auto areaOf = [&editor] (juce::Component& c)
    { return editor.getLocalArea (c.getParentComponent(), c.getBounds()); };

    publish (0.5f, 0.1f, 0.5f, 0.3f, 1.0f);
    // Ticking for 100 lets every meter reach these values before anything is recorded.
    tick (100);

    // Nothing changes: nothing repaints.
    recorder.areas.clear();
    tick (200);
    // Unchanged values must cause no repaint at all.
    EXPECT_TRUE (recorder.areas.isEmpty()) << recorder.unionOfAreas().toString();

    // A louder input: only the input meter's strip from its base up to the new level.
    auto& compressor = editor.getCompressorView();
    const auto meter = areaOf (compressor.inputLevelMeter);
    recorder.areas.clear();
    inputLevel = 0.5f; // about -6 dB, 90 % of the -60..0 dB scale
    tick (60);
    const auto strip = recorder.unionOfAreas();
    EXPECT_EQ (strip.getX(), meter.getX());
    EXPECT_EQ (strip.getWidth(), meter.getWidth());
    EXPECT_EQ (strip.getBottom(), meter.getBottom());
    // A gain of 0.5 is -6.02 dB, and (60 - 6.02) / 60 ≈ 0.8997 of the scale, so the strip is 90 %
    // of the meter's height within 2 pixels.
    EXPECT_NEAR (strip.getHeight(), 0.9 * meter.getHeight(), 2.0);

    // Deeper reduction: the gain-reduction strip, hanging from the top.
    const auto reductionMeter = areaOf (compressor.gainReductionMeter);
    recorder.areas.clear();
    reduction = 0.25f; // about -12 dB
    tick (60);
    const auto hanging = recorder.unionOfAreas();
    EXPECT_EQ (hanging.getY(), reductionMeter.getY());
    EXPECT_EQ (hanging.getWidth(), reductionMeter.getWidth());
    // The reduction strip starts at the meter's top and covers less than its full height.
    EXPECT_LT (hanging.getHeight(), reductionMeter.getHeight());

    // The needles repaint their own meters, nothing around them.
    auto& output = editor.getOutputView();
    recorder.areas.clear();
    outputLevel = 0.6f;
    drive = 0.7f;
    tick (60);
    // The union is exactly the two needle meters: the drive meter and the VU meter each repaint
    // their own bounds and nothing else.
    EXPECT_EQ (recorder.unionOfAreas(),
               areaOf (output.vuMeter).getUnion (areaOf (editor.getInputView().driveMeter)));

    // Limiting: only the lamps that light up.
    recorder.areas.clear();
    limiterGain = 0.8f; // about -1.9 dB: the "-1" lamp
    tick (60);
    // A gain of 0.8 is about -1.94 dB: past the -1 lamp's threshold but not the -2 lamp's, so only
    // segment 0 repaints.
    EXPECT_EQ (recorder.unionOfAreas(), areaOf (*output.segmentedMeter.getSegment (0)));

    // While the processor idles the meters rest, and once at rest they do not repaint either.
    tick (60);
    // From here the idle state is no longer cleared, so the processor goes idle and the VU needle
    // must fall to rest.
    ASSERT_TRUE (TestSupport::pumpMessagesUntil (
        [&] { return processor->isIdle() && output.vuMeter.getNeedle() == 0.0f; }));
    recorder.areas.clear();
    TestSupport::pumpMessages (200);
    // Once every meter rests, 200 more of pumping repaints nothing.
    EXPECT_TRUE (recorder.areas.isEmpty()) << recorder.unionOfAreas().toString();

    // The dial of the VU meter is drawn once: later paints reuse the same picture.
    const auto paintAll = [&editor]
    {
        juce::Image image (juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);
        juce::Graphics g (image);
        // Paints the whole panel, children included, so the VU meter renders its dial at the first
        // call if it has not already.
        editor.paintEntireComponent (g, true);
    };

    paintAll();
    // The dial's pixel data: the same pointer after the needle has moved and the panel has been
    // painted again shows that the dial was not rendered anew.
    auto* face = output.vuMeter.getFace().getPixelData();
    ASSERT_NE (face, nullptr);
    outputLevel = 0.2f;
    tick (60);
    paintAll();
    EXPECT_EQ (output.vuMeter.getFace().getPixelData(), face);
}
