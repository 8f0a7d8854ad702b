/*
 * Wraps one Xlib connection and one top-level window behind a pimpl, so that a plug-in editor can
 * be parented, resized, read back as an image and driven with synthetic mouse and keyboard input
 * through XTEST. Every input method first maps window coordinates to root coordinates, sends its
 * events, then calls flushInput so the server has handled them before the caller continues. A
 * process-wide error handler counts X errors instead of exiting, and each window records the count
 * at opening so it can report only the errors seen since then.
 */
#include "EditorWindow.h"

#include <juce_graphics/juce_graphics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <X11/XKBlib.h>
#include <X11/extensions/XTest.h>

#include <stdexcept>
#include <thread>

namespace TarvoHost
{

namespace
{
// This counter is shared by every Xlib connection in the process that reports to the tolerant
// handler, not only by this window's connection.
int errorsSeen = 0;

int tolerantErrorHandler (Display*, XErrorEvent*)
{
    ++errorsSeen;
    // Returning normally lets Xlib continue after the error.
    return 0;
}

// Counts the trailing zero bits of a colour mask. For example, 0xff00 gives 8, and a mask of 0
// gives 0.
int shiftOf (unsigned long mask)
{
    int shift = 0;

    while (mask != 0 && (mask & 1) == 0)
    {
        mask >>= 1;
        ++shift;
    }

    return shift;
}
} // namespace

struct EditorWindow::Impl
{
    Display* display = nullptr;
    Window window = 0;
    int width = 0, height = 0;
    int errorsAtStart = 0;

    void flushInput()
    {
        // XSync returns once the server has processed every queued request; the short sleep then
        // leaves a pause before the next step.
        XSync (display, False);
        std::this_thread::sleep_for (std::chrono::milliseconds (5));
    }

    // The plug-in's window inside ours (the last one it attached), or 0.
    Window pluginWindow() const
    {
        Window root = 0, parent = 0, *children = nullptr;
        unsigned count = 0;

        if (! XQueryTree (display, window, &root, &parent, &children, &count))
            return 0;

        // XQueryTree lists children from the bottom of the stacking order upwards, so the last
        // child is the topmost one.
        const Window plugin = count > 0 ? children[count - 1] : 0;

        if (children != nullptr)
            XFree (children);

        return plugin;
    }

