#include "AllocationCounter.h"
#include "ProcessorHarness.h"

#include <gtest/gtest.h>

#include <thread>

namespace kostrel::TOVA
{
namespace
{
using namespace test;

// Blocks of every length, automation of every parameter and display publications on the
// audio thread, all without a heap allocation once the processor is prepared.
TEST (EngineAllocation, ProcessingAllocatesNothing)
{
    Processor processor;
    setSelection (processor, 500.0f, 4000.0f, -0.4f, 0.4f);
    prepare (processor, 48000.0, 256);

    const auto noise = makeNoise (1024, 21);
    juce::AudioBuffer<float> buffer (4, 1024);
    juce::MidiBuffer midi;

    auto processBlock = [&] (int length)
    {
        juce::AudioBuffer<float> block (buffer.getArrayOfWritePointers(), 4, length);
        block.copyFrom (0, 0, noise.data(), length);
        block.copyFrom (1, 0, noise.data(), length);
        processor.processBlock (block, midi);
    };

    // Until the separator has produced a frame there are no points; publish once with them.
    for (int i = 0; i < 64; ++i)
        processBlock (256);

    std::this_thread::sleep_for (std::chrono::milliseconds (60));
    processBlock (256);
    ASSERT_FALSE (processor.getDisplayData().at ({}).points.empty());

    const int lengths[] = { 256, 1, 37, 1024, 0, 255, 512 };
    size_t allocations = 0, bytes = 0;
    const auto start = juce::Time::getMillisecondCounterHiRes();

    for (int i = 0; juce::Time::getMillisecondCounterHiRes() - start < 300.0; ++i)
    {
        // Automation between blocks, as a host sends it.
        *processor.getFreqLowParameter() = (float) (100 + i % 700);
        *processor.getAzimuthRightParameter() = (float) (i % 10) * 0.1f;
        *processor.getInvertParameter() = i % 3 == 0;
        *processor.getBypassParameter() = i % 17 == 0;
        processor.setMuteInvertedOutput (i % 5 == 0);

        {
            ScopedAllocationCounter counter;
            processBlock (lengths[(size_t) i % std::size (lengths)]);
            allocations += counter.getCount();
            bytes += counter.getBytes();
        }

        std::this_thread::sleep_for (std::chrono::milliseconds (1));
    }

    EXPECT_EQ (allocations, 0u) << bytes << " bytes";
}
} // namespace
} // namespace kostrel::TOVA
