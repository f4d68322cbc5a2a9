#include "RenderSettings.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <utility>

namespace tova::render
{
const std::array<RangeOption, 4> rangeOptions{{
    {"--freq-low", "FrequencyRangeLow", 0.0f, 20000.0f, "Hz"},
    {"--freq-high", "FrequencyRangeHigh", 0.0f, 20000.0f, "Hz"},
    {"--azimuth-left", "AzimuthRangeLeft", -1.0f, 1.0f, ""},
    {"--azimuth-right", "AzimuthRangeRight", -1.0f, 1.0f, ""},
}};

namespace
{
/** The whole text as a finite number, or nothing ("12abc", "", "nan" and "1e999" are not numbers). */
std::optional<double> parseNumber (const juce::String& text)
{
    const auto trimmed = text.trim();

    if (trimmed.isEmpty())
        return std::nullopt;

    const auto utf8 = trimmed.toStdString();
    char* end = nullptr;
    const auto value = std::strtod (utf8.c_str(), &end);

    if (end != utf8.c_str() + utf8.size() || !std::isfinite (value))
        return std::nullopt;

    return value;
}

juce::String describeRange (const RangeOption& range)
{
    auto text = juce::String (range.minimum) + " to " + juce::String (range.maximum);
    return juce::String (range.unit).isEmpty() ? text : text + " " + range.unit;
}

juce::File resolvePath (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

bool isHelpRequest (const juce::String& argument)
{
    return argument == "-h" || argument == "--help";
}

/** An input file, or "-", which names no option either. */
bool isPositional (const juce::String& argument)
{
    return !argument.startsWith ("-") || argument == "-";
}

/** An option as written: its name, and the value after "=" when there is one. */
struct WrittenOption
{
    juce::String name;
    std::optional<juce::String> inlineValue;
};

WrittenOption splitOption (const juce::String& argument)
{
    // Only long options take their value after "=".
    if (argument.startsWith ("--") && argument.containsChar ('='))
        return {argument.upToFirstOccurrenceOf ("=", false, false), argument.fromFirstOccurrenceOf ("=", false, false)};

    return {argument, std::nullopt};
}

/** The setting an option without a value switches on, or null. */
bool* findSwitch (const juce::String& name, RenderSettings& settings)
{
    if (name == "--invert")
        return &settings.invert;

    if (name == "--bypass")
        return &settings.bypass;

    if (name == "--mute-residual")
        return &settings.muteResidual;

    return nullptr;
}

/** The path an option sets, or null. */
juce::File* findPathOption (const juce::String& name, RenderSettings& settings)
{
    if (name == "--plugin")
        return &settings.pluginBundle;

    if (name == "--output-dir")
        return &settings.outputDirectory;

    return nullptr;
}

/** The index in rangeOptions of the option with this name, or nothing. */
std::optional<size_t> findRangeOption (const juce::String& name)
{
    for (size_t r = 0; r < rangeOptions.size(); ++r)
        if (name == rangeOptions[r].option)
            return r;

    return std::nullopt;
}

/** The option's value: the text after "=", or else the next argument, which index then
    moves past. Nothing when the value was left out. */
std::optional<juce::String> takeValue (const WrittenOption& option, const juce::StringArray& arguments, int& index)
{
    if (option.inlineValue.has_value())
        return option.inlineValue;

    // A value never starts with "--" (a negative number has one dash), so an option there
    // means this one's value was left out.
    if (index + 1 >= arguments.size() || arguments[index + 1].startsWith ("--"))
        return std::nullopt;

    return arguments[++index];
}

/** Each setter returns what is wrong with the value, or an empty text once it is set. */
juce::String setPath (juce::File& path, const juce::String& name, const juce::String& value)
{
    if (value.trim().isEmpty())
        return name + " needs a path";

    path = resolvePath (value);
    return {};
}

juce::String setRangeValue (size_t index, const juce::String& value, RenderSettings& settings)
{
    const auto& range = rangeOptions[index];
    const juce::String name (range.option);
    const auto number = parseNumber (value);

    if (!number.has_value())
        return name + ": " + value.quoted() + " is not a number";

    if (*number < (double) range.minimum || *number > (double) range.maximum)
        return name + ": " + value + " is out of range (" + describeRange (range) + ")";

    settings.rangeValues[index] = (float) *number;
    return {};
}

/** Applies the option at arguments[index]; when its value is the next argument, index moves
    past that too. Returns what is wrong with it, or an empty text. */
juce::String applyOption (const juce::StringArray& arguments, int& index, RenderSettings& settings)
{
    const auto option = splitOption (arguments[index]);

    if (auto* flag = findSwitch (option.name, settings))
    {
        if (option.inlineValue.has_value())
            return option.name + " takes no value";

        *flag = true;
        return {};
    }

    auto* path = findPathOption (option.name, settings);
    const auto range = findRangeOption (option.name);

    if (path == nullptr && !range.has_value())
        return "unknown option " + option.name.quoted() + " (see --help)";

    const auto value = takeValue (option, arguments, index);

    if (!value.has_value())
        return option.name + " needs a value";

    return path != nullptr ? setPath (*path, option.name, *value) : setRangeValue (*range, *value, settings);
}

juce::String setInputFile (const juce::StringArray& positional, RenderSettings& settings)
{
    if (positional.size() > 1)
        return "only one input file may be given, not " + juce::String (positional.size());

    if (positional.size() == 1)
        settings.inputFile = resolvePath (positional[0]);

    return {};
}

ParsedCommandLine failed (ParsedCommandLine parsed, const juce::String& error)
{
    parsed.error = error;
    return parsed;
}
} // namespace

ParsedCommandLine parseCommandLine (const juce::StringArray& arguments, const juce::File& defaultPluginBundle)
{
    ParsedCommandLine parsed;
    auto& settings = parsed.settings;
    settings.pluginBundle = defaultPluginBundle;
    settings.outputDirectory = juce::File::getCurrentWorkingDirectory();

    juce::StringArray positional;

    for (int i = 0; i < arguments.size(); ++i)
    {
        const auto& argument = arguments[i];

        if (isHelpRequest (argument))
            parsed.showHelp = true;
        else if (isPositional (argument))
            positional.add (argument);
        else if (const auto error = applyOption (arguments, i, settings); error.isNotEmpty())
            return failed (std::move (parsed), error);
    }

    if (const auto error = setInputFile (positional, settings); error.isNotEmpty())
        return failed (std::move (parsed), error);

    return parsed;
}

juce::String getUsage (const juce::File& defaultPluginBundle)
{
    juce::String text;
    text << "Usage: tova-render [options] [input.wav]\n"
         << "\n"
         << "Renders a stereo (or mono) audio file through the TOVA.vst3 plug-in, loaded as a VST3\n"
         << "host loads it, and writes its two outputs as 32-bit float WAV files aligned with the\n"
         << "input: <name>-Output.wav (the kept part) and <name>-InvOut.wav (the residual).\n"
         << "Without an input file it renders a built-in demo: a few sources panned across the\n"
         << "stereo field (<name> is then \"demo\").\n"
         << "\n"
         << "Options:\n";

    for (const auto& range : rangeOptions)
        text << "  " << (juce::String (range.option) + (juce::String (range.unit) == "Hz" ? " HZ" : " A")).paddedRight (' ', 20)
             << range.parameterName << ", "
             << describeRange (range) << "\n";

    text << "  --invert            keep the complement of the selection (InvertSelection)\n"
         << "  --bypass            switch the plug-in's Bypass on\n"
         << "  --mute-residual     silence the InvOut output (the plug-in's residual mute)\n"
         << "  --output-dir DIR    where the WAV files go (default: the current directory)\n"
         << "  --plugin PATH       the TOVA.vst3 bundle to load\n"
         << "                      (default: " << defaultPluginBundle.getFullPathName() << ")\n"
         << "  -h, --help          this text\n";
    return text;
}
} // namespace tova::render
