/*
 * Table tests for the unit and frequency text converters: each case names a converter from one
 * shared set, feeds it a value or typed text and compares the result. pick maps those names to
 * members of the set. It returns the frequency converter for any other name.
 */
#include "framework/processor/TextConverters.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Tessark::FrequencyTextConverter;
using Tessark::UnitTextConverter;

namespace
{
struct Converters
{
    // Judging by the cases, the arguments are unit, decimals, whether trailing zeros are trimmed
    // and whether a blank goes before the unit; below also takes a prefix and a factor of 1000,
    // which turn 0.0005 s into "0.5 ms".
    UnitTextConverter decibels { "dB", 1, false, true };
    UnitTextConverter plain { "", 1, false, true };
    UnitTextConverter milliseconds { "ms", 0, false, true };
    UnitTextConverter ratio { ":1", 1, false, false };
    UnitTextConverter trimmed { "dB", 2, true, false };
    UnitTextConverter below { "s", 1, false, true, "m", 1000.0f, false };
    UnitTextConverter twoDecimals { "dB", 2, false, true };
    FrequencyTextConverter frequency;
};

struct TextCase
{
    const char* converter;
    float value;
    const char* expected;
};

const UnitTextConverter& pick (const Converters& c, const std::string& name)
{
    if (name == "dB") return c.decibels;
    if (name == "plain") return c.plain;
    if (name == "ms") return c.milliseconds;
    if (name == "ratio") return c.ratio;
    if (name == "trimmed") return c.trimmed;
    if (name == "below") return c.below;
    if (name == "two") return c.twoDecimals;
    // Any name not matched above, "frequency" included, falls through to the frequency converter,
    // returned through the base-class reference.
    return c.frequency;
}
} // namespace

TEST (TextConverters, ValuesBecomeTheTextsTheControlsShow)
{
    const TextCase cases[] = {
        { "dB", 0.0f, "0.0 dB" },
        { "dB", -0.04f, "0.0 dB" }, // no minus sign on a rounded zero
        { "dB", -1.5f, "-1.5 dB" },
        { "dB", 12.26f, "12.3 dB" },
        { "plain", -10.0f, "-10.0 " }, // the blank stays even without a unit
        { "ratio", 3.0f, "3.0:1" },
        { "ms", 0.4f, "0 ms" },
        { "ms", 2.5f, "2 ms" },  // halves go to the even neighbour
        { "ms", 3.5f, "4 ms" },
        { "ms", -0.4f, "0 ms" }, // "-0" becomes "0"
        { "ms", 1000.0f, "1000 ms" },
        { "trimmed", 1.50f, "1.5dB" },
        { "trimmed", 2.0f, "2dB" },
        { "trimmed", -0.001f, "0dB" },   // "-0.00" trims to "-0", which is cleaned
        { "two", -0.001f, "-0.00 dB" }, // a minus zero with two decimals stays
        { "below", 0.0005f, "0.5 ms" },
        { "frequency", 20.0f, "20 Hz" },
        { "frequency", 999.0f, "999 Hz" },
        { "frequency", 1000.0f, "1.00 kHz" },
        { "frequency", 16000.0f, "16.00 kHz" },
        { "frequency", 999.95f, "1 kHz" }, // prefix from value + 0.1, decimals from value
        { "frequency", 20.5f, "20 Hz" },
        { "frequency", 21.5f, "22 Hz" },
        { "frequency", 2500.0f, "2.50 kHz" },
    };

    const Converters converters;

    for (const auto& c : cases)
        EXPECT_EQ (pick (converters, c.converter).valueToText (c.value), juce::String (c.expected))
            << c.converter << " converter, value " << c.value;
}

TEST (TextConverters, FrequencyWithOneDecimalInKilohertz)
{
    FrequencyTextConverter converter;
    // Turning off two decimals with a prefix gives one decimal in kHz, while values under 1000 Hz
    // show as before.
    converter.twoDecimalsWithPrefix = false;
    EXPECT_EQ (converter.valueToText (2500.0f), "2.5 kHz");
    EXPECT_EQ (converter.valueToText (500.0f), "500 Hz");
}

TEST (TextConverters, TypedTextParsesBackToValues)
{
    struct ParseCase
    {
        const char* converter;
        const char* text;
        float expected;
    };

    // Text that holds no number gives 0, and a unit written in another case still leaves the
    // number readable, as "-3 DB" shows.
    const ParseCase cases[] = {
        { "frequency", "2.5 kHz", 2500.0f },
        { "frequency", "2.5k", 2500.0f },
        { "frequency", "2500 Hz", 2500.0f },
        { "frequency", "2.5K", 2.5f }, // the prefix is case-sensitive
        { "frequency", "2.5 KHZ", 2.5f },   // found ignoring case, but holds no lower-case k
        { "frequency", "440", 440.0f },
        { "dB", "-3 dB", -3.0f },
        { "dB", "-3", -3.0f },
        { "dB", "loud", 0.0f },
        { "dB", "-3 DB", -3.0f },
        { "plain", "7.5", 7.5f },
        { "ratio", "4:1", 4.0f },
        { "below", "5 ms", 0.005f },
    };

    const Converters converters;

    for (const auto& c : cases)
        EXPECT_FLOAT_EQ (pick (converters, c.converter).textToValue (c.text), c.expected)
            << c.converter << " converter, text '" << c.text << "'";
}

TEST (TextConverters, DefaultConverterShowsTwoDecimalsWithoutUnit)
{
    // A default converter has no unit and two decimals, and it parses a bare number.
    UnitTextConverter converter;
    EXPECT_EQ (converter.valueToText (1.234f), "1.23");
    EXPECT_FLOAT_EQ (converter.textToValue ("1.5"), 1.5f);
}
