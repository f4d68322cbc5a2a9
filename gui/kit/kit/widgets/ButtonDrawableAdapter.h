#pragma once

#include "kit/lookandfeel/EditableComboBoxLookAndFeelMethods.h"

namespace kostrel
{
/** A drawable that lets a juce::DrawableButton be painted by a look-and-feel method instead
    of an image: it calls one of the EditableComboBoxLookAndFeelMethods on the look-and-feel it
    finds (its own or its parents', else JUCE's default), or its own plain-colour fallbacks when
    that look-and-feel does not implement them, for the button that owns it. */
class ButtonDrawableAdapter : public juce::Drawable, public EditableComboBoxLookAndFeelMethods
{
public:
    ButtonDrawableAdapter (juce::Component* ownerToDrawFor, DrawMethod methodToCall);
    ~ButtonDrawableAdapter() override;

    /** Makes the button draw through the method in its normal and disabled states (it keeps
        copies of the adapter) on a transparent background. */
    static void applyTo (juce::DrawableButton& button, DrawMethod methodToCall);

    void paint (juce::Graphics& g) override;
    std::unique_ptr<juce::Drawable> createCopy() const override;
    juce::Path getOutlineAsPath() const override;

    /** The owner's size from (0, 0), or (0, 0, 1, 1) while the owner is empty. */
    juce::Rectangle<float> getDrawableBounds() const override;

private:
    juce::Component* owner;
    DrawMethod drawMethod;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ButtonDrawableAdapter)
};
} // namespace kostrel
