// Any byte sequence a host hands back must load without crashing, hanging or reading
// outside the data, and must leave every parameter finite and inside its range. Run
// under AddressSanitizer and UndefinedBehaviorSanitizer to catch what a plain run misses.
#include "tova/processor/Processor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace kostrel::TOVA
{
namespace
{
using Bytes = std::vector<juce::uint8>;

// Copies the processor's saved block into a plain byte vector for comparing and slicing.
Bytes saveState (Processor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    const auto* data = static_cast<const juce::uint8*> (block.getData());
    return {data, data + block.getSize()};
}

void expectSaneAfterLoading (Processor& processor, const Bytes& bytes)
{
    // Exactly the given bytes on the heap, so that reading one past them is caught.
    std::unique_ptr<juce::uint8[]> exact (new juce::uint8[juce::jmax<size_t> (1, bytes.size())]);
    std::copy (bytes.begin(), bytes.end(), exact.get());
    processor.setStateInformation (exact.get(), (int) bytes.size());

    // Each float parameter must be finite and inside its normalisable range after any input,
    // however malformed.
    for (auto* p : {processor.getFreqLowParameter(), processor.getFreqHighParameter(),
                    processor.getAzimuthLeftParameter(), processor.getAzimuthRightParameter()})
    {
        const auto value = p->get();
        const auto& range = p->getNormalisableRange();
        ASSERT_TRUE (std::isfinite (value)) << p->getParameterID();
        ASSERT_GE (value, range.start) << p->getParameterID();
        ASSERT_LE (value, range.end) << p->getParameterID();
    }

    // Whatever was loaded saves again, and the saved block loads to the same state.
    const auto saved = saveState (processor);
    ASSERT_GE (saved.size(), 29u);

    Processor again;
    again.setStateInformation (saved.data(), (int) saved.size());
    const auto resaved = saveState (again);
    ASSERT_EQ (resaved.size(), saved.size());
    // Skips the first 16 bytes, the four floats. From the invert byte onward, a second round trip
    // must give identical bytes.
    ASSERT_TRUE (std::equal (saved.begin() + 16, saved.end(), resaved.begin() + 16));
}

// A valid block with every field set and a multi-byte UTF-8 name, used as the starting point for
// the truncation and mutation tests. Bypass stays off.
Bytes fullBlock()
{
    Processor processor;
    *processor.getFreqLowParameter() = 300.0f;
    *processor.getFreqHighParameter() = 9000.0f;
    *processor.getAzimuthLeftParameter() = -0.3f;
    *processor.getAzimuthRightParameter() = 0.6f;
    *processor.getInvertParameter() = true;
    processor.setUserTrackName (juce::String (juce::CharPointer_UTF8 ("Str\xc3\xa4nge \xf0\x9f\x8e\xbb")));
    processor.setUserTrackColour (0xff102030);
    processor.setEditorBounds ({0, 0, 800, 600});
    processor.setMuteInvertedOutput (true);
    return saveState (processor);
}

TEST (StateFuzz, EveryTruncationOfAValidBlockLoads)
{
    const auto valid = fullBlock();
    Processor processor;

    // Lengths run from 0 to the full size inclusive, so every field is cut at every byte. The same
    // processor takes each load in turn, starting from whatever the last load left.
    for (size_t length = 0; length <= valid.size(); ++length)
        expectSaneAfterLoading (processor, Bytes (valid.begin(), valid.begin() + (std::ptrdiff_t) length));
}

TEST (StateFuzz, MutatedValidBlocksLoad)
{
    const auto valid = fullBlock();
    // A fixed seed keeps the 3000 mutated blocks identical on every run, so a failure can be
    // replayed.
    std::mt19937 random (1234);
    Processor processor;

    for (int i = 0; i < 3000; ++i)
    {
        auto bytes = valid;
        const auto mutations = 1 + (int) (random() % 4);

        for (int m = 0; m < mutations; ++m)
            bytes[random() % bytes.size()] = (juce::uint8) random();

        // The block is then cut or grown to a length from 0 to size + 7, padding with a single
        // random byte value.
        bytes.resize (random() % (bytes.size() + 8), (juce::uint8) random());
        expectSaneAfterLoading (processor, bytes);
    }
}

TEST (StateFuzz, RandomByteStringsLoad)
{
    std::mt19937 random (98765);
    Processor processor;

    // Byte values weighted towards NUL, high UTF-8 lead bytes and digits, where the
    // readers have their corner cases.
    const juce::uint8 interesting[] = {0x00, 0x00, 0x80, 0xbf, 0xc0, 0xe0, 0xf0, 0xf4, 0xf8, 0xff,
                                       '0', '9', '-', ' ', ',', 'f', 0x7f, 0x3f};

    for (int i = 0; i < 3000; ++i)
    {
        // Lengths run from 0 to 95, and on average half the bytes come from the list above.
        Bytes bytes (random() % 96);

        for (auto& b : bytes)
            b = (random() % 2 == 0) ? interesting[random() % std::size (interesting)] : (juce::uint8) random();

        expectSaneAfterLoading (processor, bytes);
    }
}

TEST (StateFuzz, ExtremeNumbersInTheTextsLoad)
{
    const char* boundsTexts[] = {"-2147483648 -2147483648 -2147483648 -2147483648",
                                 "99999999999999999999 99999999999999999999 1 1",
                                 "2147483647 2147483647 2147483647 2147483647",
                                 "-", "--5", ",,,,,,,,", "\t\r\n"};
    const char* colourTexts[] = {"ffffffffffffffffffff", "-1", "0x", "\xff\xfe"};

    Processor processor;

    for (auto* bounds : boundsTexts)
    {
        for (auto* colour : colourTexts)
        {
            // Seventeen zero bytes stand for the floats and invert, followed by an empty name.
            // Each colour and bounds text follows with its NUL, then a mute byte of 1, giving 28
            // combinations.
            auto bytes = Bytes (17, 0);
            bytes.push_back (0);
            bytes.insert (bytes.end(), colour, colour + std::strlen (colour) + 1);
            bytes.insert (bytes.end(), bounds, bounds + std::strlen (bounds) + 1);
            bytes.push_back (1);
            expectSaneAfterLoading (processor, bytes);
        }
    }
}

TEST (StateFuzz, LongTextsLoadWithoutTrouble)
{
    Bytes bytes (17, 0);
    // A 1 MiB name with its NUL comes first. Then 64 KiB of 0xe2, a UTF-8 lead byte never followed
    // by continuation bytes, form the colour text with no closing NUL.
    bytes.insert (bytes.end(), 1 << 20, (juce::uint8) 'a');
    bytes.push_back (0);
    bytes.insert (bytes.end(), 1 << 16, (juce::uint8) 0xe2);

    Processor processor;
    expectSaneAfterLoading (processor, bytes);

    const auto map = processor.getTrackInfo();
    // The name keeps its full length, so the reader does not cut long texts short.
    EXPECT_EQ (map.at ({}).userName.length(), 1 << 20);
}
} // namespace
} // namespace kostrel::TOVA
