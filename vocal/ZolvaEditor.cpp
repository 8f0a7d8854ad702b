/*
 * Builds the vocal plug-in's editor from several parts. There is an analyser panel whose two
 * spectrum displays, grid and rulers share one render view, a filter group with two knobs and two
 * keys, an intensity knob, a column of reduction lamps and the VU meter. The knobs and keys are
 * tied to processor parameters through attachments. The RTA switch's toggle Value is bound to the
 * processor's state, and the editor rebinds it asynchronously whenever that state tree is
 * redirected. analyserSwitched feeds the displays only while the switch is on, and a 40 Hz timer
 * finishes that once the processor's analysers exist. The same timer polls the leveler gain and
 * output level into the meters.
 */
#include "ZolvaEditor.h"

#include "framework/editor/ParameterAttachment.h"
#include "framework/resources/Resources.h"
#include "ZolvaProcessor.h"

namespace
{
using Scheme = juce::LookAndFeel_V4::ColourScheme;

// The type under which the processor's state keeps the RTA switch.
const juce::Identifier analyserSwitchType ("RTA_IN");

constexpr int panelWidth = 632, panelHeight = 334;
constexpr int timerHz = 40;

// Layout, in the panel's own pixels.
constexpr int sideMargin = 24, topMargin = 8, bottomMargin = 24;
constexpr int analyserHeight = 160, analyserInset = 4, analyserGap = 8;
constexpr int columnWidth = 240;
constexpr int groupTopTrim = 6, groupRightTrim = 10;
constexpr int rtaButtonHeight = 26, rtaButtonWidth = 74;
constexpr int controlRowOffset = 92, knobSize = 66; // the knob row: the top 66 of the bottom 92
constexpr int groupRowInset = 16, keyInset = 8;
constexpr int keyHeight = 24, brightAboveRow = 2, bumpBelowRowTop = 28;
constexpr int lampColumnWidth = 14, meterGap = 24, vuTopTrim = 6, vuInset = 2;
constexpr int rulerSize = 28;

// Drawing.
constexpr float analyserCorner = 8.0f, vuCorner = 4.0f, wellBezel = 2.0f;
constexpr int lampCaptionOffset = 16;
constexpr float lampCaptionHeight = 10.0f, titleHeight = 12.0f, captionHeight = 12.0f;
constexpr int titleInset = 10;
constexpr float glossCorner = 4.0f;
constexpr float vintageRimWidth = 5.0f;
constexpr int symbolWidth = 18, symbolHeight = 12;
constexpr float symbolStroke = 2.0f, symbolRounding = 4.0f;
constexpr float connectorAlpha = 0.6f;

// The levels of the reduction lamps, top to bottom, and their captions.
constexpr int numLamps = 7;

// The analyser: levels from -100 to +10 dB over 20 Hz to 20 kHz on a logarithmic scale, drawn as
// filled curves whose levels fall by 30 dB a second.
constexpr float lowestDb = -100.0f, highestDb = 10.0f;
constexpr float lowestHz = 20.0f, highestHz = 20000.0f;
constexpr float logDecades = 6.9077554f; // ln (20000 / 20)
constexpr float decayDbPerSecond = 30.0f;
constexpr float gridAlpha = 0.3f, spectrumAlphaA = 0.15f, spectrumAlphaB = 0.3f,
                disabledSpectrumOpacity = 0.5f;

// A logarithmic map. For example, p = 0.5 gives 20 * e^3.45, about 632 Hz, and 2000 Hz gives ln
// (100) / 6.908, about 0.67. Values are clamped to 20 Hz .. 20 kHz.
juce::NormalisableRange<float> frequencyRange()
{
    return {lowestHz, highestHz,
            [] (float start, float, float p) { return start * std::exp (p * logDecades); },
            [] (float start, float, float value) { return std::log (value / start) / logDecades; },
            [] (float start, float end, float value) { return juce::jlimit (start, end, value); }};
}

// Each marker takes its caption as its name and sits at its value in the ruler's units.
void setMarkers (Tessark::Ruler& ruler, std::initializer_list<std::pair<const char*, double>> markers)
{
    for (const auto& [name, value] : markers)
        ruler.getMarkers (true)->setMarker (name, juce::RelativeCoordinate (value));
}

// Keeps the height and the centre and swaps in the given width.
juce::Rectangle<int> centredAtWidth (juce::Rectangle<int> area, int width)
{
    return area.withSizeKeepingCentre (width, area.getHeight());
}
} // namespace

