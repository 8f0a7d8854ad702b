// tarvo-vsthost: loads a VST 2 plug-in from its shared object and drives it as a DAW would.

#include "EditorSession.h"
#include "HostedPlugin.h"
#include "Render.h"
#include "Signals.h"

#include <chrono>
#include <cstdio>
#include <iomanip>
#include <iostream>
#include <map>

using namespace TarvoHost;

namespace
{
// Printed after every argument error and unknown command. --signal also accepts "short-program",
// which makeSignal handles with its own fixed length.
const char* usage = R"(usage: tarvo-vsthost COMMAND PLUGIN.so [options]

commands:
  info      print the identity, the editor's size and every parameter (index, name, text, label)
  render    process audio and write it as a 32-bit float WAV file
  editor    open the editor in an X11 window, run it, optionally save a screenshot

options:
  --rate HZ              sample rate (default 48000, or the input file's rate)
  --block N              block size (default 512)
  --channels N           1 or 2 (default 2)
  --set P=VALUE          set parameter P (name or index) to a normalised value
  --set-text P=TEXT      set parameter P from a display text
  --load-state FILE      restore a state chunk before anything else
  --save-state FILE      save the state chunk at the end
  --print-parameters     print the parameter table at the end (render, editor)
render:
  --in FILE              audio to process
  --signal DESCRIPTION   or a generated signal: sine:HZ:DB, sweep:F0:F1:DB, bursts:HZ:DB,
                         noise:DB, silence, program
  --seconds S            length of a generated signal (default 2; program has its own)
  --out FILE             where to write the result
editor:
  --seconds S            how long to keep the editor open (default 2)
  --screenshot FILE      PNG of the window just before it closes
  --audio                process a sine on another thread while the editor is open
  --open-anyway          without an X display, open the editor all the same (with no parent
                         window, as a validator run without a display does), then close it and
                         fail
)";

struct Options
{
    std::string command, plugin;
    // 0 means no --rate was given: render then uses the input file's rate or 48000, and editor
    // uses 48000.
    double rate = 0.0;
    int block = 512;
    int channels = 2;
    // Pairs of parameter name-or-index and value, in command-line order for applySettings.
    std::vector<std::pair<std::string, std::string>> values, texts;
    std::string loadState, saveState, in, signal, out, screenshot;
    double seconds = 2.0;
    bool printParameters = false, audio = false, openAnyway = false;
};

// argv[1] is the command and argv[2] the plug-in path; options follow. A repeated option overrides
// the earlier one, except --set and --set-text, which accumulate. Failures of std::stod and
// std::stoi propagate too, so main answers any malformed argument with the usage text and exit
// code 2.
Options parse (int argc, char** argv)
{
    if (argc < 3)
        throw std::invalid_argument ("missing command or plug-in");

    Options options;
    options.command = argv[1];
    options.plugin = argv[2];

    // Returns the argument after option i and advances i past it, so the loop resumes at the next
    // option.
    auto next = [&] (int& i) -> std::string
    {
        if (i + 1 >= argc)
            throw std::invalid_argument (std::string ("missing value after ") + argv[i]);
        return argv[++i];
    };

    auto assignment = [] (const std::string& text)
    {
        const auto equals = text.find ('=');

        if (equals == std::string::npos)
            throw std::invalid_argument ("expected P=VALUE, got '" + text + "'");

        // Splits at the first '=', so "Mix=a=b" gives the name "Mix" and the value "a=b".
        return std::make_pair (text.substr (0, equals), text.substr (equals + 1));
    };

    for (int i = 3; i < argc; ++i)
    {
        const std::string arg = argv[i];

        if (arg == "--rate")
            options.rate = std::stod (next (i));
        else if (arg == "--block")
            options.block = std::stoi (next (i));
        else if (arg == "--channels")
            options.channels = std::stoi (next (i));
        else if (arg == "--set")
            options.values.push_back (assignment (next (i)));
        else if (arg == "--set-text")
            options.texts.push_back (assignment (next (i)));
        else if (arg == "--load-state")
            options.loadState = next (i);
        else if (arg == "--save-state")
            options.saveState = next (i);
        else if (arg == "--in")
            options.in = next (i);
        else if (arg == "--signal")
            options.signal = next (i);
        else if (arg == "--out")
            options.out = next (i);
        else if (arg == "--seconds")
            options.seconds = std::stod (next (i));
        else if (arg == "--screenshot")
            options.screenshot = next (i);
        else if (arg == "--print-parameters")
            options.printParameters = true;
        else if (arg == "--audio")
            options.audio = true;
        else if (arg == "--open-anyway")
            options.openAnyway = true;
        else
            throw std::invalid_argument ("unknown option " + arg);
    }

    // Checked after the loop, so option order does not matter; renderInBlocks needs a block of at
    // least 1.
    if (options.block < 1 || options.block > 65536)
        throw std::invalid_argument ("block size out of range");

    if (options.channels != 1 && options.channels != 2)
        throw std::invalid_argument ("channels must be 1 or 2");

    return options;
}

// A name match is tried first, so a parameter whose name reads as a number resolves by name.
// Otherwise the whole text must be a decimal index in range. "12abc" stops after two characters
// and fails, and text that stoi cannot read leaves used at 0 and fails.
int parameterIndex (HostedPlugin& plugin, const std::string& nameOrIndex)
{
    const int byName = plugin.findParameter (nameOrIndex);

    if (byName >= 0)
        return byName;

    size_t used = 0;
    int index = -1;

    try
    {
        index = std::stoi (nameOrIndex, &used);
    }
    catch (const std::exception&)
    {
    }

    if (used != nameOrIndex.size() || index < 0 || index >= plugin.numParameters())
        throw std::invalid_argument ("no parameter '" + nameOrIndex + "'");

    return index;
}

// The state chunk is restored first, then normalised values, then display texts, so a later
// setting overrides an earlier one for the same parameter. A value that stof cannot read throws,
// giving exit code 1.
void applySettings (HostedPlugin& plugin, const Options& options)
{
    if (! options.loadState.empty())
        plugin.setChunk (readBytes (options.loadState));

    for (const auto& [name, value] : options.values)
        plugin.setParameter (parameterIndex (plugin, name), std::stof (value));

    for (const auto& [name, text] : options.texts)
        plugin.setParameterFromText (parameterIndex (plugin, name), text);
}

void printParameters (HostedPlugin& plugin)
{
    std::cout << "parameters: " << plugin.numParameters() << "\n";

    // Each row switches to std::left for the name, text and label columns and back to std::right
    // for the value; setw covers only the next item.
    for (const auto& p : plugin.parameters())
        std::cout << "  " << std::setw (3) << p.index << "  " << std::left << std::setw (34) << p.name
                  << std::setw (14) << p.text << std::setw (8) << p.label << std::right << std::fixed
                  << std::setprecision (4) << p.value << (p.automatable ? "" : "  (not automatable)") << "\n";
}

// The shared end of every command: the optional table, then the state chunk, saved after
// everything else has run.
void finish (HostedPlugin& plugin, const Options& options)
{
    if (options.printParameters)
        printParameters (plugin);

    if (! options.saveState.empty())
    {
        const auto chunk = plugin.getChunk();
        writeBytes (options.saveState, chunk);
        std::cout << "state: " << chunk.size() << " bytes to " << options.saveState << "\n";
    }
}

// Prints the identity, flags and bus counts of the loaded plug-in; prepare is never called.
int info (HostedPlugin& plugin, const Options& options)
{
    auto& fx = plugin.effect();
    std::cout << "name: " << plugin.effectName() << "\n"
              << "vendor: " << plugin.vendor() << "\n"
              << "product: " << plugin.product() << "\n"
              << "unique id: " << plugin.uniqueIdText() << "\n"
              << "version: 0x" << std::hex << fx.version << std::dec << "\n"
              << "vendor version: 0x" << std::hex << plugin.vendorVersion() << std::dec << "\n"
              << "category: " << plugin.category() << "\n"
              << "flags:" << ((fx.flags & effFlagsHasEditor) ? " editor" : "")
              << ((fx.flags & effFlagsCanReplacing) ? " replacing" : "")
              << ((fx.flags & effFlagsProgramChunks) ? " chunks" : "")
              << ((fx.flags & effFlagsNoSoundInStop) ? " no-sound-in-stop" : "")
              << ((fx.flags & effFlagsIsSynth) ? " synth" : "")
              << ((fx.flags & effFlagsCanDoubleReplacing) ? " double" : "") << "\n"
              << "inputs: " << fx.numInputs << "\n"
              << "outputs: " << fx.numOutputs << "\n"
              << "programs: " << fx.numPrograms << "\n";

    // Applied after the identity lines, so the editor size and the table below show --load-state,
    // --set and --set-text.
    applySettings (plugin, options);

    // Hosts ask for the editor's size long before they open it, often without a display.
    int width = 0, height = 0;

    if (! plugin.hasEditor())
        std::cout << "editor: none\n";
    else if (plugin.editorRect (width, height))
        std::cout << "editor: " << width << " x " << height << "\n";
    else
        std::cout << "editor: no size\n";

    printParameters (plugin);
    // The table was just printed, so the copy turns --print-parameters off to keep finish from
    // printing it again.
    auto rest = options;
    rest.printParameters = false;
    finish (plugin, rest);
    return 0;
}

int render (HostedPlugin& plugin, const Options& options)
{
    double rate = options.rate > 0.0 ? options.rate : 48000.0;
    std::vector<std::vector<float>> audio;

    if (! options.in.empty())
    {
        double fileRate = 0.0;
        audio = readAudioFile (options.in, fileRate);
        // An explicit --rate wins over the file's rate; the samples are not resampled, only
        // labelled with that rate.
        rate = options.rate > 0.0 ? options.rate : fileRate;
        // Fits the file to --channels. A mono file for two channels repeats its only channel, and
        // a stereo file for one keeps the left channel. A file with no channels gets empty ones.
        audio.resize (static_cast<size_t> (options.channels), audio.empty() ? std::vector<float>() : audio.back());
    }
    else
    {
        const auto description = options.signal.empty() ? std::string ("program") : options.signal;
        // Only "program" takes its fixed length here; "short-program" is given --seconds, which
        // makeSignal ignores.
        const double seconds = description == "program" ? programSeconds() : options.seconds;
        audio = makeSignal (description, rate, seconds, options.channels);
    }

    plugin.prepare (rate, options.block, options.channels);
    applySettings (plugin, options);

    // Only the processing is timed, not file reading, signal generation or preparation.
    const auto start = std::chrono::steady_clock::now();
    renderInBlocks (plugin, audio, options.block);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;

    // The peak is measured on the plug-in's output, over every channel.
    float peak = 0.0f;
    for (const auto& channel : audio)
        for (float sample : channel)
            peak = std::max (peak, std::abs (sample));

    // Seconds come from the first channel: 216000 samples at 48000 Hz give 4.5 s.
    const double length = audio.empty() ? 0.0 : static_cast<double> (audio[0].size()) / rate;
    std::cout << "rendered " << length << " s at " << rate << " Hz, " << audio.size() << " channel(s), block "
              << options.block << ", peak " << peak << ", " << elapsed.count() * 1000.0 << " ms\n";

    if (! options.out.empty())
    {
        writeAudioFile (options.out, audio, rate);
        std::cout << "wrote " << options.out << "\n";
    }

    finish (plugin, options);
    return 0;
}

// Opens the editor on a prepared plug-in with the settings applied, keeps it running for --seconds
// and reports on it; the state is saved only after the session has closed.
int editor (HostedPlugin& plugin, const Options& options)
{
    if (! plugin.hasEditor())
        throw std::runtime_error ("the plug-in has no editor");

    const double rate = options.rate > 0.0 ? options.rate : 48000.0;
    plugin.prepare (rate, options.block, options.channels);
    applySettings (plugin, options);

    bool withoutDisplay = false;

    {
        EditorSession session (plugin, options.openAnyway ? EditorSession::Display::optional
                                                          : EditorSession::Display::required);
        // No window means no X display: the editor is then only reported as opened or refused, and
        // the command fails after finish.
        withoutDisplay = session.window == nullptr;

        if (! withoutDisplay && ! session.isOpen())
            throw std::runtime_error ("the plug-in did not open its editor");

        std::unique_ptr<Player> audio;

        // For as long as it exists, the player processes a 440 Hz sine at -12 dB on another
        // thread.
        if (options.audio)
            audio = std::make_unique<Player> (plugin, "sine:440:-12", options.block);

        session.run (static_cast<int> (options.seconds * 1000.0));

        if (withoutDisplay)
        {
            std::cout << "editor: " << (session.isOpen() ? "opened" : "refused") << " without a display\n";
        }
        else
        {
            int shownWidth = 0, shownHeight = 0;
            // The window may not match the editor's requested size, so both are printed.
            session.window->size (shownWidth, shownHeight);
            std::cout << "editor: " << session.width << " x " << session.height << " requested, window "
                      << shownWidth << " x " << shownHeight << "\n";

            if (! options.screenshot.empty())
            {
                if (! session.window->screenshot (options.screenshot))
                    throw std::runtime_error ("cannot save the screenshot");

                std::cout << "screenshot: " << options.screenshot << "\n";
            }
        }

        // Stops the audio thread while the editor is still open; the session closes only at the
        // brace below.
        audio.reset();
    }

    finish (plugin, options);

    // Thrown only after the session has closed and finish has run, so --save-state and
    // --print-parameters still take effect; the exit code is 1.
    if (withoutDisplay)
        throw std::runtime_error ("cannot open the X display");

    return 0;
}
} // namespace

