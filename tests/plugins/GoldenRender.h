#pragma once

#include "PluginTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace PluginTests
{

// One reference render: the short test program through the plug-in at one rate with one setting.
struct GoldenCase
{
    std::string name; // file stem under tests/golden/<plug-in>/
    double sampleRate;
    int blockSize;
    // Parameters by host name, set from their display texts (as a user types them) before rendering.
    std::vector<std::pair<std::string, std::string>> texts;
};

// The output of the short program ("short-program" of our host's signals), stereo.
std::vector<std::vector<float>> renderGolden (const PluginBuild& build, const GoldenCase& c);

// Compares a render with its checked-in reference (24-bit WAV), sample by sample within the
// tolerance. With TARVO_UPDATE_GOLDEN=1 in the environment the reference is written instead; do that
// only on purpose, after checking the new output against the expected figures.
::testing::AssertionResult matchesGolden (const PluginBuild& build, const GoldenCase& c,
                                          const std::vector<std::vector<float>>& audio, float tolerance);

} // namespace PluginTests
