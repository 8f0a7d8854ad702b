// The bus plug-in with the empty panel that the frame showed before the bus editor existed: the
// editor benchmark's measure of what the frame alone costs.
#include "PluginProcessor.h"

#include "framework/editor/TopLevelEditor.h"

namespace
{
struct BlankPanel : Tessark::AudioProcessorEditor
{
    explicit BlankPanel (Tessark::AudioProcessor& processor)
        : Tessark::AudioProcessorEditor (processor)
    {
        setSize (830, 350);
    }
};

struct BlankPanelProcessor : PluginProcessor
{
    juce::AudioProcessorEditor* createEditor() override
    {
        return new Tessark::TopLevelEditor (new BlankPanel (*this), false);
    }
};
} // namespace

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new BlankPanelProcessor();
}
