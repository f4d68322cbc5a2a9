#include "kit/models/PlugParameterHostAdapter.h"

namespace kostrel
{
PlugParameterHostAdapter::PlugParameterHostAdapter (PlugParameter::Ptr modelToUse)
    : model (std::move (modelToUse))
{
    jassert (model != nullptr);
    model->setHostParameter (this);
}

PlugParameterHostAdapter::~PlugParameterHostAdapter()
{
    // The model may outlive the processor that owns this adapter.
    if (model->getHostParameter() == this)
        model->setHostParameter (nullptr);
}

float PlugParameterHostAdapter::getValue() const
{
    // The scale never changes, so it is read in place: hosts call this on their audio thread.
    return model->getScale().valueToPosition (model->getValue());
}

void PlugParameterHostAdapter::setValue (float newValue)
{
    if (model->isChangeGestureActive())
        return;

    model->setValue (model->getScale().positionToValue (newValue));
}

float PlugParameterHostAdapter::getDefaultValue() const
{
    return model->getScale().valueToPosition (model->getDefaultValue());
}

juce::String PlugParameterHostAdapter::getName (int maximumStringLength) const
{
    return model->getName().substring (0, maximumStringLength);
}

juce::String PlugParameterHostAdapter::getLabel() const
{
    return {};
}

float PlugParameterHostAdapter::getValueForText (const juce::String& text) const
{
    return (float) text.getDoubleValue();
}

bool PlugParameterHostAdapter::isAutomatable() const
{
    return model->isAutomatable();
}
} // namespace kostrel
