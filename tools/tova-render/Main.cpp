// tova-render: renders audio through the built TOVA.vst3, loaded the way a VST3 host loads
// it, and writes the plug-in's two outputs aligned with the input.

#include "AlignedRender.h"
#include "DemoMixture.h"
#include "HostedTova.h"
#include "RenderSettings.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdio>
#include <unistd.h>

namespace
{
using namespace tova::render;

constexpr int blockSize = 512;
constexpr double demoSampleRate = 48000.0;
constexpr double demoSeconds = 8.0;

/** Inputs at least this long show their progress while rendering. */
constexpr double longInputSeconds = 30.0;

enum ExitCode
{
    exitOk = 0,
    exitFailed = 1,
    exitUsage = 2,
};

void printLine (const juce::String& text)
{
    std::fputs ((text + "\n").toRawUTF8(), stdout);
    std::fflush (stdout);
}

int fail (const juce::String& message, ExitCode code = exitFailed)
{
    std::fputs (("tova-render: error: " + message + "\n").toRawUTF8(), stderr);
    return code;
}

/** The input: a file read through a JUCE reader, or the demo held in memory. */
struct Input
{
    juce::String name; ///< stem of the output file names
    juce::String summary;
    double sampleRate = 0.0;
    juce::int64 length = 0;
    std::unique_ptr<juce::AudioFormatReader> reader;
    juce::AudioBuffer<float> demo;

    bool read (juce::AudioBuffer<float>& destination, juce::int64 position, int numSamples)
    {
        if (reader == nullptr)
        {
            for (int ch = 0; ch < 2; ++ch)
                destination.copyFrom (ch, 0, demo, ch, (int) position, numSamples);

            return true;
        }

        if (!reader->read (&destination, 0, numSamples, position, true, true))
            return false;

        // A mono file feeds both channels, as the plug-in does with a mono input.
        if (reader->numChannels == 1)
            destination.copyFrom (1, 0, destination, 0, 0, numSamples);

        return true;
    }
};

juce::String openInput (const RenderSettings& settings, Input& input)
{
    if (settings.usesDemo())
    {
        input.name = "demo";
        input.sampleRate = demoSampleRate;
        input.demo = makeDemoMixture (demoSampleRate, demoSeconds);
        input.length = input.demo.getNumSamples();

        input.summary = "built-in demo, " + juce::String (demoSeconds, 1) + " s at " + juce::String ((int) demoSampleRate) + " Hz, sources by azimuth:";

        for (const auto& source : getDemoSources())
            input.summary << "\n    " << juce::String (source.azimuth, 2).paddedLeft (' ', 6) << "  " << source.description;

        return {};
    }

    const auto& file = settings.inputFile;

    if (!file.exists())
        return "input file " + file.getFullPathName() + " does not exist";

    if (file.isDirectory())
        return "input " + file.getFullPathName() + " is a directory, not an audio file";

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    input.reader.reset (formats.createReaderFor (file));

    if (input.reader == nullptr)
        return file.getFullPathName() + " is not a readable audio file (WAV or AIFF expected)";

    const auto channels = (int) input.reader->numChannels;

    if (channels != 1 && channels != 2)
        return file.getFullPathName() + " has " + juce::String (channels) + " channels; TOVA takes mono or stereo";

    if (!(input.reader->sampleRate >= 1000.0 && input.reader->sampleRate <= 768000.0))
        return file.getFullPathName() + " has an unusable sample rate (" + juce::String (input.reader->sampleRate) + " Hz)";

    if (input.reader->lengthInSamples <= 0)
        return file.getFullPathName() + " holds no samples";

    input.name = file.getFileNameWithoutExtension();
    input.sampleRate = input.reader->sampleRate;
    input.length = input.reader->lengthInSamples;
    input.summary = file.getFullPathName() + ", " + juce::String (input.sampleRate, 0) + " Hz, " + (channels == 1 ? "mono (fed to both channels)" : "stereo") + ", " + juce::String ((double) input.length / input.sampleRate, 2) + " s";
    return {};
}

/** A WAV file written to a temporary beside its target, moved into place only on success. */
struct OutputFile
{
    explicit OutputFile (const juce::File& target)
        : temporary (target, juce::TemporaryFile::useHiddenFile)
    {
    }

    bool open (double sampleRate)
    {
        auto stream = std::make_unique<juce::FileOutputStream> (temporary.getFile());

        if (!stream->openedOk())
            return false;

        juce::WavAudioFormat wav;
        writer.reset (wav.createWriterFor (stream.get(), sampleRate, 2, 32, {}, 0));

        if (writer != nullptr)
            stream.release(); // the writer owns it now

        return writer != nullptr;
    }

    bool write (const juce::AudioBuffer<float>& buffer, int numSamples)
    {
        return writer->writeFromAudioSampleBuffer (buffer, 0, numSamples);
    }

    bool commit()
    {
        writer.reset(); // flushes and closes the stream
        return temporary.overwriteTargetFileWithTemporary();
    }

