// The display the suite runs on answers JUCE's desktop-theme query itself. Without that, every
// program that brings JUCE's windowing up (each test program, the plug-in in its host, tova-render)
// forks /usr/bin/gsettings to ask, and under ThreadSanitizer such a child can hang for ever.
#include <gtest/gtest.h>

#include <string>

// Xlib's macros clash with other headers' names: included last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{
/** The raw XSETTINGS the display's settings manager publishes; empty without one. */
std::string readDesktopSettings (Display* display)
{
    const auto owner = XGetSelectionOwner (display, XInternAtom (display, "_XSETTINGS_S0", False));

    if (owner == None)
        return {};

    Atom type = None;
    int format = 0;
    unsigned long items = 0, remaining = 0;
    unsigned char* bytes = nullptr;

    if (XGetWindowProperty (display, owner, XInternAtom (display, "_XSETTINGS_SETTINGS", False), 0, 65536, False,
                            AnyPropertyType, &type, &format, &items, &remaining, &bytes) != Success ||
        bytes == nullptr)
        return {};

    const std::string settings (reinterpret_cast<const char*> (bytes), format == 8 ? items : 0);
    XFree (bytes);
    return settings;
}

TEST (TestDisplay, ServesAThemeName)
{
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr) << "the suite runs on an X display";

    const auto settings = readDesktopSettings (display);
    XCloseDisplay (display);

    EXPECT_NE (settings.find ("Net/ThemeName"), std::string::npos)
        << "no XSETTINGS with Net/ThemeName on this display: run the suite through scripts/run-suite.sh, "
           "which starts xsettingsd";
}
} // namespace
