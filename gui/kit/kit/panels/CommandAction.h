#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace kostrel
{
/** One entry of a command table for JUCE's command system: the command's description and the
    callbacks that perform it and tell whether it can be performed now.

    isEnabled must be set, and at least one of the two actions; calling an empty one throws
    std::bad_function_call. A command target answers getCommandInfo and perform through these.
*/
struct CommandAction
{
    using Argument = juce::var;

    juce::ApplicationCommandInfo info{0};
    std::function<bool (const Argument&)> actionWithArgument;
    std::function<bool()> action;
    std::function<bool()> isEnabled;

    juce::CommandID getCommandID() const noexcept { return info.commandID; }

    /** A copy of info, disabled unless isEnabled answers true. */
    void getCommandInfo (juce::ApplicationCommandInfo& result) const;

    /** actionWithArgument with the argument when it is set, else action. */
    bool perform (const Argument& argument) const;
};
} // namespace kostrel
