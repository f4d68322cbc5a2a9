// tova-render: its aligned render through the hosted plug-in, and the program as a user runs it.
#include "AlignedRender.h"
#include "HostedPlugin.h"
#include "HostedTova.h"

#include "support/SpawnedProgram.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
juce::AudioBuffer<float> panoramaInput (double sampleRate, int length)
{
    juce::AudioBuffer<float> input (2, length);
    // A JUCE buffer starts with undefined contents and the helpers below add into it, so it must
    // be zeroed first.
    input.clear();
    tova::test::addPannedSine (input, sampleRate, 330.0, 0.3, -0.6);
    tova::test::addPannedSine (input, sampleRate, 1000.0, 0.3, 0.0);
    tova::test::addPannedSine (input, sampleRate, 2700.0, 0.3, 0.6);
    tova::test::applyFades (input, 1024);
    return input;
}

/** A short 5 kHz burst with a raised-cosine envelope, added to one channel at a position. */
void addBurst (juce::AudioBuffer<float>& buffer, int channel, int position, double sampleRate)
{
    // Bursts are 256 samples long; the caller keeps position + 256 within the buffer, since
    // nothing here checks it.
    constexpr int length = 256;

    for (int i = 0; i < length; ++i)
    {
        // Sampling the raised cosine at i + 0.5 keeps it symmetric about the middle: it peaks near
        // 1 around sample 128 and is small but not zero at both ends, so the burst starts and
        // stops without a step.
        const auto envelope = 0.5 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * (i + 0.5) / length);
        const auto value = 0.6 * envelope * std::sin (juce::MathConstants<double>::twoPi * 5000.0 * i / sampleRate);
        // addSample sums onto what is there, so a burst rides on top of the panorama rather than
        // replacing it.
        buffer.addSample (channel, position + i, (float) value);
    }
}

/** Renders a buffer through renderAligned and collects what it hands on. */
struct CollectedRender
{
    // The render's outcome as renderAligned returned it; main and residual hold what the sink
    // accepted, in order.
    tova::render::RenderResult result;
    juce::AudioBuffer<float> main, residual;
};

// Feeds the whole input to renderAligned from memory and appends each block it hands on to main
// and residual, so a test can compare them with the input sample for sample. shouldStop is passed
// through unchanged, and an empty query is the default.
CollectedRender renderBuffer (tova::render::HostedTova& tova, int latency, const juce::AudioBuffer<float>& input, int blockSize,
                              const tova::render::StopQuery& shouldStop = {})
{
    CollectedRender collected;
    // One spare sample beyond the input: the sink below never copies past the input's length, so
    // that last sample stays zero.
    collected.main.setSize (2, input.getNumSamples() + 1);
    collected.residual.setSize (2, input.getNumSamples() + 1);
    collected.main.clear();
    collected.residual.clear();
    int written = 0;

    collected.result = tova::render::renderAligned (
        tova.getPlugin(), latency, input.getNumSamples(), blockSize,
        [&input] (juce::AudioBuffer<float>& destination, juce::int64 position, int numSamples)
        {
            // The source copies both channels from the requested position and always reports
            // success, so reading never ends a render here.
            for (int c = 0; c < 2; ++c)
                destination.copyFrom (c, 0, input, c, (int) position, numSamples);
            return true;
        },
        [&] (const juce::AudioBuffer<float>& main, const juce::AudioBuffer<float>& residual, int numSamples)
        {
            // Refusing output that would outgrow the input tells the render, through the false
            // result, that more came back than went in, instead of copying past the buffers.
            if (written + numSamples > input.getNumSamples())
                return false;

            for (int c = 0; c < 2; ++c)
            {
                collected.main.copyFrom (c, written, main, c, 0, numSamples);
                collected.residual.copyFrom (c, written, residual, c, 0, numSamples);
            }

            // written is both the append position and the count of samples accepted so far.
            written += numSamples;
            return true;
        },
        {}, shouldStop);

    return collected;
}

// The odd length leaves the last block partial: with a latency of 4096, for instance, the length
// is 12411, which is 24 blocks of 500 and 411 samples over.
TEST (AlignedRender, OutputLinesUpWithTheInputFromFirstToLastSample)
{
    constexpr double sampleRate = 44100.0;
    juce::String error;
    // load takes the sample rate and the largest block size; prepare then returns the latency that
    // every check below relies on.
    auto tova = tova::render::HostedTova::load (tova::test::builtBundle(), sampleRate, 512, error);
    ASSERT_NE (tova, nullptr) << error;
    const auto latency = tova->prepare (sampleRate, 512);
    ASSERT_EQ (latency, tova::test::expectedLatency (sampleRate));
    EXPECT_EQ (tova->getPlugin().getLatencySamples(), latency) << "the host has caught up with the latency";

    // Bursts at the very start and the very end, an odd length, blocks that do not divide it.
    constexpr int burstLength = 256;
    const auto length = 3 * latency + 123;
    auto input = panoramaInput (sampleRate, length);
    // One burst on the left channel at sample 0 and one on the right ending on the last sample, so
    // a render that is shifted or clipped at either end loses one of them.
    addBurst (input, 0, 0, sampleRate);
    addBurst (input, 1, length - burstLength, sampleRate);

    const auto rendered = renderBuffer (*tova, latency, input, 500);

    ASSERT_TRUE (rendered.result.ok) << rendered.result.error;
    // Every input sample must come out exactly once: the plug-in's delay is dropped at the start
    // and made up by flushing at the end.
    EXPECT_EQ (rendered.result.samplesWritten, length);
    EXPECT_GT (rendered.result.processingSeconds, 0.0);
    // Below -100 dB means main equals the input to within rounding, with no shift by the latency.
    EXPECT_LT (tova::test::differenceInDb (input, 0, rendered.main, 0, length), -100.0);
    EXPECT_LT (tova::test::differenceInDb (input, 0, rendered.main, 0, burstLength), -100.0) << "the start is in place";
    EXPECT_LT (tova::test::differenceInDb (input, 0, rendered.main, length - burstLength, burstLength), -100.0)
        << "the end came out: the tail was flushed";
}

