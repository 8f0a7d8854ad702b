#pragma once

#include "HostedPlugin.h"

#include <string>
#include <vector>

namespace TarvoHost
{

// Runs the audio through the plug-in in place, in blocks of at most the prepared block size.
void renderInBlocks (HostedPlugin& plugin, std::vector<std::vector<float>>& audio, int blockSize);

// WAV files: read any format JUCE reads; write 32-bit float, or 16- or 24-bit integer samples.
std::vector<std::vector<float>> readAudioFile (const std::string& path, double& sampleRate);
void writeAudioFile (const std::string& path, const std::vector<std::vector<float>>& audio, double sampleRate,
                     int bitsPerSample = 32);

std::vector<std::uint8_t> readBytes (const std::string& path);
void writeBytes (const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace TarvoHost
