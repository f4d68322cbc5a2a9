#pragma once

#include "tova/editor/AnimatedFocusDisplay.h"
#include "tova/editor/GridLabels.h"

namespace kostrel::TOVA
{
/** The editor's first page: the frequency x azimuth display framed by its axis labels.
    Message thread only; the controller must outlive it. */
class FocusView : public juce::Component
{
public:
    explicit FocusView (EditorController& controller);
    ~FocusView() override;

    void resized() override;

    /** Where resized puts the display. */
    juce::Rectangle<int> getDisplayArea() const;

    AnimatedFocusDisplay& getDisplay() noexcept { return display; }

private:
    AnimatedFocusDisplay display;
    AzimuthGridLabels topAzimuthLabels;
    AzimuthGridLabels bottomAzimuthLabels;
    FrequencyGridLabels leftFrequencyLabels;
    FrequencyGridLabels rightFrequencyLabels;

    JUCE_DECLARE_NON_COPYABLE (FocusView)
};
} // namespace kostrel::TOVA