TEST (AlignedRender, StopsBetweenBlocksWhenAsked)
{
    constexpr double sampleRate = 48000.0;
    constexpr int blockSize = 2048, blocksBeforeStop = 5;
    juce::String error;
    auto tova = tova::render::HostedTova::load (tova::test::builtBundle(), sampleRate, blockSize, error);
    ASSERT_NE (tova, nullptr) << error;
    const auto latency = tova->prepare (sampleRate, blockSize);
    // The query says yes on its sixth call, so five blocks of 2048 run, 10240 input samples; the
    // first latency samples out of the plug-in are its delay, not audio. With a latency of 4096
    // that leaves 10240 - 4096 = 6144 written.
    const auto expectedWritten = blocksBeforeStop * blockSize - latency;
    ASSERT_GT (expectedWritten, 0);

    // 40960 samples, four times what runs before the stop, so the render ends at the query and not
    // at the end of the input.
    const auto input = panoramaInput (sampleRate, 4 * blocksBeforeStop * blockSize);
    int blocksAsked = 0;
    const auto rendered = renderBuffer (*tova, latency, input, blockSize, [&blocksAsked]
                                        { return ++blocksAsked > blocksBeforeStop; });

    // A stopped render reports failure with an error that mentions the stop, and still counts what
    // it wrote.
    EXPECT_FALSE (rendered.result.ok);
    EXPECT_TRUE (rendered.result.error.contains ("stopped")) << rendered.result.error;
    EXPECT_EQ (blocksAsked, blocksBeforeStop + 1) << "asked before every block, and the render ended at the first yes";
    EXPECT_EQ (rendered.result.samplesWritten, expectedWritten);
    EXPECT_LT (tova::test::differenceInDb (input, 0, rendered.main, 0, expectedWritten), -100.0);
}

TEST (AlignedRender, ResidualMuteReachesThePluginThroughItsState)
{
    constexpr double sampleRate = 48000.0;
    juce::String error;
    auto tova = tova::render::HostedTova::load (tova::test::builtBundle(), sampleRate, 512, error);
    ASSERT_NE (tova, nullptr) << error;
    const auto latency = tova->prepare (sampleRate, 512);

    // Narrows the selection to the middle of the field, -0.2 to 0.2 in plain azimuth values.
    ASSERT_TRUE (tova->setPlainValue ("AzimuthRangeLeft", -0.2f));
    ASSERT_TRUE (tova->setPlainValue ("AzimuthRangeRight", 0.2f));
    // Muting goes through the plug-in's state, so the check below confirms that this round trip
    // kept the selection just set.
    ASSERT_TRUE (tova->setResidualMute (true, error)) << error;

    EXPECT_EQ (tova->getResidualMute(), true);
    // The parameter reports a normalised value: on a -1 to 1 azimuth scale, -0.2 becomes (-0.2 +
    // 1) / 2 = 0.4.
    EXPECT_NEAR (tova->findParameter ("AzimuthRangeLeft")->getValue(), 0.4f, 1.0e-5f) << "loading the edited state keeps the selection";

    const auto input = panoramaInput (sampleRate, 3 * latency);
    const auto rendered = renderBuffer (*tova, latency, input, 512);

    ASSERT_TRUE (rendered.result.ok);
    // An exactly zero residual means the mute silences that output entirely, not only what the
    // selection leaves out.
    EXPECT_EQ (rendered.residual.getMagnitude (0, input.getNumSamples()), 0.0f);
    // The stretch from latency to twice latency lies away from the fades; the centre tone at 1000
    // Hz falls inside the selection, so main keeps audible level there.
    EXPECT_GT (rendered.main.getMagnitude (latency, latency), 0.05f);
}

TEST (HostedTova, LoadExplainsWhatIsWrongWithTheBundle)
{
    // createTempFile only picks an unused name; createDirectory turns it into the folder that
    // holds both cases.
    const auto scratch = juce::File::createTempFile ("tova-host");
    ASSERT_TRUE (scratch.createDirectory());
    const auto notAModule = scratch.getChildFile ("Fake.vst3");
    // A bundle with the expected folder layout whose library is a text file, so loading gets past
    // finding the bundle and fails on the module itself.
    notAModule.getChildFile ("Contents/x86_64-linux").createDirectory();
    notAModule.getChildFile ("Contents/x86_64-linux/Fake.so").replaceWithText ("not a shared object");

    // Missing.vst3 is never created, so the two cases cover a bundle that is absent and one that
    // is present but cannot load.
    const struct
    {
        juce::File bundle;
        const char* message;
    } cases[] = {{scratch.getChildFile ("Missing.vst3"), "no VST3 bundle"}, {notAModule, "not a loadable VST3 plug-in"}};

    for (const auto& loadCase : cases)
    {
        juce::String error;
        // On failure load gives null and puts its reason into error.
        EXPECT_EQ (tova::render::HostedTova::load (loadCase.bundle, 48000.0, 512, error), nullptr);
        EXPECT_TRUE (error.contains (loadCase.message)) << error;
    }

    // Reached even when an expectation above fails, since EXPECT does not return from the test.
    scratch.deleteRecursively();
}

