/*
 * Registers the saver as a change listener of the watched mapping set for its whole lifetime; each
 * broadcast from that set rewrites the stored shortcuts.
 */
#include "kit/models/KeyMappingAutoSaver.h"

namespace kostrel
{
KeyMappingAutoSaver::KeyMappingAutoSaver (juce::KeyPressMappingSet& mappingsToWatch,
                                          juce::ApplicationProperties& propertiesToUse)
    : mappings (&mappingsToWatch)
    , properties (&propertiesToUse)
{
    mappings->addChangeListener (this);
}

KeyMappingAutoSaver::~KeyMappingAutoSaver()
{
    mappings->removeChangeListener (this);
}

void KeyMappingAutoSaver::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the watched set is saved; broadcasts from any other source this listener may be
    // attached to are ignored.
    if (source != mappings)
        return;

    const auto xml = mappings->createXml (true);
    auto* settings = properties->getUserSettings();

    // A null settings object or null XML leaves the stored mapping as it was.
    if (settings == nullptr || xml == nullptr)
        return;

    settings->setValue ("KeyMapping", xml.get());
}
} // namespace kostrel
