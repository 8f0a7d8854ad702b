/*
 * Moves audio between WAV files, byte files and a hosted plug-in. renderInBlocks runs channel
 * vectors through the plug-in in place. readAudioFile and writeAudioFile convert between JUCE
 * readers or writers and one float vector per channel. readBytes and writeBytes carry raw files
 * such as state chunks. Each failure to open or create a file throws std::runtime_error.
 */
#include "Render.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace TarvoHost
{

void renderInBlocks (HostedPlugin& plugin, std::vector<std::vector<float>>& audio, int blockSize)
{
    // With no channels there is nothing to process; otherwise every channel is assumed to be as
    // long as the first.
    if (audio.empty())
        return;

    const size_t length = audio[0].size();
    std::vector<float*> pointers (audio.size());

    // blockSize must be at least 1 or start never advances; a 1000-sample signal in blocks of 512
    // goes out as 512, then 488.
    for (size_t start = 0; start < length; start += static_cast<size_t> (blockSize))
    {
        const auto count = std::min (static_cast<size_t> (blockSize), length - start);

        // Each pointer moves to the block's start in its channel, so the plug-in's output replaces
        // the input.
        for (size_t channel = 0; channel < audio.size(); ++channel)
            pointers[channel] = audio[channel].data() + start;

        plugin.process (pointers, static_cast<int> (count));
    }
}

std::vector<std::vector<float>> readAudioFile (const std::string& path, double& sampleRate)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    std::unique_ptr<juce::AudioFormatReader> reader (
        formats.createReaderFor (juce::File::getCurrentWorkingDirectory().getChildFile (path)));

    if (reader == nullptr)
        throw std::runtime_error ("cannot read audio file " + path);

    sampleRate = reader->sampleRate;
    const auto length = static_cast<int> (reader->lengthInSamples);
    juce::AudioBuffer<float> buffer (static_cast<int> (reader->numChannels), length);
    reader->read (&buffer, 0, length, 0, true, true);

    std::vector<std::vector<float>> audio (static_cast<size_t> (buffer.getNumChannels()));

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        audio[static_cast<size_t> (channel)].assign (buffer.getReadPointer (channel),
                                                     buffer.getReadPointer (channel) + length);

    return audio;
}

void writeAudioFile (const std::string& path, const std::vector<std::vector<float>>& audio, double sampleRate,
                     int bitsPerSample)
{
    const juce::File file = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    // A FileOutputStream appends to an existing file, so the old file is deleted first.
    file.deleteFile();

    auto stream = std::make_unique<juce::FileOutputStream> (file);

    if (! stream->openedOk())
        throw std::runtime_error ("cannot write " + path);

    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (stream.get(), sampleRate, static_cast<unsigned> (audio.size()), bitsPerSample, {}, 0));

    if (writer == nullptr)
        throw std::runtime_error ("cannot write " + path);

    // Released only after the writer exists; if creation failed, the unique_ptr still owns the
    // stream and frees it at the throw.
    stream.release(); // the writer owns it now

    std::vector<const float*> pointers;

    for (const auto& channel : audio)
        pointers.push_back (channel.data());

    // The sample count is the first channel's length; with no channels nothing is written.
    writer->writeFromFloatArrays (pointers.data(), static_cast<int> (pointers.size()),
                                  audio.empty() ? 0 : static_cast<int> (audio[0].size()));
}

std::vector<std::uint8_t> readBytes (const std::string& path)
{
    std::ifstream in (path, std::ios::binary);

    if (! in)
        throw std::runtime_error ("cannot read " + path);

    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

void writeBytes (const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::ofstream out (path, std::ios::binary);

    if (! out)
        throw std::runtime_error ("cannot write " + path);

    out.write (reinterpret_cast<const char*> (bytes.data()), static_cast<std::streamsize> (bytes.size()));
}

} // namespace TarvoHost