//==============================================================================
/** Closes a file descriptor when it goes, unless it was closed before. */
struct OwnedDescriptor
{
    // Takes over the descriptor; a negative value means none is held.
    explicit OwnedDescriptor (int descriptor)
        : fd (descriptor)
    {
    }

    ~OwnedDescriptor() { reset(); }

    // Closing once and then marking -1 lets a test call reset early without the destructor closing
    // the same number again, which by then may belong to another open file.
    void reset()
    {
        if (fd >= 0)
            close (fd);

        fd = -1;
    }

    int fd;

    // A copy would give two owners closing the same descriptor.
    JUCE_DECLARE_NON_COPYABLE (OwnedDescriptor)
};

/** Whether a process has a handler in place for a signal, as /proc tells. */
bool catchesSignal (pid_t pid, int signal)
{
    // Reads /proc/<pid>/status; for a process that has gone the file is absent, and the function
    // then answers false.
    std::ifstream status ("/proc/" + std::to_string (pid) + "/status");

    for (std::string line; std::getline (status, line);)
        if (line.rfind ("SigCgt:", 0) == 0)
            return ((std::stoull (line.substr (7), nullptr, 16) >> (signal - 1)) & 1) != 0;

    return false;
}

//==============================================================================
/** Runs the built tova-render with a scratch folder of its own. */
class RenderProgram : public ::testing::Test
{
protected:
    // Only the scratch folder is made; the output folder is left for the program to create, so
    // tests can check that a refused or stopped run never made it.
    void SetUp() override
    {
        scratch = juce::File::createTempFile ("tova-render-test");
        ASSERT_TRUE (scratch.createDirectory());
        outputDirectory = scratch.getChildFile ("out");
    }

    void TearDown() override { scratch.deleteRecursively(); }

    struct Run
    {
        int exitCode = -1;
        juce::String output;
    };

    // Inserting at index 0 in reverse order yields the executable, --output-dir and the folder,
    // then the caller's arguments. The ending that finish gives carries the exit code and the
    // program's output together.
    Run run (juce::StringArray arguments) const
    {
        arguments.insert (0, outputDirectory.getFullPathName());
        arguments.insert (0, "--output-dir");
        arguments.insert (0, TOVA_RENDER_EXECUTABLE);

        tova::test::SpawnedProgram program (arguments);
        const auto ending = program.finish();
        return {ending.getExitCode(), ending.output};
    }

    // The format comes as an rvalue so callers can pass a temporary such as
    // juce::WavAudioFormat().
    juce::File writeAudio (juce::AudioFormat&& format, const juce::String& name, const juce::AudioBuffer<float>& audio, double sampleRate, int bits) const
    {
        const auto file = scratch.getChildFile (name);
        // The writer is destroyed when this function returns, which finishes and closes the file
        // before the caller runs the program on it.
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (new juce::FileOutputStream (file), sampleRate, (unsigned int) audio.getNumChannels(), bits, {}, 0));
        // EXPECT rather than ASSERT, since gtest allows ASSERT only in functions returning void; a
        // missing writer is reported and the path is still returned.
        EXPECT_NE (writer, nullptr);

        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer (audio, 0, audio.getNumSamples());

