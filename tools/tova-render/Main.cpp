// tova-render: renders audio through the built TOVA.vst3, loaded the way a VST3 host loads
// it, and writes the plug-in's two outputs aligned with the input.

#include "AlignedRender.h"
#include "DemoMixture.h"
#include "HostedTova.h"
#include "RenderSettings.h"
#include "StopSignals.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cstdio>
#include <optional>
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

    double getSeconds() const { return (double) length / sampleRate; }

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

/** The channel count as the file gives it. WAV and AIFF keep it in 16 bits, which JUCE reads as
    a signed short: a count of 32768 or more arrives sign-extended (65535 as 0xffffffff). */
int channelsInFile (const juce::AudioFormatReader& reader)
{
    return (int) (juce::uint16) reader.numChannels;
}

/** Reaches the layout of the audio data that a memory-mapped reader has parsed from the header,
    which JUCE keeps protected. A pointer to a protected member may be formed through a derived
    class and used on any object of the base; no object of this class is ever made. */
struct MappedDataLayout : juce::MemoryMappedAudioFormatReader
{
    /** The whole frames between the start of the audio data and a position in the file. */
    static juce::int64 framesBefore (const juce::MemoryMappedAudioFormatReader& reader, juce::int64 filePosition)
    {
        const auto dataStart = reader.*(&MappedDataLayout::dataChunkStart);
        const auto frameSize = reader.*(&MappedDataLayout::bytesPerFrame);
        return frameSize > 0 ? juce::jmax ((juce::int64) 0, filePosition - dataStart) / frameSize : 0;
    }
};

/** How many whole samples the file's audio data really holds, at most what its header claims.
    A header written before its audio (a download cut short, a file still being recorded) can
    claim far more than the file has room for. Nothing when the file cannot be measured.

    The count comes from where the data starts and the file's size; mapping the file to see where
    the data ends would need address space for all of it, which a large file under a limit on
    the address space (ulimit -v) does not get. Creating the reader maps nothing. */
std::optional<juce::int64> samplesHeld (juce::AudioFormatManager& formats, const juce::File& file, const juce::AudioFormatReader& reader)
{
    for (int i = 0; i < formats.getNumKnownFormats(); ++i)
    {
        auto* format = formats.getKnownFormat (i);

        if (format->getFormatName() != reader.getFormatName())
            continue;

        const std::unique_ptr<juce::MemoryMappedAudioFormatReader> layout (format->createMemoryMappedReader (file));

        if (layout != nullptr)
            return juce::jmin (layout->lengthInSamples, MappedDataLayout::framesBefore (*layout, file.getSize()));
    }

    return std::nullopt;
}

/** Says when the file holds less than its header claims: what is rendered is what it holds. */
juce::String describeShortfall (juce::int64 claimed, juce::int64 held, double sampleRate)
{
    if (held >= claimed)
        return {};

    return "\n           its header claims " + juce::String (claimed) + " samples (" + juce::String ((double) claimed / sampleRate, 2) + " s), the file holds " + juce::String (held) + " samples (" + juce::String ((double) held / sampleRate, 2) + " s): rendering those";
}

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

    const auto channels = channelsInFile (*input.reader);

    if (channels != 1 && channels != 2)
        return file.getFullPathName() + " has " + juce::String (channels) + " channels; TOVA takes mono or stereo";

    if (!(input.reader->sampleRate >= 1000.0 && input.reader->sampleRate <= 768000.0))
        return file.getFullPathName() + " has an unusable sample rate (" + juce::String (input.reader->sampleRate) + " Hz)";

    const auto claimed = input.reader->lengthInSamples;

    if (claimed <= 0)
        return file.getFullPathName() + " holds no samples";

    const auto held = samplesHeld (formats, file, *input.reader);

    if (!held.has_value())
        return "cannot measure the audio data in " + file.getFullPathName();

    if (*held <= 0)
        return file.getFullPathName() + " holds no samples";

    input.name = file.getFileNameWithoutExtension();
    input.sampleRate = input.reader->sampleRate;
    input.length = juce::jmin (claimed, *held);
    input.summary = file.getFullPathName() + ", " + juce::String (input.sampleRate, 0) + " Hz, " + (channels == 1 ? "mono (fed to both channels)" : "stereo") + ", " + juce::String (input.getSeconds(), 2) + " s" + describeShortfall (claimed, *held, input.sampleRate);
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

