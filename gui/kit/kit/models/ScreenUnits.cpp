#include "kit/models/ScreenUnits.h"

namespace kostrel
{
namespace
{
constexpr double millimetresPerInch = 25.4;
}

ScreenResolution getScreenResolutionAt (juce::Point<int> where)
{
    // getDisplayForPoint answers the nearest display for a point on none, so containment is
    // checked here: a point off every screen must not borrow a neighbour's resolution.
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (where, false);

    if (display == nullptr || !display->totalArea.contains (where) || !(display->dpi > 0.0) || !(display->scale > 0.0))
        return fallbackScreenResolution;

    return {display->dpi, display->scale};
}

double pixelsToMillimetres (double pixels, ScreenResolution resolution)
{
    return pixels * millimetresPerInch * resolution.scale / resolution.dpi;
}

double millimetresToPixels (double millimetres, ScreenResolution resolution)
{
    return resolution.dpi * millimetres / (resolution.scale * millimetresPerInch);
}

double pixelsToMillimetres (double pixels, juce::Point<int> where)
{
    return pixelsToMillimetres (pixels, getScreenResolutionAt (where));
}

double millimetresToPixels (double millimetres, juce::Point<int> where)
{
    return millimetresToPixels (millimetres, getScreenResolutionAt (where));
}
} // namespace kostrel
