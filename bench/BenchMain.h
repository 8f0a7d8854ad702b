#pragma once

#include <functional>

namespace BenchMain
{
// A program's own steps around the shared main, declared once at namespace scope: `beforeJuce` runs
// before JUCE's message side starts, `afterBenchmarks` after the last benchmark while JUCE is still
// up (windows and OpenGL contexts must go before it shuts down). Either may be empty.
struct Hooks
{
    Hooks (std::function<void()> beforeJuce, std::function<void()> afterBenchmarks);
};
} // namespace BenchMain
