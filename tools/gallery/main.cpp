// tarvo-gallery: draws every control of a look-and-feel in each of its states onto a PNG sheet, for
// review. Runs under an X display (xvfb-run is enough): hover and press go through real windows.
//     tarvo-gallery BUS.png                          the bus controls
//     tarvo-gallery --vocal MODERN.png VINTAGE.png   the vocal controls, one sheet per theme

#include "ControlSheet.h"

#include "framework/resources/Resources.h"

#include <iostream>

namespace
{
bool write (const juce::Image& sheet, const char* path)
{
    const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile (path);
    output.deleteFile();
    juce::FileOutputStream stream (output);
    juce::PNGImageFormat png;

    if (!stream.openedOk() || !png.writeImageToStream (sheet, stream))
    {
        std::cerr << "cannot write " << path << "\n";
        return false;
    }

    std::cout << output.getFullPathName() << " (" << sheet.getWidth() << " x " << sheet.getHeight() << ")\n";
    return true;
}
} // namespace

int main (int argc, char** argv)
{
    const bool vocal = argc == 4 && juce::String (argv[1]) == "--vocal";

    if (argc != 2 && !vocal)
    {
        std::cerr << "usage: tarvo-gallery BUS.png\n"
                     "       tarvo-gallery --vocal MODERN.png VINTAGE.png\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    if (!vocal)
        return write (TarvoGallery::composeSheet (TarvoGallery::renderBusControls()), argv[1]) ? 0 : 1;

    const std::pair<juce::StringRef, const char*> sheets[] = {{Tessark::Themes::modern, argv[2]},
                                                              {Tessark::Themes::vintage, argv[3]}};

    for (const auto& [theme, path] : sheets)
        if (!write (TarvoGallery::composeSheet (TarvoGallery::renderVocalControls (theme),
                                                TarvoGallery::vocalSheetColours (theme)),
                    path))
            return 1;

    return 0;
}
