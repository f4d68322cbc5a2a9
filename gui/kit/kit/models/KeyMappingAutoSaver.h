#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace kostrel
{
/** Writes the user's keyboard shortcuts into the user settings whenever they change, as the
    XML of their differences from the defaults under "KeyMapping". Without user settings it
    stores nothing. The mapping set and the properties must outlive the saver. Message thread
    only.
*/
class KeyMappingAutoSaver : public juce::ChangeListener
{
public:
    KeyMappingAutoSaver (juce::KeyPressMappingSet& mappingsToWatch, juce::ApplicationProperties& propertiesToUse);
    ~KeyMappingAutoSaver() override;

    void changeListenerCallback (juce::ChangeBroadcaster* source) override;

private:
    juce::KeyPressMappingSet* mappings;
    juce::ApplicationProperties* properties;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (KeyMappingAutoSaver)
};
} // namespace kostrel
