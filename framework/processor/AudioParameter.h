/*
 * Declares the framework's parameter hierarchy. AudioParameter holds the normalised value, the
 * range and the automatable flag, and answers JUCE's value, name, label and range queries. Its
 * subclasses pass a fixed range and a default to it and add what differs between them: the
 * default, the discreteness and the text conversion. Subclasses trim strings through the protected
 * limitLength.
 */
#pragma once

#include "framework/processor/TextConverters.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>

namespace Tessark
{

// Base of the framework's parameters. The normalised value is read and written from the host's
// threads and the message thread, so it is a relaxed atomic rather than a plain float.
class AudioParameter : public juce::RangedAudioParameter
{
public:
    // defaultValue is given in the range's units, not normalised.
    AudioParameter (const juce::String& parameterID, const juce::String& name, const juce::String& label,
                    juce::AudioProcessorParameter::Category category, juce::NormalisableRange<float> range,
                    float defaultValue, bool automatable);

    // Returns the normalised 0..1 value, not the value in range units.
    float getValue() const override;
    void setValue (float newValue) override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    float getValueForText (const juce::String& text) const override;
    bool isAutomatable() const override;
    bool isMetaParameter() const override;
    const juce::NormalisableRange<float>& getNormalisableRange() const override;

protected:
    // Cuts a text to a host's maximum length, where 0 stands for 1024.
    static juce::String limitLength (const juce::String& text, int maximumStringLength);

private:
    // Normalised 0..1; setValue clamps whatever it is given.
    std::atomic<float> value;
    // Fixed at construction; all conversions to and from range units use it.
    const juce::NormalisableRange<float> range;
    const bool automatable;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AudioParameter)
};

class AudioParameterBool : public AudioParameter
{
public:
    AudioParameterBool (const juce::String& parameterID, const juce::String& name, bool defaultValue,
                        const juce::String& onText, const juce::String& offText, bool automatable);

    float getDefaultValue() const override;
    int getNumSteps() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

private:
    // Reported to the host as 1 or 0 by getDefaultValue.
    const bool defaultValue;
    // getText shows these, and getValueForText compares against onText exactly.
    const juce::String onText, offText;
};

class AudioParameterFloat : public AudioParameter
{
public:
    // textConverter may be null; otherwise the parameter takes ownership of it and deletes it with
    // itself.
    AudioParameterFloat (const juce::String& parameterID, const juce::String& name, const juce::String& label,
                         juce::NormalisableRange<float> range, float defaultValue,
                         UnitTextConverter* textConverter, bool automatable = true, bool discrete = false);

    float getDefaultValue() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
    juce::String getText (float normalisedValue, int maximumStringLength) const override;
    float getValueForText (const juce::String& text) const override;

    // A non-owning view of the converter, null when none was given.
    const UnitTextConverter* getTextConverter() const noexcept { return textConverter.get(); }

private:
    // Kept in range units and normalised on each request.
    const float defaultValue;
    const bool discrete;
    const std::unique_ptr<UnitTextConverter> textConverter;
};

// A read-only 0..1 level that a processor publishes to the host.
class AudioParameterMeter : public AudioParameter
{
public:
    // The category is passed through unchanged. The range is fixed at 0..1, the default at 0, and
    // the meter is never automatable.
    AudioParameterMeter (const juce::String& parameterID, const juce::String& name,
                         juce::AudioProcessorParameter::Category category);

    float getDefaultValue() const override;
    bool isDiscrete() const override;
    bool isBoolean() const override;
};

} // namespace Tessark
