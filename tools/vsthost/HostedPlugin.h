#pragma once

// A VST 2 plug-in loaded from its shared object and driven only through its entry point, its effect
// record and its dispatcher, the way a DAW drives it.

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <stdexcept>
#include <string>
#include <vector>

namespace TarvoHost
{

struct LoadError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

struct ParameterInfo
{
    int index = 0;
    std::string name, text, label;
    float value = 0.0f;
    bool automatable = false;
};

// What the plug-in told the host through its callback.
struct HostEvent
{
    enum Kind
    {
        automate,
        beginEdit,
        endEdit,
        sizeWindow
    };

    Kind kind;
    int index;
    float value;
};

class HostedPlugin
{
public:
    // Throws LoadError for a file that does not load, has no entry point or yields no effect.
    explicit HostedPlugin (const std::string& path);
    ~HostedPlugin();

    HostedPlugin (const HostedPlugin&) = delete;
    HostedPlugin& operator= (const HostedPlugin&) = delete;

    AEffect& effect() noexcept { return *fx; }
    intptr_t dispatch (int opcode, int index = 0, intptr_t value = 0, void* ptr = nullptr, float opt = 0.0f);

    // Identity.
    std::string effectName();
    std::string vendor();
    std::string product();
    int vendorVersion();
    int category();
    std::string uniqueIdText() const;
    bool canDo (const std::string& what);

    // The host's own bypass request (effSetBypass); true when the plug-in takes it.
    bool setBypass (bool shouldBypass);
    // effGetTailSize: how many samples the plug-in still sounds after its input stops.
    int tailSamples();

    // Audio set-up: stops processing, applies the layout and rate, and resumes.
    void prepare (double sampleRate, int blockSize, int numChannels = 2);
    void suspend();
    bool setSpeakerArrangement (int numChannels);
    double sampleRate() const noexcept { return rate; }
    int blockSize() const noexcept { return maxBlock; }
    int numChannels() const noexcept { return channelCount; }

    // Processes in place; channels.size() must match the prepared channel count.
    void process (std::vector<float*>& channels, int numSamples);

    // Parameters.
    int numParameters() const { return fx->numParams; }
    std::string parameterName (int index);
    std::string parameterText (int index);
    std::string parameterLabel (int index);
    float parameter (int index);
    void setParameter (int index, float value);
    bool setParameterFromText (int index, const std::string& text);
    int findParameter (const std::string& name);
    std::vector<ParameterInfo> parameters();

    // State chunk.
    std::vector<std::uint8_t> getChunk();
    void setChunk (const std::vector<std::uint8_t>& chunk);
    void setChunk (const void* data, size_t size);

    // Editor.
    bool hasEditor() const { return (fx->flags & effFlagsHasEditor) != 0; }
    bool editorRect (int& width, int& height);
    bool openEditor (void* parentWindow);
    void idleEditor();
    void closeEditor();

    // Events from the plug-in's callback, in order; thread-safe.
    std::vector<HostEvent> takeEvents();
    void setSizeWindowHandler (std::function<bool (int, int)> handler);

private:
    static intptr_t callback (AEffect*, int opcode, int index, intptr_t value, void* ptr, float opt);
    intptr_t handleCallback (int opcode, int index, intptr_t value, void* ptr, float opt);
    std::string stringFromDispatch (int opcode, int index = 0);

    void* library = nullptr;
    AEffect* fx = nullptr;
    double rate = 44100.0;
    int maxBlock = 512;
    int channelCount = 2;
    bool resumed = false;
    bool editorOpen = false;

    std::mutex eventLock;
    std::vector<HostEvent> events;
    std::function<bool (int, int)> sizeWindowHandler;
};

} // namespace TarvoHost
