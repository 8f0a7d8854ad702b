#pragma once

#include <string>
#include <vector>

namespace TarvoHost
{

// Test signals, one vector per channel. A description is one of
//   sine:FREQ:DB   sweep:F0:F1:DB   bursts:FREQ:DB   noise:DB   silence   program   short-program
// where "program" is a fixed sequence (sweep, tone bursts, silence, full-scale sine) used for demo
// renders, and "short-program" the same sequence in 1.8 s, for reference renders kept in the tests.
// Throws std::invalid_argument for a description it does not know.
std::vector<std::vector<float>> makeSignal (const std::string& description, double sampleRate, double seconds,
                                            int numChannels);

// The lengths in seconds of "program" and "short-program" (other signals take the length they are
// asked for).
double programSeconds();
double shortProgramSeconds();

} // namespace TarvoHost
