#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel::TOVA
{
/** The editor's corner handle: JUCE's resizable corner drawn as four diagonal lines. */
class Resizer : public juce::ResizableCornerComponent
{
public:
    using juce::ResizableCornerComponent::ResizableCornerComponent;

    void paint (juce::Graphics& g) override;
};
} // namespace kostrel::TOVA