ZolvaEditor::ZolvaEditor (ZolvaProcessor& p)
    : Tessark::AudioProcessorEditor (p)
    , processor (p)
{
    // The analyser; the grid is drawn over both spectra.
    auto& panel = analyserPanel;
    panel.grid.setRulers (&panel.frequencyRuler, &panel.gainRuler);
    panel.renderView.addRenderer (&panel.grid, -1);
    panel.displayA.setRulers (&panel.frequencyRuler, &panel.gainRuler);
    // This source is provisional: analyserSwitched below replaces it with null while the switch is
    // off.
    panel.displayA.setSource (processor.getAnalyserA());
    panel.renderView.addRenderer (&panel.displayA, -1);
    panel.displayB.setRulers (&panel.frequencyRuler, &panel.gainRuler);
    panel.displayB.setSource (processor.getAnalyserB());
    panel.renderView.addRenderer (&panel.displayB, -1);

    panel.gainRuler.setOrientation (Tessark::Ruler::vertical, true);
    panel.gainRuler.setConnectedEdges (juce::Button::ConnectedOnRight);
    panel.gainRuler.zoomEnabled = false;
    panel.gainRuler.panEnabled = false;
    // The axis spans -100 .. +10 dB, with captions every 20 dB down from 0.
    panel.gainRuler.setRange (juce::Range<float> (lowestDb, highestDb));
    setMarkers (panel.gainRuler,
                {{"0", 0.0}, {"-20", -20.0}, {"-40", -40.0}, {"-60", -60.0}, {"-80", -80.0}});
    panel.addAndMakeVisible (panel.gainRuler);

    // The frequency ruler lies over the bottom of the spectra, fading them into black. The outer
    // captions stand a little inside the ends, so that they show whole.
    panel.frequencyRuler.setOrientation (Tessark::Ruler::horizontal, false);
    panel.frequencyRuler.zoomEnabled = false;
    panel.frequencyRuler.panEnabled = false;
    panel.frequencyRuler.setColour (Tessark::Ruler::backgroundColourId, juce::Colours::transparentBlack);
    // A vertical gradient from clear at the ruler's top to black at its bottom, which fades out
    // the spectra drawn beneath it.
    panel.frequencyRuler.paintBackground = [this] (juce::Graphics& g)
    {
        const auto bounds = analyserPanel.frequencyRuler.getLocalBounds().toFloat();
        g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, bounds.getCentreX(), 0.0f,
                                                 juce::Colours::black, bounds.getCentreX(),
                                                 bounds.getHeight(), false));
        g.fillRect (bounds);
    };
    panel.frequencyRuler.setRange (frequencyRange());
    setMarkers (panel.frequencyRuler, {{"20", 22.5},
                                       {"50", 50.0},
                                       {"100", 100.0},
                                       {"200", 200.0},
                                       {"500", 500.0},
                                       {"1k", 1000.0},
                                       {"2k", 2000.0},
                                       {"5k", 5000.0},
                                       {"10k", 10000.0},
                                       {"20k", 17500.0}});
    panel.renderView.addAndMakeVisible (panel.frequencyRuler);
    panel.addAndMakeVisible (panel.renderView);
    addRenderView (&panel.renderView);
    addAndMakeVisible (panel);

    // The analyser switch, kept in the state with the parameters.
    rtaButton.setButtonText ("RTA IN");
    rtaButton.setTooltip ("RTA In");
    // The state is set without notification, so onClick doesn't fire while the editor is still
    // being built. The explicit analyserSwitched call further down applies the starting state
    // instead.
    rtaButton.setToggleState (false, juce::dontSendNotification);
    rtaButton.onClick = [this] { analyserSwitched(); };
    addAndMakeVisible (rtaButton);
    bindAnalyserSwitch();

    // The filters.
    highpassSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    filterGroup.addAndMakeVisible (highpassSlider);
    addAttachment (
        new Tessark::SliderAttachment (*this, zolvaFilters::Filters::highpassFreqId, highpassSlider));

    brightButton.setButtonText ("BRIGHT");
    filterGroup.addAndMakeVisible (brightButton);
    addAttachment (new Tessark::ButtonAttachment (*this, zolvaFilters::Filters::highBoostId, brightButton));

    // The high-pass symbol shows the bump; the attachment's changes arrive as clicks too.
    bumpButton.setButtonText ("BUMP");
    // The symbol sits within the group's area, so repainting the group also redraws the editor's
    // overlay there.
    bumpButton.onClick = [this] { filterGroup.repaint(); };
    filterGroup.addAndMakeVisible (bumpButton);
    addAttachment (new Tessark::ButtonAttachment (*this, zolvaFilters::Filters::highpassBumpId, bumpButton));

    lowpassSlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    lowpassSlider.setStyle (1);
    filterGroup.addAndMakeVisible (lowpassSlider);
    addAttachment (
        new Tessark::SliderAttachment (*this, zolvaFilters::Filters::lowpassFreqId, lowpassSlider));
    addAndMakeVisible (filterGroup);

    intensitySlider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    addAndMakeVisible (intensitySlider);
    addAttachment (new Tessark::SliderAttachment (*this, Leveler::inputDriveId, intensitySlider));

    // The meters: a lamp per dB of reduction, hanging from the top.
    levelerMeter.setRange ({-static_cast<float> (numLamps), 0.0f});

    for (int i = 0; i < numLamps; ++i)
        levelerMeter.addSegment (i, juce::String (-(i + 1)), -static_cast<float> (i + 1));

    levelerMeter.setInverted (true);
    addAndMakeVisible (levelerMeter);
    addAndMakeVisible (vuMeter);

    // This call applies the switch's current state: the display sources, the waiting flag, the
    // processor's rtaActive and the colours.
    analyserSwitched();

    for (auto* display : {&panel.displayA, &panel.displayB})
    {
        display->setGraphType (Tessark::DFTMeterDisplay::filledCurve);
        display->setDecayRate (decayDbPerSecond);
    }

    // The listener receives valueTreeRedirected; the destructor removes it.
    processor.getParameterTree().state.addListener (this);

    setWantsKeyboardFocus (true);
    startTimerHz (timerHz);
    // The size is set last, so resized runs only once every child is in place.
    setSize (panelWidth, panelHeight);
}

