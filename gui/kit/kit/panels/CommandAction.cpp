/*
 * Copies a command's stored description into JUCE's info with its enabled state, and runs
 * whichever action is set.
 */
#include "kit/panels/CommandAction.h"

namespace kostrel
{
void CommandAction::getCommandInfo (juce::ApplicationCommandInfo& result) const
{
    result.commandID = info.commandID;
    result.shortName = info.shortName;
    result.description = info.description;
    result.categoryName = info.categoryName;
    result.defaultKeypresses = info.defaultKeypresses;
    result.flags = info.flags;

    // The enabled state is asked on every call and overrides any isDisabled flag stored in info.
    if (isEnabled())
        result.flags &= ~juce::ApplicationCommandInfo::isDisabled;
    else
        result.flags |= juce::ApplicationCommandInfo::isDisabled;
}

bool CommandAction::perform (const Argument& argument) const
{
    if (actionWithArgument)
        return actionWithArgument (argument);

    return action();
}
} // namespace kostrel
