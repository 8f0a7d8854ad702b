/*
 * Frames the plug-in panel under a bar holding a logo, the product name, a momentary-bypass button
 * and a settings button, and drives the panel's OpenGL rendering. The panel's context calls
 * renderOpenGL here each frame; it paces frames by sleeping and gives each showing render view its
 * own viewport. The settings menu changes a scale kept as a property of the parameter tree's
 * state, within a constrainer rebuilt from the current display. Host queries are forwarded to the
 * panel, and on Linux a timer pumps queued X events.
 */
#include "framework/editor/TopLevelEditor.h"

#include "framework/BuildInfo.h"
#include "framework/editor/RenderView.h"
#include "framework/editor/WindowSystem.h"
#include "framework/resources/Resources.h"

#if JUCE_LINUX
 // For the run loop's file-descriptor callbacks, which JUCE keeps internal.
 #include <juce_events/native/juce_linux_EventLoopInternal.h>

 #include <sys/socket.h>
#endif

namespace Tessark
{

namespace
{
// Sentinels for resizeEditor, compared exactly: 1.25 and 0.75 add or take away a quarter of the
// base size, a negative step fits the screen, and zero resets.
constexpr float growStep = 1.25f, shrinkStep = 0.75f, fitToScreenStep = -1.0f, resetStep = 0.0f;
// Frame starts are spaced at least this many milliseconds apart.
constexpr int frameIntervalMs = 16;
constexpr int inputPumpIntervalMs = 10;
const juce::Colour iconColour { 0xffdedede };
const juce::Colour iconActiveColour { 0xffadff2f };
const juce::Colour nameColour { 0xff888888 };

// Lowercases the plug-in name and turns its spaces into hyphens for the last path segment.
juce::String documentationUrl()
{
    return "https://tessarksonics.com/docs/" + juce::String (BuildInfo::pluginName).toLowerCase().replace (" ", "-");
}
} // namespace

TopLevelEditor::TopLevelEditor (Tessark::AudioProcessorEditor* panel, bool useBigLogo)
    : juce::AudioProcessorEditor (panel->getProcessor())
    , innerEditor (panel)
    , baseWidth (static_cast<float> (panel->getWidth()))
    , baseHeight (static_cast<float> (panel->getHeight() + barHeight))
    , bigLogo (useBigLogo)
{
    setName ("Top Level Editor");

    // The panel owns the context, but this editor is its renderer, so every frame passes through
    // renderOpenGL below. Components are painted into the same context, and continuous repainting
    // keeps frames coming, with the pacing done in renderOpenGL.
    auto& context = innerEditor->getOpenGLContext();
    context.setMultisamplingEnabled (true);
    context.setOpenGLVersionRequired (juce::OpenGLContext::openGL3_2);
    context.setComponentPaintingEnabled (true);
    context.setContinuousRepainting (true);
    menuOpen = false;
    context.setRenderer (this);

    // With no window system the frame is still built (hosts ask for its size), and a host may even
    // open it; it then has no window to draw into.
    if (hasWindowSystem())
        context.attachTo (*this);

    // Zero makes the first frame's elapsed time large, so that frame is not delayed.
    lastRenderTime = 0;
    setOpaque (true);

    setFocusOrder (*innerEditor);

    // The panel sits below the bar, whose height is already counted in baseHeight.
    innerEditor->setTopLeftPosition (0, barHeight);
    addAndMakeVisible (*innerEditor);
    setLookAndFeel (&innerEditor->getProcessor().getLookAndFeel());
    setWantsKeyboardFocus (false);
    setMouseClickGrabsKeyboardFocus (true);

    const auto artwork = bigLogo ? EmbeddedResources::makerLogo() : EmbeddedResources::productMarkStroked();
    logo = juce::Drawable::createFromImageData (artwork.data, static_cast<size_t> (artwork.size));

    // Only the stroked mark is recoloured: that one colour is darkened by a quarter.
    if (logo != nullptr && ! bigLogo)
        logo->replaceColour (juce::Colour (0xffff0000), juce::Colour (0xffff0000).darker (0.25f));

    momentaryBypassButton.setName ("Momentary Bypass");
    momentaryBypassButton.setTooltip ("Momentary Bypass");
    momentaryBypassButton.setClickingTogglesState (false);
    momentaryBypassButton.setTriggeredOnMouseDown (true);
    momentaryBypassButton.setWantsKeyboardFocus (false);
    momentaryBypassButton.setToggleMode (1);
    momentaryBypassButton.setIcon (EmbeddedResources::momentaryBypassIcon());
    momentaryBypassButton.setColour (IconButton::iconColourId, iconColour);
    momentaryBypassButton.setColour (IconButton::iconDownColourId, iconActiveColour);
    momentaryBypassButton.setColour (IconButton::iconOnColourId, iconActiveColour);
    // Fires on mouse down and does not toggle itself on clicks; momentaryBypassClicked reads
    // whatever toggle state the button holds.
    momentaryBypassButton.onClick = [this] { momentaryBypassClicked(); };
    addAndMakeVisible (momentaryBypassButton);

    settingsButton.setName ("Settings");
    settingsButton.setTooltip ("Settings");
    settingsButton.setTriggeredOnMouseDown (true);
    settingsButton.setIcon (EmbeddedResources::settingsIcon());
    settingsButton.setColour (IconButton::iconColourId, iconColour);
    settingsButton.onClick = [this] { displaySettings(); };
    settingsButton.setWantsKeyboardFocus (false);
    addAndMakeVisible (settingsButton);

    // Initial size, from the scale kept in the state.
    canGrow = canShrink = true;
    isResized = false;

    auto& state = innerEditor->getProcessor().getParameterTree().state;
    // A stored scale of zero would give an empty editor, so it counts as 1.
    float scale = static_cast<float> (state.getProperty (Ids::pluginSize, 1.0));

    if (scale == 0.0f)
        scale = 1.0f;

    if (scale != 1.0f)
        isResized = true;

    updateConstraints();

    const float width = scale * baseWidth;

    // Example: base width 800 at scale 0.5 gives 400, half the base and so the constrainer's
    // minimum, and Smaller starts disabled.
    if (width >= static_cast<float> (constrainer.getMaximumWidth()))
        canGrow = false;
    else if (baseWidth * 0.5f >= width)
        canShrink = false;

    setBoundsConstrained ({ 0, 0, static_cast<int> (width), static_cast<int> (scale * baseHeight) });

    // Without a display the base size is a stand-in, not a limit: a headless host that asks for the
    // editor's size and then saves must not lose the size the user chose.
    if (findDisplayArea())
        state.setProperty (Ids::pluginSize, static_cast<double> (static_cast<float> (getWidth()) / baseWidth),
                           nullptr);

    inputPump.startTimer (inputPumpIntervalMs);
}

TopLevelEditor::~TopLevelEditor()
{
    // Stops the pump and closes menus first, then detaches the context before the panel goes, so
    // the render thread no longer calls into a deleted panel.
    inputPump.stopTimer();
    juce::PopupMenu::dismissAllActiveMenus();
    innerEditor->getOpenGLContext().detach();
    logo.reset();
    removeChildComponent (innerEditor.get());
    innerEditor.reset();
    // Only once the panel has gone: the change reaches every child, and a render view would ask JUCE's
    // default look-and-feel for a colour that only ours define.
    setLookAndFeel (nullptr);
}

void TopLevelEditor::setFocusOrder (juce::Component& component)
{
    // Depth-first; each child is numbered by its index among its siblings, starting at 1.
    for (int i = 0; i < component.getNumChildComponents(); ++i)
    {
        auto* child = component.getChildComponent (i);
        child->setExplicitFocusOrder (i + 1);
        setFocusOrder (*child);
    }
}

//==============================================================================
void TopLevelEditor::paint (juce::Graphics& g)
{
    // The panel's top corner after its transform marks the bar's bottom edge, and everything above
    // it is filled black.
    const auto panelTop = innerEditor->getPosition().toFloat().transformedBy (innerEditor->getTransform());
    g.setColour (juce::Colour (0xff000000));
    g.fillRect (0, 0, getWidth(), static_cast<int> (panelTop.y));

    if (logo == nullptr)
        return;

    const auto logoBounds = logo->getBounds();
    logo->drawWithin (g, logoBounds.toFloat(), juce::RectanglePlacement::fillDestination, 1.0f);

    // The name is sized to 0.8 of the logo's height and placed right of the logo, as far from it
    // as the logo is from the left edge.
    const auto font = Fonts::get (Fonts::manropeRegular, 0.8f * static_cast<float> (logoBounds.getHeight()));
    const juce::String name (BuildInfo::pluginName);
    g.setColour (nameColour);
    g.setFont (font);
    g.drawText (name, logoBounds.getRight() + logoBounds.getX(), logoBounds.getY(),
                static_cast<int> (std::ceil (font.getStringWidthFloat (name))), logoBounds.getHeight(),
                juce::Justification::centred, true);
}

void TopLevelEditor::resized()
{
    const float s = getScale();
    // Through the panel's own scale factor, so that JUCE's record of the editor's transform agrees
    // with the one it has.
    innerEditor->setScaleFactor (s);
    innerEditor->getProcessor().getLookAndFeel().editorTransform = innerEditor->getTransform();

    // Icons take 60% of the bar and are centred in it. Example: with a 40-pixel bar, k is 24 and y
    // is 8; on an editor 800 wide at s = 1, settings starts at 764 and bypass at 732.
    const int bar = static_cast<int> (barHeight * s);
    const int k = static_cast<int> (0.6f * static_cast<float> (bar));
    const int y = static_cast<int> (0.5f * static_cast<float> (bar)) - static_cast<int> (0.5f * static_cast<float> (k));
    const int margin = static_cast<int> (12.0f * s);
    const int gap = static_cast<int> (8.0f * s);
    const int width = getWidth();

    if (logo != nullptr)
    {
        // The big logo is 2.5 icons wide, and its width is held between zero and the space left
        // after the margin.
        const int logoWidth = bigLogo ? static_cast<int> (2.5f * static_cast<float> (k)) : k;
        logo->setBounds (margin, y, std::max (0, std::min (logoWidth, width - margin)), k);
    }

    auto square = [y, k] (int x)
    {
        // Each button fills its icon square inset by 2 pixels, with sizes kept at zero or more.
        return juce::Rectangle<int> (x + 2, y + 2, std::max (0, k - 4), std::max (0, k - 4));
    };

    const int settingsX = width - margin - k;
    settingsButton.setBounds (square (settingsX));
    momentaryBypassButton.setBounds (square (settingsX - gap - k));
}

//==============================================================================
void TopLevelEditor::InputPump::timerCallback()
{
   #if JUCE_LINUX
    // Of the run loop's descriptors only the X connection has a peer with an address (the message
    // queue is an unnamed socket pair). Its callback handles only the events already queued.
    for (const int fd : juce::LinuxEventLoopInternal::getRegisteredFds())
    {
        // getpeername fails on descriptors that are not connected sockets, so those are skipped; a
        // peer address longer than the family field marks a named peer.
        sockaddr_storage address {};
        auto length = static_cast<socklen_t> (sizeof (address));

        if (getpeername (fd, reinterpret_cast<sockaddr*> (&address), &length) == 0
            && length > sizeof (sa_family_t))
            juce::LinuxEventLoopInternal::invokeEventLoopCallbackForFd (fd);
    }
   #endif
}

//==============================================================================
void TopLevelEditor::momentaryBypassClicked()
{
    if (innerEditor == nullptr)
        return;

    const bool on = momentaryBypassButton.getToggleState();
    auto* parameter = innerEditor->getProcessor().getMomentaryBypassParameter();

    // One gesture wraps the change, so the host records a single edit.
    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (on ? 1.0f : 0.0f);
    parameter->endChangeGesture();

    // The panel is disabled while bypass is held, so its controls cannot be used meanwhile.
    innerEditor->setEnabled (! on);
    repaint();
}

juce::String TopLevelEditor::getBuildDateText()
{
    // Date and time, without seconds, in 24-hour form.
    return juce::Time::fromISO8601 (BuildInfo::buildTime).toString (true, true, false, true);
}

juce::String TopLevelEditor::getVersionText()
{
    return "Version v" + juce::String (BuildInfo::versionString) + " - " + getBuildDateText();
}

juce::PopupMenu TopLevelEditor::createSettingsMenu()
{
    auto& lookAndFeel = innerEditor->getProcessor().getLookAndFeel();
    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);

