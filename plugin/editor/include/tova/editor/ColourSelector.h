#pragma once

#include "tova/editor/ColourButton.h"
#include "tova/editor/EditorController.h"

#include "kit/widgets/SvgButton.h"

#include <array>

namespace kostrel::TOVA
{
/** The page on which the user picks the track colour: twelve swatches from the palette,
    "Use track colour" to return to the host's colour when the host gives one, and
    "Close". Message thread only; the controller must outlive it. */
class ColourSelector : public juce::Component, private EditorController::Listener
{
public:
    explicit ColourSelector (EditorController& controllerToUse);
    ~ColourSelector() override;

    void resized() override;

private:
    void selectionChanged() override {}
    void invertChanged() override {}
    void eqEnabledChanged() override {}
    void trackPropertiesChanged() override;
    void viewChanged (int) override {}

    void layOutSwatches (juce::Rectangle<int> area);

    EditorController& controller;
    juce::Label trackColourLabel;
    ColourButton trackColourButton;
    std::array<ColourButton, 12> swatches;
    SvgButton closeButton;

    JUCE_DECLARE_NON_COPYABLE (ColourSelector)
};
} // namespace kostrel::TOVA
