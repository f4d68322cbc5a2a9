#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** The resolution of a display: dots per inch and the logical-to-physical pixel scale. */
struct ScreenResolution
{
    double dpi = 300.0;
    double scale = 1.0;
};

/** The resolution assumed where no display is: 300 dpi at scale 1. */
constexpr ScreenResolution fallbackScreenResolution{300.0, 1.0};

/** The resolution of the display whose area contains the logical screen point, or the
    fallback when no display does. Message thread only (it reads the desktop). */
ScreenResolution getScreenResolutionAt (juce::Point<int> where);

/** Length conversions at a given resolution; results are not rounded. */
double pixelsToMillimetres (double pixels, ScreenResolution resolution);
double millimetresToPixels (double millimetres, ScreenResolution resolution);

/** Length conversions with the resolution of the display at a logical screen point (see
    getScreenResolutionAt). Message thread only. */
double pixelsToMillimetres (double pixels, juce::Point<int> where);
double millimetresToPixels (double millimetres, juce::Point<int> where);
} // namespace kostrel
