/*
 * Builds the bus plug-in's four-section panel and keeps it in step with the processor. The
 * constructor binds every control to its parameter through attachments and wires the Reset, Solo
 * and In header buttons of the compressor and EQ. It then calls buttonClicked once, so the
 * enablement of the two middle sections matches the restored switches. After that, every switch
 * change comes back through buttonClicked, and a 40 Hz timer copies the modules' published atomic
 * levels into the meters, or lets the meters fall to rest while the processor is idle. resized
 * places the panels left to right, paint draws their textured backgrounds and titles beneath the
 * children, and paintOverChildren draws host highlights over them.
 */
#include "PluginEditor.h"

#include "PluginProcessor.h"
#include "ViewHelpers.h"

#include "framework/editor/LabelAttachment.h"
#include "framework/editor/ParameterAttachment.h"
#include "framework/resources/BusResources.h"

namespace
{
constexpr int margin = 8;        // around and between the section panels
constexpr int headerHeight = 30; // the section title, and the header buttons beside it
// Each header button gets a 30 px square cell, inset 6 px on every side, which leaves an 18 by 18
// px icon.
constexpr int headerButtonCell = 30;
constexpr int headerButtonInset = 6;
constexpr float titleFontHeight = 14.0f;
constexpr float panelGlowAlpha = 0.1f;

// The lit colour of every header icon: an engaged In or Solo switch, or a Reset button while it is
// pressed.
const juce::Colour iconOnColour = Tessark::Palette::green;

// The colours in which hosts ask for highlights; each gets an outline colour of its own.
const juce::Colour hostRed{0xffff0000}, hostGreen{0xff008000}, hostYellow{0xffffff00}, hostBlue{0xff0000ff};
} // namespace

