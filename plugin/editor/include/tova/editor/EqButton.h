#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel::TOVA
{
/** The selection's "EQ" button. Its toggle state shows that the effect is active (the
    inverse of Bypass); its owner sets it, clicking does not. Message thread only. */
class EqButton : public juce::Button
{
public:
    EqButton();

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE (EqButton)
};
} // namespace kostrel::TOVA
