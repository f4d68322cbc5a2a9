#pragma once

#include <juce_core/juce_core.h>

#include <string>

namespace kostrel::Layout
{
/** Markup bytes as a juce::String. Markup may hold any bytes, but juce::String must only ever
    see well-formed UTF-8 (it miscounts malformed sequences when copying them); every malformed
    byte and every NUL becomes U+FFFD. */
juce::String markupToString (const std::string& bytes);
} // namespace kostrel::Layout