int main (int argc, char** argv)
{
    // Declared outside the try so it outlives parsing; a parse error exits 2 with the usage text
    // before any plug-in loads.
    Options options;

    try
    {
        options = parse (argc, argv);
    }
    catch (const std::exception& e)
    {
        std::cerr << "error: " << e.what() << "\n\n" << usage;
        return 2;
    }

    try
    {
        // Installed before the plug-in loads and before any editor opens.
        EditorWindow::installTolerantErrorHandler();
        HostedPlugin plugin (options.plugin);

        if (options.command == "info")
            return info (plugin, options);
        if (options.command == "render")
            return render (plugin, options);
        if (options.command == "editor")
            return editor (plugin, options);

        // The command is checked only after loading, so a plug-in that fails to load reports code
        // 3 first.
        std::cerr << "error: unknown command " << options.command << "\n\n" << usage;
        return 2;
    }
    catch (const LoadError& e)
    {
        // Caught ahead of std::exception, so a load failure keeps its own exit code, 3.
        std::cerr << "error: " << e.what() << "\n";
        return 3;
    }
    catch (const std::exception& e)
    {
        std::cerr << "error: " << e.what() << "\n";
        // Every other failure, such as a bad --set value, a missing editor or no display, exits
        // with 1.
        return 1;
    }
}
