// Entry point of the module benchmarks: their parameter trees need JUCE's message side, as in
// the plug-ins.
#include "BenchMain.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <utility>
#include <vector>

namespace BenchMain
{
namespace
{
struct Steps
{
    std::function<void()> beforeJuce, afterBenchmarks;
};

// Filled while the programs' static objects are made, before main.
std::vector<Steps>& registered()
{
    static std::vector<Steps> steps;
    return steps;
}
} // namespace

Hooks::Hooks (std::function<void()> beforeJuce, std::function<void()> afterBenchmarks)
{
    registered().push_back ({std::move (beforeJuce), std::move (afterBenchmarks)});
}
} // namespace BenchMain

int main (int argc, char** argv)
{
    for (const auto& steps : BenchMain::registered())
        if (steps.beforeJuce)
            steps.beforeJuce();

    juce::ScopedJuceInitialiser_GUI juce;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    for (const auto& steps : BenchMain::registered())
        if (steps.afterBenchmarks)
            steps.afterBenchmarks();

    return 0;
}
