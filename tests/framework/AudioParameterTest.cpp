/*
 * Checks the parameter classes a processor hands to its host: the boolean switch, the ranged float
 * with an optional text converter, and the read-only meter. Each test builds one parameter and
 * compares normalised values, texts, step counts and flags against fixed expectations, so a change
 * to display rounding, clamping or parsing shows up here first.
 */
#include "framework/processor/AudioParameter.h"

#include <gtest/gtest.h>

using namespace Tessark;

TEST (AudioParameterBool, ShowsItsTextsAroundTheMiddleAndParsesOnlyTheExactOnText)
{
    AudioParameterBool p ("switch", "Switch", false, "On", "Off", true);

    // Texts switch at 0.5: 0.49 still shows the off text, while 0.5 already shows the on text.
    EXPECT_EQ (p.getText (0.49f, 0), "Off");
    EXPECT_EQ (p.getText (0.5f, 0), "On");
    // A maximum length of 1 cuts "On" to "O"; a length of 0, as in the other calls, leaves the
    // text whole.
    EXPECT_EQ (p.getText (1.0f, 1), "O");
    EXPECT_FLOAT_EQ (p.getValueForText ("On"), 1.0f);
    // Parsing compares exactly: only "On" gives 1, while "on" with another case and any other text
    // give 0.
    EXPECT_FLOAT_EQ (p.getValueForText ("on"), 0.0f);
    EXPECT_FLOAT_EQ (p.getValueForText ("Off"), 0.0f);
    EXPECT_EQ (p.getNumSteps(), 2);
    EXPECT_TRUE (p.isDiscrete());
    EXPECT_TRUE (p.isBoolean());
    EXPECT_TRUE (p.getLabel().isEmpty());
    EXPECT_EQ (p.getCategory(), juce::AudioProcessorParameter::genericParameter);
}

TEST (AudioParameterBool, StartsAtItsDefault)
{
    AudioParameterBool on ("a", "A", true, "Yes", "No", false);
    AudioParameterBool off ("b", "B", false, "Yes", "No", true);

    EXPECT_FLOAT_EQ (on.getValue(), 1.0f);
    EXPECT_FLOAT_EQ (on.getDefaultValue(), 1.0f);
    // As these two parameters show, the sixth constructor argument sets isAutomatable: false makes
    // "on" not automatable, true makes "off" automatable.
    EXPECT_FALSE (on.isAutomatable());
    EXPECT_FLOAT_EQ (off.getValue(), 0.0f);
    EXPECT_FLOAT_EQ (off.getDefaultValue(), 0.0f);
    EXPECT_TRUE (off.isAutomatable());
}

TEST (AudioParameter, ClampsWhatItIsGivenAndCutsItsName)
{
    AudioParameterFloat p ("input_trim", "Input Trim", "dB", { -12.0f, 12.0f }, 0.0f, nullptr);

    // Normalised values outside 0 to 1 are clamped to the nearer end instead of being stored as
    // given.
    p.setValue (1.7f);
    EXPECT_FLOAT_EQ (p.getValue(), 1.0f);
    p.setValue (-0.2f);
    EXPECT_FLOAT_EQ (p.getValue(), 0.0f);

    EXPECT_EQ (p.getName (0), "Input Trim");
    EXPECT_EQ (p.getName (4), "Inpu");
    EXPECT_EQ (p.getName (100), "Input Trim");
    EXPECT_EQ (p.getLabel(), "dB");
    EXPECT_FALSE (p.isMetaParameter());
}

TEST (AudioParameterFloat, WithoutConverterShowsTwoDecimals)
{
    AudioParameterFloat p ("amount", "Amount", "", { 0.0f, 10.0f }, 2.0f, nullptr);

    EXPECT_EQ (p.getText (0.5f, 0), "5.00");
    // With range 0 to 10, "2.5" maps to 2.5 / 10 = 0.25, and the default of 2.0 gives the 0.2
    // checked next.
    EXPECT_FLOAT_EQ (p.getValueForText ("2.5"), 0.25f);
    EXPECT_FLOAT_EQ (p.getValue(), 0.2f);
    EXPECT_FLOAT_EQ (p.getDefaultValue(), 0.2f);
    EXPECT_TRUE (p.isAutomatable());
    EXPECT_FALSE (p.isDiscrete());
    EXPECT_FALSE (p.isBoolean());
}

TEST (AudioParameterFloat, UsesItsConverterThroughTheSkewedRange)
{
    juce::NormalisableRange<float> range (20.0f, 20000.0f);
    range.setSkewForCentre (632.456f);
    AudioParameterFloat p ("freq", "Frequency", "", range, 1000.0f, new FrequencyTextConverter());

    EXPECT_EQ (p.getText (0.0f, 0), "20 Hz");
    EXPECT_EQ (p.getText (1.0f, 0), "20.00 kHz");
    // convertFrom0to1 undoes the skew, so the parsed "2.5k" is checked in Hz rather than as a
    // normalised value.
    EXPECT_NEAR (range.convertFrom0to1 (p.getValueForText ("2.5k")), 2500.0f, 0.01f);
    EXPECT_EQ (p.getText (p.getValueForText ("1 kHz"), 0), "1.00 kHz");
    EXPECT_EQ (p.getText (p.getValueForText ("50000 Hz"), 0), "20.00 kHz"); // clamped to the range
    // A maximum length of 3 cuts "20 Hz" to "20 ", keeping the blank.
    EXPECT_EQ (p.getText (0.0f, 3), "20 ");
}

TEST (AudioParameterFloat, SnapsToTheIntervalWhenShown)
{
    AudioParameterFloat p ("steps", "Steps", "", { 0.0f, 10.0f, 1.0f }, 0.0f, nullptr);
    // 0.44 of the range 0 to 10 is 4.4, which snaps to 4 at an interval of 1 and shows with two
    // decimals; the 11 steps are the values 0 to 10.
    EXPECT_EQ (p.getText (0.44f, 0), "4.00");
    EXPECT_EQ (p.getNumSteps(), 11);
}

TEST (AudioParameterMeter, IsAReadOnlyNormalisedLevel)
{
    AudioParameterMeter p ("meter", "Meter", juce::AudioProcessorParameter::inputMeter);

    EXPECT_FLOAT_EQ (p.getValue(), 0.0f);
    EXPECT_FLOAT_EQ (p.getDefaultValue(), 0.0f);
    // A meter's value and text are the normalised level itself, with no range, converter or unit
    // applied.
    EXPECT_FLOAT_EQ (p.getValueForText ("0.25"), 0.25f);
    EXPECT_EQ (p.getText (0.25f, 0), "0.25");
    EXPECT_FALSE (p.isAutomatable());
    EXPECT_FALSE (p.isDiscrete());
    EXPECT_FALSE (p.isBoolean());
    EXPECT_EQ (p.getCategory(), juce::AudioProcessorParameter::inputMeter);
    EXPECT_TRUE (p.getLabel().isEmpty());
}
