#pragma once

#include <juce_core/juce_core.h>

#include <array>
#include <optional>

namespace tova::render
{
/** One of the plug-in's four range parameters as the command line sets it. */
struct RangeOption
{
    const char* option;        ///< e.g. "--freq-low"
    const char* parameterName; ///< the name the plug-in publishes, e.g. "FrequencyRangeLow"
    float minimum;
    float maximum;
    const char* unit;
};

/** FreqLow, FreqHigh, AzimuthLeft and AzimuthRight, in that order. */
extern const std::array<RangeOption, 4> rangeOptions;

/** Everything one run of tova-render needs, as given on the command line. */
struct RenderSettings
{
    juce::File pluginBundle;
    juce::File inputFile; ///< a non-existent default File means the built-in demo
    juce::File outputDirectory;

    /** Values for rangeOptions, by index; unset ones keep the plug-in's default. */
    std::array<std::optional<float>, 4> rangeValues;

    bool invert = false;
    bool bypass = false;
    bool muteResidual = false;

    bool usesDemo() const { return inputFile == juce::File(); }
};

/** What parsing the command line gave: settings, a request for help, or an error. */
struct ParsedCommandLine
{
    RenderSettings settings;
    bool showHelp = false;
    juce::String error; ///< empty when the command line is usable
};

/** Parses the arguments (without the program name). Options may be written "--x v" or
    "--x=v"; numbers must be plain finite decimals inside their parameter's range. Paths
    are resolved against the current directory. Touches no file. */
ParsedCommandLine parseCommandLine (const juce::StringArray& arguments, const juce::File& defaultPluginBundle);

/** The --help text. */
juce::String getUsage (const juce::File& defaultPluginBundle);
} // namespace tova::render