    bool rootPosition (int x, int y, int& rootX, int& rootY)
    {
        Window child;
        // XTEST motion takes screen coordinates, so window coordinates are translated through the
        // root window first.
        return XTranslateCoordinates (display, window, DefaultRootWindow (display), x, y, &rootX, &rootY, &child);
    }
};

void EditorWindow::installTolerantErrorHandler()
{
    XSetErrorHandler (tolerantErrorHandler);
}

EditorWindow::EditorWindow (int width, int height, const std::string& title)
    : impl (new Impl())
{
    // XInitThreads must precede any other Xlib call in the process to take effect, so it comes
    // before the display is opened.
    XInitThreads();
    installTolerantErrorHandler();

    impl->display = XOpenDisplay (nullptr);

    if (impl->display == nullptr)
    {
        // The destructor does not run when a constructor throws, so the Impl is freed here by
        // hand.
        delete impl;
        throw std::runtime_error ("cannot open the X display (is DISPLAY set?)");
    }

    // Taking a snapshot of the global counter makes errorCount start from zero for this window.
    impl->errorsAtStart = errorsSeen;
    impl->width = width;
    impl->height = height;

    auto* display = impl->display;
    const int screen = DefaultScreen (display);
    impl->window = XCreateSimpleWindow (display, RootWindow (display, screen), 0, 0, (unsigned) width,
                                        (unsigned) height, 0, BlackPixel (display, screen),
                                        BlackPixel (display, screen));
    XStoreName (display, impl->window, title.c_str());
    XSelectInput (display, impl->window, StructureNotifyMask | ExposureMask);
    XMapWindow (display, impl->window);
    // The sync ensures the window exists on the server before its handle is given to a plug-in.
    XSync (display, False);
}

EditorWindow::~EditorWindow()
{
    XDestroyWindow (impl->display, impl->window);
    XCloseDisplay (impl->display);
    delete impl;
}

void* EditorWindow::handle() const noexcept
{
    // The window's XID is carried in the pointer-sized parent argument that effEditOpen receives.
    return reinterpret_cast<void*> (impl->window);
}

void EditorWindow::resize (int width, int height)
{
    impl->width = width;
    impl->height = height;
    XResizeWindow (impl->display, impl->window, (unsigned) width, (unsigned) height);
    // The sync means that a plug-in's size request has been applied by the server when the handler
    // returns.
    XSync (impl->display, False);
}

void EditorWindow::size (int& width, int& height) const
{
    XWindowAttributes attributes;
    // This reads the server's current attributes rather than the stored width and height.
    XGetWindowAttributes (impl->display, impl->window, &attributes);
    width = attributes.width;
    height = attributes.height;
}

void EditorWindow::pump()
{
    // Events are only drained; none is acted on.
    while (XPending (impl->display) > 0)
    {
        XEvent event;
        XNextEvent (impl->display, &event);
    }
}

juce::Image EditorWindow::capture()
{
    int width = 0, height = 0;
    size (width, height);
    XSync (impl->display, False);

    XImage* image = XGetImage (impl->display, impl->window, 0, 0, (unsigned) width, (unsigned) height, AllPlanes,
                               ZPixmap);

    if (image == nullptr)
        return {};

    juce::Image picture (juce::Image::RGB, width, height, false);
    const int redShift = shiftOf (image->red_mask), greenShift = shiftOf (image->green_mask),
              blueShift = shiftOf (image->blue_mask);
    // Scales a masked field to the range 0 to 255. For example, a mask of 0xf800 with shift 11
    // gives max 31; a field of 16 then becomes 16 * 255 / 31 = 131, and a field of 31 becomes 255.
    const auto scale = [] (unsigned long value, unsigned long mask, int shift)
    {
        const auto max = mask >> shift;
        return static_cast<juce::uint8> (max == 0 ? 0 : ((value & mask) >> shift) * 255 / max);
    };

    {
        // The BitmapData is scoped so that it is released before the picture is returned.
        const juce::Image::BitmapData pixels (picture, juce::Image::BitmapData::writeOnly);

        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // XGetPixel works for any visual depth, at the cost of one call per pixel.
                const auto pixel = XGetPixel (image, x, y);
                auto* rgb = reinterpret_cast<juce::PixelRGB*> (pixels.getPixelPointer (x, y));
                rgb->setARGB (255, scale (pixel, image->red_mask, redShift),
                              scale (pixel, image->green_mask, greenShift), scale (pixel, image->blue_mask, blueShift));
            }
    }

    XDestroyImage (image);
    return picture;
}

bool EditorWindow::screenshot (const std::string& pngPath)
{
    const auto picture = capture();

    if (! picture.isValid())
        return false;

    // A relative path resolves against the working directory. The file is deleted first because
    // juce::FileOutputStream appends to an existing file.
    juce::File file (juce::File::getCurrentWorkingDirectory().getChildFile (pngPath));
    file.deleteFile();
    juce::FileOutputStream stream (file);
    juce::PNGImageFormat png;
    return stream.openedOk() && png.writeImageToStream (picture, stream);
}

bool EditorWindow::moveMouse (int x, int y)
{
    int rootX = 0, rootY = 0;

    if (! impl->rootPosition (x, y, rootX, rootY))
        return false;

    // A screen argument of -1 means the current screen.
    XTestFakeMotionEvent (impl->display, -1, rootX, rootY, CurrentTime);
    impl->flushInput();
    return true;
}

bool EditorWindow::click (int x, int y, int button)
{
    if (! moveMouse (x, y))
        return false;

    // Both in one go, so that a busy server cannot stretch the click into a long press.
    XTestFakeButtonEvent (impl->display, (unsigned) button, True, CurrentTime);
    XTestFakeButtonEvent (impl->display, (unsigned) button, False, CurrentTime);
    impl->flushInput();
    return true;
}

bool EditorWindow::press (int x, int y, int button)
{
    if (! moveMouse (x, y))
        return false;

    XTestFakeButtonEvent (impl->display, (unsigned) button, True, CurrentTime);
    impl->flushInput();
    return true;
}

