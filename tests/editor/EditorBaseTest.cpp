/*
 * Checks the behaviour the editor base gives every panel: one tooltip window shared and counted
 * across open editors, host highlight colours on every control of a parameter, parameter lookup by
 * component ID, ending a gesture on close and painting the background. Each test builds its own
 * TestProcessor and Panel from EditorTestSupport.h and calls the base's methods directly, without
 * a Stage.
 */
#include "EditorTestSupport.h"

using namespace EditorTests;

TEST (EditorBase, OneTooltipWindowServesEveryOpenEditor)
{
    TestProcessor first, second;
    // Before any editor exists the count is 0, and each open editor adds one.
    EXPECT_EQ (Tessark::AudioProcessorEditor::getSharedTooltipCount(), 0);

    auto a = std::make_unique<Panel> (first);
    auto* window = Tessark::AudioProcessorEditor::getSharedTooltipWindow();
    ASSERT_NE (window, nullptr);

    auto b = std::make_unique<Panel> (second);
    EXPECT_EQ (Tessark::AudioProcessorEditor::getSharedTooltipWindow(), window);
    EXPECT_EQ (Tessark::AudioProcessorEditor::getSharedTooltipCount(), 2);

    // Destroying one editor keeps the window while another still counts on it; only the last to go
    // removes it.
    a.reset();
    EXPECT_EQ (Tessark::AudioProcessorEditor::getSharedTooltipWindow(), window);
    b.reset();
    EXPECT_EQ (Tessark::AudioProcessorEditor::getSharedTooltipWindow(), nullptr);
    EXPECT_EQ (Tessark::AudioProcessorEditor::getSharedTooltipCount(), 0);
}

TEST (EditorBase, HostHighlightsOutlineEveryControlOfTheParameter)
{
    TestProcessor processor;
    Panel panel (processor);
    Tessark::Slider second;
    panel.addAndMakeVisible (second);
    second.setBounds (200, 0, 20, 20);
    // A second control on gain, so the highlight must reach both of them.
    panel.addAttachment (new Tessark::SliderAttachment (panel, "gain", second));

    const auto id = Tessark::AudioProcessorEditor::controlHighlightColourId;
    // The fields are the parameter index, whether it is highlighted, and the colour; index 0 is
    // gain.
    panel.setControlHighlight ({ 0, true, juce::Colours::red });
    EXPECT_TRUE (panel.gainKnob.isColourSpecified (id));
    EXPECT_TRUE (second.isColourSpecified (id));
    EXPECT_FALSE (panel.frequencyKnob.isColourSpecified (id));
    EXPECT_EQ (panel.gainKnob.findColour (id), juce::Colours::red);

    // The outline is drawn over the control in the highlight's own shade.
    juce::Image image (juce::Image::ARGB, panel.getWidth(), panel.getHeight(), true);
    {
        juce::Graphics g (image);
        panel.paintOverChildren (g);
    }
    // x 0 is the gain knob's left edge; 0.35 × 255 is about 89.
    const auto outline = image.getPixelAt (0, 50);
    EXPECT_NEAR (outline.getAlpha(), 0.35 * 255, 2);
    EXPECT_GT (outline.getRed(), 250);
    EXPECT_LT (outline.getGreen(), 5);
    // Inside the frequency knob, which is not highlighted, nothing is drawn.
    EXPECT_EQ (image.getPixelAt (150, 50).getAlpha(), 0);

    panel.setControlHighlight ({ 0, false, juce::Colours::red });
    EXPECT_FALSE (panel.gainKnob.isColourSpecified (id));
    EXPECT_FALSE (second.isColourSpecified (id));

    // An index that names no parameter changes nothing.
    panel.setControlHighlight ({ 99, true, juce::Colours::red });
    EXPECT_FALSE (panel.gainKnob.isColourSpecified (id));
}

TEST (EditorBase, FindsAControlsParameterByItsComponentID)
{
    TestProcessor processor;
    Panel panel (processor);
    juce::Component unbound, misnamed;
    misnamed.setComponentID ("no_such_parameter");

    // Indices follow makeLayout, gain 0 and switch 3; a component without an ID or with an unknown
    // one gives -1.
    EXPECT_EQ (panel.getControlParameterIndex (panel.gainKnob), 0);
    EXPECT_EQ (panel.getControlParameterIndex (panel.toggle), 3);
    EXPECT_EQ (panel.getControlParameterIndex (unbound), -1);
    EXPECT_EQ (panel.getControlParameterIndex (misnamed), -1);
}

TEST (EditorBase, ClosingDuringADragEndsTheGesture)
{
    TestProcessor processor;
    RecordingHost host (processor);
    {
        Panel panel (processor);
        // Arms a gesture as a drag would, so the following setValue opens it with begin.
        panel.armGesture();
        panel.getAttachments()[0]->setValue ("gain", false, 3.0f);
        EXPECT_EQ (host.summary(), "begin 0, set 0");
    }
    // The host is declared outside the panel's scope, so it outlives the panel and hears the end
    // that the panel's destruction sends.
    EXPECT_EQ (host.summary(), "begin 0, set 0, end 0");
}

TEST (EditorBase, PaintsItsBackgroundColour)
{
    TestProcessor processor;
    Panel panel (processor);
    panel.setColour (juce::ResizableWindow::backgroundColourId, juce::Colours::orange);
    juce::Image image (juce::Image::ARGB, 10, 10, true);
    juce::Graphics g (image);
    // Painting fills with the background colour, and the editor reports itself opaque.
    panel.paint (g);
    EXPECT_EQ (image.getPixelAt (5, 5), juce::Colours::orange);
    EXPECT_TRUE (panel.isOpaque());
}
