#pragma once

#include "kit/models/InternalStateModul.h"

namespace kostrel
{
/** The root module: writes the whole module tree into the application's user settings, as
    the Base64 text of the tree's stream form under the master's tree type. It saves on every
    change report and on its timer; the timer does not save while a JUCE application is still
    initialising (without an application object, as in a plug-in, it saves).

    The application properties must outlive the master. Message thread only.
*/
class InternalStateMasterModul : public InternalStateModul, public juce::Timer
{
public:
    /** A period of 0 or less starts no timer. */
    InternalStateMasterModul (juce::ValueTree stateToUse, juce::ApplicationProperties& propertiesToUse,
                              int savePeriodMs = 10000);
    ~InternalStateMasterModul() override;

    /** Saves at once; the name is not used. */
    void stateChanged (const juce::String& name) override;

    virtual bool isMaster() const { return true; }

    /** Writes the module tree into the user settings, opening them first when needed;
        without user settings nothing is stored. */
    void save();

    /** Reads the saved tree back into the modules. False, with the modules unchanged, when
        nothing is saved or the saved text is not a tree of this master's type. */
    bool restore();

    void timerCallback() override;

private:
    juce::ApplicationProperties& properties;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (InternalStateMasterModul)
};
} // namespace kostrel