PluginEditor::PluginEditor (PluginProcessor& p)
    : Tessark::AudioProcessorEditor (p)
    , processor (p)
    , inputView (p)
    , compressorView (p)
    , equalizerView (p)
    , outputView (p)
{
    bind<Tessark::SliderAttachment> (inputView.driveKnob, InputStage::driveId);
    bind<Tessark::ButtonAttachment> (inputView.inButton, InputStage::driveInId);
    // bindWithLabel adds a second attachment on the same ID, so the value label follows the knob's
    // parameter.
    bindWithLabel (inputView.trimKnob, inputView.trimLabel, InputStage::trimId);
    // Runs the In button's handler once, after its attachment has set the button from the
    // parameter, instead of waiting for a first click.
    inputView.inButton.onClick();

    // The panel's name is the title that paint draws across its header strip.
    inputPanel.setName ("INPUT");
    inputPanel.addAndMakeVisible (inputView);
    addAndMakeVisible (inputPanel);

    setUpSwitchButtons (compressorPanel, compressorResetButton, compressorSoloButton, compressorInButton,
                        "Compressor", "Reset Compressor");
    // Reset restores only the compressor's own controls; its In and Solo switches keep their
    // state.
    compressorResetButton.onClick = [this]
    {
        resetToDefaults ({Compressor::thresholdId, Compressor::ratioId, Compressor::attackId,
                          Compressor::releaseId, Compressor::hpfFreqId, Compressor::hpfInId,
                          Compressor::makeupId});
    };
    bind<Tessark::ButtonAttachment> (compressorSoloButton, PluginProcessor::compressorSoloId);
    bind<Tessark::ButtonAttachment> (compressorInButton, PluginProcessor::compressorInId);

    bind<Tessark::SliderAttachment> (compressorView.thresholdThumb, Compressor::thresholdId);
    bindWithLabel (compressorView.ratioKnob, compressorView.ratioLabel, Compressor::ratioId);
    bindWithLabel (compressorView.attackKnob, compressorView.attackLabel, Compressor::attackId);
    bindWithLabel (compressorView.releaseKnob, compressorView.releaseLabel, Compressor::releaseId);
    bind<Tessark::ButtonAttachment> (compressorView.hpfButton, Compressor::hpfInId);
    bindWithLabel (compressorView.hpfFreqKnob, compressorView.hpfFreqLabel, Compressor::hpfFreqId);
    bindWithLabel (compressorView.makeupSlider, compressorView.makeupLabel, Compressor::makeupId);
    // As with the input's In button, the handler runs once against the bound state.
    compressorView.hpfButton.onClick();

    compressorPanel.setName ("COMPRESSOR");
    compressorPanel.addAndMakeVisible (compressorView);
    addAndMakeVisible (compressorPanel);

    setUpSwitchButtons (eqPanel, eqResetButton, eqSoloButton, eqInButton, "EQ", "Reset EQ");
    // The EQ reset leaves the In, Solo and EQ Pre Comp switches alone.
    eqResetButton.onClick = [this] {
        resetToDefaults (
            {Equalizer::hiGainId, Equalizer::hiFreqId, Equalizer::midGainId, Equalizer::lowGainId});
    };
    bind<Tessark::ButtonAttachment> (eqSoloButton, PluginProcessor::equalizerSoloId);
    bind<Tessark::ButtonAttachment> (eqInButton, PluginProcessor::equalizerInId);

    bind<Tessark::ButtonAttachment> (equalizerView.preCompButton, PluginProcessor::eqPreCompId);
    bindWithLabel (equalizerView.hiGainKnob, equalizerView.hiGainLabel, Equalizer::hiGainId);
    bindWithLabel (equalizerView.hiFreqKnob, equalizerView.hiFreqLabel, Equalizer::hiFreqId);
    bindWithLabel (equalizerView.midGainKnob, equalizerView.midGainLabel, Equalizer::midGainId);
    bindWithLabel (equalizerView.lowGainKnob, equalizerView.lowGainLabel, Equalizer::lowGainId);
    eqPanel.setName ("EQ");
    eqPanel.addAndMakeVisible (equalizerView);
    addAndMakeVisible (eqPanel);

    bind<Tessark::ButtonAttachment> (outputView.limitButton, OutputStage::limiterInId);
    bindWithLabel (outputView.trimKnob, outputView.trimLabel, OutputStage::trimId);
    outputPanel.setName ("OUTPUT");
    outputPanel.addAndMakeVisible (outputView);
    addAndMakeVisible (outputPanel);

    // Applies the In and Solo enablement for the restored switch states before the first paint;
    // later changes arrive as listener calls.
    buttonClicked (nullptr);

    // The timer starts before setSize, but timerCallback does nothing until the editor is showing.
    startTimerHz (meterRateHz);
    setSize (defaultWidth, defaultHeight);
}

PluginEditor::~PluginEditor() = default;

template <typename Attachment, typename Control>
void PluginEditor::bind (Control& control, const char* parameterID)
{
    // The attachment is built from the editor, the parameter ID and the control, and is passed to
    // addAttachment as a raw pointer.
    addAttachment (new Attachment (*this, parameterID, control));
}

void PluginEditor::bindWithLabel (Tessark::Slider& slider, Tessark::Label& label, const char* parameterID)
{
    bind<Tessark::SliderAttachment> (slider, parameterID);
    bind<Tessark::LabelAttachment> (label, parameterID);
}

