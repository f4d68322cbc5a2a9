/*
 * Reads a window's pixels and size straight from the X server, opening and closing a display
 * connection of its own through Connection on each call. captureXWindow checks that the window is
 * mapped and viewable, copies it with XGetImage and converts each pixel into an RGB juce::Image.
 * getXWindowSize only queries the attributes. Any failing step gives an empty image or a (0, 0)
 * point.
 */
#include "XWindowCapture.h"

// Xlib's macros (None, Bool, Status) would clash with JUCE's names: included last, and
// only here.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace tova::test
{
namespace
{
/** A connection of its own, so nothing here waits on JUCE's. */
class Connection
{
public:
    // A null name makes XOpenDisplay use the DISPLAY environment variable. A failure leaves
    // display null, which callers check.
    Connection()
        : display (XOpenDisplay (nullptr))
    {
    }

    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }

    ::Display* const display;
};

bool isViewable (::Display* display, ::Window window, XWindowAttributes& attributes)
{
    // XGetWindowAttributes returns zero on failure. IsViewable requires the window and all its
    // ancestors to be mapped, which XGetImage needs.
    return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
}
} // namespace

juce::Image captureXWindow (void* nativeWindowHandle)
{
    Connection connection;
    // The native handle holds the X window id, converted through a pointer-sized integer.
    const auto window = (::Window) (juce::pointer_sized_uint) nativeWindowHandle;
    XWindowAttributes attributes;

    if (connection.display == nullptr || window == 0 || !isViewable (connection.display, window, attributes))
        return {};

    auto* xImage = XGetImage (connection.display, window, 0, 0, (unsigned int) attributes.width, (unsigned int) attributes.height,
                              AllPlanes, ZPixmap);

    if (xImage == nullptr)
        return {};

    juce::Image image (juce::Image::RGB, attributes.width, attributes.height, false, juce::SoftwareImageType());

    for (int y = 0; y < attributes.height; ++y)
    {
        for (int x = 0; x < attributes.width; ++x)
        {
            const auto pixel = XGetPixel (xImage, x, y);
            // Channels are taken at shifts 16, 8 and 0, which matches visuals with 8-bit channels
            // in that byte order.
            image.setPixelAt (x, y, juce::Colour ((juce::uint8) ((pixel & xImage->red_mask) >> 16), (juce::uint8) ((pixel & xImage->green_mask) >> 8), (juce::uint8) (pixel & xImage->blue_mask)));
        }
    }

    // Frees the XImage and its pixel data once they have been copied.
    XDestroyImage (xImage);
    return image;
}

juce::Point<int> getXWindowSize (void* nativeWindowHandle)
{
    Connection connection;
    XWindowAttributes attributes;

    if (connection.display == nullptr || XGetWindowAttributes (connection.display, (::Window) (juce::pointer_sized_uint) nativeWindowHandle, &attributes) == 0)
        return {};

    return {attributes.width, attributes.height};
}
} // namespace tova::test