    const auto themes = lookAndFeel.getThemeNames();

    if (! themes.isEmpty())
    {
        juce::PopupMenu themeMenu;

        // Theme items take ids from firstThemeItem upward, with the current one ticked;
        // handleMenuResult maps any id at or above firstThemeItem back to a theme by subtracting
        // it.
        for (int i = 0; i < themes.size(); ++i)
            themeMenu.addItem (firstThemeItem + i, themes[i], true, themes[i] == lookAndFeel.getCurrentTheme());

        menu.addSubMenu ("Theme", themeMenu);
    }

    juce::PopupMenu sizeMenu;
    // The size items are enabled from flags kept by the constructor and resizeEditor; Fit To
    // Screen shares canGrow.
    sizeMenu.addItem (smallerItem, "Smaller", canShrink);
    sizeMenu.addItem (largerItem, "Larger", canGrow);
    sizeMenu.addSeparator();
    sizeMenu.addItem (fitToScreenItem, "Fit To Screen", canGrow);
    sizeMenu.addItem (resetItem, "Reset", isResized);
    menu.addSubMenu ("Size", sizeMenu);

    menu.addSeparator();
    menu.addItem (documentationItem, "Documentation");
    menu.addSeparator();
    // Version and build date are shown disabled, as information only.
    menu.addItem (versionItem, "Version v" + juce::String (BuildInfo::versionString), false);
    menu.addItem (builtItem, "Built " + getBuildDateText(), false);
    menu.addItem (copyToClipboardItem, "Copy To Clipboard");
    return menu;
}

