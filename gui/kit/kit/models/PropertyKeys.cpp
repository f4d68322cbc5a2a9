#include "kit/models/PropertyKeys.h"

namespace kos
{
const juce::Identifier FontNameId ("kos::FontNameId");
const juce::Identifier FontTypefaceNameId ("kos::FontTypefaceNameId");
const juce::Identifier roundedOutlineCornerRadiusInPx ("kos::roundedOutlineCornerRadiusInPx");
const juce::Identifier ShadowWidthInPxId ("kos::ShadowWidthInPxId");
const juce::Identifier OnTextId ("kos::OnTextId");
const juce::Identifier OffTextId ("kos::OffTextId");

// Copies, so they must follow their originals in this file: initialisation runs in order.
const juce::Identifier SwitchOnTextId (OnTextId);
const juce::Identifier SwitchOffTextId (OffTextId);
const juce::Identifier PushButtonOnTextId (OnTextId);
const juce::Identifier PushButtonOffTextId (OffTextId);
} // namespace kos
