#include "Stage.h"

#include "GraphicsDriver.h"

namespace TarvoGallery
{

namespace
{
// Well away from the virtual screen's centre, where the X pointer rests.
constexpr int windowX = 16;
constexpr int windowY = 16;

// Before JUCE opens its display, at load.
const bool windowManagerAtomsMade = []
{
    TarvoHost::makeWindowManagerAtoms();
    return true;
}();

// Every stage starts its clock well after the previous one, so no two presses make a double click.
juce::int64 nextStageTime()
{
    static juce::int64 clock = juce::Time::currentTimeMillis();
    clock += 10000;
    return clock;
}
} // namespace

Stage::Stage (juce::Component& c, juce::LookAndFeel& lookAndFeel)
    : content (c)
    , time (nextStageTime())
{
    juce::ignoreUnused (windowManagerAtomsMade);
    window.setOpaque (true);
    window.setBounds (windowX, windowY, std::max (1, c.getWidth()), std::max (1, c.getHeight()));
    content.setTopLeftPosition (0, 0);
    window.addAndMakeVisible (content);
    // After adding: a child learns of a look-and-feel change, not of a parent that already has one.
    window.setLookAndFeel (&lookAndFeel);
    window.addToDesktop (0);
    window.setVisible (true);
}

Stage::~Stage()
{
    leave();
    window.removeFromDesktop();
    window.removeChildComponent (&content);
    window.setLookAndFeel (nullptr);
}

void Stage::send (juce::Point<float> position, juce::ModifierKeys mods, int afterMs)
{
    time += afterMs;

    // JUCE reads the keyboard modifiers from its global state rather than from the event, and asks
    // the X server where the pointer is when a component tests whether the mouse is over it.
    juce::ModifierKeys::currentModifiers = mods;
    juce::Desktop::setMousePosition (window.getScreenPosition() + position.roundToInt());

    if (auto* peer = window.getPeer())
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, mods,
                                juce::MouseInputSource::defaultPressure,
                                juce::MouseInputSource::defaultOrientation, time);
}

void Stage::move (juce::Point<float> position, int afterMs)
{
    send (position, {}, afterMs);
}

void Stage::press (juce::Point<float> position, juce::ModifierKeys mods, int afterMs)
{
    send (position, mods.withoutMouseButtons(), afterMs);
    send (position, mods, 0);
}

void Stage::drag (juce::Point<float> position, juce::ModifierKeys mods, int afterMs)
{
    send (position, mods, afterMs);
}

void Stage::release (juce::Point<float> position, juce::ModifierKeys mods, int afterMs)
{
    send (position, mods.withoutMouseButtons(), afterMs);
}

void Stage::wheel (juce::Point<float> position, float deltaY, int afterMs)
{
    time += afterMs;
    juce::ModifierKeys::currentModifiers = {};
    juce::Desktop::setMousePosition (window.getScreenPosition() + position.roundToInt());

    juce::MouseWheelDetails details;
    details.deltaX = 0.0f;
    details.deltaY = deltaY;
    details.isReversed = false;
    details.isSmooth = false;
    details.isInertial = false;

    if (auto* peer = window.getPeer())
        peer->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, position, time, details);
}

void Stage::leave()
{
    send ({-1000.0f, -1000.0f}, {}, 1);
}

juce::Point<float> Stage::centre() const
{
    return content.getLocalBounds().getCentre().toFloat();
}

juce::Image Stage::snapshot()
{
    return content.createComponentSnapshot (content.getLocalBounds(), true, 1.0f);
}

juce::Image shoot (juce::Component& c, juce::LookAndFeel& lf, Pointer pointer)
{
    Stage stage (c, lf);

    if (pointer == Pointer::over)
        stage.move (stage.centre());
    else if (pointer == Pointer::pressed)
        stage.press (stage.centre());

    auto image = stage.snapshot();

    if (pointer == Pointer::pressed)
        stage.release ({-1000.0f, -1000.0f});

    return image;
}

} // namespace TarvoGallery