void TopLevelEditor::displaySettings()
{
    // A click while the menu is open only dismisses it, so the settings button acts as a toggle.
    const bool wasOpen = menuOpen;
    menuOpen = ! menuOpen;

    if (wasOpen)
    {
        juce::PopupMenu::dismissAllActiveMenus();
        return;
    }

    // The menu answers asynchronously, possibly after the editor is deleted, so the callback
    // checks a safe pointer first.
    juce::Component::SafePointer<TopLevelEditor> safeThis (this);
    createSettingsMenu().showMenuAsync (juce::PopupMenu::Options().withParentComponent (this),
                                        [safeThis] (int result)
                                        {
                                            if (safeThis != nullptr)
                                                safeThis->handleMenuResult (result);
                                        });
}

void TopLevelEditor::handleMenuResult (int result)
{
    switch (result)
    {
        case smallerItem: resizeEditor (shrinkStep); break;
        case largerItem: resizeEditor (growStep); break;
        case fitToScreenItem: resizeEditor (fitToScreenStep); break;
        case resetItem: resizeEditor (resetStep); break;
        case documentationItem: juce::URL (documentationUrl()).launchInDefaultBrowser(); break;
        case copyToClipboardItem: juce::SystemClipboard::copyTextToClipboard (getVersionText()); break;
        default:
            if (result >= firstThemeItem)
            {
                // The chosen theme is applied, saved in the state so it comes back with the
                // plug-in, and pushed to the panel's components.
                auto& lookAndFeel = innerEditor->getProcessor().getLookAndFeel();
                lookAndFeel.setTheme (lookAndFeel.getThemeNames()[result - firstThemeItem]);
                innerEditor->getProcessor().getParameterTree().state.setProperty (
                    Ids::pluginTheme, lookAndFeel.getCurrentTheme(), nullptr);
                innerEditor->sendLookAndFeelChange();
            }
            break;
    }

    // Runs for every result, so the next click on settings opens the menu again.
    menuOpen = false;
    settingsButton.repaint();
}