bool EditorWindow::release (int x, int y, int button)
{
    if (! moveMouse (x, y))
        return false;

    XTestFakeButtonEvent (impl->display, (unsigned) button, False, CurrentTime);
    impl->flushInput();
    return true;
}

bool EditorWindow::wheel (int x, int y, int steps)
{
    if (! moveMouse (x, y))
        return false;

    // Buttons 4 and 5 are X's wheel up and wheel down, so a positive step count scrolls up. Zero
    // steps send nothing and still return true.
    const unsigned button = steps > 0 ? 4 : 5;

    for (int i = 0; i < std::abs (steps); ++i)
    {
        XTestFakeButtonEvent (impl->display, button, True, CurrentTime);
        XTestFakeButtonEvent (impl->display, button, False, CurrentTime);
        impl->flushInput();
    }

    return true;
}

bool EditorWindow::pressKey (const std::string& keysym, bool shift, bool control)
{
    // The argument is a keysym name such as "Return". An unknown name returns false before any
    // event is sent.
    const KeySym sym = XStringToKeysym (keysym.c_str());

    if (sym == NoSymbol)
        return false;

    const auto code = XKeysymToKeycode (impl->display, sym);
    const auto shiftCode = XKeysymToKeycode (impl->display, XK_Shift_L);
    const auto controlCode = XKeysymToKeycode (impl->display, XK_Control_L);

    // The modifiers go down before the key and come up in reverse order, so the key is seen while
    // they are held.
    if (shift)
        XTestFakeKeyEvent (impl->display, shiftCode, True, CurrentTime);
    if (control)
        XTestFakeKeyEvent (impl->display, controlCode, True, CurrentTime);

    XTestFakeKeyEvent (impl->display, code, True, CurrentTime);
    XTestFakeKeyEvent (impl->display, code, False, CurrentTime);

    if (control)
        XTestFakeKeyEvent (impl->display, controlCode, False, CurrentTime);
    if (shift)
        XTestFakeKeyEvent (impl->display, shiftCode, False, CurrentTime);

    impl->flushInput();
    return true;
}

bool EditorWindow::typeText (const std::string& text)
{
    for (const char c : text)
    {
        // Stops at the first character that is not printable ASCII. The characters before it have
        // already been typed.
        if (c < ' ' || c > '~')
            return false;

        // Latin-1 keysyms of printable ASCII are the characters themselves.
        const KeySym sym = static_cast<KeySym> (c);
        const auto code = XKeysymToKeycode (impl->display, sym);

        if (code == 0)
            return false;

        // Shifted characters (upper case, most punctuation) sit on the second level of their key.
        const bool shift = XkbKeycodeToKeysym (impl->display, code, 0, 0) != sym;
        const auto shiftCode = XKeysymToKeycode (impl->display, XK_Shift_L);

        if (shift)
            XTestFakeKeyEvent (impl->display, shiftCode, True, CurrentTime);

        XTestFakeKeyEvent (impl->display, code, True, CurrentTime);
        XTestFakeKeyEvent (impl->display, code, False, CurrentTime);

        if (shift)
            XTestFakeKeyEvent (impl->display, shiftCode, False, CurrentTime);

        impl->flushInput();
    }

    return true;
}

bool EditorWindow::pluginSize (int& width, int& height) const
{
    const Window plugin = impl->pluginWindow();
    XWindowAttributes attributes;

    // Returns false both when no child window is present and when its attributes cannot be read.
    if (plugin == 0 || ! XGetWindowAttributes (impl->display, plugin, &attributes))
        return false;

    width = attributes.width;
    height = attributes.height;
    return true;
}

bool EditorWindow::focusPlugin()
{
    const Window plugin = impl->pluginWindow();

    if (plugin == 0)
        return false;

    // With RevertToParent, focus passes to our window if the plug-in's window goes away.
    XSetInputFocus (impl->display, plugin, RevertToParent, CurrentTime);
    impl->flushInput();
    return true;
}

int EditorWindow::errorCount() const
{
    return errorsSeen - impl->errorsAtStart;
}

} // namespace TarvoHost