ZolvaEditor::~ZolvaEditor()
{
    // This prevents the state tree from calling back into a destroyed editor.
    processor.getParameterTree().state.removeListener (this);
}

//==============================================================================
void ZolvaEditor::bindAnalyserSwitch()
{
    // A button's state starts out as no value at all; a first record holds a plain off.
    if (rtaButton.getToggleStateValue().getValue().isVoid())
        rtaButton.getToggleStateValue() = false;

    processor.referToStateValue (rtaButton.getToggleStateValue(), analyserSwitchType);
}

void ZolvaEditor::analyserSwitched()
{
    // The analysers exist from the processor's first prepareToPlay on; until then the timer looks
    // out for them.
    const bool on = rtaButton.getToggleState();
    // Both sources are null while the switch is off, so the displays get no data.
    auto* analyserA = on ? processor.getAnalyserA() : nullptr;
    auto* analyserB = on ? processor.getAnalyserB() : nullptr;
    analyserPanel.displayA.setSource (analyserA);
    analyserPanel.displayB.setSource (analyserB);
    // The flag stays set only while the switch is on and either analyser is still missing;
    // timerCallback clears it by calling back in here.
    awaitingAnalysers = on && (analyserA == nullptr || analyserB == nullptr);
    // This is true only while the switch is on and the editor is enabled.
    processor.rtaActive = on && isEnabled();
    // Recolours the lamps and spectra for the current enabled state.
    lookAndFeelChanged();
}

void ZolvaEditor::valueTreeRedirected (juce::ValueTree&)
{
    // The host may restore its state from any thread.
    triggerAsyncUpdate();
}