//==============================================================================
std::optional<juce::Rectangle<int>> TopLevelEditor::findDisplayArea() const
{
    // Without an X display (a render server, a plug-in scanner) JUCE knows no display at all, and
    // getParentMonitorArea would dereference the missing one.
    const auto& displays = juce::Desktop::getInstance().getDisplays();

    // userArea is the display minus areas such as taskbars; the display used is the one
    // getDisplayForRect picks for the editor's screen bounds.
    if (const auto* display = displays.getDisplayForRect (getScreenBounds()))
        return display->userArea;

    return std::nullopt;
}

void TopLevelEditor::updateConstraints()
{
    // With no display to fit, the base size is the largest size offered.
    const auto area = findDisplayArea();
    // Example: a 1920 by 1080 user area allows up to 1920 wide and 1080 less barHeight high; the
    // minimum is always half the base size.
    const int maximumWidth = area ? area->getWidth() : static_cast<int> (baseWidth);
    const int maximumHeight = area ? area->getHeight() - barHeight : static_cast<int> (baseHeight);

    if (getWidth() == maximumWidth && getHeight() == maximumHeight)
        canGrow = false;

    constrainer.setSizeLimits (static_cast<int> (baseWidth * 0.5f), static_cast<int> (baseHeight * 0.5f),
                               maximumWidth, maximumHeight);
    // A fixed ratio makes every constrained size keep the base proportions, bar included.
    constrainer.setFixedAspectRatio (static_cast<double> (baseWidth / baseHeight));
    setConstrainer (&constrainer);
}

