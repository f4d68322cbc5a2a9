#pragma once

#include "kit/models/PlugParameter.h"

namespace kostrel
{
/** The host-facing parameter of a PlugParameter: normalised values 0..1 through the model's
    scale. Add it to the processor with addParameter; it keeps its model alive and makes
    itself the model's host parameter while it exists.

    The host may call setValue and getValue on any thread. While the user's gesture is in
    progress the host's setValue is ignored.
*/
class PlugParameterHostAdapter : public juce::AudioProcessorParameter
{
public:
    explicit PlugParameterHostAdapter (PlugParameter::Ptr modelToUse);
    ~PlugParameterHostAdapter() override;

    float getValue() const override;
    void setValue (float newValue) override;
    float getDefaultValue() const override;
    juce::String getName (int maximumStringLength) const override;
    juce::String getLabel() const override;
    float getValueForText (const juce::String& text) const override;
    bool isAutomatable() const override;

    PlugParameter& getModel() const noexcept { return *model; }

private:
    const PlugParameter::Ptr model;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PlugParameterHostAdapter)
};
} // namespace kostrel
