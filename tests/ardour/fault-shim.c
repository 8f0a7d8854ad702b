/* A plug-in with one fault in it, for ardour-check.sh's self-test: this VST 2 library loads the real
   plug-in (its path is the build flag TARVO_WRAPPED), hands the host that plug-in's effect with its
   dispatcher and process callback wrapped, and breaks the one thing that TARVO_FAULT names:

     crash-at-close   a segmentation fault when the host closes an effect after audio has gone through
                      it (a scanner, which processes nothing, gets through)
     silent           every output silent
     right-silent     the right output silent
     nan              a NaN in every block of the left output
     ignore-chunk     the state chunk that the host hands back is dropped
     hang             the process call never returns once audio has gone through

   Without TARVO_FAULT it passes everything through. */
#include <dlfcn.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#include <pluginterfaces/fst/fst.h>

#ifndef TARVO_WRAPPED
#error "build with -DTARVO_WRAPPED='\"/path/to/plug-in.so\"'"
#endif

typedef AEffect* (*EntryPoint) (audioMasterCallback);

enum Fault
{
    none,
    crashAtClose,
    silent,
    rightSilent,
    notANumber,
    ignoreChunk,
    hang
};

static const struct
{
    const char* name;
    enum Fault fault;
} faults[] = {
    {"crash-at-close", crashAtClose}, {"silent", silent}, {"right-silent", rightSilent}, {"nan", notANumber},
    {"ignore-chunk", ignoreChunk}, {"hang", hang},
};

static enum Fault fault = none;
static AEffectDispatcherProc realDispatcher;
static AEffectProcessProc realProcessReplacing;
static volatile int processedAudio;

static t_fstPtrInt dispatcher (AEffect* effect, int opcode, int index, t_fstPtrInt value, void* const ptr,
                               float opt)
{
    if (fault == crashAtClose && opcode == effClose && processedAudio)
    {
        volatile int* volatile nowhere = 0;
        *nowhere = 1;
    }
    if (fault == ignoreChunk && opcode == effSetChunk)
        return 0;
    return realDispatcher (effect, opcode, index, value, ptr, opt);
}

static void processReplacing (AEffect* effect, float** inputs, float** outputs, int frames)
{
    if (fault == hang && processedAudio)
        for (;;)
            sleep (1);

    realProcessReplacing (effect, inputs, outputs, frames);
    processedAudio = 1;

    if (fault == silent)
        for (int channel = 0; channel < effect->numOutputs; ++channel)
            memset (outputs[channel], 0, sizeof (float) * (size_t) frames);
    else if (fault == rightSilent && effect->numOutputs > 1)
        memset (outputs[1], 0, sizeof (float) * (size_t) frames);
    else if (fault == notANumber && frames > 0)
        outputs[0][0] = NAN;
}

__attribute__ ((visibility ("default"))) AEffect* VSTPluginMain (audioMasterCallback host)
{
    const char* name = getenv ("TARVO_FAULT");
    if (name != 0 && *name != 0)
    {
        size_t i = 0;
        while (i < sizeof (faults) / sizeof (faults[0]) && strcmp (faults[i].name, name) != 0)
            ++i;
        if (i == sizeof (faults) / sizeof (faults[0]))
        {
            fprintf (stderr, "fault-shim: no fault called %s\n", name);
            return 0;
        }
        fault = faults[i].fault;
    }

    void* library = dlopen (TARVO_WRAPPED, RTLD_NOW | RTLD_LOCAL);
    EntryPoint entry = library != 0 ? (EntryPoint) dlsym (library, "VSTPluginMain") : 0;
    if (entry == 0)
    {
        fprintf (stderr, "fault-shim: cannot load %s: %s\n", TARVO_WRAPPED, dlerror());
        return 0;
    }

    AEffect* effect = entry (host);
    if (effect != 0)
    {
        /* Every effect of one plug-in shares its callbacks. */
        realDispatcher = effect->dispatcher;
        realProcessReplacing = effect->processReplacing;
        effect->dispatcher = dispatcher;
        effect->processReplacing = processReplacing;
    }
    return effect;
}