void TopLevelEditor::resizeEditor (float step)
{
    if (step == 1.0f)
        return;

    updateConstraints();

    float requestedWidth = 0.0f, requestedHeight = 0.0f;

    if (step > 0.0f)
    {
        const float s = getScale();
        // Steps add to the scale rather than multiply it: from 1.5, growing asks for 1.75 and
        // shrinking for 1.25.
        const float next = step > 1.0f ? s + (step - 1.0f) : s - (1.0f - step);
        requestedWidth = next * baseWidth;
        requestedHeight = next * baseHeight;
    }
    else if (step == resetStep)
    {
        requestedWidth = baseWidth;
        requestedHeight = baseHeight;
    }
    else if (step == fitToScreenStep)
    {
        requestedWidth = static_cast<float> (constrainer.getMaximumWidth());
        requestedHeight = static_cast<float> (constrainer.getMaximumHeight());
        canGrow = false;
    }

    // The requested scale is stored before the constrainer limits the size.
    innerEditor->getProcessor().getParameterTree().state.setProperty (
        Ids::pluginSize, static_cast<double> (requestedWidth / baseWidth), nullptr);

    setBoundsConstrained ({ getX(), getY(), static_cast<int> (requestedWidth), static_cast<int> (requestedHeight) });

    // On Linux JUCE's VST 2 wrapper resizes its window through the host but leaves its own component
    // at the old size until the X server's notice of the resize is handled; a first software paint
    // of that window in the gap sets the window back to the component's size, and the editor stays
    // clipped to it. The wrapper takes the new size at once.
    if (auto* wrapper = getParentComponent(); wrapper != nullptr && wrapper->isOnDesktop())
    {
        const auto area = getBoundsInParent();
        wrapper->setSize (area.getRight(), area.getBottom());
    }

    if (step == fitToScreenStep)
    {
        isResized = canShrink = true;
        return;
    }

    // Would one more step of the same kind change anything?
    const auto current = getBounds();
    // Tries one more step, multiplied this time, against the constrainer. If the bounds come back
    // unchanged, that direction is disabled; otherwise both directions are enabled again.
    auto probe = current.withSize (static_cast<int> (static_cast<float> (current.getWidth()) * step),
                                   static_cast<int> (static_cast<float> (current.getHeight()) * step));
    const auto display = findDisplayArea().value_or (
        juce::Rectangle<int> (constrainer.getMaximumWidth(), constrainer.getMaximumHeight()));
    constrainer.checkBounds (probe, current, display.withZeroOrigin(), false, false, false, false);

    if (probe == current)
    {
        if (step < 1.0f)
            canShrink = false;
        else if (step > 1.0f)
            canGrow = false;
    }
    else
    {
        canGrow = canShrink = true;
    }

    // Resized means the size differs from the base in either dimension.
    isResized = getWidth() != static_cast<int> (baseWidth) || getHeight() != static_cast<int> (baseHeight);
}