// Runs on the message thread after any redirect. The new tree can hold a different switch value,
// so the switch is bound again and then applied.
void ZolvaEditor::handleAsyncUpdate()
{
    bindAnalyserSwitch();
    analyserSwitched();
}

//==============================================================================
void ZolvaEditor::lookAndFeelChanged()
{
    const bool modern = processor.getLookAndFeel().getCurrentTheme() == Tessark::Themes::modern;
    const auto lamps = modern ? Tessark::Palette::red : Tessark::Palette::lightRed;
    // Only bar 0 is coloured here, in red for the modern theme and light red otherwise, with a
    // disabled variant while the editor is disabled.
    levelerMeter.setBarColour (0, isEnabled() ? lamps : Tessark::LookAndFeel::getDisabledColour (lamps));

    analyserPanel.grid.setColour (juce::Colours::white.withAlpha (gridAlpha));

    // Display B is drawn twice as opaque as A. A single stop at 0 gives one flat colour, and
    // disabling halves it, so A drops from 0.15 to 0.075.
    for (auto [display, alpha] : {std::pair (&analyserPanel.displayA, spectrumAlphaA),
                                  std::pair (&analyserPanel.displayB, spectrumAlphaB)})
    {
        juce::ColourGradient colours;
        colours.addColour (0.0, juce::Colours::white.withAlpha (alpha));

        if (!isEnabled())
            colours.multiplyOpacity (disabledSpectrumOpacity);

        display->setColours (colours);
    }
}

void ZolvaEditor::enablementChanged()
{
    // The only thing redone here is the colouring.
    lookAndFeelChanged();
}

void ZolvaEditor::timerCallback()
{
    // The check runs before the isShowing test, so the analysers are connected even while the
    // editor is hidden.
    if (awaitingAnalysers && processor.getAnalyserA() != nullptr && processor.getAnalyserB() != nullptr)
        analyserSwitched();

    if (!isShowing())
        return;

    // While the processor is idle, the lamps are set to 1.0 and the needle goes back to the start
    // of the scale.
    if (processor.isIdle())
    {
        if (levelerMeter.isShowing())
            levelerMeter.setLevel (1.0f);

        vuMeter.reset();
        return;
    }

    if (levelerMeter.isShowing())
        levelerMeter.setLevel (processor.getLeveler().publishedGain.load());

    // The VU meter repaints only if this value moves the needle.
    vuMeter.setLevel (processor.outputLevel.load());
}

//==============================================================================
void ZolvaEditor::resized()
{
    auto area = getLocalBounds()
                    .withTrimmedLeft (sideMargin)
                    .withTrimmedRight (sideMargin)
                    .withTrimmedTop (topMargin)
                    .withTrimmedBottom (bottomMargin);

    // The editor is 632 by 334. Here the content area is 584 by 302 at (24, 8), and the analyser
    // gets (28, 12, 576, 152).
    analyserPanel.setBounds (area.removeFromTop (analyserHeight).reduced (analyserInset));
    area.removeFromTop (analyserGap);

    // The filter group gets (24, 182, 230, 128). The right column spans x 368 .. 608, and the 104
    // px between the two columns holds the RTA key at the top and the intensity knob at (283, 218,
    // 66, 66).
    filterGroup.setBounds (
        area.removeFromLeft (columnWidth).withTrimmedTop (groupTopTrim).withTrimmedRight (groupRightTrim));
    auto right = area.removeFromRight (columnWidth);

    rtaButton.setBounds (centredAtWidth (area.withHeight (rtaButtonHeight), rtaButtonWidth));
    intensitySlider.setBounds (centredAtWidth (
        area.withTrimmedTop (area.getHeight() - controlRowOffset).withHeight (knobSize), knobSize));

    levelerMeter.setBounds (right.getX(), filterGroup.getY(), lampColumnWidth, filterGroup.getHeight());
    // The VU meter sits 38 px right of the lamp column and ends up at (408, 184, 198, 124).
    vuMeter.setBounds (
        right.withTrimmedLeft (lampColumnWidth + meterGap).withTrimmedTop (vuTopTrim).reduced (vuInset));

    auto panel = analyserPanel.getLocalBounds();
    analyserPanel.gainRuler.setBounds (panel.removeFromLeft (rulerSize));
    analyserPanel.renderView.setBounds (panel);
    // The frequency ruler covers the render view's bottom 28 px, overlapping the spectra rather
    // than taking space from them.
    analyserPanel.frequencyRuler.setBounds (
        analyserPanel.renderView.getLocalBounds().removeFromBottom (rulerSize));

    const auto group = filterGroup.getLocalBounds();
    // Within the 230 by 128 group, the knob row is y 36 .. 102 and x 16 .. 214. The high-pass knob
    // takes the left 66 px and the low-pass knob the right 66 px. The keys share x 90 .. 140, with
    // Bright at y 34 and Bump at y 64.
    auto row = group.withTrimmedTop (group.getHeight() - controlRowOffset)
                   .withHeight (knobSize)
                   .reduced (groupRowInset, 0);
    highpassSlider.setBounds (row.removeFromLeft (knobSize));
    lowpassSlider.setBounds (row.removeFromRight (knobSize));
    const auto keys = row.reduced (keyInset, 0);
    brightButton.setBounds (keys.getX(), keys.getY() - brightAboveRow, keys.getWidth(), keyHeight);
    bumpButton.setBounds (keys.getX(), keys.getY() + bumpBelowRowTop, keys.getWidth(), keyHeight);
}

