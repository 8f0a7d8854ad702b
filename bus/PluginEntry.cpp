// The plug-in's entry: JUCE's wrapper asks it for the processor. It lives apart from the processor's
// library so that other builds of the same processor (the editor benchmark's) can have their own.
#include "PluginProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new PluginProcessor();
}
