/*
 * Renders a golden case and compares it with a reference file. Rendering loads the built plug-in,
 * prepares it at the case's rate and block size, applies the case's display-text settings, and
 * runs the stereo short program through it block by block. The comparison finds the reference WAV
 * under the golden directory by build label and case name. It then either rewrites that file, when
 * TARVO_UPDATE_GOLDEN is exactly "1", or reads it back and reports the largest absolute sample
 * difference with its channel, sample index and time.
 */
#include "GoldenRender.h"

#include "Render.h"
#include "Signals.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

namespace PluginTests
{

std::vector<std::vector<float>> renderGolden (const PluginBuild& build, const GoldenCase& c)
{
    TarvoHost::HostedPlugin plugin (pluginPath (build));
    plugin.prepare (c.sampleRate, c.blockSize);

    // Settings go in after prepare and before any audio, in the case's order.
    for (const auto& [name, text] : c.texts)
        setText (plugin, name, text);

    // renderInBlocks works on this buffer, and the same buffer is returned as the render.
    auto audio = TarvoHost::makeSignal ("short-program", c.sampleRate, TarvoHost::shortProgramSeconds(), 2);
    TarvoHost::renderInBlocks (plugin, audio, c.blockSize);
    return audio;
}

::testing::AssertionResult matchesGolden (const PluginBuild& build, const GoldenCase& c,
                                          const std::vector<std::vector<float>>& audio, float tolerance)
{
    const auto file = std::filesystem::path (TARVO_GOLDEN_DIR) / build.label / (c.name + ".wav");

    // Only the exact value "1" writes a reference; any other value, or none, compares. An update
    // run always succeeds, so it cannot catch a regression.
    if (const char* update = std::getenv ("TARVO_UPDATE_GOLDEN"); update != nullptr && std::string (update) == "1")
    {
        std::filesystem::create_directories (file.parent_path());
        TarvoHost::writeAudioFile (file.string(), audio, c.sampleRate, 24);
        return ::testing::AssertionSuccess() << "wrote " << file;
    }

    if (! std::filesystem::exists (file))
        return ::testing::AssertionFailure() << "no reference " << file << " (TARVO_UPDATE_GOLDEN=1 writes it)";

    // Filled in by readAudioFile with the file's sample rate.
    double rate = 0.0;
    const auto reference = TarvoHost::readAudioFile (file.string(), rate);

    // Shapes are checked before the loop, which indexes the reference with the render's sizes.
    // Only the first channel's length is compared.
    if (rate != c.sampleRate || reference.size() != audio.size() || reference[0].size() != audio[0].size())
        return ::testing::AssertionFailure() << file << " has another rate, channel count or length";

    float worst = 0.0f;
    size_t worstChannel = 0, worstSample = 0;

    for (size_t channel = 0; channel < audio.size(); ++channel)
        for (size_t i = 0; i < audio[channel].size(); ++i)
        {
            const float difference = std::abs (audio[channel][i] - reference[channel][i]);

            // On equal differences, the earliest channel and sample are kept.
            if (! (difference <= worst)) // also catches NaN
            {
                worst = difference;
                worstChannel = channel;
                worstSample = i;
            }
        }

    // Example: with a tolerance of 1e-4, a worst difference of 3e-5 passes.
    if (worst <= tolerance)
        return ::testing::AssertionSuccess();

    // The time is the sample index over the rate: sample 24000 at 48000 Hz prints 0.5 s.
    return ::testing::AssertionFailure() << c.name << ": differs from " << file << " by " << worst << " at channel "
                                         << worstChannel << ", sample " << worstSample << " ("
                                         << static_cast<double> (worstSample) / c.sampleRate << " s): got "
                                         << audio[worstChannel][worstSample] << ", expected "
                                         << reference[worstChannel][worstSample];
}

} // namespace PluginTests
