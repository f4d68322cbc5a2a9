#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** The maker's logo as NUL-terminated SVG text: an 800 x 800 document whose two direct-child
    paths "kostrel" (the word mark) and "bubbles" are its interface. */
extern const char* const& kostrelLogoSvg;

/** Shows the maker's logo in two colours of the caller's choice, scaled to fit the component
    and centred. The colours are fixed for the life of the component. */
class KostrelLogo : public juce::Component
{
public:
    /** Only the colours of the two fills are used. */
    KostrelLogo (juce::FillType bubblesFill, juce::FillType wordMarkFill);
    ~KostrelLogo() override;

    /** The logo document as a drawable, its word mark and bubbles recoloured. Null only if the
        document could not be read. */
    static std::unique_ptr<juce::Drawable> createLogoDrawable (juce::FillType bubblesFill, juce::FillType wordMarkFill);

    /** Fits the whole document (its 800 x 800 view box, not just the ink) into the bounds,
        keeping its proportions; empty bounds leave the logo where it is. */
    void resized() override;

    juce::Drawable* getLogo() const noexcept { return logo.get(); }

private:
    std::unique_ptr<juce::Drawable> logo;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KostrelLogo)
};
} // namespace kostrel