        return file;
    }

    juce::File writeWav (const juce::String& name, const juce::AudioBuffer<float>& audio, double sampleRate, int bits) const
    {
        return writeAudio (juce::WavAudioFormat(), name, audio, sampleRate, bits);
    }

    /** Overwrites a little-endian field of a chunk of a WAV file; offset counts from the chunk's id. */
    static void patchWav (const juce::File& file, const char* chunkId, size_t offset, juce::uint32 value, size_t numBytes)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        auto* data = static_cast<juce::uint8*> (bytes.getData());

        // A RIFF file opens with 12 bytes ("RIFF", a size, the form type); chunks follow, each
        // with an 8-byte header of id and little-endian size. The loop stops once a whole header
        // no longer fits.
        for (size_t position = 12; position + 8 <= bytes.getSize();)
        {
            const auto chunkSize = juce::ByteOrder::littleEndianInt (data + position + 4);

            if (std::memcmp (data + position, chunkId, 4) == 0)
            {
                // Writes the value low byte first. In "fmt " the channel count sits at offset 10,
                // past the 8-byte header and the 2-byte format tag.
                for (size_t i = 0; i < numBytes; ++i)
                    data[position + offset + i] = (juce::uint8) (value >> (8 * i));

                ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
                return;
            }

            // Chunk bodies are padded to an even length, so an odd size skips one more byte: a
            // 17-byte chunk moves the position by 8 + 17 + 1 = 26.
            position += 8 + chunkSize + (chunkSize & 1);
        }

        // Reached only when no chunk has the id.
        FAIL() << file.getFileName() << " has no " << chunkId << " chunk";
    }

    /** Cuts the last bytes off a file, as a download that stopped short does. */
    static void cutEnd (const juce::File& file, size_t numBytes)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (file.loadFileAsData (bytes));
        // numBytes must not exceed the file's size; zero leaves the file as it is, which the
        // length test relies on for cases that only patch the header.
        ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize() - numBytes));
    }

    /** Every file in the output folder, hidden ones included. */
    juce::Array<juce::File> filesInOutput() const
    {
        return outputDirectory.findChildFiles (juce::File::findFilesAndDirectories, true, "*");
    }

    /** A run ended by that very signal, with nothing left in its output folder. */
    void expectStoppedBy (const tova::test::SpawnedProgram::Ending& ending, int signal) const
    {
        // A run that exited normally fails here and shows its exit code.
        ASSERT_TRUE (WIFSIGNALED (ending.status)) << "exit code " << WEXITSTATUS (ending.status) << "\n"
                                                  << ending.output;
        EXPECT_EQ (WTERMSIG (ending.status), signal) << ending.output;
        // gtest evaluates the message only when the expectation fails, so the first file is looked
        // up only when the folder is not empty.
        EXPECT_TRUE (filesInOutput().isEmpty()) << filesInOutput()[0].getFullPathName();
        // A run ended by the signal must not report an output as written.
        EXPECT_FALSE (ending.output.contains ("Wrote:")) << ending.output;
    }

    /** Long enough to show progress, whose first line a held-back stderr stops; small on disk. */
    juce::File writeLongInput() const
    {
        constexpr double sampleRate = 8000.0;
        // 40 seconds at 8 kHz is 320000 samples; one 16-bit channel keeps the file near 640 KB.
        juce::AudioBuffer<float> silence (1, (int) (40 * sampleRate));
        silence.clear();
        return writeWav ("long.wav", silence, sampleRate, 16);
    }

    /** Waits while the program runs, at most its hang guard, until the condition holds. */
    template <typename Condition>
    static bool waitWhileRunning (tova::test::SpawnedProgram& program, Condition&& condition)
    {
        const auto giveUpAt = juce::Time::getMillisecondCounter() + tova::test::SpawnedProgram::hangGuardMs;

        for (;;)
        {
            // The condition is tried before the end check, so one that came true just as the
            // program ended still counts.
            if (condition())
                return true;

            if (program.hasEnded() || juce::Time::getMillisecondCounter() > giveUpAt)
                return false;

            // Polls every 2 ms until the condition holds, the program ends or hangGuardMs passes.
            juce::Thread::sleep (2);
        }
    }

    /** Waits for both temporaries: the render has begun, and a held-back stderr keeps it from
        ending before the test acts. */
    bool waitUntilRendering (tova::test::SpawnedProgram& program) const
    {
        // Counts files only, so a subfolder in the output would not be taken for a temporary.
        return waitWhileRunning (program, [this]
                                 { return outputDirectory.getNumberOfChildFiles (juce::File::findFiles) == 2; });
    }

    static juce::AudioBuffer<float> readWav (const juce::File& file, double& sampleRate)
    {
        juce::WavAudioFormat wav;
        // With true, the reader deletes the stream if it cannot open it; once opened, the reader
        // owns the stream.
        std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (file.createInputStream().release(), true));

        // A missing or unreadable file gives an empty buffer and leaves sampleRate as the caller
        // set it, so the channel and length checks that follow fail.
        if (reader == nullptr)
            return {};

        sampleRate = reader->sampleRate;
        juce::AudioBuffer<float> audio ((int) reader->numChannels, (int) reader->lengthInSamples);
        // The last two arguments ask for both the left and right channels of the file.
        reader->read (&audio, 0, audio.getNumSamples(), 0, true, true);
        return audio;
    }

    juce::File scratch, outputDirectory;
};

TEST_F (RenderProgram, RefusesBadInputAndValuesAndWritesNothing)
{
    const auto textFile = scratch.getChildFile ("notes.wav");
    textFile.replaceWithText ("this is not audio");

    juce::AudioBuffer<float> surround (6, 1000);
    surround.clear();
    const auto sixChannels = writeWav ("surround.wav", surround, 48000.0, 16);

    // The count field is 16 bits wide; 65535 must not come out as -1.
    const auto manyChannels = writeWav ("many.wav", surround, 48000.0, 16);
    // Offset 10 of "fmt " is the channel count; its 2 bytes turn the 6 channels into 65535.
    patchWav (manyChannels, "fmt ", 10, 65535, 2);

    // Exit code 2 marks a bad command line, 1 an input file or plug-in that cannot be used.
    // "--freq-low --invert" shows that an option never takes the next option as its value.
    const struct
    {
        juce::StringArray arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"--azimuth-left", "1.5"}, 2, "--azimuth-left: 1.5 is out of range"},
        {{"--azimuth-right=-1.01"}, 2, "--azimuth-right: -1.01 is out of range"},
        {{"--freq-high", "20001"}, 2, "--freq-high: 20001 is out of range"},
        {{"--freq-low", "-5"}, 2, "--freq-low: -5 is out of range"},
        {{"--freq-low", "12abc"}, 2, "is not a number"},
        {{"--freq-high", "nan"}, 2, "is not a number"},
        {{"--freq-low"}, 2, "--freq-low needs a value"},
        {{"--freq-low", "--invert"}, 2, "--freq-low needs a value"},
        {{"--invert=1"}, 2, "--invert takes no value"},
        {{"--loud"}, 2, "unknown option"},
        {{"a.wav", "b.wav"}, 2, "only one input file"},
        {{scratch.getChildFile ("missing.wav").getFullPathName()}, 1, "does not exist"},
        {{textFile.getFullPathName()}, 1, "is not a readable audio file"},
        {{sixChannels.getFullPathName()}, 1, "has 6 channels"},
        {{manyChannels.getFullPathName()}, 1, "has 65535 channels"},
        {{"--plugin", scratch.getChildFile ("None.vst3").getFullPathName()}, 1, "no VST3 bundle"},
    };

    for (const auto& badCase : cases)
    {
        SCOPED_TRACE (badCase.arguments.joinIntoString (" "));
        const auto result = run (badCase.arguments);

        EXPECT_EQ (result.exitCode, badCase.exitCode) << result.output;
        EXPECT_TRUE (result.output.contains ("tova-render: error: ")) << result.output;
        EXPECT_TRUE (result.output.contains (badCase.message)) << result.output;
        // SetUp never creates the output folder, so its absence shows that no refused case got as
        // far as making it.
        EXPECT_FALSE (outputDirectory.exists()) << "nothing may be written";
    }
}

