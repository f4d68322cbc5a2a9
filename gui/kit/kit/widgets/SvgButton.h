#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** A juce::DrawableButton whose images are built from SVG text in memory: a normal image and
    an optional second one, which is either the hover and pressed image or the image of the
    toggled-on state. Each image can take its colour from a colour identifier (looked up on
    the button, its parents, then the look-and-feel) and get a drop shadow behind its paths.
    The image is drawn at its own size, never scaled, and placed by a justification.

    The images are rebuilt whenever the button's parents or look-and-feel change; a colour
    changed meanwhile shows at the next such change. A text that does not parse into an SVG
    document gives no image for its state. Message thread only.
*/
class SvgButton : public juce::DrawableButton
{
public:
    /** What a button is built from. The SVG texts are not copied: they must outlive the button. */
    struct Parameters
    {
        Parameters() = default;

        /** No colour identifiers; the second image is the toggled-on image. */
        Parameters (const juce::String& nameToUse, const char* normalSvgText, const char* secondSvgText,
                    const juce::DropShadow& shadowToUse, int justificationToUse);

        /** One image, no colour identifiers, centred. */
        Parameters (const juce::String& nameToUse, const char* normalSvgText, const juce::DropShadow& shadowToUse);

        juce::String name;
        const char* normalSvg = nullptr; ///< NUL-terminated; null: no image
        const char* secondSvg = nullptr; ///< NUL-terminated; null: none
        int normalColourId = -1;         ///< negative keeps the SVG's own colours
        int secondColourId = -1;
        juce::DropShadow shadow{juce::Colour(), 1, {}}; ///< a transparent colour means no shadow
        bool secondIsOverImage = false;                 ///< true: hover/pressed image; false: toggled-on image
        int justification = juce::Justification::centred;
    };

    explicit SvgButton (const Parameters& parametersToUse);
    ~SvgButton() override;

    /** Rebuilds both images from the SVG texts with the colours found now. */
    void updateImages();

    void parentHierarchyChanged() override;
    void lookAndFeelChanged() override;

    /** The current image at its own size, moved to its place by the justification. */
    juce::Rectangle<float> getImageBounds() const override;

protected:
    /** The image the button shows now: the current one, or the normal one while disabled. */
    const juce::Drawable* getShownImage() const;

    /** How far the justification moves an image with these bounds; (0, 0) for a
        justification the button does not place by. */
    juce::Point<float> getPlacementOffset (juce::Rectangle<float> imageBounds) const;

    int getJustification() const noexcept { return parameters.justification; }

private:
    std::unique_ptr<juce::Drawable> createImage (const char* svgText, int colourId);

    Parameters parameters;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SvgButton)
};
} // namespace kostrel
