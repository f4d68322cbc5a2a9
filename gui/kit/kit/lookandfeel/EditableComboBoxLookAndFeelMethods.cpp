/*
 * Default bodies of the combo box's three button painters. Each one fills the button's whole local
 * area with one opaque colour. The add and delete buttons pick their colour by toggle state, and
 * the item-delete button always uses the same colour.
 */
#include "kit/lookandfeel/EditableComboBoxLookAndFeelMethods.h"

namespace kostrel
{
namespace
{
// False for any component that is not a juce::Button, so such a component is drawn as if
// untoggled.
bool isToggledOn (const juce::Component& component)
{
    const auto* button = dynamic_cast<const juce::Button*> (&component);
    return button != nullptr && button->getToggleState();
}

void fillWhole (juce::Graphics& g, const juce::Component& component, juce::Colour colour)
{
    g.setColour (colour);
    g.fillRect (juce::Rectangle<int> (component.getWidth(), component.getHeight()).toFloat());
}
} // namespace

void EditableComboBoxLookAndFeelMethods::drawAddButton (juce::Graphics& g, juce::Component& button)
{
    fillWhole (g, button, juce::Colour (isToggledOn (button) ? 0xff0000ffu : 0xff808080u));
}

void EditableComboBoxLookAndFeelMethods::drawDeleteButton (juce::Graphics& g, juce::Component& button)
{
    fillWhole (g, button, juce::Colour (isToggledOn (button) ? 0xffff0000u : 0xff808080u));
}

void EditableComboBoxLookAndFeelMethods::drawItemDeleteButton (juce::Graphics& g, juce::Component& button)
{
    fillWhole (g, button, juce::Colour (0xffff0000u));
}
} // namespace kostrel