void PluginEditor::setUpSwitchButtons (juce::Component& panel, Tessark::IconButton& reset,
                                       Tessark::IconButton& solo, Tessark::IconButton& in,
                                       const juce::String& section, const juce::String& resetTooltip)
{
    // None of the header buttons takes keyboard focus, so clicking one leaves focus where it was.
    for (auto* button : {&reset, &solo, &in})
        button->setWantsKeyboardFocus (false);

    reset.setName (section + " Reset");
    reset.setTooltip (resetTooltip);
    reset.setIcon (Tessark::BusResources::resetIcon());
    // Reset never latches and fires on release, so a press can still be abandoned by dragging off
    // the button.
    reset.setClickingTogglesState (false);
    reset.setTriggeredOnMouseDown (false);
    panel.addAndMakeVisible (reset);

    // Both switches latch on a click and spring back after a long press, so they also work
    // momentarily. In also toggles on a triggered click (the keyboard's), Solo only on a press.
    const auto setUpSwitch = [this, &panel, &section] (Tessark::IconButton& button, const juce::String& role,
                                                       Tessark::ResourceRecord icon, bool clickingToggles)
    {
        button.setName (section + " " + role);
        button.setTooltip (section + " " + role);
        button.setIcon (icon);
        button.setToggleMode (Tessark::Button::latchingMode);
        button.setClickingTogglesState (clickingToggles);
        // Solo (clickingToggles false) fires on mouse down; In (true) fires on release.
        button.setTriggeredOnMouseDown (!clickingToggles);
        // The editor listens to both switches, and its buttonClicked recomputes the enablement
        // whichever switch changed.
        button.addListener (this);
        panel.addAndMakeVisible (button);
    };

    setUpSwitch (solo, "Solo", Tessark::BusResources::soloIcon(), false);
    setUpSwitch (in, "In", Tessark::BusResources::inIcon(), true);
    // Tagging In as a bypass button gives it the enlarged ring in paintOverChildren.
    busViews::setType (in, busViews::bypassButtonType);
}

void PluginEditor::resetToDefaults (std::initializer_list<const char*> parameterIDs)
{
    // Only what differs from its default is set, and without a gesture: a reset is one click.
    for (const auto* id : parameterIDs)
        if (auto* parameter = processor.getParameterTree().getParameter (id))
            if (parameter->getValue() != parameter->getDefaultValue())
                parameter->setValueNotifyingHost (parameter->getDefaultValue());
}

//==============================================================================
void PluginEditor::buttonClicked (juce::Button*)
{
    // A soloed section runs whatever its In switch says, and takes the other section out.
    const bool compIn = compressorInButton.getToggleState();
    const bool compSolo = compressorSoloButton.getToggleState();
    const bool eqIn = eqInButton.getToggleState();
    const bool eqSolo = eqSoloButton.getToggleState();

    // Example: compressor Solo on, EQ In on, EQ Solo off. The compressor view is enabled, because
    // Solo alone suffices. The EQ view and the EQ's In and Solo buttons are disabled. With both
    // Solo switches on, both views and all four switches are disabled.
    compressorView.setEnabled ((compIn || compSolo) && !eqSolo);
    compressorInButton.setEnabled (!eqSolo);
    compressorSoloButton.setEnabled (!eqSolo);
    equalizerView.setEnabled ((eqIn || eqSolo) && !compSolo);
    eqInButton.setEnabled (!compSolo);
    eqSoloButton.setEnabled (!compSolo);
    repaint();
}

void PluginEditor::resetIfShowingLevels (Tessark::Meter& meter)
{
    // Stops at the first bar that is not at zero: one reset clears every bar, and a meter already
    // at zero on all bars gets no repaint.
    for (int bar = 0; bar < meter.getNumBars(); ++bar)
        if (meter.getLevel (bar) != 0.0f)
        {
            meter.reset();
            return;
        }
}

void PluginEditor::timerCallback()
{
    // A hidden editor neither reads the processor nor touches its meters.
    if (!isShowing())
        return;

    if (processor.isIdle())
    {
        inputView.driveMeter.reset();
        // A level meter repaints whenever it is reset, so one already at rest is left alone: while
        // the host is stopped, nothing repaints.
        resetIfShowingLevels (compressorView.inputLevelMeter);
        resetIfShowingLevels (compressorView.gainReductionMeter);
        outputView.vuMeter.reset();
        // SegmentedMeter::reset moves to the 0 dB state and repaints only lamps whose state
        // changes, so repeated idle resets draw nothing after the first.
        outputView.segmentedMeter.reset();
        return;
    }

    // The modules publish linear values; the meters that show decibels convert them themselves.
    inputView.driveMeter.setValue (processor.input.publishedDrive.load (std::memory_order_relaxed));
    // Each load is relaxed: every meter reads a single value on its own, and nothing requires the
    // values to come from the same block.
    compressorView.inputLevelMeter.setGain (
        0, processor.compressor.publishedInputLevel.load (std::memory_order_relaxed));
    compressorView.gainReductionMeter.setGain (
        0, processor.compressor.publishedGain.load (std::memory_order_relaxed));
    outputView.vuMeter.setLevel (processor.output.publishedOutputLevel.load (std::memory_order_relaxed));
    // The segmented meter receives the output stage's gain and converts it to decibels itself;
    // while hidden, it ignores the value.
    outputView.segmentedMeter.setLevel (processor.output.publishedGain.load (std::memory_order_relaxed));
}

