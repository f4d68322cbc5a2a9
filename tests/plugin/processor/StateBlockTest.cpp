/*
 * Exercises the byte block that getStateInformation writes and setStateInformation reads back. The
 * block holds the four float parameters as little-endian bits and an invert byte, then three
 * NUL-ended texts: user track name, user colour in hex and editor bounds. A mute-inverted-output
 * byte and a bypass byte follow. The helpers build blocks by hand so tests can feed short, odd or
 * hostile layouts, and currentTrack reads back the track record. Tests cover exact bytes, round
 * trips, shorter blocks, clamping, which listeners hear about a load, and saving while another
 * thread resizes the editor.
 */
#include "tova/processor/Processor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace kostrel::TOVA
{
namespace
{
std::vector<juce::uint8> bytesOf (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const juce::uint8*> (block.getData());
    return {data, data + block.getSize()};
}

std::vector<juce::uint8> saveState (Processor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return bytesOf (block);
}

void loadState (Processor& processor, const std::vector<juce::uint8>& bytes)
{
    processor.setStateInformation (bytes.data(), (int) bytes.size());
}

// Writes the float's bit pattern low byte first whatever the machine's byte order, matching the
// order in which the block stores its floats.
void appendFloat (std::vector<juce::uint8>& bytes, float value)
{
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof (bits));

    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back ((juce::uint8) (bits >> shift));
}

void appendText (std::vector<juce::uint8>& bytes, const char* text)
{
    // Copies the text together with its terminating NUL, since each text field in the block ends
    // there.
    bytes.insert (bytes.end(), text, text + std::strlen (text) + 1);
}

// Produces only the 17-byte start of a block: four floats, then the invert byte. Anything past
// that is left to the caller to append.
std::vector<juce::uint8> makeBlock (float lo, float hi, float left, float right, juce::uint8 invert)
{
    std::vector<juce::uint8> bytes;
    appendFloat (bytes, lo);
    appendFloat (bytes, hi);
    appendFloat (bytes, left);
    appendFloat (bytes, right);
    bytes.push_back (invert);
    return bytes;
}

TrackInfo currentTrack (const Processor& processor)
{
    // Reads the record stored under the empty-string key of the map getTrackInfo returns. A
    // default-constructed TrackInfo stands in when there is no such entry.
    const auto map = processor.getTrackInfo();
    const auto found = map.find (juce::String());
    return found != map.end() ? found->second : TrackInfo{};
}

/** Gives the processor a state in which every item differs from a fresh one. */
void makeEverythingNonDefault (Processor& processor)
{
    *processor.getFreqLowParameter() = 250.0f;
    *processor.getFreqHighParameter() = 4000.0f;
    *processor.getAzimuthLeftParameter() = -0.5f;
    *processor.getAzimuthRightParameter() = 0.25f;
    *processor.getInvertParameter() = true;
    // The name, colour, editor bounds and mute flag are not parameters. Each has its own setter
    // and its own field in the block.
    processor.setUserTrackName ("Lead");
    processor.setUserTrackColour (0xff4dffa6);
    processor.setEditorBounds ({0, 0, 640, 480});
    processor.setMuteInvertedOutput (true);
    *processor.getBypassParameter() = true;
}

TEST (StateBlock, FreshProcessorWritesThirtyBytes)
{
    Processor processor;

    // Offsets the other tests rely on: 0 to 15 are the four floats and 16 is the invert byte. 17
    // is the empty name's NUL, 18 and 19 the colour text and its NUL, and 20 to 27 the bounds text
    // and its NUL. 28 is the mute byte and 29 the bypass byte.
    const std::vector<juce::uint8> expected{
        0x00, 0x00, 0x00, 0x00,
        0x00, 0x40, 0x9C, 0x46,
        0x00, 0x00, 0x80, 0xBF,
        0x00, 0x00, 0x80, 0x3F,
        0x00,
        0x00,
        0x30, 0x00,
        '0', ' ', '0', ' ', '0', ' ', '0', 0x00,
        0x00,
        0x00};

    EXPECT_EQ (saveState (processor), expected);
}

TEST (StateBlock, WritingReplacesTheDestinationsContent)
{
    Processor processor;
    // A 100-byte destination filled with 0xee ends up 30 bytes long, so the writer replaces its
    // content rather than appending or keeping the tail.
    juce::MemoryBlock block (100, true);
    block.fillWith (0xee);
    processor.getStateInformation (block);
    EXPECT_EQ (block.getSize(), 30u);
}

TEST (StateBlock, EditorSizeMakesThirtyFourBytes)
{
    Processor processor;
    processor.setEditorBounds ({0, 0, 597, 573});

    const auto bytes = saveState (processor);
    ASSERT_EQ (bytes.size(), 34u);
    // With the name empty and the colour text "0", the bounds text starts at offset 20. Its 11
    // characters replace the 7 of "0 0 0 0", taking the block from 30 to 34 bytes.
    EXPECT_EQ (std::string (bytes.begin() + 20, bytes.begin() + 31), "0 0 597 573");
    EXPECT_EQ (bytes[31], 0);
}

TEST (StateBlock, UserColourIsLowerCaseHexWithoutLeadingZeros)
{
    struct Case
    {
        juce::uint32 colour;
        const char* text;
    };

    const Case cases[] = {
        {0xff4dffa6, "ff4dffa6"},
        {0, "0"},
        {0x00000abc, "abc"},
        {0xFFFFFFFF, "ffffffff"},
    };

    for (const auto& c : cases)
    {
        Processor processor;
        processor.setUserTrackColour (c.colour);
        processor.setUserTrackName ("x");

        const auto bytes = saveState (processor);
        // The one-letter name and its NUL fill offsets 17 and 18, so the colour text starts at 19.
        const auto* text = reinterpret_cast<const char*> (bytes.data() + 19);
        EXPECT_STREQ (text, c.text);

        Processor reloaded;
        loadState (reloaded, bytes);
        // Zero is written as "0" and read back as zero, so an unset colour survives the trip.
        EXPECT_EQ (currentTrack (reloaded).userColour, c.colour) << c.text;
    }
}

TEST (StateBlock, RoundTripRestoresEveryItem)
{
    Processor original;
    makeEverythingNonDefault (original);
    // A name with multi-byte UTF-8 sequences checks that the text field carries encoded bytes
    // through unchanged.
    original.setUserTrackName (juce::String (juce::CharPointer_UTF8 ("Gesang \xe2\x80\x93 \xc3\x9c"
                                                                     "berblendung \xe2\x99\xaa")));
    const auto bytes = saveState (original);

    Processor reloaded;
    loadState (reloaded, bytes);

    EXPECT_FLOAT_EQ (reloaded.getFreqLowParameter()->get(), 250.0f);
    EXPECT_FLOAT_EQ (reloaded.getFreqHighParameter()->get(), 4000.0f);
    EXPECT_FLOAT_EQ (reloaded.getAzimuthLeftParameter()->get(), -0.5f);
    EXPECT_FLOAT_EQ (reloaded.getAzimuthRightParameter()->get(), 0.25f);
    EXPECT_TRUE (reloaded.getInvertParameter()->get());
    EXPECT_EQ (currentTrack (reloaded).userName, currentTrack (original).userName);
    EXPECT_EQ (currentTrack (reloaded).userColour, 0xff4dffa6u);
    EXPECT_EQ (reloaded.getEditorBounds(), juce::Rectangle<int> (0, 0, 640, 480));
    EXPECT_TRUE (reloaded.getMuteInvertedOutput());
    EXPECT_TRUE (reloaded.getBypassParameter()->get());
    // Saving the reloaded processor gives the very same bytes, so nothing is lost or rewritten on
    // the way.
    EXPECT_EQ (saveState (reloaded), bytes);
}

TEST (StateBlock, BypassIsTheLastByte)
{
    Processor processor;
    *processor.getBypassParameter() = true;
    const auto bytes = saveState (processor);

    ASSERT_EQ (bytes.size(), 30u);
    EXPECT_EQ (bytes.back(), 1);
}

TEST (StateBlock, BlocksSavedWithoutTheBypassByteLoadBypassOff)
{
    // Builds a block that stops after the mute byte. Bypass is set off first, so the popped last
    // byte is the zero the block would have held.
    auto savedWithoutBypass = [] (bool everythingNonDefault)
    {
        Processor original;

        if (everythingNonDefault)
            makeEverythingNonDefault (original);

        *original.getBypassParameter() = false;
        auto bytes = saveState (original);
        bytes.pop_back();
        return bytes;
    };

    const auto oldFreshBlock = savedWithoutBypass (false);
    ASSERT_EQ (oldFreshBlock.size(), 29u);

    for (const auto& block : {oldFreshBlock, savedWithoutBypass (true)})
    {
        Processor reloaded;
        *reloaded.getBypassParameter() = true;
        // Bypass was switched on just before, so the check shows the load turned it off rather
        // than leaving it.
        loadState (reloaded, block);
        EXPECT_FALSE (reloaded.getBypassParameter()->get()) << block.size() << " bytes";
    }
}

TEST (StateBlock, TheHostTrackIsNotPartOfTheBlock)
{
    Processor original;
    const auto fresh = saveState (original);

    juce::AudioProcessor::TrackProperties properties;
    properties.name = "Host";
    properties.colour = juce::Colours::red;
    original.updateTrackProperties (properties);

    // Name and colour from the host fill only the host half of the track record, which the saved
    // bytes do not include.
    EXPECT_EQ (saveState (original), fresh);
}

TEST (StateBlock, SeventeenByteBlockSetsParametersAndClearsTheRest)
{
    Processor processor;
    makeEverythingNonDefault (processor);
    *processor.getInvertParameter() = false;

    // Invert byte 1 turns invert back on. The absent texts and flags clear the user name, colour,
    // bounds, mute and bypass instead of keeping their earlier values.
    loadState (processor, makeBlock (100.0f, 8000.0f, -0.25f, 0.75f, 1));

    EXPECT_FLOAT_EQ (processor.getFreqLowParameter()->get(), 100.0f);
    EXPECT_FLOAT_EQ (processor.getFreqHighParameter()->get(), 8000.0f);
    EXPECT_FLOAT_EQ (processor.getAzimuthLeftParameter()->get(), -0.25f);
    EXPECT_FLOAT_EQ (processor.getAzimuthRightParameter()->get(), 0.75f);
    EXPECT_TRUE (processor.getInvertParameter()->get());
    EXPECT_TRUE (currentTrack (processor).userName.isEmpty());
    EXPECT_EQ (currentTrack (processor).userColour, 0u);
    EXPECT_TRUE (processor.getEditorBounds().isEmpty());
    EXPECT_FALSE (processor.getMuteInvertedOutput());
    EXPECT_FALSE (processor.getBypassParameter()->get());
}

TEST (StateBlock, EmptyBlockLoadsAsAllZero)
{
    struct Case
    {
        const char* name;
        const void* data;
        int size;
    };

    const juce::uint8 someBytes[4] = {1, 2, 3, 4};
    // A null pointer with size 40 and a negative size are both treated as no data, so the loader
    // must check pointer and size before reading.
    const Case cases[] = {
        {"empty", someBytes, 0},
        {"null", nullptr, 0},
        {"null with a size", nullptr, 40},
        {"negative size", someBytes, -4},
    };

    for (const auto& c : cases)
    {
        Processor processor;
        makeEverythingNonDefault (processor);
        processor.setStateInformation (c.data, c.size);

        // No data sets every parameter to zero rather than to its fresh default, so the high edge
        // and both azimuths read 0.
        EXPECT_EQ (processor.getFreqLowParameter()->get(), 0.0f) << c.name;
        EXPECT_EQ (processor.getFreqHighParameter()->get(), 0.0f) << c.name;
        EXPECT_EQ (processor.getAzimuthLeftParameter()->get(), 0.0f) << c.name;
        EXPECT_EQ (processor.getAzimuthRightParameter()->get(), 0.0f) << c.name;
        EXPECT_FALSE (processor.getInvertParameter()->get()) << c.name;
        EXPECT_TRUE (currentTrack (processor).userName.isEmpty()) << c.name;
        EXPECT_EQ (currentTrack (processor).userColour, 0u) << c.name;
        EXPECT_TRUE (processor.getEditorBounds().isEmpty()) << c.name;
        EXPECT_FALSE (processor.getMuteInvertedOutput()) << c.name;
        EXPECT_FALSE (processor.getBypassParameter()->get()) << c.name;
    }
}

TEST (StateBlock, StoredFloatsEndUpInsideTheParameterRanges)
{
    constexpr auto nan = std::numeric_limits<float>::quiet_NaN();
    constexpr auto inf = std::numeric_limits<float>::infinity();

    struct Case
    {
        float stored[4];
        float loaded[4];
    };

    // Out-of-range values clamp to the nearer end, and infinities to the end they point at. NaN of
    // either sign gives the fresh defaults 0, 20000, -1 and 1. In the last row, the denormal 1e-45
    // and -0 land within the 1e-6 tolerance of zero, and float max clamps to 1.
    const Case cases[] = {
        {{-5.0f, 1.0e9f, -3.0f, 7.0f}, {0.0f, 20000.0f, -1.0f, 1.0f}},
        {{inf, -inf, -inf, inf}, {20000.0f, 0.0f, -1.0f, 1.0f}},
        {{nan, nan, nan, nan}, {0.0f, 20000.0f, -1.0f, 1.0f}},
        {{-nan, 1.0e-45f, -0.0f, std::numeric_limits<float>::max()}, {0.0f, 0.0f, 0.0f, 1.0f}},
    };

    for (const auto& c : cases)
    {
        Processor processor;
        loadState (processor, makeBlock (c.stored[0], c.stored[1], c.stored[2], c.stored[3], 0));

        const juce::AudioParameterFloat* parameters[] = {processor.getFreqLowParameter(),
                                                         processor.getFreqHighParameter(),
                                                         processor.getAzimuthLeftParameter(),
                                                         processor.getAzimuthRightParameter()};

        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR (parameters[i]->get(), c.loaded[i], 1.0e-6f) << parameters[i]->getParameterID() << " stored " << c.stored[i];
    }
}

/** Counts the parameter changes the host hears about. */
struct HostListener : juce::AudioProcessorListener
{
    // Counts per parameter index. The array has room for indices 0 to 5.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float) override { ++changes[(size_t) index]; }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    int changes[6]{};
};

TEST (StateBlock, LoadingTellsTheHostOnlyAboutValuesThatChange)
{
    Processor processor;
    HostListener host;
    processor.addListener (&host);

    // These values equal a fresh processor's, so no parameter changes and the host hears nothing.
    loadState (processor, makeBlock (0.0f, 20000.0f, -1.0f, 1.0f, 0));
    for (auto n : host.changes)
        EXPECT_EQ (n, 0);

    // The right azimuth, index 3, moves from 1 to 0.5, and invert byte 7 reads as true at index 4.
    // Each change is reported once.
    loadState (processor, makeBlock (0.0f, 20000.0f, -1.0f, 0.5f, 7));
    EXPECT_EQ (host.changes[3], 1);
    EXPECT_EQ (host.changes[4], 1);
    EXPECT_TRUE (processor.getInvertParameter()->get());

    loadState (processor, makeBlock (0.0f, 20000.0f, -1.0f, 0.5f, 1));
    // Byte 1 is also true, so invert keeps its value and its count stays at one.
    EXPECT_EQ (host.changes[4], 1);

    processor.removeListener (&host);
}

TEST (StateBlock, LoadingDoesNotTellTrackListeners)
{
    struct Listener : Processor::TrackChangeListener
    {
        void trackPropertiesChanged() override { ++calls; }
        int calls = 0;
    };

    Processor source;
    makeEverythingNonDefault (source);

    Processor processor;
    Listener listener;
    processor.addTrackChangeListener (&listener);
    // The load sets the user name, yet no track listener is called.
    loadState (processor, saveState (source));

    EXPECT_EQ (currentTrack (processor).userName, "Lead");
    EXPECT_EQ (listener.calls, 0);
    processor.removeTrackChangeListener (&listener);
}

TEST (StateBlock, TextsEndAtTheirNulOrTheEndOfTheData)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> texts;
        juce::String userName;
        juce::uint32 colour;
        juce::Rectangle<int> bounds;
    };

    // The colour text is read as hex in either letter case. Bounds are read as four integers split
    // on any separator, keeping a leading minus. Missing tokens become 0, and a text with no
    // digits yields colour zero or an empty rectangle.
    const Case cases[] = {
        {"bounds taken as they are", {"n", "ff", "5 6 -7 8"}, "n", 0xff, {5, 6, -7, 8}},
        {"any separator", {"", "ABC", "1,2;3\t4"}, "", 0xabc, {1, 2, 3, 4}},
        {"missing tokens", {"", "", "10 20"}, "", 0, {10, 20, 0, 0}},
        {"not a number", {"", "xyz", "a b c d"}, "", 0, {}},
    };

    for (const auto& c : cases)
    {
        auto bytes = makeBlock (1.0f, 2.0f, 0.0f, 0.5f, 0);

        for (auto* text : c.texts)
            appendText (bytes, text);

        // The byte after the three texts is the mute flag. It is set here to check that it is
        // still found after texts of varying length.
        bytes.push_back (1);

        Processor processor;
        loadState (processor, bytes);
        EXPECT_EQ (currentTrack (processor).userName, c.userName) << c.name;
        EXPECT_EQ (currentTrack (processor).userColour, c.colour) << c.name;
        EXPECT_EQ (processor.getEditorBounds(), c.bounds) << c.name;
        EXPECT_TRUE (processor.getMuteInvertedOutput()) << c.name;
    }

    // A name running to the end of the data, without its NUL.
    auto bytes = makeBlock (1.0f, 2.0f, 0.0f, 0.5f, 0);
    // With no NUL the name runs to the end of the data, and the fields after it stay empty.
    bytes.push_back ('A');
    bytes.push_back ('b');
    Processor processor;
    loadState (processor, bytes);
    EXPECT_EQ (currentTrack (processor).userName, "Ab");
    EXPECT_TRUE (processor.getEditorBounds().isEmpty());
}

// The editor writes its size on the message thread while a host saves on another.
TEST (StateBlock, SavingWhileTheEditorResizesSeesConsistentBounds)
{
    Processor processor;
    processor.setEditorBounds ({0, 0, 2, 1});
    std::atomic<bool> stop{false};

    std::thread editor ([&]
                        {
                            // Every written rectangle has a width twice its height, with i cycling
                            // through 1 to 1000.
                            for (int i = 1; ! stop; i = i % 1000 + 1)
                                processor.setEditorBounds ({ 0, 0, 2 * i, i }); });

    for (int i = 0; i < 5000; ++i)
    {
        const auto bytes = saveState (processor);
        // An empty name and colour "0" put the bounds text at offset 20. A width and a height
        // taken from two different writes would break the 2:1 ratio.
        const auto bounds = juce::Rectangle<int>::fromString (juce::String (reinterpret_cast<const char*> (bytes.data() + 20)));
        ASSERT_EQ (bounds.getWidth(), 2 * bounds.getHeight()) << bounds.toString();
    }

    stop = true;
    editor.join();
}
} // namespace
} // namespace kostrel::TOVA
