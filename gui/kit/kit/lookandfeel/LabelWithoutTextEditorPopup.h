#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** A juce::Label whose text editor has no pop-up context menu. */
class LabelWithoutTextEditorPopup : public juce::Label
{
public:
    LabelWithoutTextEditorPopup (const juce::String& nameOfComponent = {}, const juce::String& labelText = {});

protected:
    juce::TextEditor* createEditorComponent() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LabelWithoutTextEditorPopup)
};
} // namespace kostrel