/** The two files of a render, <name>-Output.wav and <name>-InvOut.wav, in one directory. */
struct OutputFiles
{
    OutputFiles (const juce::File& directoryToUse, const juce::String& name)
        : directory (directoryToUse)
        , mainFile (directory.getChildFile (name + "-Output.wav"))
        , residualFile (directory.getChildFile (name + "-InvOut.wav"))
    {
    }

    /** Creates the directory if need be and opens both files. Returns what went wrong, or
        an empty text. */
    juce::String open (double sampleRate)
    {
        if (!directory.isDirectory() && !directory.createDirectory())
            return "cannot create the output directory " + directory.getFullPathName();

        if (!mainFile.open (sampleRate) || !residualFile.open (sampleRate))
            return "cannot write WAV files in " + directory.getFullPathName();

        return {};
    }

    bool write (const juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& residual, int numSamples)
    {
        return mainFile.write (main, numSamples) && residualFile.write (residual, numSamples);
    }

    bool commit() { return mainFile.commit() && residualFile.commit(); }

    juce::File directory;
    OutputFile mainFile, residualFile;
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

/** Sets the plug-in up as the settings ask: the residual mute first, as setResidualMute
    requires, then the parameters. Returns what went wrong, or an empty text. */
juce::String applySettings (HostedTova& tova, const RenderSettings& settings)
{
    if (juce::String error; settings.muteResidual && !tova.setResidualMute (true, error))
        return error;

    for (size_t i = 0; i < rangeOptions.size(); ++i)
        if (settings.rangeValues[i].has_value() && !tova.setPlainValue (rangeOptions[i].parameterName, *settings.rangeValues[i]))
            return juce::String ("the plug-in has no parameter ") + rangeOptions[i].parameterName;

    if (!tova.setSwitch ("InvertSelection", settings.invert) || !tova.setSwitch ("Bypass", settings.bypass))
        return "the plug-in lacks its InvertSelection or Bypass parameter";

    return {};
}

void printSetup (const HostedTova& tova, const RenderSettings& settings, const Input& input, int latency)
{
    const auto& plugin = tova.getDescription();
    printLine ("Plug-in:   " + plugin.name + " " + plugin.version + " by " + plugin.manufacturerName + ", " + settings.pluginBundle.getFullPathName());
    printLine ("Input:     " + input.summary);
    printLine ("Selection: " + describeSelection (settings));
    printLine ("Latency:   " + juce::String (latency) + " samples (" + juce::String (1000.0 * latency / input.sampleRate, 2) + " ms), compensated in the output files");
    // The plug-in's whole latency is one FFT length: half of it framing, half block adaptation.
    printLine ("FFT size:  " + juce::String (latency));
}

/** Prints how much of a render is done to stderr: in place on a terminal, elsewhere a line
    for every tenth percent. */
class ProgressPrinter
{
public:
    void operator() (double fraction)
    {
        const auto percent = (int) (fraction * 100.0);

        if (percent == lastPercent || (!onTerminal && percent % 10 != 0))
            return;

        lastPercent = percent;
        std::fprintf (stderr, onTerminal ? "\rRendering: %3d%%" : "Rendering: %3d%%\n", percent);

        if (onTerminal && percent == 100)
            std::fputs ("\n", stderr);

        std::fflush (stderr);
    }

private:
    bool onTerminal = isatty (fileno (stderr)) != 0;
    int lastPercent = -1;
};

/** Progress is shown for long inputs only. */
ProgressListener progressFor (const Input& input)
{
    return input.getSeconds() >= longInputSeconds ? ProgressListener (ProgressPrinter()) : ProgressListener();
}

struct Rendered
{
    RenderResult result;
    bool residualAllZero = true;
};

/** Renders the whole input through the prepared plug-in into the (still temporary) files. */
Rendered renderInput (HostedTova& tova, int latency, Input& input, OutputFiles& outputs)
{
    Rendered rendered;

    rendered.result = renderAligned (
        tova.getPlugin(), latency, input.length, blockSize,
        [&input] (juce::AudioBuffer<float>& destination, juce::int64 position, int numSamples)
        { return input.read (destination, position, numSamples); },
        [&outputs, &rendered] (const juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& residual, int numSamples)
        {
            rendered.residualAllZero = rendered.residualAllZero && residual.getMagnitude (0, numSamples) == 0.0f;
            return outputs.write (main, residual, numSamples);
        },
        progressFor (input), StopSignals::stopRequested);

    return rendered;
}

void printOutcome (const RenderResult& result, const Input& input, const OutputFiles& outputs)
{
    const auto audioSeconds = input.getSeconds();
    const auto factor = result.processingSeconds > 0.0 ? audioSeconds / result.processingSeconds : 0.0;
    printLine ("Real-time factor: " + juce::String (factor, 1) + " x (" + juce::String (audioSeconds, 2) + " s of audio in " + juce::String (result.processingSeconds * 1000.0, 1) + " ms of processing)");
    printLine ("Wrote:     " + outputs.mainFile.temporary.getTargetFile().getFullPathName());
    printLine ("           " + outputs.residualFile.temporary.getTargetFile().getFullPathName());
}

/** A run stopped by a signal says nothing more: unwinding removes what it wrote, and main then
    ends the process by that signal. */
int stopped()
{
    return exitFailed;
}

/** Loads the plug-in, renders the input through it and writes both outputs; the files appear
    only when everything succeeded. */
int render (const RenderSettings& settings)
{
    if (settings.outputDirectory.existsAsFile())
        return fail ("output directory " + settings.outputDirectory.getFullPathName() + " is a file", exitUsage);

    Input input;

    if (const auto error = openInput (settings, input); error.isNotEmpty())
        return fail (error);

    juce::String loadError;
    const auto tova = HostedTova::load (settings.pluginBundle, input.sampleRate, blockSize, loadError);

    if (tova == nullptr)
        return fail (loadError);

    const auto latency = tova->prepare (input.sampleRate, blockSize);

    if (const auto error = applySettings (*tova, settings); error.isNotEmpty())
        return fail (error);

    printSetup (*tova, settings, input, latency);

    // Until now a stop signal ended the process at once; from here there are files to remove.
    StopSignals::armCleanup();
    OutputFiles outputs (settings.outputDirectory, input.name);

    if (const auto error = outputs.open (input.sampleRate); error.isNotEmpty())
        return fail (error);

    const auto rendered = renderInput (*tova, latency, input, outputs);

    // The last look: a signal after this lets the commit finish, then ends the process.
    if (StopSignals::stopRequested())
        return stopped();

    if (!rendered.result.ok)
        return fail (rendered.result.error);

    if (settings.muteResidual && !rendered.residualAllZero)
        return fail ("the residual mute was set but InvOut carried signal; nothing written");

    if (!outputs.commit())
        return fail ("cannot move the rendered files into " + settings.outputDirectory.getFullPathName());

    printOutcome (rendered.result, input, outputs);
    return exitOk;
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

    return render (parsed.settings);
}
} // namespace

int main (int argc, char** argv)
{
    tova::render::StopSignals::install();
    int exitCode = exitFailed;

    {
        juce::ScopedJuceInitialiser_GUI juce;

        juce::StringArray arguments;

        for (int i = 1; i < argc; ++i)
            arguments.add (juce::String::fromUTF8 (argv[i]));

        exitCode = run (arguments, juce::File (TOVA_DEFAULT_VST3_BUNDLE));
    }

    // Only once everything is torn down, the render's temporary files with it.
    tova::render::StopSignals::endByCaughtSignal();
    return exitCode;
}
