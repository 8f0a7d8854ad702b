#pragma once

#include "framework/editor/AudioProcessorEditor.h"
#include "framework/editor/RenderView.h"
#include "framework/widgets/Button.h"
#include "framework/widgets/Slider.h"
#include "DFTMeterDisplay.h"
#include "Grid.h"
#include "Ruler.h"
#include "SegmentedMeter.h"
#include "VUMeter.h"

class ZolvaProcessor;

// The vocal plug-in's panel: the analyser of the signal before and after the filters, the filter
// controls, Voice Intensity with the analyser switch above it, the leveler's reduction lamps and
// the output VU meter. The frame scales it as a whole, so it always lays out at 632 x 334.
class ZolvaEditor : public Tessark::AudioProcessorEditor,
                    private juce::Timer,
                    private juce::ValueTree::Listener,
                    private juce::AsyncUpdater
{
public:
    explicit ZolvaEditor (ZolvaProcessor& processor);
    ~ZolvaEditor() override;

    void lookAndFeelChanged() override;
    void enablementChanged() override;
    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    // The controls, for the tests.
    Tessark::Button& getAnalyserSwitch() noexcept { return rtaButton; }
    Tessark::Slider& getHighpassSlider() noexcept { return highpassSlider; }
    Tessark::Slider& getLowpassSlider() noexcept { return lowpassSlider; }
    Tessark::Slider& getIntensitySlider() noexcept { return intensitySlider; }
    Tessark::Button& getBrightButton() noexcept { return brightButton; }
    Tessark::Button& getBumpButton() noexcept { return bumpButton; }
    SegmentedMeter& getLevelerMeter() noexcept { return levelerMeter; }
    VUMeter& getVUMeter() noexcept { return vuMeter; }
    juce::Component& getAnalyserPanel() noexcept { return analyserPanel; }
    Tessark::RenderView& getRenderView() noexcept { return analyserPanel.renderView; }
    Tessark::Grid& getGrid() noexcept { return analyserPanel.grid; }
    Tessark::DFTMeterDisplay& getDisplayA() noexcept { return analyserPanel.displayA; }
    Tessark::DFTMeterDisplay& getDisplayB() noexcept { return analyserPanel.displayB; }
    Tessark::Ruler& getGainRuler() noexcept { return analyserPanel.gainRuler; }
    Tessark::Ruler& getFrequencyRuler() noexcept { return analyserPanel.frequencyRuler; }
    juce::GroupComponent& getFilterGroup() noexcept { return filterGroup; }

    // The 40 Hz poll of the processor's meters, callable from the tests.
    void timerCallback() override;

private:
    // The spectra before (A) and after (B) the filters over a grid, with a gain ruler on the left
    // and a frequency ruler along the bottom of the render view.
    struct AnalyserPanel : juce::Component
    {
        Tessark::RenderView renderView;
        Tessark::Grid grid;
        Tessark::DFTMeterDisplay displayA, displayB;
        Tessark::Ruler gainRuler, frequencyRuler;
    };

    void analyserSwitched();
    void bindAnalyserSwitch();

    // A host that restores a state while the editor is open replaces the whole state tree; the switch
    // then has to follow the new tree's record.
    void valueTreeRedirected (juce::ValueTree&) override;
    void handleAsyncUpdate() override;

    AnalyserPanel analyserPanel;
    Tessark::Button rtaButton;
    Tessark::Slider highpassSlider;
    Tessark::Slider lowpassSlider;
    Tessark::Button brightButton;
    Tessark::Button bumpButton;
    Tessark::Slider intensitySlider;
    SegmentedMeter levelerMeter;
    VUMeter vuMeter;
    juce::GroupComponent filterGroup;
    ZolvaProcessor& processor;
    bool awaitingAnalysers = false; // switched on before the processor's first prepare

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ZolvaEditor)
};
