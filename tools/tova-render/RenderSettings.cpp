#include "RenderSettings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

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
} // namespace

ParsedCommandLine parseCommandLine (const juce::StringArray& arguments, const juce::File& defaultPluginBundle)
{
    ParsedCommandLine parsed;
    auto& settings = parsed.settings;
    settings.pluginBundle = defaultPluginBundle;
    settings.outputDirectory = juce::File::getCurrentWorkingDirectory();

    auto fail = [&parsed] (const juce::String& message)
    {
        parsed.error = message;
        return parsed;
    };

    juce::StringArray positional;

    for (int i = 0; i < arguments.size(); ++i)
    {
        auto argument = arguments[i];

        if (argument == "-h" || argument == "--help")
        {
            parsed.showHelp = true;
            continue;
        }

        if (!argument.startsWith ("-") || argument == "-")
        {
            positional.add (argument);
            continue;
        }

        juce::String name = argument, inlineValue;
        const bool hasInlineValue = argument.startsWith ("--") && argument.containsChar ('=');

        if (hasInlineValue)
        {
            name = argument.upToFirstOccurrenceOf ("=", false, false);
            inlineValue = argument.fromFirstOccurrenceOf ("=", false, false);
        }

        if (name == "--invert" || name == "--bypass" || name == "--mute-residual")
        {
            if (hasInlineValue)
                return fail (name + " takes no value");

            (name == "--invert" ? settings.invert : name == "--bypass" ? settings.bypass
                                                                       : settings.muteResidual) = true;
            continue;
        }

        const bool takesValue = name == "--plugin" || name == "--output-dir" || std::any_of (rangeOptions.begin(), rangeOptions.end(), [&name] (const RangeOption& r)
                                                                                             { return name == r.option; });

        if (!takesValue)
            return fail ("unknown option " + name.quoted() + " (see --help)");

        // A value never starts with "--" (a negative number has one dash), so an option there
        // means this one's value was left out.
        if (!hasInlineValue && (i + 1 >= arguments.size() || arguments[i + 1].startsWith ("--")))
            return fail (name + " needs a value");

        const auto value = hasInlineValue ? inlineValue : arguments[++i];

        if (name == "--plugin" || name == "--output-dir")
        {
            if (value.trim().isEmpty())
                return fail (name + " needs a path");

            (name == "--plugin" ? settings.pluginBundle : settings.outputDirectory) = resolvePath (value);
            continue;
        }

        for (size_t r = 0; r < rangeOptions.size(); ++r)
        {
            const auto& range = rangeOptions[r];

            if (name != range.option)
                continue;

            const auto number = parseNumber (value);

            if (!number.has_value())
                return fail (name + ": " + value.quoted() + " is not a number");

            if (*number < (double) range.minimum || *number > (double) range.maximum)
                return fail (name + ": " + value + " is out of range (" + describeRange (range) + ")");

            settings.rangeValues[r] = (float) *number;
        }
    }

    if (positional.size() > 1)
        return fail ("only one input file may be given, not " + juce::String (positional.size()));

    if (positional.size() == 1)
        settings.inputFile = resolvePath (positional[0]);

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