//==============================================================================
void TopLevelEditor::setControlHighlight (ParameterControlHighlightInfo info)
{
    // These forward the host's control-highlight, parameter-index and MIDI-controller queries to
    // the panel.
    innerEditor->setControlHighlight (info);
}

int TopLevelEditor::getControlParameterIndex (juce::Component& component)
{
    return innerEditor->getControlParameterIndex (component);
}

bool TopLevelEditor::supportsHostMIDIControllerPresence (bool hostMIDIControllerIsAvailable)
{
    return innerEditor->supportsHostMIDIControllerPresence (hostMIDIControllerIsAvailable);
}

void TopLevelEditor::hostMIDIControllerIsAvailable (bool controllerIsAvailable)
{
    innerEditor->hostMIDIControllerIsAvailable (controllerIsAvailable);
}

//==============================================================================
int TopLevelEditor::framePacingDelay (juce::int64 now, juce::int64 previous) noexcept
{
    // Example: 10 ms since the last frame gives a 6 ms delay, and 16 or more gives none; a clock
    // that went backwards gives at most 16.
    const auto elapsed = now - previous;

    if (elapsed > frameIntervalMs - 1)
        return 0;

    return static_cast<int> (juce::jlimit<juce::int64> (0, frameIntervalMs, frameIntervalMs - elapsed));
}

void TopLevelEditor::newOpenGLContextCreated()
{
    // No waiting for vertical sync; the sleep in renderOpenGL sets the pace.
    innerEditor->getOpenGLContext().setSwapInterval (0);

    for (auto* view : innerEditor->getRenderViews())
        view->newOpenGLContextCreated();
}

void TopLevelEditor::renderOpenGL()
{
    using namespace juce::gl;

    const auto now = juce::Time::getCurrentTime().toMilliseconds();
    const int delay = framePacingDelay (now, lastRenderTime);
    // Stamped before sleeping, so the sleep counts toward the next frame's interval.
    lastRenderTime = now;

    if (delay > 0)
        juce::Thread::sleep (delay);

    juce::OpenGLHelpers::clear (findColour (juce::ResizableWindow::backgroundColourId));

    const auto renderingScale = static_cast<float> (innerEditor->getOpenGLContext().getRenderingScale());
    const auto panelTransform = innerEditor->getTransform();
    // s is the transform's uniform scale, the square root of the determinant's size; frameHeight
    // is the panel's bottom edge in physical pixels.
    const float s = std::sqrt (std::abs (panelTransform.getDeterminant()));
    auto top = juce::Point<float> (std::trunc (static_cast<float> (innerEditor->getX()) * renderingScale),
                                   std::trunc (static_cast<float> (innerEditor->getY()) * renderingScale))
                   .transformedBy (panelTransform);
    const int frameHeight = static_cast<int> (static_cast<float> (innerEditor->getHeight()) * renderingScale * s)
                            + static_cast<int> (top.y);

    // Alpha blending lets views draw over the cleared frame and over each other; it is switched
    // off again after the loop.
    glEnable (GL_BLEND);
    glBlendEquation (GL_FUNC_ADD);
    glBlendFunc (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    for (auto* view : innerEditor->getRenderViews())
    {
        if (! view->isShowing())
            continue;

        // Each view's bounds in this editor, in physical pixels, rounded outward so that no edge
        // pixel is lost.
        const auto area = getLocalArea (view, view->getLocalBounds().toFloat()) * renderingScale;
        const int left = static_cast<int> (std::floor (area.getX()));
        const int topEdge = static_cast<int> (std::floor (area.getY()));
        const int right = static_cast<int> (std::ceil (area.getRight()));
        const int bottom = static_cast<int> (std::ceil (area.getBottom()));

        // OpenGL counts rows from the bottom: a view whose bottom is at 300 in a 600-pixel frame
        // gets a viewport starting at row 300.
        glViewport (left, frameHeight - bottom, right - left, bottom - topEdge);
        view->renderOpenGL();
    }

    glDisable (GL_BLEND);
}

void TopLevelEditor::openGLContextClosing()
{
    // Each render view closes its own renderers and GL objects.
    for (auto* view : innerEditor->getRenderViews())
        view->openGLContextClosing();
}

} // namespace Tessark
