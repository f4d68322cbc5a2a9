#pragma once

#include <juce_core/juce_core.h>

namespace kostrel::TOVA
{
/** Opens a tutorial link with the desktop's opener (xdg-open), started with an argument
    vector and never through a shell, so nothing in a link can run as a command.

    Only http and https links are opened, and file links that name an existing regular
    file without execute permission; anything else is ignored. Message thread. */
class LinkOpener
{
public:
    /** The command line that would open the link: the opener and the link (or the file's
        full path) as one argument; empty when the link must not be opened. */
    static juce::StringArray getCommandFor (const juce::URL& url);

    /** Starts the opener for the link without waiting for it. False when the link is not
        one to open or the opener could not be started. */
    static bool open (const juce::URL& url);
};
} // namespace kostrel::TOVA
