#pragma once

#include <juce_core/juce_core.h>

namespace kostrel
{
/** Opens web addresses and local documents with the desktop's opener, for everything in the
    kit and the products on it that opens a link.

    The opener is xdg-open, looked up on PATH and started directly with the target as its one
    argument: nothing goes through a shell, so no text in an address or a file name can run as
    a command. What may be opened is narrow on purpose: http and https addresses, and existing
    regular files that nobody may execute (an opener would run an executable file rather than
    show it). Text with control characters is never opened.

    Each function returns true only when the opener was started, and false when the target was
    refused or the opener could not be started (not on PATH, or it failed to execute). The
    opener is not waited for; it is reaped in the background once it ends. Message thread.
*/
namespace ShellDocuments
{
/** Opens a local document, given by its absolute path, with its default application. A
    leading '~' names the home folder. */
bool openFile (const juce::String& path);

/** Opens an http or https address in the default web browser. */
bool openAddress (const juce::String& address);
} // namespace ShellDocuments
} // namespace kostrel