    juce::TemporaryFile temporary;
    std::unique_ptr<juce::AudioFormatWriter> writer;
};

juce::String describeSelection (const RenderSettings& settings)
{
    auto valueOf = [&settings] (size_t index, float fallback)
    { return settings.rangeValues[index].value_or (fallback); };

    juce::String text;
    text << juce::String (valueOf (0, 0.0f)) << " to " << juce::String (valueOf (1, 20000.0f)) << " Hz, azimuth "
         << juce::String (valueOf (2, -1.0f)) << " to " << juce::String (valueOf (3, 1.0f))
         << ", invert " << (settings.invert ? "on" : "off")
         << ", bypass " << (settings.bypass ? "on" : "off")
         << ", residual mute " << (settings.muteResidual ? "on" : "off");
    return text;
}

int run (const juce::StringArray& arguments, const juce::File& defaultBundle)
{
    const auto parsed = parseCommandLine (arguments, defaultBundle);

    if (parsed.error.isNotEmpty())
        return fail (parsed.error, exitUsage);

    if (parsed.showHelp)
    {
        std::fputs (getUsage (defaultBundle).toRawUTF8(), stdout);
        return exitOk;
    }

    const auto& settings = parsed.settings;

    if (settings.outputDirectory.existsAsFile())
        return fail ("output directory " + settings.outputDirectory.getFullPathName() + " is a file", exitUsage);

    Input input;

    if (const auto error = openInput (settings, input); error.isNotEmpty())
        return fail (error);

    juce::String error;
    auto tova = HostedTova::load (settings.pluginBundle, input.sampleRate, blockSize, error);

    if (tova == nullptr)
        return fail (error);

    const auto latency = tova->prepare (input.sampleRate, blockSize);

    if (settings.muteResidual && !tova->setResidualMute (true, error))
        return fail (error);

    for (size_t i = 0; i < rangeOptions.size(); ++i)
        if (settings.rangeValues[i].has_value() && !tova->setPlainValue (rangeOptions[i].parameterName, *settings.rangeValues[i]))
            return fail (juce::String ("the plug-in has no parameter ") + rangeOptions[i].parameterName);

    if (!tova->setSwitch ("InvertSelection", settings.invert) || !tova->setSwitch ("Bypass", settings.bypass))
        return fail ("the plug-in lacks its InvertSelection or Bypass parameter");

    printLine ("Plug-in:   " + tova->getDescription().name + " " + tova->getDescription().version + " by " + tova->getDescription().manufacturerName + ", " + settings.pluginBundle.getFullPathName());
    printLine ("Input:     " + input.summary);
    printLine ("Selection: " + describeSelection (settings));
    printLine ("Latency:   " + juce::String (latency) + " samples (" + juce::String (1000.0 * latency / input.sampleRate, 2) + " ms), compensated in the output files");
    // The plug-in's whole latency is one FFT length: half of it framing, half block adaptation.
    printLine ("FFT size:  " + juce::String (latency));

    if (!settings.outputDirectory.isDirectory() && !settings.outputDirectory.createDirectory())
        return fail ("cannot create the output directory " + settings.outputDirectory.getFullPathName());

    OutputFile mainFile (settings.outputDirectory.getChildFile (input.name + "-Output.wav"));
    OutputFile residualFile (settings.outputDirectory.getChildFile (input.name + "-InvOut.wav"));

    if (!mainFile.open (input.sampleRate) || !residualFile.open (input.sampleRate))
        return fail ("cannot write WAV files in " + settings.outputDirectory.getFullPathName());

    const bool showProgress = (double) input.length / input.sampleRate >= longInputSeconds;
    const bool progressOnTerminal = isatty (fileno (stderr)) != 0;
    int lastPercent = -1;

    auto progress = [&] (double fraction)
    {
        const auto percent = (int) (fraction * 100.0);

        if (percent == lastPercent || (!progressOnTerminal && percent % 10 != 0))
            return;

        lastPercent = percent;
        std::fprintf (stderr, progressOnTerminal ? "\rRendering: %3d%%" : "Rendering: %3d%%\n", percent);

        if (progressOnTerminal && percent == 100)
            std::fputs ("\n", stderr);

        std::fflush (stderr);
    };

    bool residualAllZero = true;

    const auto result = renderAligned (
        tova->getPlugin(), latency, input.length, blockSize,
        [&input] (juce::AudioBuffer<float>& destination, juce::int64 position, int numSamples)
        { return input.read (destination, position, numSamples); },
        [&] (const juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& residual, int numSamples)
        {
            residualAllZero = residualAllZero && residual.getMagnitude (0, numSamples) == 0.0f;
            return mainFile.write (main, numSamples) && residualFile.write (residual, numSamples);
        },
        showProgress ? ProgressListener (progress) : ProgressListener());

    if (!result.ok)
        return fail (result.error);

    if (settings.muteResidual && !residualAllZero)
        return fail ("the residual mute was set but InvOut carried signal; nothing written");

    if (!mainFile.commit() || !residualFile.commit())
        return fail ("cannot move the rendered files into " + settings.outputDirectory.getFullPathName());

    const auto audioSeconds = (double) input.length / input.sampleRate;
    const auto factor = result.processingSeconds > 0.0 ? audioSeconds / result.processingSeconds : 0.0;
    printLine ("Real-time factor: " + juce::String (factor, 1) + " x (" + juce::String (audioSeconds, 2) + " s of audio in " + juce::String (result.processingSeconds * 1000.0, 1) + " ms of processing)");
    printLine ("Wrote:     " + mainFile.temporary.getTargetFile().getFullPathName());
    printLine ("           " + residualFile.temporary.getTargetFile().getFullPathName());
    return exitOk;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;

    juce::StringArray arguments;

    for (int i = 1; i < argc; ++i)
        arguments.add (juce::String::fromUTF8 (argv[i]));

    return run (arguments, juce::File (TOVA_DEFAULT_VST3_BUNDLE));
}
