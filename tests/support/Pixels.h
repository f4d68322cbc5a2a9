#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tova::test
{
/** An ARGB image of the software renderer, filled with the background colour. */
inline juce::Image makeCanvas (int width, int height, juce::Colour background = juce::Colours::white)
{
    juce::Image image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());

    if (!background.isTransparent())
        image.clear (image.getBounds(), background);

    return image;
}

inline juce::Image draw (int width, int height, const std::function<void (juce::Graphics&)>& painter,
                         juce::Colour background = juce::Colours::white)
{
    auto image = makeCanvas (width, height, background);
    juce::Graphics g (image);
    painter (g);
    return image;
}

/** A component and its children as they paint, on the background. */
inline juce::Image render (juce::Component& component, juce::Colour background = juce::Colours::white)
{
    return draw (
        component.getWidth(), component.getHeight(),
        [&] (juce::Graphics& g)
        { component.paintEntireComponent (g, true); },
        background);
}

/** 0 for black, 1 for white. */
inline float brightnessAt (const juce::Image& image, int x, int y)
{
    const auto c = image.getPixelAt (x, y);
    return (c.getFloatRed() + c.getFloatGreen() + c.getFloatBlue()) / 3.0f;
}

/** True when every channel differs by at most the tolerance. */
inline bool isClose (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    const auto near = [tolerance] (juce::uint8 a, juce::uint8 b)
    { return std::abs ((int) a - (int) b) <= tolerance; };
    return near (actual.getAlpha(), expected.getAlpha()) && near (actual.getRed(), expected.getRed()) && near (actual.getGreen(), expected.getGreen()) && near (actual.getBlue(), expected.getBlue());
}

inline juce::String describe (juce::Colour c) { return "#" + c.toDisplayString (true); }

/** Writes the image as folder/name.png under the working directory (the build tree when
    ctest runs the test; an empty folder is that directory itself), for a look by eye at what a
    test cannot judge. True when the picture was written. */
inline bool savePng (const juce::Image& image, const juce::String& folder, const juce::String& name)
{
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (folder).getChildFile (name + ".png");
    file.getParentDirectory().createDirectory();
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace tova::test
