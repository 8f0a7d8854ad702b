#pragma once

#include <juce_graphics/juce_graphics.h>

// Where things sit in the bus plug-in's panel at scale 1, in the panel's own coordinates (in the
// plug-in's window the frame's bar lies above them): for the panel's layout test in process and for
// the tests that find its controls on screen through the host.
namespace BusPanelLayout
{
constexpr int width = 830, height = 350;

// The four sections, their headings included, and the views below the headings.
const juce::Rectangle<int> inputPanel{8, 0, 130, 342}, compressorPanel{146, 0, 300, 342},
    eqPanel{454, 0, 180, 342}, outputPanel{642, 0, 180, 342};

const juce::Rectangle<int> inputView{8, 30, 130, 312}, compressorView{146, 30, 300, 312},
    equalizerView{454, 30, 180, 312}, outputView{642, 30, 180, 312};

const juce::Rectangle<int> compressorReset{152, 6, 18, 18}, compressorSolo{392, 6, 18, 18},
    compressorIn{422, 6, 18, 18}, eqReset{460, 6, 18, 18}, eqSolo{580, 6, 18, 18}, eqIn{610, 6, 18, 18};

const juce::Rectangle<int> driveMeter{28, 58, 90, 52}, driveKnob{44, 118, 58, 58}, driveIn{48, 180, 50, 26},
    inputTrimKnob{44, 242, 58, 58}, inputTrimLabel{43, 300, 60, 22};

const juce::Rectangle<int> inputMeter{154, 38, 20, 296}, reductionMeter{200, 38, 14, 296},
    thresholdThumb{154, 31, 38, 310}, makeupFader{398, 58, 20, 250}, makeupLabel{378, 312, 60, 22},
    ratioKnob{238, 42, 58, 58}, ratioLabel{298, 62, 60, 22}, attackKnob{238, 108, 58, 58},
    attackLabel{298, 128, 60, 22}, releaseKnob{238, 174, 58, 58}, releaseLabel{298, 194, 60, 22},
    hpfFreqKnob{238, 268, 58, 58}, hpfButton{302, 262, 58, 26}, hpfFreqLabel{298, 292, 66, 22};

const juce::Rectangle<int> preComp{502, 38, 84, 28}, hiGainKnob{492, 76, 58, 58},
    hiGainLabel{552, 94, 66, 22}, hiFreqKnob{564, 126, 58, 58}, hiFreqLabel{496, 144, 66, 22},
    midGainKnob{492, 194, 58, 58}, midGainLabel{552, 212, 66, 22}, lowGainKnob{492, 272, 58, 58},
    lowGainLabel{552, 290, 66, 22};

const juce::Rectangle<int> vuMeter{654, 42, 156, 96}, limiterLamps{654, 150, 156, 14},
    limit{705, 182, 54, 28}, outputTrimKnob{703, 242, 58, 58}, outputTrimLabel{702, 300, 60, 22};
} // namespace BusPanelLayout
