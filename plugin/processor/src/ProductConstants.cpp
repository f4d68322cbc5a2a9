/*
 * Builds the user-visible version text from the product version, a revision tag fixed at build
 * time, and the CPU architecture the code was compiled for.
 */
#include "tova/processor/ProductConstants.h"

#include "RevisionTag.h"

namespace kostrel::TOVA
{
namespace
{
constexpr const char* revisionTag = TOVA_REVISION_TAG;
// Fails the build unless the tag is exactly seven characters long.
static_assert (std::char_traits<char>::length (TOVA_REVISION_TAG) == 7, "the revision tag has exactly seven characters");

constexpr const char* architecture =
#if defined(__x86_64__) || defined(_M_X64)
    "x64";
#elif defined(__aarch64__) || defined(_M_ARM64)
    "arm64";
#elif defined(__i386__) || defined(_M_IX86)
    "x86";
#else
    "unknown";
#endif
} // namespace

juce::String getVersionText()
{
    return juce::String ("TOVA - Version ") + ProductIdentity::versionString + "+" + revisionTag + " - " + architecture;
}
} // namespace kostrel::TOVA