TEST_F (RenderProgram, RendersAWavFileIntoTwoAlignedOutputs)
{
    constexpr double sampleRate = 44100.0;
    const auto input = panoramaInput (sampleRate, 30000);
    const auto file = writeWav ("take.wav", input, sampleRate, 32);

    const auto result = run ({file.getFullPathName()});
    ASSERT_EQ (result.exitCode, 0) << result.output;
    // At 44.1 kHz the tool reports a latency and an FFT size of 4096.
    EXPECT_TRUE (result.output.contains ("Latency:   4096 samples")) << result.output;
    EXPECT_TRUE (result.output.contains ("FFT size:  4096")) << result.output;
    EXPECT_TRUE (result.output.contains ("Real-time factor: ")) << result.output;

    double mainRate = 0.0, residualRate = 0.0;
    // Outputs are named after the input's stem: take.wav gives take-Output.wav and
    // take-InvOut.wav.
    const auto main = readWav (outputDirectory.getChildFile ("take-Output.wav"), mainRate);
    const auto residual = readWav (outputDirectory.getChildFile ("take-InvOut.wav"), residualRate);

    ASSERT_EQ (main.getNumChannels(), 2);
    ASSERT_EQ (residual.getNumChannels(), 2);
    EXPECT_EQ (main.getNumSamples(), input.getNumSamples());
    EXPECT_EQ (residual.getNumSamples(), input.getNumSamples());
    EXPECT_EQ (mainRate, sampleRate);
    EXPECT_EQ (residualRate, sampleRate);

    EXPECT_LT (tova::test::differenceInDb (input, 0, main, 0, input.getNumSamples()), -100.0);
    // With the default settings the test expects all of the input in main, so the residual stays
    // below 1e-4.
    EXPECT_LT (residual.getMagnitude (0, residual.getNumSamples()), 1.0e-4f);
}

TEST_F (RenderProgram, RendersWhatTheFileHoldsWhateverItsHeaderClaims)
{
    constexpr double sampleRate = 44100.0;
    constexpr int length = 20000, shortClaim = 12000;
    constexpr int bits = 24; // AIFF has no 32-bit writer
    // Two channels of 24 bits make 2 × 24 / 8 = 6 bytes per frame.
    constexpr size_t bytesPerFrame = 2 * bits / 8;

    // Two faded stretches: a render that ends after either has the input's every sample to match.
    juce::AudioBuffer<float> input (2, length);
    const auto first = panoramaInput (sampleRate, shortClaim);
    const auto second = panoramaInput (sampleRate, length - shortClaim);

    for (int c = 0; c < 2; ++c)
    {
        input.copyFrom (c, 0, first, c, 0, shortClaim);
        input.copyFrom (c, shortClaim, second, c, 0, length - shortClaim);
    }

    // Cutting 5 × 6 - 3 = 27 bytes removes four frames and half of a fifth, leaving 19995 whole
    // frames under a header that still claims 20000. A size of 0xfffffff0 claims 0xfffffff0 / 6 =
    // 715827880 samples; the short field claims 12000 × 6 bytes, so 12000 samples.
    const struct
    {
        const char* name;
        bool aiff;
        juce::uint32 dataSize; ///< written into the WAV's data chunk; 0 leaves it as written
        size_t bytesCut;       ///< cut from the end of the file
        // claimed is what the header states, in frames; held is how many whole frames the file
        // really has.
        juce::int64 claimed;
        int held;
    } cases[] = {
        // First the cases a program that believes the header fails quickly, not after hours of silence.
        {"WAV cut short in a sample", false, 0, 5 * bytesPerFrame - 3, length, length - 5},
        {"AIFF cut short in a sample", true, 0, 5 * bytesPerFrame - 3, length, length - 5},
        {"size field 0xfffffff0", false, 0xfffffff0, 0, 0xfffffff0 / bytesPerFrame, length},
        {"size field 0x7fffffff", false, 0x7fffffff, 0, 0x7fffffff / bytesPerFrame, length},
        {"size field 0xffffffff", false, 0xffffffff, 0, 0xffffffff / bytesPerFrame, length},
        {"size field short of the data", false, shortClaim * bytesPerFrame, 0, shortClaim, length},
    };

    for (const auto& lengthCase : cases)
    {
        SCOPED_TRACE (lengthCase.name);
        const auto file = lengthCase.aiff ? writeAudio (juce::AiffAudioFormat(), "take.aiff", input, sampleRate, bits)
                                          : writeWav ("take.wav", input, sampleRate, bits);

        if (lengthCase.dataSize != 0)
            patchWav (file, "data", 4, lengthCase.dataSize, 4);

        cutEnd (file, lengthCase.bytesCut);

        const auto result = run ({file.getFullPathName()});
        ASSERT_EQ (result.exitCode, 0) << result.output;

        // The claim stands when it is no more than the file holds.
        const auto rendered = (int) juce::jmin (lengthCase.claimed, (juce::int64) lengthCase.held);
        // When the header claims more than the file holds, the tool must give both numbers: for
        // 0xfffffff0 that is "claims 715827880 samples" and "holds 20000 samples". When the claim
        // is smaller, as with 12000, neither line appears and only 12000 samples are rendered.
        const auto claimsTooMuch = lengthCase.claimed > lengthCase.held;
        EXPECT_EQ (result.output.contains ("claims " + juce::String (lengthCase.claimed) + " samples"), claimsTooMuch) << result.output;
        EXPECT_EQ (result.output.contains ("holds " + juce::String (rendered) + " samples"), claimsTooMuch) << result.output;

        double rate = 0.0;
        const auto main = readWav (outputDirectory.getChildFile (file.getFileNameWithoutExtension() + "-Output.wav"), rate);
        const auto residual = readWav (outputDirectory.getChildFile (file.getFileNameWithoutExtension() + "-InvOut.wav"), rate);
        EXPECT_EQ (residual.getNumSamples(), rendered);
        ASSERT_EQ (main.getNumSamples(), rendered);
        ASSERT_EQ (main.getNumChannels(), 2);
        EXPECT_LT (tova::test::differenceInDb (input, 0, main, 0, rendered), -100.0);

        // The next case writes its input afresh; its outputs carry the same stem and replace
        // these.
        file.deleteFile();
    }
}

