#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** A drawable that paints the drop shadow of one path and nothing else, not the path itself.

    Its bounds are those of the path in the coordinates it was taken from, so once it is a
    child of the drawable the path came from, the shadow lands under the path. Painting is
    not clipped to the bounds: the blur may spread beyond them.
*/
class BlurredPath : public juce::Drawable
{
public:
    /** Takes a copy of the path and the shadow; the shadow is painted from a copy of the path
        moved so that the top-left corner of its bounds, rounded (halves to even), lies at the
        origin. */
    BlurredPath (const juce::Path& pathToShadow, const juce::DropShadow& shadowToUse);

    /** Takes the three members as they are. */
    BlurredPath (const juce::Path& pathToShadow, const juce::Path& pathAtOrigin, const juce::DropShadow& shadowToUse);

    ~BlurredPath() override;

    void paint (juce::Graphics& g) override;
    std::unique_ptr<juce::Drawable> createCopy() const override;
    juce::Path getOutlineAsPath() const override;
    juce::Rectangle<float> getDrawableBounds() const override;

    const juce::Path& getPath() const noexcept { return path; }
    const juce::Path& getOriginPath() const noexcept { return originPath; }
    const juce::DropShadow& getShadow() const noexcept { return shadow; }

private:
    juce::Path path;
    juce::Path originPath;
    juce::DropShadow shadow;

    JUCE_LEAK_DETECTOR (BlurredPath)
};
} // namespace kostrel
