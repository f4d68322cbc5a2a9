#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <initializer_list>

namespace kostrel
{
/** The kit's colour identifiers of toggle buttons: general roles first, then button roles
    (with their variants while off), then the switch knob. */
namespace ToggleButtonColourIds
{
enum
{
    textColourId = 0x200000,
    backgroundColourId = 0x200001,
    outlineColourId = 0x200002,
    shadowColourId = 0x200003,

    buttonTextColourId = 0x200100,
    buttonBackgroundColourId = 0x200101,
    buttonOutlineColourId = 0x200102,
    buttonOutlineOverColourId = 0x200103,
    buttonShadowColourId = 0x200104,
    buttonTextOffColourId = 0x200105,
    buttonBackgroundOffColourId = 0x200106,
    buttonOutlineOffColourId = 0x200107,
    buttonOutlineOffOverColourId = 0x200108,
    buttonShadowOffColourId = 0x200109,

    switchKnobColourId = 0x200201,
    switchKnobOffColourId = 0x200202
};
} // namespace ToggleButtonColourIds

/** The first of the colours that is set: on the component itself (its own colours only),
    else on its look-and-feel (its own, its nearest parent's with one, or the default one);
    the fallback after the last. A component that no longer exists has no colours of its own. */
juce::Colour findFirstColour (juce::WeakReference<juce::Component> component, std::initializer_list<int> colourIds,
                              juce::Colour fallback);

/** A vertical switch: a track as high as the button with a knob at its top while on and at
    its bottom while off, and, when there is room beside it, the on and off captions. Colours,
    texts, font, corner radius and shadow width come from the button's kit colours and
    properties. */
void paintSwitchButton (juce::Graphics& g, juce::Button& button);

/** A push button showing its on or off text, styled like the switch. */
void paintTextToggleButton (juce::Graphics& g, juce::Button& button);
} // namespace kostrel