//==============================================================================
void PluginEditor::resized()
{
    // Only side and bottom margins are applied; the top of each panel is its own header strip.
    auto area = getLocalBounds().reduced (margin, 0).withTrimmedBottom (margin);

    // The input, compressor and EQ panels take the widths their views already have, so those views
    // must be sized before the first layout. The output panel gets whatever width is left.
    inputPanel.setBounds (area.removeFromLeft (inputView.getWidth()));
    // Each view sits below a header strip of headerHeight; the input and output panels carry only
    // a title there.
    inputView.setBounds (inputPanel.getLocalBounds().withTrimmedTop (headerHeight));

    area.removeFromLeft (margin);
    compressorPanel.setBounds (area.removeFromLeft (compressorView.getWidth()));
    layOutSwitchPanel (compressorPanel, compressorResetButton, compressorSoloButton, compressorInButton,
                       compressorView);

    area.removeFromLeft (margin);
    eqPanel.setBounds (area.removeFromLeft (equalizerView.getWidth()));
    layOutSwitchPanel (eqPanel, eqResetButton, eqSoloButton, eqInButton, equalizerView);

    area.removeFromLeft (margin);
    outputPanel.setBounds (area);
    outputView.setBounds (outputPanel.getLocalBounds().withTrimmedTop (headerHeight));
}

void PluginEditor::layOutSwitchPanel (juce::Component& panel, Tessark::IconButton& reset,
                                      Tessark::IconButton& solo, Tessark::IconButton& in,
                                      juce::Component& view)
{
    auto bounds = panel.getLocalBounds();
    auto header = bounds.removeFromTop (headerHeight);
    // Example: a 30 px cell reduced by 6 px on each side gives an 18 by 18 button. Reset takes the
    // left cell, In the rightmost cell and Solo the cell beside it.
    reset.setBounds (header.removeFromLeft (headerButtonCell).reduced (headerButtonInset));
    in.setBounds (header.removeFromRight (headerButtonCell).reduced (headerButtonInset));
    solo.setBounds (header.removeFromRight (headerButtonCell).reduced (headerButtonInset));
    // The section's controls fill everything below the header.
    view.setBounds (bounds);
}

void PluginEditor::paint (juce::Graphics& g)
{
    // Black shows through in the margins between the panels.
    g.fillAll (juce::Colours::black);

    const auto tile = Tessark::Images::get (Tessark::BusResources::backgroundTexture());
    const auto titleColour =
        processor.getLookAndFeel().getThemeColour (juce::LookAndFeel_V4::ColourScheme::defaultText);
    g.setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisSemiBold, titleFontHeight));

    for (auto* panel : {&inputPanel, &compressorPanel, &eqPanel, &outputPanel})
    {
        const auto r = panel->getBounds();

        // Tiled from the editor's origin, so the texture runs on across the panels.
        g.setTiledImageFill (tile, 0, 0, 1.0f);
        g.fillRect (r);

        // Lit at the centre, falling off towards the corners.
        g.setGradientFill (juce::ColourGradient (
            juce::Colours::white.withAlpha (panelGlowAlpha), r.getCentre().toFloat(),
            juce::Colours::white.withAlpha (0.0f), r.getTopLeft().translated (8, 8).toFloat(), true));
        // The radial gradient's radius runs from the centre to a point 8 px in from the top-left
        // corner, so the glow fades out just short of the corners.
        g.fillRect (r);

        g.setColour (titleColour);
        // The title fills the header strip, or the whole panel if the panel is shorter, and is
        // clipped to it.
        g.drawText (panel->getName(), r.withHeight (std::min (r.getHeight(), headerHeight)),
                    juce::Justification::centred, true);
    }
}

