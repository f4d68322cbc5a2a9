// The display the suite runs on answers JUCE's desktop-theme query itself. Without that, every
// program that brings JUCE's windowing up (each test program, the plug-in in its host, tova-render)
// forks /usr/bin/gsettings to ask, and under ThreadSanitizer such a child can hang for ever.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

// Xlib's macros clash with other headers' names: included last.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace
{
/** The string settings of an XSETTINGS property (integers and colours are skipped). */
std::map<std::string, std::string> parseStringSettings (const std::vector<unsigned char>& data)
{
    std::map<std::string, std::string> settings;

    if (data.size() < 12)
        return settings;

    const bool bigEndian = data[0] != 0; // MSBFirst
    size_t position = 0;
    auto read = [&] (size_t bytes) -> std::uint32_t
    {
        std::uint32_t value = 0;

        for (size_t i = 0; i < bytes && position + i < data.size(); ++i)
            value |= (std::uint32_t) data[position + (bigEndian ? bytes - 1 - i : i)] << (8 * i);

        position += bytes;
        return value;
    };
    auto padded = [] (size_t length)
    { return (length + 3) & ~(size_t) 3; };

    position = 8;
    const auto count = read (4);

    for (std::uint32_t i = 0; i < count && position < data.size(); ++i)
    {
        const auto type = data[position];
        position += 2;
        const auto nameLength = read (2);

        if (position + nameLength > data.size())
            break;

        const std::string name (data.begin() + (std::ptrdiff_t) position, data.begin() + (std::ptrdiff_t) (position + nameLength));
        position += padded (nameLength) + 4; // the name, then its last-change serial

        if (type == 0) // integer
            position += 4;
        else if (type == 2) // colour
            position += 8;
        else
        {
            const auto valueLength = read (4);

            if (position + valueLength > data.size())
                break;

            settings[name].assign (data.begin() + (std::ptrdiff_t) position, data.begin() + (std::ptrdiff_t) (position + valueLength));
            position += padded (valueLength);
        }
    }

    return settings;
}

std::vector<unsigned char> readSettingsProperty (Display* display)
{
    const auto selection = XInternAtom (display, "_XSETTINGS_S0", False);
    const auto owner = XGetSelectionOwner (display, selection);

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

    std::vector<unsigned char> data (bytes, bytes + (format == 8 ? items : 0));
    XFree (bytes);
    return data;
}

TEST (TestDisplay, ServesAThemeName)
{
    auto* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr) << "the suite runs on an X display";

    const auto settings = parseStringSettings (readSettingsProperty (display));
    XCloseDisplay (display);

    const auto theme = settings.find ("Net/ThemeName");
    ASSERT_NE (theme, settings.end()) << "no XSETTINGS with Net/ThemeName on this display: run the suite "
                                         "through scripts/run-suite.sh, which starts xsettingsd";
    EXPECT_FALSE (theme->second.empty());
}
} // namespace
