/*
 * Loads a VST 2 shared object with dlopen, finds its entry point, and then drives the effect only
 * through the dispatcher and the effect record's function pointers. The plug-in's calls back to
 * the host all enter a static callback, which finds the owning instance via the effect record's
 * user field, or via a thread-local pointer while the constructor is still running. There they are
 * answered or recorded as HostEvents under a mutex, because they can come from both the editor
 * thread and a processing thread. The processing state follows prepare and suspend: prepare always
 * suspends first, then applies the layout, rate and block size before resuming, and the destructor
 * suspends before closing.
 */
#include "HostedPlugin.h"

#include "GraphicsDriver.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace TarvoHost
{

namespace
{
using EntryPoint = AEffect* (*) (audioMasterCallback);

// The plug-in calls back before its effect record exists, so the instance being created is kept here.
thread_local HostedPlugin* pluginBeingLoaded = nullptr;

// Each string query writes into a buffer of this size on the stack.
constexpr int textBufferSize = 256; // far more than any plug-in writes for a name or label

} // namespace

HostedPlugin::HostedPlugin (const std::string& path)
{
    keepGraphicsDriverResident();

    // RTLD_NOW resolves every symbol at load time, so a missing symbol surfaces here as a
    // LoadError rather than during later use.
    library = dlopen (path.c_str(), RTLD_NOW | RTLD_LOCAL);

    if (library == nullptr)
    {
        const char* why = dlerror();
        throw LoadError ("cannot load " + path + ": " + (why != nullptr ? why : "unknown error"));
    }

    auto entry = reinterpret_cast<EntryPoint> (dlsym (library, "VSTPluginMain"));

    if (entry == nullptr)
        entry = reinterpret_cast<EntryPoint> (dlsym (library, "main"));

    if (entry == nullptr)
    {
        dlclose (library);
        throw LoadError (path + " exports neither VSTPluginMain nor main");
    }

    // The plug-in may call the host from inside its entry point, before fx exists, so callback
    // finds this instance through the thread-local pointer.
    pluginBeingLoaded = this;
    fx = entry (&HostedPlugin::callback);
    pluginBeingLoaded = nullptr;

    if (fx == nullptr || fx->magic != kEffectMagic)
    {
        dlclose (library);
        throw LoadError (path + ": the entry point returned no effect");
    }

    // Setting user before effOpen means every later callback resolves to this instance through the
    // effect record.
    fx->user = this;
    dispatch (effOpen);
}

HostedPlugin::~HostedPlugin()
{
    // Shutdown order: close the editor, stop processing, close the effect, and only then unload
    // the code it runs from.
    if (editorOpen)
        closeEditor();

    suspend();
    dispatch (effClose);
    dlclose (library);
}

intptr_t HostedPlugin::dispatch (int opcode, int index, intptr_t value, void* ptr, float opt)
{
    return fx->dispatcher (fx, opcode, index, value, ptr, opt);
}

intptr_t HostedPlugin::callback (AEffect* effect, int opcode, int index, intptr_t value, void* ptr, float opt)
{
    auto* host = effect != nullptr && effect->user != nullptr ? static_cast<HostedPlugin*> (effect->user)
                                                               : pluginBeingLoaded;

    // The version is answered even when no host instance can be found.
    if (opcode == audioMasterVersion)
        return kVstVersion;

    return host != nullptr ? host->handleCallback (opcode, index, value, ptr, opt) : 0;
}

intptr_t HostedPlugin::handleCallback (int opcode, int index, intptr_t value, void* ptr, float opt)
{
    auto record = [this] (HostEvent event)
    {
        const std::lock_guard<std::mutex> lock (eventLock);
        events.push_back (event);
    };

    switch (opcode)
    {
        // Automation keeps the new value, which arrives in opt; begin and end edits carry only the
        // parameter index.
        case audioMasterAutomate: record ({ HostEvent::automate, index, opt }); return 0;
        case audioMasterBeginEdit: record ({ HostEvent::beginEdit, index, 0.0f }); return 0;
        case audioMasterEndEdit: record ({ HostEvent::endEdit, index, 0.0f }); return 0;
        // The stored rate is truncated to an integer, so 44100.0 returns 44100.
        case audioMasterGetSampleRate: return static_cast<intptr_t> (rate);
        case audioMasterGetBlockSize: return maxBlock;
        case audioMasterGetCurrentProcessLevel: return kVstProcessLevelRealtime;
        case audioMasterGetVendorString: std::strcpy (static_cast<char*> (ptr), "Tessark Sonics"); return 1;
        case audioMasterGetProductString: std::strcpy (static_cast<char*> (ptr), "tarvo-vsthost"); return 1;
        case audioMasterGetVendorVersion: return 1;
        case audioMasterCanDo:
        {
            const std::string what = ptr != nullptr ? static_cast<const char*> (ptr) : "";
            // Of all the capabilities a plug-in might ask about, only sizeWindow is claimed.
            return what == "sizeWindow" ? 1 : 0;
        }
        case audioMasterSizeWindow:
        {
            // Here the width arrives in index and the height in value. The event is recorded even
            // when no handler is set, and the plug-in is told 1 only when the handler accepts the
            // new size.
            record ({ HostEvent::sizeWindow, index, static_cast<float> (value) });
            return sizeWindowHandler != nullptr && sizeWindowHandler (index, static_cast<int> (value)) ? 1 : 0;
        }
        default: return 0;
    }
}

std::string HostedPlugin::stringFromDispatch (int opcode, int index)
{
    char text[textBufferSize] = {};
    dispatch (opcode, index, 0, text);
    // The last byte is forced to the terminator, so a plug-in that fills the whole buffer still
    // yields a bounded string.
    text[textBufferSize - 1] = 0;
    return text;
}

std::string HostedPlugin::effectName()
{
    return stringFromDispatch (effGetEffectName);
}

std::string HostedPlugin::vendor()
{
    return stringFromDispatch (effGetVendorString);
}

std::string HostedPlugin::product()
{
    return stringFromDispatch (effGetProductString);
}

int HostedPlugin::vendorVersion()
{
    return static_cast<int> (dispatch (effGetVendorVersion));
}

int HostedPlugin::category()
{
    return static_cast<int> (dispatch (effGetPlugCategory));
}

std::string HostedPlugin::uniqueIdText() const
{
    const auto id = static_cast<std::uint32_t> (fx->uniqueID);
    std::string text;

    // Emits the four bytes of the ID from the most significant down, so 0x41424344 reads "ABCD".
    // Zero bytes are kept as characters.
    for (int shift = 24; shift >= 0; shift -= 8)
        text += static_cast<char> ((id >> shift) & 0xff);

    return text;
}

bool HostedPlugin::canDo (const std::string& what)
{
    return dispatch (effCanDo, 0, 0, const_cast<char*> (what.c_str())) > 0;
}

bool HostedPlugin::setBypass (bool shouldBypass)
{
    return dispatch (effSetBypass, 0, shouldBypass ? 1 : 0) != 0;
}

int HostedPlugin::tailSamples()
{
    return static_cast<int> (dispatch (effGetTailSize));
}

//==============================================================================
void HostedPlugin::suspend()
{
    // Only a resumed plug-in is stopped, so repeated calls and the destructor's call are harmless.
    if (resumed)
    {
        // Processing is stopped before the mains are switched off, the reverse of the order in
        // prepare.
        dispatch (effStopProcess);
        dispatch (effMainsChanged, 0, 0);
        resumed = false;
    }
}

bool HostedPlugin::setSpeakerArrangement (int numChannels)
{
    VstSpeakerArrangement in {}, out {};

    for (auto* arrangement : { &in, &out })
    {
        // One channel is set up as mono and any other count as stereo, with the first speaker on
        // the left and the rest on the right.
        arrangement->type = numChannels == 1 ? kSpeakerArrMono : kSpeakerArrStereo;
        arrangement->numChannels = numChannels;

        for (int i = 0; i < numChannels; ++i)
            arrangement->speakers[i].type = numChannels == 1 ? kSpeakerM : (i == 0 ? kSpeakerL : kSpeakerR);
    }

    return dispatch (effSetSpeakerArrangement, 0, reinterpret_cast<intptr_t> (&in), &out) != 0;
}

void HostedPlugin::prepare (double sampleRate, int blockSize, int numChannels)
{
    suspend();

    rate = sampleRate;
    maxBlock = blockSize;
    channelCount = numChannels;

    // Stereo is assumed as the default layout, so an arrangement is only requested for other
    // channel counts. A refusal throws after the new rate, block and channel count are stored,
    // leaving the plug-in suspended.
    if (numChannels != 2 && ! setSpeakerArrangement (numChannels))
        throw std::runtime_error ("the plug-in refused " + std::to_string (numChannels) + " channels");

    dispatch (effSetSampleRate, 0, 0, nullptr, static_cast<float> (sampleRate));
    dispatch (effSetBlockSize, 0, blockSize);
    // Switching the mains on and then starting processing follow the new rate and block size.
    dispatch (effMainsChanged, 0, 1);
    dispatch (effStartProcess);
    resumed = true;
}

void HostedPlugin::process (std::vector<float*>& channels, int numSamples)
{
    // Like most hosts, hand the plug-in the same buffers for input and output.
    fx->processReplacing (fx, channels.data(), channels.data(), numSamples);
}

//==============================================================================
std::string HostedPlugin::parameterName (int index)
{
    return stringFromDispatch (effGetParamName, index);
}

std::string HostedPlugin::parameterText (int index)
{
    return stringFromDispatch (effGetParamDisplay, index);
}

std::string HostedPlugin::parameterLabel (int index)
{
    return stringFromDispatch (effGetParamLabel, index);
}

float HostedPlugin::parameter (int index)
{
    return fx->getParameter (fx, index);
}

void HostedPlugin::setParameter (int index, float value)
{
    fx->setParameter (fx, index, value);
}

bool HostedPlugin::setParameterFromText (int index, const std::string& text)
{
    return dispatch (effString2Parameter, index, 0, const_cast<char*> (text.c_str())) != 0;
}

int HostedPlugin::findParameter (const std::string& name)
{
    // Scans the parameters in index order and returns the first exact name match, or -1 when
    // nothing matches.
    for (int i = 0; i < numParameters(); ++i)
        if (parameterName (i) == name)
            return i;

    return -1;
}

std::vector<ParameterInfo> HostedPlugin::parameters()
{
    std::vector<ParameterInfo> list;

    for (int i = 0; i < numParameters(); ++i)
        list.push_back ({ i, parameterName (i), parameterText (i), parameterLabel (i), parameter (i),
                          dispatch (effCanBeAutomated, i) != 0 });

    return list;
}

//==============================================================================
std::vector<std::uint8_t> HostedPlugin::getChunk()
{
    void* data = nullptr;
    const auto size = dispatch (effGetChunk, 0, 0, &data);

    // The plug-in owns its chunk buffer, so the bytes are copied out; a null pointer or a size of
    // 0 or less gives an empty vector.
    if (data == nullptr || size <= 0)
        return {};

    const auto* bytes = static_cast<const std::uint8_t*> (data);
    return { bytes, bytes + size };
}

void HostedPlugin::setChunk (const std::vector<std::uint8_t>& chunk)
{
    setChunk (chunk.data(), chunk.size());
}

void HostedPlugin::setChunk (const void* data, size_t size)
{
    // Hosts hand over a buffer they own; copy so the plug-in never reads past what we promise.
    std::vector<std::uint8_t> copy (static_cast<const std::uint8_t*> (data),
                                    static_cast<const std::uint8_t*> (data) + size);
    // An empty chunk is passed as a null pointer with a size of 0.
    dispatch (effSetChunk, 0, static_cast<intptr_t> (size), copy.empty() ? nullptr : copy.data());
}

//==============================================================================
bool HostedPlugin::editorRect (int& width, int& height)
{
    // The rectangle belongs to the plug-in. Only its extent is used, so for example a rectangle
    // from 10 to 410 gives a width of 400.
    ERect* rect = nullptr;
    dispatch (effEditGetRect, 0, 0, &rect);

    if (rect == nullptr)
        return false;

    width = rect->right - rect->left;
    height = rect->bottom - rect->top;
    return true;
}

bool HostedPlugin::openEditor (void* parentWindow)
{
    // The result is kept so that the destructor knows whether the editor still needs closing.
    editorOpen = dispatch (effEditOpen, 0, 0, parentWindow) != 0;
    return editorOpen;
}

void HostedPlugin::idleEditor()
{
    dispatch (effEditIdle);
}

void HostedPlugin::closeEditor()
{
    dispatch (effEditClose);
    editorOpen = false;
}

std::vector<HostEvent> HostedPlugin::takeEvents()
{
    const std::lock_guard<std::mutex> lock (eventLock);
    // Swapping the vector out under the lock returns the events in arrival order and leaves the
    // queue empty for the next call.
    return std::exchange (events, {});
}

void HostedPlugin::setSizeWindowHandler (std::function<bool (int, int)> handler)
{
    sizeWindowHandler = std::move (handler);
}

} // namespace TarvoHost