void PluginEditor::paintOverChildren (juce::Graphics& g)
{
    // The outline colour is matched to the host's request; a colour that matches none of the four
    // leaves the graphics colour as it was.
    for (const auto& [control, c] : getHighlightedControls())
    {
        if (c == hostRed)
            g.setColour (c.darker (1.0f));
        else if (c == hostGreen)
            g.setColour (c.darker (0.4f));
        else if (c == hostYellow)
            g.setColour (c.withAlpha (0.35f));
        else if (c == hostBlue)
            g.setColour (juce::Colours::deepskyblue.withAlpha (0.5f));

        // The control's bounds are converted into editor coordinates, so the shape lands on the
        // control.
        const auto b = getLocalArea (control, control->getLocalBounds()).toFloat();
        const auto type = busViews::getType (*control);
        // Width and height are clamped at zero. Example: a 10 px knob minus the 12 px inset gives
        // an empty rectangle rather than a negative one.
        const auto area = [] (float x, float y, float w, float h)
        { return juce::Rectangle<float> (x, y, std::max (0.0f, w), std::max (0.0f, h)); };

        // Knobs get a 3 px ring inset 6 px, labels a rounded outline inset 2 px, meter sliders an
        // outline 2 px wider on the right, and bypass buttons a ring 1 px larger on each side,
        // lifted 1 px except in red. Anything else gets a plain rounded outline.
        if (type == busViews::knobType)
            g.drawEllipse (
                area (b.getX() + 6.0f, b.getY() + 6.0f, b.getWidth() - 12.0f, b.getHeight() - 12.0f), 3.0f);
        else if (type == busViews::labelType)
            g.drawRoundedRectangle (
                area (b.getX() + 2.0f, b.getY() + 2.0f, b.getWidth() - 4.0f, b.getHeight() - 4.0f), 10.0f,
                1.0f);
        else if (type == busViews::meterSliderType)
            g.drawRoundedRectangle (area (b.getX(), b.getY(), b.getWidth() + 2.0f, b.getHeight()), 4.0f,
                                    1.0f);
        else if (type == busViews::bypassButtonType)
            g.drawEllipse (area (b.getX() - 1.0f, c == hostRed ? b.getY() : b.getY() - 1.0f,
                                 b.getWidth() + 2.0f, b.getHeight() + 2.0f),
                           2.0f);
        else
            g.drawRoundedRectangle (b, 4.0f, 1.0f);
    }
}

void PluginEditor::lookAndFeelChanged()
{
    // The off colour comes from the theme, so unlit icons follow it; the lit colour is the fixed
    // green.
    const auto off =
        processor.getLookAndFeel().getThemeColour (juce::LookAndFeel_V4::ColourScheme::widgetBackground);

    // Pressing swaps the colours: an off switch shows green while held down, and an on switch
    // shows the off colour.
    for (auto* button : {&compressorInButton, &compressorSoloButton, &eqInButton, &eqSoloButton})
    {
        button->setColour (Tessark::IconButton::iconColourId, off);
        button->setColour (Tessark::IconButton::iconOnColourId, iconOnColour);
        button->setColour (Tessark::IconButton::iconDownColourId, iconOnColour);
        button->setColour (Tessark::IconButton::iconOnDownColourId, off);
    }

    // A Reset icon turns green while it is pressed.
    for (auto* button : {&compressorResetButton, &eqResetButton})
    {
        // Reset gets no on-and-down colour, because it never latches.
        button->setColour (Tessark::IconButton::iconColourId, off);
        button->setColour (Tessark::IconButton::iconOnColourId, iconOnColour);
        button->setColour (Tessark::IconButton::iconDownColourId, iconOnColour);
    }
}
