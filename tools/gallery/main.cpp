// tarvo-gallery: draws every bus control in each of its states onto one PNG sheet, for review.
// Runs under an X display (xvfb-run is enough): hover and press go through real windows.

#include "ControlSheet.h"

#include <iostream>

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: tarvo-gallery OUTPUT.png\n";
        return 2;
    }

    juce::ScopedJuceInitialiser_GUI juce;
    juce::MessageManager::getInstance()->setCurrentThreadAsMessageThread();

    const auto sheet = TarvoGallery::composeSheet (TarvoGallery::renderBusControls());
    const juce::File output = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);
    output.deleteFile();
    juce::FileOutputStream stream (output);
    juce::PNGImageFormat png;

    if (!stream.openedOk() || !png.writeImageToStream (sheet, stream))
    {
        std::cerr << "cannot write " << argv[1] << "\n";
        return 1;
    }

    std::cout << output.getFullPathName() << " (" << sheet.getWidth() << " x " << sheet.getHeight() << ")\n";
    return 0;
}
