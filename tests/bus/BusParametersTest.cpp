// The parameters the bus modules add: a host and every saved state depend on them as they are.
#include "BusTestSupport.h"
#include "Compressor.h"
#include "Equalizer.h"
#include "InputStage.h"
#include "OutputStage.h"

#include "framework/processor/AudioParameter.h"

#include <gtest/gtest.h>

#include <memory>

using namespace BusTest;

// All four modules' parameters are built into one host, and each parameter is compared by position
// against the table below: identifier, name, label, automation flag, range, default and one
// formatted sample. Saved states and host automation refer to these, so changing an entry changes
// what a user's session sees.
TEST (BusParameters, ModulesAddTheirParametersAsAHostSeesThem)
{
    // Kind picks the type-specific check in the switch below. Floating parameters must be
    // AudioParameterFloat with a text converter, boolean ones must report isBoolean, and meters
    // must be AudioParameterMeter.
    enum Kind
    {
        floating,
        boolean,
        meter
    };

    struct Expected
    {
        const char* id;
        const char* name;
        Kind kind;
        const char* label;
        // The range fields are compared with the parameter's normalisable range. defaultValue is
        // in plain units and is compared after the normalised default has been mapped back through
        // that range.
        float start, end, interval, skew, defaultValue;
        bool automatable;
        float sample;           // a plain value to show as text
        const char* sampleText; // what the host shows for it
    };

    // In layout order: input stage, compressor, equaliser, output stage.
    const Expected expected[] = {
        {"input_drive", "Input Drive", floating, "", -30, 10, 0, 1, -10, true, -10, "-10.0 "},
        {"input_drive_in", "Input Drive In", boolean, "", 0, 1, 1, 1, 1, true, 1, "On"},
        {"input_trim", "Input Trim", floating, "dB", -24, 24, 0.1f, 1, 0, true, 1.5f, "1.5 dB"},
        {"compressor_threshold", "Compressor Threshold", floating, "dB", -60, 0, 0, 1, 0, true, -12.34f,
         "-12.3 dB"},
        {"compressor_ratio", "Compressor Ratio", floating, ":1", 1, 10, 0.01f, 0.45f, 3, true, 3, "3.0:1"},
        {"compressor_attack", "Compressor Attack", floating, "ms", 0.1f, 100, 0, 1, 10, true, 10, "10 ms"},
        {"compressor_release", "Compressor Release", floating, "ms", 5, 500, 0, 1, 100, true, 250, "250 ms"},
        {"compressor_hpf_in", "Compressor Sidechain HPF In", boolean, "", 0, 1, 1, 1, 0, true, 0, "Off"},
        {"compressor_hpf_freq", "Compressor Sidechain HPF Frequency", floating, "Hz", 20, 16000, 1, 0.2f, 20,
         true, 2500, "2.50 kHz"},
        {"compressor_makeup", "Compressor Makeup", floating, "dB", 0, 30, 0, 1, 0, true, 6, "6.0 dB"},
        {"compressor_input_meter", "Compressor Input Meter", meter, "", 0, 1, 0, 1, 0, false, 0, nullptr},
        {"compressor_reduction_meter", "Compressor Reduction Meter", meter, "", 0, 1, 0, 1, 0, false, 0,
         nullptr},
        {"equalizer_hi_gain", "EQ Hi Band Gain", floating, "dB", -9, 9, 0, 1, 0, true, -4.5f, "-4.5 dB"},
        {"equalizer_hi_freq", "EQ Hi Band Frequency", floating, "Hz", 900, 13000, 1, 0.2f, 2000, true, 950,
         "950 Hz"},
        {"equalizer_mid_gain", "EQ Mid Band Gain", floating, "dB", -9, 9, 0, 1, 0, true, 9, "9.0 dB"},
        {"equalizer_low_gain", "EQ Low Band Gain", floating, "dB", -9, 9, 0, 1, 0, true, -9, "-9.0 dB"},
        {"limiter_in", "Limiter In", boolean, "", 0, 1, 1, 1, 1, true, 1, "On"},
        {"output_trim", "Output Trim", floating, "dB", -24, 24, 0.1f, 1, 0, true, -24, "-24.0 dB"},
    };

    // The adders run in this order, which fixes the parameter order that the loop checks index by
    // index against the table.
    std::unique_ptr<ParameterHost> host (
        new ParameterHost{&InputStage::addParameters, &Compressor::addParameters, &Equalizer::addParameters,
                          &OutputStage::addParameters});
    const auto& parameters = host->getParameters();
    // This is an ASSERT because the loop indexes expected by parameter position and would read
    // past the table if the host held more parameters.
    ASSERT_EQ (parameters.size(), (int) std::size (expected));

    for (int index = 0; index < parameters.size(); ++index)
    {
        const auto& e = expected[index];
        SCOPED_TRACE (e.id);
        // An ASSERT here ends the whole test on a parameter that is not an AudioParameter, since
        // every later check dereferences p.
        auto* p = dynamic_cast<Tessark::AudioParameter*> (parameters[index]);
        ASSERT_NE (p, nullptr);

        EXPECT_EQ (p->getParameterID(), e.id);
        EXPECT_EQ (p->getName (0), e.name);
        EXPECT_EQ (p->getLabel(), e.label);
        EXPECT_EQ (p->isAutomatable(), e.automatable);
        // This only rules out a floating parameter that reports itself discrete; discreteness is
        // not checked for booleans or meters.
        EXPECT_FALSE (p->isDiscrete() && e.kind == floating);

        const auto& range = p->getNormalisableRange();
        EXPECT_FLOAT_EQ (range.start, e.start);
        EXPECT_FLOAT_EQ (range.end, e.end);
        EXPECT_FLOAT_EQ (range.interval, e.interval);
        EXPECT_FLOAT_EQ (range.skew, e.skew);
        EXPECT_FALSE (range.symmetricSkew);
        // The default is stored normalised and is mapped back to plain units here; for example,
        // compressor_ratio must come back as 3 on its 1 to 10 range with skew 0.45.
        EXPECT_FLOAT_EQ (range.convertFrom0to1 (p->getDefaultValue()), e.defaultValue);

        switch (e.kind)
        {
            case floating:
                EXPECT_NE (dynamic_cast<Tessark::AudioParameterFloat*> (p), nullptr);
                EXPECT_NE (dynamic_cast<Tessark::AudioParameterFloat*> (p)->getTextConverter(), nullptr);
                break;
            case boolean:
                EXPECT_TRUE (p->isBoolean());
                break;
            case meter:
                EXPECT_NE (dynamic_cast<Tessark::AudioParameterMeter*> (p), nullptr);
                break;
        }

        // Meters carry no sample text, so they skip this check. For the others, the plain sample
        // is normalised through the range first; for example, 2500 on the 20 to 16000 Hz range
        // with skew 0.2 must read back as "2.50 kHz".
        if (e.sampleText != nullptr)
            EXPECT_EQ (p->getText (range.convertTo0to1 (e.sample), 0), e.sampleText);
    }

    // The two compressor meters, looked up by the compressor's own identifier constants, must also
    // carry JUCE's meter categories so that a host can show them as an input meter and a
    // gain-reduction meter.
    EXPECT_EQ (host->tree.getParameter (Compressor::inputMeterId)->getCategory(),
               juce::AudioProcessorParameter::inputMeter);
    EXPECT_EQ (host->tree.getParameter (Compressor::reductionMeterId)->getCategory(),
               juce::AudioProcessorParameter::compressorLimiterGainReductionMeter);
}
