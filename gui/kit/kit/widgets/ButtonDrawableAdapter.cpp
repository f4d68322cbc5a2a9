/*
 * Lets a DrawableButton paint itself through a look-and-feel method. applyTo hands the button
 * copies of an adapter bound to that button and a method pointer. Each copy's paint calls the
 * method on its look-and-feel if that implements the interface, or else the adapter's own
 * inherited version.
 */
#include "kit/widgets/ButtonDrawableAdapter.h"

namespace kostrel
{
ButtonDrawableAdapter::ButtonDrawableAdapter (juce::Component* ownerToDrawFor, DrawMethod methodToCall)
    : owner (ownerToDrawFor)
    , drawMethod (methodToCall)
{
}

ButtonDrawableAdapter::~ButtonDrawableAdapter() = default;

void ButtonDrawableAdapter::applyTo (juce::DrawableButton& button, DrawMethod methodToCall)
{
    // The button keeps its own copies, made through createCopy, so this local adapter can end with
    // the call. It fills the normal, disabled and toggled-on disabled slots.
    const ButtonDrawableAdapter adapter (&button, methodToCall);
    button.setImages (&adapter, nullptr, nullptr, &adapter, nullptr, nullptr, nullptr, &adapter);
    button.setColour (juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    button.setColour (juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
}

void ButtonDrawableAdapter::paint (juce::Graphics& g)
{
    if (owner == nullptr || drawMethod == nullptr)
        return;

    // The copy is a child of the button, so this finds the look-and-feel the button uses.
    auto* implementation = dynamic_cast<EditableComboBoxLookAndFeelMethods*> (&getLookAndFeel());

    if (implementation == nullptr)
        implementation = this;

    (implementation->*drawMethod) (g, *owner);
}

std::unique_ptr<juce::Drawable> ButtonDrawableAdapter::createCopy() const
{
    return std::make_unique<ButtonDrawableAdapter> (owner, drawMethod);
}

juce::Path ButtonDrawableAdapter::getOutlineAsPath() const { return {}; }

juce::Rectangle<float> ButtonDrawableAdapter::getDrawableBounds() const
{
    if (owner == nullptr || owner->getWidth() <= 0 || owner->getHeight() <= 0)
        return {0.0f, 0.0f, 1.0f, 1.0f};

    return {0.0f, 0.0f, (float) owner->getWidth(), (float) owner->getHeight()};
}
} // namespace kostrel