void ZolvaEditor::paint (juce::Graphics& g)
{
    auto& laf = processor.getLookAndFeel();
    laf.drawBackground (g, getLocalBounds(), false);

    // The wells are the child bounds grown by the same insets that resized took off, so each well
    // shows as a rim around its child.
    const auto analyserWell = analyserPanel.getBounds().expanded (analyserInset).toFloat();
    const auto vuWell = vuMeter.getBounds().expanded (vuInset).toFloat();

    if (laf.getCurrentTheme() == Tessark::Themes::modern)
    {
        Tessark::LookAndFeel::fillBezelledRoundedRectangle (g, juce::Colours::black, true, true, true, true,
                                                            analyserWell, analyserCorner, wellBezel);
        Tessark::LookAndFeel::fillBezelledRoundedRectangle (g, juce::Colours::black, true, true, true, true,
                                                            vuWell, vuCorner, wellBezel);
    }
    else
    {
        g.setColour (juce::Colours::black);
        g.fillRoundedRectangle (analyserWell, analyserCorner);
        g.setColour (laf.getThemeColour (Scheme::widgetBackground));
        g.fillRoundedRectangle (vuWell, vuCorner);
    }

    // The lamps' captions, beside them.
    g.setColour (laf.getThemeColour (Scheme::defaultText));
    g.setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisRegular, lampCaptionHeight));

    for (int i = 0; i < levelerMeter.getNumSegments(); ++i)
    {
        const auto* lamp = levelerMeter.getSegment (i);
        // Each caption goes in its lamp's rectangle, converted to editor coordinates and moved 16
        // px right.
        g.drawText (lamp->label,
                    getLocalArea (lamp, lamp->getLocalBounds()).translated (lampCaptionOffset, 0),
                    juce::Justification::centred, true);
    }
}

