/*
 * Saves the module tree to the application's user settings and reads it back. save fills a fresh
 * tree of the state's type through writeTo and stores its stream form as Base64 under the type
 * name; restore decodes that text and hands it to readFrom. Every change report saves at once, and
 * the timer saves periodically.
 */
#include "kit/models/InternalStateMasterModul.h"

#include "kit/models/SavedTreeReader.h"

namespace kostrel
{
InternalStateMasterModul::InternalStateMasterModul (juce::ValueTree stateToUse,
                                                    juce::ApplicationProperties& propertiesToUse, int savePeriodMs)
    : InternalStateModul (std::move (stateToUse), nullptr)
    , properties (propertiesToUse)
{
    if (savePeriodMs > 0)
        startTimer (savePeriodMs);
}

InternalStateMasterModul::~InternalStateMasterModul()
{
    // Stops the timer first, so no callback can call save while the master is being torn down.
    stopTimer();
}

void InternalStateMasterModul::stateChanged (const juce::String&)
{
    save();
}

void InternalStateMasterModul::save()
{
    juce::ValueTree whole (getState().getType());
    writeTo (whole);

    juce::MemoryOutputStream stream;
    whole.writeToStream (stream);

    auto* settings = properties.getUserSettings();

    if (settings == nullptr)
        return;

    settings->setValue (getTypeName(), stream.getMemoryBlock().toBase64Encoding());
}

bool InternalStateMasterModul::restore()
{
    auto* settings = properties.getUserSettings();

    if (settings == nullptr || !settings->containsKey (getTypeName()))
        return false;

    const auto saved = SavedTreeReader::readTreeFromBase64 (settings->getValue (getTypeName()));

    // A tree of another type is refused, and the modules keep their current state.
    if (!saved.isValid() || saved.getType() != getState().getType())
        return false;

    readFrom (saved);
    return true;
}

void InternalStateMasterModul::timerCallback()
{
    if (auto* application = juce::JUCEApplicationBase::getInstance())
        if (application->isInitialising())
            return;

    save();
}
} // namespace kostrel
