/*
 * Generates test signals from colon-separated descriptions such as "sine:1000:-6". makeSignal
 * splits the text, reads its numbers, lets one append helper write a mono signal and copies it to
 * every channel. Each helper counts time from its own sample zero, so each segment of "program"
 * starts at phase zero, and noise repeats the same sequence every time.
 */
#include "Signals.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <stdexcept>

namespace TarvoHost
{

namespace
{
constexpr double twoPi = 6.283185307179586476925286766559;

float gainFromDb (double db)
{
    // Decibels to linear gain: -6 dB gives about 0.501, -12 dB about 0.251.
    return static_cast<float> (std::pow (10.0, db / 20.0));
}

std::vector<std::string> split (const std::string& text)
{
    std::vector<std::string> parts;
    std::stringstream stream (text);
    std::string part;

    // An empty text yields no parts, and a trailing ':' adds no empty part.
    while (std::getline (stream, part, ':'))
        parts.push_back (part);

    return parts;
}

double number (const std::vector<std::string>& parts, size_t index, const std::string& description)
{
    if (index >= parts.size())
        throw std::invalid_argument ("missing a value in signal '" + description + "'");

    size_t used = 0;
    // stod throws when the text does not start with a number; the check below also rejects
    // trailing characters, as in "1000Hz".
    const double value = std::stod (parts[index], &used);

    if (used != parts[index].size())
        throw std::invalid_argument ("not a number: '" + parts[index] + "'");

    return value;
}

void appendSine (std::vector<float>& out, double rate, double seconds, double frequency, float gain)
{
    const auto count = static_cast<size_t> (seconds * rate);

    for (size_t i = 0; i < count; ++i)
        out.push_back (gain * static_cast<float> (std::sin (twoPi * frequency * static_cast<double> (i) / rate)));
}

// Exponential sweep, so every octave gets the same time.
void appendSweep (std::vector<float>& out, double rate, double seconds, double f0, double f1, float gain)
{
    const auto count = static_cast<size_t> (seconds * rate);
    const double k = std::log (f1 / f0);

    for (size_t i = 0; i < count; ++i)
    {
        const double t = static_cast<double> (i) / rate;
        // The integral of the frequency f0·exp(k·t/seconds), which runs from f0 to f1 over the
        // signal; 20 Hz to 20 kHz in 2 s spends about 0.2 s per octave.
        const double phase = twoPi * f0 * seconds / k * (std::exp (t / seconds * k) - 1.0);
        out.push_back (gain * static_cast<float> (std::sin (phase)));
    }
}

void appendBursts (std::vector<float>& out, double rate, double seconds, double frequency, float gain)
{
    const auto count = static_cast<size_t> (seconds * rate);
    // At 48000 Hz half is 12000 samples: samples 0..11999 sound, 12000..23999 are silent, and so
    // on every 250 ms.
    const auto half = static_cast<size_t> (0.25 * rate);

    for (size_t i = 0; i < count; ++i)
    {
        const bool on = (i / half) % 2 == 0;
        out.push_back (on ? gain * static_cast<float> (std::sin (twoPi * frequency * static_cast<double> (i) / rate))
                          : 0.0f);
    }
}

void appendNoise (std::vector<float>& out, double rate, double seconds, float gain)
{
    const auto count = static_cast<size_t> (seconds * rate);
    // A fixed seed, so every render produces the same noise.
    std::uint32_t state = 0x12345678u;

    for (size_t i = 0; i < count; ++i)
    {
        state = state * 1664525u + 1013904223u;
        // The state's top 24 bits, 0..16777215, divided by 2^23 span 0..2, then shift to -1..1.
        out.push_back (gain * (static_cast<float> (state >> 8) / 8388608.0f - 1.0f));
    }
}
} // namespace

double programSeconds()
{
    // Must match the segments in makeSignal's "program" branch: 2 + 1 + 0.5 + 1 = 4.5 s; the short
    // one below gives 1.8 s.
    return 2.0 + 1.0 + 0.5 + 1.0;
}

double shortProgramSeconds()
{
    return 0.6 + 0.4 + 0.2 + 0.6;
}

std::vector<std::vector<float>> makeSignal (const std::string& description, double rate, double seconds,
                                            int numChannels)
{
    const auto parts = split (description);
    std::vector<float> mono;

    if (parts.empty())
        throw std::invalid_argument ("empty signal");

    const auto& kind = parts[0];

    if (kind == "sine")
        appendSine (mono, rate, seconds, number (parts, 1, description), gainFromDb (number (parts, 2, description)));
    else if (kind == "sweep")
        appendSweep (mono, rate, seconds, number (parts, 1, description), number (parts, 2, description),
                     gainFromDb (number (parts, 3, description)));
    else if (kind == "bursts")
        appendBursts (mono, rate, seconds, number (parts, 1, description),
                      gainFromDb (number (parts, 2, description)));
    else if (kind == "noise")
        appendNoise (mono, rate, seconds, gainFromDb (number (parts, 1, description)));
    else if (kind == "silence")
        mono.assign (static_cast<size_t> (seconds * rate), 0.0f);
    else if (kind == "program" || kind == "short-program")
    {
        // The requested seconds are ignored here; at 48000 Hz "program" is 96000 + 48000 + 24000 +
        // 48000 = 216000 samples, ending with a full-scale sine.
        const bool full = kind == "program";
        appendSweep (mono, rate, full ? 2.0 : 0.6, 20.0, 20000.0, gainFromDb (-12.0));
        appendBursts (mono, rate, full ? 1.0 : 0.4, 1000.0, gainFromDb (-6.0));
        mono.insert (mono.end(), static_cast<size_t> ((full ? 0.5 : 0.2) * rate), 0.0f);
        appendSine (mono, rate, full ? 1.0 : 0.6, 1000.0, 1.0f);
    }
    else
        throw std::invalid_argument ("unknown signal '" + description + "'");

    // Each channel is a full copy of the mono signal; zero channels gives an empty result.
    std::vector<std::vector<float>> channels (static_cast<size_t> (numChannels), mono);

    // A slightly different right channel, so that channel mix-ups show.
    if (numChannels > 1 && kind != "silence")
        for (auto& sample : channels[1])
            sample *= 0.9f;

    return channels;
}

} // namespace TarvoHost
