#pragma once

#include "PluginProcessor.h"

#include <memory>

// The bus processor as a host prepares it: 48 kHz, blocks of 256 samples.
namespace BusTest
{
constexpr double processorRate = 48000.0;
constexpr int processorBlock = 256;

inline std::unique_ptr<PluginProcessor> preparedProcessor()
{
    auto processor = std::make_unique<PluginProcessor>();
    processor->setRateAndBufferSizeDetails (processorRate, processorBlock);
    processor->prepareToPlay (processorRate, processorBlock);
    return processor;
}

// Sets a parameter from a normalised value, as a host does.
inline void setNormalised (PluginProcessor& processor, const char* id, float value)
{
    processor.getParameterTree().getParameter (id)->setValueNotifyingHost (value);
}
} // namespace BusTest
