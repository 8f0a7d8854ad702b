#pragma once

#include <juce_core/juce_core.h>

namespace Tessark
{

// Turns a parameter value (in its own units) into display text and back: a fixed number of
// decimals, an optional unit and an optional scaling prefix such as "k".
class UnitTextConverter
{
public:
    UnitTextConverter() = default;
    UnitTextConverter (juce::String unit, int decimalPlaces, bool trimTrailingZeros, bool spaceBeforeUnit,
                       juce::String prefix = {}, float prefixScale = 0.0f, bool prefixAbove = true);
    virtual ~UnitTextConverter() = default;

    virtual juce::String valueToText (float value) const;
    virtual float textToValue (const juce::String& text) const;

    int decimalPlaces = 2;
    bool trimTrailingZeros = false;
    bool spaceBeforeUnit = false;
    juce::String unit;
    juce::String prefix;
    float prefixScale = 0.0f;
    bool prefixAbove = true;

protected:
    juce::String format (float value, int decimals) const;
};

// Whole hertz below 1 kHz, kilohertz with two decimals (or one) from 1 kHz on.
class FrequencyTextConverter : public UnitTextConverter
{
public:
    FrequencyTextConverter();

    juce::String valueToText (float value) const override;
    float textToValue (const juce::String& text) const override;

    bool twoDecimalsWithPrefix = true;
};

} // namespace Tessark