TEST_F (RenderProgram, SelectionOptionsAndMuteReachThePlugin)
{
    constexpr double sampleRate = 48000.0;
    const auto input = panoramaInput (sampleRate, 24000);
    const auto file = writeWav ("mix.wav", input, sampleRate, 32);
    // References taken from the unprocessed input, so each ratio below reads 1 for a tone left
    // alone and near 0 for one taken out.
    const auto centre = tova::test::stereoAmplitudeAt (input, 0, input.getNumSamples(), 1000.0, sampleRate);
    const auto left = tova::test::stereoAmplitudeAt (input, 0, input.getNumSamples(), 330.0, sampleRate);

    auto result = run ({file.getFullPathName(), "--azimuth-left", "-0.2", "--azimuth-right=0.2"});
    ASSERT_EQ (result.exitCode, 0) << result.output;

    double rate = 0.0;
    const auto main = readWav (outputDirectory.getChildFile ("mix-Output.wav"), rate);
    const auto residual = readWav (outputDirectory.getChildFile ("mix-InvOut.wav"), rate);
    // Measures only the middle: 24000 - 2 × 4096 = 15808 samples, leaving out both ends with their
    // fades.
    const auto start = 4096;
    const auto length = input.getNumSamples() - 2 * start;

    // The centre tone lies within -0.2 to 0.2 and stays in main within 6%; the left tone must drop
    // below 5% in main and appear in the residual at its full level.
    EXPECT_NEAR (tova::test::stereoAmplitudeAt (main, start, length, 1000.0, sampleRate) / centre, 1.0, 0.06);
    EXPECT_LT (tova::test::stereoAmplitudeAt (main, start, length, 330.0, sampleRate) / left, 0.05);
    EXPECT_NEAR (tova::test::stereoAmplitudeAt (residual, start, length, 330.0, sampleRate) / left, 1.0, 0.06);

    // Each run overwrites mix-Output.wav and mix-InvOut.wav, so the first run's main and residual
    // are already held in memory.
    result = run ({file.getFullPathName(), "--azimuth-left", "-0.2", "--azimuth-right=0.2", "--mute-residual"});
    ASSERT_EQ (result.exitCode, 0) << result.output;
    const auto mutedMain = readWav (outputDirectory.getChildFile ("mix-Output.wav"), rate);
    const auto mutedResidual = readWav (outputDirectory.getChildFile ("mix-InvOut.wav"), rate);

    EXPECT_EQ (mutedResidual.getMagnitude (0, mutedResidual.getNumSamples()), 0.0f);
    // Main matches the unmuted run to below -120 dB: the mute changes only the residual.
    EXPECT_LT (tova::test::differenceInDb (main, 0, mutedMain, 0, main.getNumSamples()), -120.0);

    // With bypass, main must equal the input even though inversion and a selection are given with
    // it.
    result = run ({file.getFullPathName(), "--bypass", "--invert", "--azimuth-left", "-0.2", "--azimuth-right=0.2"});
    ASSERT_EQ (result.exitCode, 0) << result.output;
    const auto bypassed = readWav (outputDirectory.getChildFile ("mix-Output.wav"), rate);
    EXPECT_LT (tova::test::differenceInDb (input, 0, bypassed, 0, input.getNumSamples()), -100.0);
}

TEST_F (RenderProgram, MonoFileFeedsBothChannels)
{
    constexpr double sampleRate = 48000.0;
    juce::AudioBuffer<float> mono (1, 20000);
    mono.clear();
    for (int i = 0; i < mono.getNumSamples(); ++i)
        mono.setSample (0, i, 0.5f * (float) std::sin (0.05 * i));

    tova::test::applyFades (mono, 1024);

    const auto result = run ({writeWav ("voice.wav", mono, sampleRate, 24).getFullPathName()});
    ASSERT_EQ (result.exitCode, 0) << result.output;

    double rate = 0.0;
    const auto main = readWav (outputDirectory.getChildFile ("voice-Output.wav"), rate);
    ASSERT_EQ (main.getNumChannels(), 2);

    // The tool feeds the single channel to both plug-in inputs, so the expected main is the mono
    // signal on left and right alike.
    juce::AudioBuffer<float> expected (2, mono.getNumSamples());
    expected.copyFrom (0, 0, mono, 0, 0, mono.getNumSamples());
    expected.copyFrom (1, 0, mono, 0, 0, mono.getNumSamples());
    EXPECT_LT (tova::test::differenceInDb (expected, 0, main, 0, mono.getNumSamples()), -100.0);
}