void ZolvaEditor::paintOverChildren (juce::Graphics& g)
{
    auto& laf = processor.getLookAndFeel();
    const auto analyser = analyserPanel.getBounds().toFloat();

    // Glass over the analyser.
    juce::ColourGradient gloss (juce::Colours::white.withAlpha (0.3f), analyser.getCentreX(), analyser.getY(),
                                juce::Colours::white.withAlpha (0.0f), analyser.getCentreX(),
                                analyser.getCentreY(), false);
    gloss.addColour (0.15, juce::Colours::white.withAlpha (0.1f));
    g.setGradientFill (gloss);
    g.fillRoundedRectangle (analyser, glossCorner);

    if (laf.getCurrentTheme() == Tessark::Themes::vintage)
    {
        const auto vu = vuMeter.getBounds().toFloat();
        g.setColour (laf.getThemeColour (Scheme::widgetBackground));
        g.drawRoundedRectangle (vu, vuCorner, vintageRimWidth);
        g.setColour (juce::Colours::black);
        g.drawRoundedRectangle (vu.reduced (2.0f), vuCorner, 1.0f);
    }

    // Titles and captions.
    const auto text = laf.getThemeColour (Scheme::defaultText);
    const auto group = filterGroup.getBounds();
    g.setColour (text);
    g.setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisSemiBold, titleHeight));
    g.drawText ("FILTERS", group.reduced (titleInset), juce::Justification::centredTop, true);

    const auto highpass = getLocalArea (&filterGroup, highpassSlider.getBounds());
    const auto lowpass = getLocalArea (&filterGroup, lowpassSlider.getBounds());
    const auto intensity = intensitySlider.getBounds();
    // The caption spans the knob's width, from the given top down to the group's bottom edge. With
    // the sizes above, the high-pass caption is (40, 284, 66, 26).
    auto captionUnder = [&group] (juce::Rectangle<int> knob, int top)
    { return juce::Rectangle<int> (knob.getX(), top, knob.getWidth(), group.getBottom() - top); };

    g.setFont (Tessark::Fonts::get (Tessark::Fonts::metropolisRegular, captionHeight));
    g.drawText ("HP Freq", captionUnder (highpass, highpass.getBottom()), juce::Justification::centred, true);
    // The low-pass caption uses the high-pass knob's bottom, which is the same row.
    g.drawText ("LP Freq", captionUnder (lowpass, highpass.getBottom()), juce::Justification::centred, true);
    g.drawText ("Intensity", captionUnder (intensity, intensity.getBottom()), juce::Justification::centred,
                true);

    // Filter symbols above the two knobs: the high-pass with its bump when Bump is on.
    auto symbolOrigin = [top = group.getY()] (juce::Rectangle<int> knob)
    {
        return juce::Point<float> (static_cast<float> (knob.getX() + (knob.getWidth() - symbolWidth) / 2),
                                   static_cast<float> (std::min (top, knob.getY()) +
                                                       (std::max (0, knob.getY() - top) - symbolHeight) / 2));
    };

    // The points are offsets in an 18 by 12 box from the origin. The first point starts the path
    // and the rest are joined, with corners rounded by 4 px.
    auto strokeSymbol = [&g] (juce::Point<float> origin, std::initializer_list<juce::Point<float>> points)
    {
        juce::Path path;
        bool first = true;

        for (const auto& point : points)
        {
            if (first)
                path.startNewSubPath (origin + point);
            else
                path.lineTo (origin + point);

            first = false;
        }

        g.strokePath (path.createPathWithRoundedCorners (symbolRounding),
                      juce::PathStrokeType (symbolStroke));
    };

    const auto hp = symbolOrigin (highpass);

    if (bumpButton.getToggleState())
        strokeSymbol (hp, {{0.0f, 12.0f}, {9.0f, 0.0f}, {13.0f, 4.0f}, {18.0f, 4.0f}});
    else
        strokeSymbol (hp, {{0.0f, 12.0f}, {5.0f, 4.0f}, {18.0f, 4.0f}});

    strokeSymbol (symbolOrigin (lowpass), {{0.0f, 4.0f}, {13.0f, 4.0f}, {18.0f, 12.0f}});

    // A line from Bump to the high-pass knob that it shapes.
    const auto bump = getLocalArea (&filterGroup, bumpButton.getBounds());
    // The line drops from 2 to 8 px below Bump and then runs left to 8 px inside the high-pass
    // knob's right edge; with the sizes above, that is from x 139 to x 98.
    const auto x = static_cast<float> (bump.getCentreX());
    const auto y = static_cast<float> (bump.getBottom() + 8);
    juce::Path connector;
    connector.startNewSubPath (x, static_cast<float> (bump.getBottom() + 2));
    connector.lineTo (x, y);
    connector.lineTo (static_cast<float> (highpass.getRight() - 8), y);
    g.setColour (text.withAlpha (connectorAlpha));
    g.strokePath (connector, juce::PathStrokeType (1.0f));

    // The base editor's overlay is drawn after all of the above.
    Tessark::AudioProcessorEditor::paintOverChildren (g);
}
