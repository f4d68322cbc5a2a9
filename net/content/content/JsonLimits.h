#pragma once

#include <juce_core/juce_core.h>

namespace kostrel::JsonLimits
{
/** The largest reply body or cache file the content client accepts, in bytes. The
    documents it serves are small; anything larger is treated as a broken reply. */
inline constexpr int maximumDocumentBytes = 1 << 20;

/** The deepest nesting of arrays and objects the content client accepts. JUCE's JSON
    parser, writer and var destruction all recurse once per level, so an unbounded
    depth in a downloaded text could exhaust the worker's stack. */
inline constexpr int maximumNestingDepth = 64;

/** True when arrays and objects in the text nest deeper than maximumNestingDepth.
    Brackets inside quoted strings are not counted. The text need not be valid
    JSON; the check only bounds what a parser could be made to recurse into. */
bool nestsTooDeeply (const juce::String& jsonText);

/** Parses a whole reply body, which must be a JSON object or array, as juce::JSON::parse
    does; a void var when the text is longer than maximumDocumentBytes (in UTF-8), nests
    too deeply or is not JSON. */
juce::var parseReply (const juce::String& jsonText);

/** Parses any single JSON value (the form in which a cached document is written, which
    may be a string or a number as well as an array or object); a void var when the text
    is longer than maximumDocumentBytes, nests too deeply or is not JSON. */
juce::var parseDocument (const juce::String& jsonText);
} // namespace kostrel::JsonLimits
