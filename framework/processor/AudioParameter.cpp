/*
 * Implements the framework's parameters. The base keeps the host-facing value normalised to 0..1
 * in an atomic and maps it to real units through its NormalisableRange. The host reads and writes
 * that normalised value, while getText and getValueForText convert between it and display text,
 * and every returned string passes through limitLength. Three subclasses supply the default, the
 * step count and the text rules: an on/off switch, a ranged float with an optional unit converter,
 * and a read-only meter that is never automatable.
 */
#include "framework/processor/AudioParameter.h"

namespace Tessark
{

// The ID, name, label and category go to JUCE's RangedAudioParameter. The default value arrives in
// the range's own units.
AudioParameter::AudioParameter (const juce::String& parameterID, const juce::String& name,
                                const juce::String& labelText, juce::AudioProcessorParameter::Category category,
                                juce::NormalisableRange<float> normalisableRange, float defaultValue,
                                bool isAutomatableParameter)
    : juce::RangedAudioParameter (juce::ParameterID { parameterID }, name,
                                  juce::AudioProcessorParameterWithIDAttributes()
                                      .withLabel (labelText)
                                      .withCategory (category))
    , range (std::move (normalisableRange))
    , automatable (isAutomatableParameter)
{
    // The default is stored already normalised: for a linear range of -24..24, a default of 0 is
    // stored as 0.5.
    value.store (range.convertTo0to1 (defaultValue), std::memory_order_relaxed);
}

float AudioParameter::getValue() const
{
    return value.load (std::memory_order_relaxed);
}

void AudioParameter::setValue (float newValue)
{
    // Hosts can send values outside 0..1; they are clamped, so a value of 1.3 is stored as 1.
    value.store (juce::jlimit (0.0f, 1.0f, newValue), std::memory_order_relaxed);
}

juce::String AudioParameter::limitLength (const juce::String& text, int maximumStringLength)
{
    // A limit of zero or less falls back to 1024 characters. limitLength ("Bypass", 3) gives
    // "Byp".
    return text.substring (0, maximumStringLength > 0 ? maximumStringLength : 1024);
}

juce::String AudioParameter::getName (int maximumStringLength) const
{
    // name is the member inherited from JUCE's parameter base, set by the constructor.
    return limitLength (name, maximumStringLength);
}

juce::String AudioParameter::getLabel() const
{
    return label;
}

float AudioParameter::getValueForText (const juce::String& text) const
{
    // The parsed number is returned as the normalised value itself, without passing through the
    // range, so "0.5" gives 0.5. Subclasses replace this with their own mapping.
    return text.getFloatValue();
}

bool AudioParameter::isAutomatable() const
{
    return automatable;
}

bool AudioParameter::isMetaParameter() const
{
    return false;
}

const juce::NormalisableRange<float>& AudioParameter::getNormalisableRange() const
{
    // This is the range that the inherited convertTo0to1 and convertFrom0to1 use.
    return range;
}

//==============================================================================
AudioParameterBool::AudioParameterBool (const juce::String& parameterID, const juce::String& name,
                                        bool defaultOn, const juce::String& on, const juce::String& off,
                                        bool automatable)
    : AudioParameter (parameterID, name, {}, juce::AudioProcessorParameter::genericParameter,
                      juce::NormalisableRange<float> (0.0f, 1.0f, 1.0f), defaultOn ? 1.0f : 0.0f, automatable)
    , defaultValue (defaultOn)
    , onText (on)
    , offText (off)
{
}

float AudioParameterBool::getDefaultValue() const
{
    // The stored bool is reported to the host as the normalised 1 or 0.
    return defaultValue ? 1.0f : 0.0f;
}

int AudioParameterBool::getNumSteps() const
{
    return 2;
}

bool AudioParameterBool::isDiscrete() const
{
    return true;
}

bool AudioParameterBool::isBoolean() const
{
    return true;
}

juce::String AudioParameterBool::getText (float normalisedValue, int maximumStringLength) const
{
    // Values below 0.5 read as off, so 0.5 itself shows the on text.
    return limitLength (normalisedValue < 0.5f ? offText : onText, maximumStringLength);
}

float AudioParameterBool::getValueForText (const juce::String& text) const
{
    // Only an exact, case-sensitive match with the on text gives 1; the off text or any other text
    // gives 0.
    return text == onText ? 1.0f : 0.0f;
}

//==============================================================================
AudioParameterFloat::AudioParameterFloat (const juce::String& parameterID, const juce::String& name,
                                          const juce::String& label, juce::NormalisableRange<float> range,
                                          float defaultValueInRange, UnitTextConverter* converter,
                                          bool automatable, bool isDiscreteParameter)
    : AudioParameter (parameterID, name, label, juce::AudioProcessorParameter::genericParameter, range,
                      defaultValueInRange, automatable)
    , defaultValue (defaultValueInRange)
    , discrete (isDiscreteParameter)
    , textConverter (converter)
{
}

float AudioParameterFloat::getDefaultValue() const
{
    // The default is kept in range units and normalised on each call, so a skewed range is handled
    // by the range itself.
    return getNormalisableRange().convertTo0to1 (defaultValue);
}

bool AudioParameterFloat::isDiscrete() const
{
    return discrete;
}

bool AudioParameterFloat::isBoolean() const
{
    return false;
}

juce::String AudioParameterFloat::getText (float normalisedValue, int maximumStringLength) const
{
    // v is in the range's units, for example 3.14159 on a range of 0..10.
    const float v = convertFrom0to1 (normalisedValue);
    // Without a converter the value is written with two decimals, so 3.14159 becomes "3.14".
    return limitLength (textConverter != nullptr ? textConverter->valueToText (v) : juce::String (v, 2),
                        maximumStringLength);
}

float AudioParameterFloat::getValueForText (const juce::String& text) const
{
    // The text is parsed into range units first, then normalised through the range.
    const float v = textConverter != nullptr ? textConverter->textToValue (text) : text.getFloatValue();
    return convertTo0to1 (v);
}

//==============================================================================
AudioParameterMeter::AudioParameterMeter (const juce::String& parameterID, const juce::String& name,
                                          juce::AudioProcessorParameter::Category category)
    : AudioParameter (parameterID, name, {}, category, juce::NormalisableRange<float> (0.0f, 1.0f), 0.0f, false)
{
}

float AudioParameterMeter::getDefaultValue() const
{
    // Meters start from silence, which is the normalised value 0.
    return 0.0f;
}

bool AudioParameterMeter::isDiscrete() const
{
    return false;
}

bool AudioParameterMeter::isBoolean() const
{
    return false;
}

} // namespace Tessark