TEST_F (RenderProgram, RendersTheDemoWithoutAnInput)
{
    // With no input the tool renders its demo at 48 kHz, into demo-Output.wav and demo-InvOut.wav.
    const auto result = run ({});
    ASSERT_EQ (result.exitCode, 0) << result.output;
    EXPECT_TRUE (result.output.contains ("built-in demo")) << result.output;

    double rate = 0.0;
    const auto main = readWav (outputDirectory.getChildFile ("demo-Output.wav"), rate);
    EXPECT_EQ (rate, 48000.0);
    EXPECT_GT (main.getNumSamples(), 0);
    // A magnitude above 0.1 shows the demo is not silence.
    EXPECT_GT (main.getMagnitude (0, main.getNumSamples()), 0.1f);
    EXPECT_TRUE (outputDirectory.getChildFile ("demo-InvOut.wav").existsAsFile());
}

TEST_F (RenderProgram, StoppedBySignalRemovesWhatItWroteAndEndsByThatSignal)
{
    const auto input = writeLongInput();

    // Ctrl-C, kill, a closed terminal, and SIGPIPE on its own (a pipe really closed is tested next).
    for (const auto signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE})
    {
        SCOPED_TRACE (strsignal (signal));
        // Each signal starts with no output folder, so whatever remains afterwards came from this
        // run.
        outputDirectory.deleteRecursively();

        tova::test::SpawnedProgram program ({TOVA_RENDER_EXECUTABLE, "--output-dir", outputDirectory.getFullPathName(), input.getFullPathName()}, true);
        ASSERT_TRUE (program.started());
        // Both temporaries must exist before the signal, so that removing them is something the
        // run really has to do.
        ASSERT_TRUE (waitUntilRendering (program)) << program.finish().output;
        ASSERT_EQ (kill (program.getPid(), signal), 0);

        const auto ending = program.finish();
        expectStoppedBy (ending, signal);
        EXPECT_FALSE (ending.output.contains ("Rendering: 100%")) << "it stopped at the signal, not at the end\n"
                                                                  << ending.output;
    }
}

