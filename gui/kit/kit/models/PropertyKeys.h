#pragma once

#include <juce_core/juce_core.h>

/** Keys of a component's properties (juce::Component::getProperties) under which a component
    carries drawing hints for the kit's painters. A painter falls back to its own default when
    a key is missing.

    The on and off texts are also held under the names the switch and the push-button painters
    use. Identifiers compare by their pooled text, so each copy equals its original and a
    property set under one is found under the others.

    The keys are constructed during static initialisation; static initialisers of other
    translation units must not read them.
*/
namespace kos
{
extern const juce::Identifier FontNameId;                     ///< name of the font of the component's text
extern const juce::Identifier FontTypefaceNameId;             ///< typeface name of that font
extern const juce::Identifier roundedOutlineCornerRadiusInPx; ///< corner radius of the rounded outline, pixels
extern const juce::Identifier ShadowWidthInPxId;              ///< width of the component's shadow, pixels
extern const juce::Identifier OnTextId;                       ///< text shown while a two-state component is on
extern const juce::Identifier OffTextId;                      ///< text shown while it is off

extern const juce::Identifier SwitchOnTextId;      ///< the same key as OnTextId
extern const juce::Identifier SwitchOffTextId;     ///< the same key as OffTextId
extern const juce::Identifier PushButtonOnTextId;  ///< the same key as OnTextId
extern const juce::Identifier PushButtonOffTextId; ///< the same key as OffTextId
} // namespace kos
