/*
 * Converts parameter values to display text and back. valueToText chooses the number of decimals
 * and passes it to format. format rescales by the prefix when the value is on the prefix's side of
 * prefixScale, then formats and tidies the number and appends the prefix and unit. textToValue
 * reverses this: it reads the number in front of prefix plus unit, then undoes the prefix scaling
 * if the prefix appears. FrequencyTextConverter changes only the decimal count; its parsing is the
 * base's.
 */
#include "framework/processor/TextConverters.h"

#include <cstring>

namespace Tessark
{

namespace
{
// Nearest integer with halves to the even neighbour: adding 1.5 * 2^52 pushes the fraction out of
// the mantissa, and the low 32 bits of the result hold the rounded value.
int roundHalfEven (float value) noexcept
{
    // The sum is exact only for values well inside the int range, and it relies on the default
    // round-to-nearest mode. For example, 2.5 gives 2, 3.5 gives 4 and -1.5 gives -2. A negative
    // result comes out of the low 32 bits as two's complement.
    const double shifted = static_cast<double> (value) + 6755399441055744.0;
    std::int64_t bits;
    std::memcpy (&bits, &shifted, sizeof (bits));
    return static_cast<int> (static_cast<std::uint32_t> (bits & 0xffffffff));
}
} // namespace

UnitTextConverter::UnitTextConverter (juce::String unitText, int decimals, bool trimZeros, bool space,
                                      juce::String prefixText, float scale, bool above)
    : decimalPlaces (decimals)
    , trimTrailingZeros (trimZeros)
    , spaceBeforeUnit (space)
    , unit (std::move (unitText))
    , prefix (std::move (prefixText))
    , prefixScale (scale)
    , prefixAbove (above)
{
}

juce::String UnitTextConverter::valueToText (float value) const
{
    return format (value, decimalPlaces);
}

juce::String UnitTextConverter::format (float value, int decimals) const
{
    juce::String suffix;

    if (prefix.isNotEmpty())
    {
        if (prefixAbove && value + 0.1f >= prefixScale)
        {
            value /= prefixScale;
            suffix << prefix;
        }
        else if (! prefixAbove && value - 0.1f <= prefixScale)
        {
            value *= prefixScale;
            suffix << prefix;
        }
    }

    suffix << unit;

    // Zero decimals goes through roundHalfEven rather than juce::String's own formatting, so 440.5
    // reads "440" and 441.5 reads "442".
    juce::String number = decimals != 0 ? juce::String (value, decimals) : juce::String (roundHalfEven (value));

    // For example, "1.50" becomes "1.5" and "2.00" becomes "2.", then "2". Integers are skipped so
    // that trailing zeros such as in "100" survive.
    if (trimTrailingZeros && number.containsChar ('.'))
        number = number.trimCharactersAtEnd ("0").trimCharactersAtEnd (".");

    // A small negative value that rounds to zero, such as -0.04 with one decimal, would otherwise
    // show a minus sign.
    if (number == "-0.0")
        number = "0.0";
    else if (number == "-0")
        number = "0";

    return spaceBeforeUnit ? number + " " + suffix : number + suffix;
}

float UnitTextConverter::textToValue (const juce::String& text) const
{
    if (unit.isEmpty() && prefix.isEmpty())
        return text.getFloatValue();

    // For the frequency converter, "1.5 kHz" finds "kHz" at index 4, so "1.5 " is parsed to 1.5.
    // "440 Hz" does not contain "kHz", so the whole text is parsed, giving 440.
    const int end = text.indexOfIgnoreCase (prefix + unit);
    float number = (end >= 0 ? text.substring (0, end) : text).getFloatValue();

    // The prefix is looked up case-sensitively here, unlike the search above. In the example, "1.5
    // kHz" contains "k", so with prefixAbove the value becomes 1.5 * 1000 = 1500.
    if (prefix.isNotEmpty() && text.contains (prefix))
        number = prefixAbove ? number * prefixScale : number / prefixScale;

    return number;
}

FrequencyTextConverter::FrequencyTextConverter()
    : UnitTextConverter ("Hz", 0, false, true, "k", 1000.0f, true)
{
}

juce::String FrequencyTextConverter::valueToText (float value) const
{
    // The decimals follow value >= 1000 while the prefix follows value + 0.1 >= 1000, so 999.95
    // reads "1 kHz" and 1000 reads "1.00 kHz".
    const int decimals = value < prefixScale ? 0 : (twoDecimalsWithPrefix ? 2 : 1);
    // For 1500: 1500 + 0.1 >= 1000, so format divides to 1.5, formats "1.50" and appends " kHz".
    // For 440 it gives "440 Hz".
    return format (value, decimals);
}

float FrequencyTextConverter::textToValue (const juce::String& text) const
{
    return UnitTextConverter::textToValue (text);
}

} // namespace Tessark
