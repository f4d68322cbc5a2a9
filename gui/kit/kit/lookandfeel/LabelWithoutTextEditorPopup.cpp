/*
 * Gives a label whose editor is made as juce::Label makes it, with only its pop-up menu switched
 * off.
 */
#include "kit/lookandfeel/LabelWithoutTextEditorPopup.h"

namespace kostrel
{
LabelWithoutTextEditorPopup::LabelWithoutTextEditorPopup (const juce::String& nameOfComponent,
                                                          const juce::String& labelText)
    : juce::Label (nameOfComponent, labelText)
{
}

juce::TextEditor* LabelWithoutTextEditorPopup::createEditorComponent()
{
    auto* textEditor = juce::Label::createEditorComponent();

    // A null editor is passed back unchanged.
    if (textEditor != nullptr)
        textEditor->setPopupMenuEnabled (false);

    return textEditor;
}
} // namespace kostrel