TEST_F (RenderProgram, ReaderGoneFromItsPipeRemovesWhatItWroteAndEndsBySigpipe)
{
    const auto input = writeLongInput();

    // Its stderr is a FIFO the test reads, full from the start so that the first progress line
    // waits there; the test then goes away, as `| head` does once it has its lines.
    const auto errors = scratch.getChildFile ("errors");
    ASSERT_EQ (mkfifo (errors.getFullPathName().toRawUTF8(), 0600), 0);
    // The reading end opens first and without blocking, because a nonblocking write-only open of a
    // FIFO fails while nobody reads it. O_CLOEXEC keeps this end out of the spawned program, which
    // would otherwise be a reader itself and never see the pipe close.
    OwnedDescriptor reader (open (errors.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    ASSERT_GE (reader.fd, 0);

    {
        // The filler closes at the end of this block, yet what it wrote stays in the pipe while
        // the reader holds it open.
        OwnedDescriptor filler (open (errors.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        ASSERT_GE (filler.fd, 0);
        tova::test::fillPipe (filler.fd);
    }

    // sh gets the FIFO path as $0 and the tool with its arguments as $@, so exec replaces the
    // shell with the tool, its stderr being the FIFO; that open succeeds because the reader
    // exists.
    tova::test::SpawnedProgram program ({"/bin/sh", "-c", "exec \"$@\" 2>\"$0\"", errors.getFullPathName(), TOVA_RENDER_EXECUTABLE,
                                         "--output-dir", outputDirectory.getFullPathName(), input.getFullPathName()});
    ASSERT_TRUE (program.started());
    ASSERT_TRUE (waitUntilRendering (program)) << program.finish().output;

    // Closing the only reader makes the tool's write waiting on the full pipe fail with SIGPIPE.
    reader.reset();

    expectStoppedBy (program.finish(), SIGPIPE);
}

TEST_F (RenderProgram, StopSignalEndsItAtOnceWhileItWaitsForItsInput)
{
    // A FIFO: opening it waits for a writer, and reading it for what the writer sends.
    const auto fifo = scratch.getChildFile ("live.wav");
    ASSERT_EQ (mkfifo (fifo.getFullPathName().toRawUTF8(), 0600), 0);

    // First the program waits in open for a writer, then, with a writer that sends nothing, in
    // read.
    for (const auto writerConnects : {false, true})
    {
        SCOPED_TRACE (writerConnects ? "a writer that sends nothing" : "no writer");

#if defined(__SANITIZE_THREAD__)
        // ThreadSanitizer holds a signal back from a thread blocked in open() until that thread
        // next calls into its runtime, which an open that no writer ends never does.
        if (!writerConnects)
            continue;
#endif

        tova::test::SpawnedProgram program ({TOVA_RENDER_EXECUTABLE, "--output-dir", outputDirectory.getFullPathName(), fifo.getFullPathName()});
        ASSERT_TRUE (program.started());

        // A signal that comes before the handler proves nothing.
        const auto handlerInPlace = [&program]
        { return catchesSignal (program.getPid(), SIGINT); };
        // The default action of SIGINT would also end the program by SIGINT, so the test first
        // waits until /proc shows the tool's own handler.
        ASSERT_TRUE (waitWhileRunning (program, handlerInPlace)) << program.finish().output;

        // -1 holds nothing, so the case without a writer closes nothing.
        OwnedDescriptor writer (-1);

        if (writerConnects)
        {
            // A writer gets in only once the program holds the reading end: it waits in read then.
            const auto connect = [&]
            { return (writer.fd = open (fifo.getFullPathName().toRawUTF8(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) >= 0; };
            // Polling is needed because the nonblocking write-only open fails until the tool holds
            // the reading end. The writer stays open until the iteration ends, so the tool sees no
            // end of file and keeps waiting in read.
            ASSERT_TRUE (waitWhileRunning (program, connect)) << program.finish().output;
        }

        ASSERT_EQ (kill (program.getPid(), SIGINT), 0);

        // It ends at once; the bound only spares a loaded machine, and is far below the hang guard.
        constexpr juce::uint32 boundMs = 10000;
        ASSERT_TRUE (program.waitForEnd (boundMs)) << "still waiting on its input " << boundMs << " ms after SIGINT";

        expectStoppedBy (program.finish(), SIGINT);
        // Neither way got as far as creating the output folder.
        EXPECT_FALSE (outputDirectory.exists());
    }
}

TEST_F (RenderProgram, MeasuresALargeFileWithoutTheAddressSpaceToMapIt)
{
#if TOVA_SANITIZED
    GTEST_SKIP() << "sanitizers reserve more address space than the limit leaves";
#endif

    // A sparse 3 GiB file whose header claims nearly 4 GiB of stereo float audio, read under an
    // address-space limit of 3 GiB: ample for the program, too little to map the data.
    constexpr juce::int64 fileSize = juce::int64 (3) << 30, headerSize = 44, bytesPerFrame = 8;
    // 0xffffff00 bytes is 536870880 frames of 8 bytes, more than the whole frames the 3 GiB file
    // holds after its 44-byte header.
    constexpr juce::uint32 claimedBytes = 0xffffff00;
    // 3 GiB in KiB, the unit ulimit -v takes: 3145728.
    constexpr juce::int64 limitKiB = fileSize / 1024;

    rlimit addressSpace = {};
    ASSERT_EQ (getrlimit (RLIMIT_AS, &addressSpace), 0);

    // ulimit cannot raise a hard limit, so when it already sits below 3 GiB the limit cannot be
    // set to that value and the test is skipped.
    if (addressSpace.rlim_max != RLIM_INFINITY && addressSpace.rlim_max < (rlim_t) fileSize)
        GTEST_SKIP() << "the address space is limited below " << fileSize << " bytes already";

    juce::MemoryOutputStream header;
    header.write ("RIFF", 4);
    // The RIFF size is the data size plus the 36 header bytes after the RIFF size field; the cast
    // to int keeps the bits, which writeInt stores little-endian.
    header.writeInt ((int) (claimedBytes + 36));
    header.write ("WAVEfmt ", 8);
    header.writeInt (16);
    header.writeShort (3); // IEEE float
    header.writeShort (2);
    header.writeInt (48000);
    // Byte rate is 48000 frames × 8 bytes = 384000.
    header.writeInt (48000 * (int) bytesPerFrame);
    header.writeShort ((short) bytesPerFrame);
    header.writeShort (32);
    header.write ("data", 4);
    header.writeInt ((int) claimedBytes);
    // 12 bytes of RIFF header, 24 of "fmt " chunk and 8 of "data" header make 44.
    ASSERT_EQ ((juce::int64) header.getDataSize(), headerSize);

    const auto file = scratch.getChildFile ("huge.wav");
    ASSERT_TRUE (file.replaceWithData (header.getData(), header.getDataSize()));
    std::error_code error;
    // Extending the file to 3 GiB writes no audio bytes; the added length reads as zeros.
    std::filesystem::resize_file (file.getFullPathName().toStdString(), (std::uintmax_t) fileSize, error);
    ASSERT_FALSE (error) << error.message();

    // The shell lowers its address-space limit and then execs the tool, which inherits the limit;
    // here $0 is the tool's path.
    tova::test::SpawnedProgram program ({"/bin/sh", "-c", "ulimit -v " + juce::String (limitKiB) + " && exec \"$0\" \"$@\"", TOVA_RENDER_EXECUTABLE,
                                         "--output-dir", outputDirectory.getFullPathName(), file.getFullPathName()},
                                        true);
    ASSERT_TRUE (program.started());
    ASSERT_TRUE (waitUntilRendering (program)) << program.finish().output;
    // A full render of this length would take long, so the test stops it once rendering has begun;
    // by then the length must already have been reported.
    ASSERT_EQ (kill (program.getPid(), SIGINT), 0);

    const auto ending = program.finish();
    // (3221225472 - 44) / 8 = 402653178, the sample count the tool must take from the file's size
    // rather than from its header.
    EXPECT_TRUE (ending.output.contains ("the file holds " + juce::String ((fileSize - headerSize) / bytesPerFrame) + " samples")) << ending.output;
    expectStoppedBy (ending, SIGINT);
}
} // namespace
