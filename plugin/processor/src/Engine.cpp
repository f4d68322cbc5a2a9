#include "Engine.h"

#include "content/DynamicContentService.h"

#include <cmath>

namespace kostrel::TOVA
{
namespace
{
/** The slice length when a host announces no usable maximum block size. */
constexpr int smallestMaximumBlockSize = 1;

/** Blocks of silence run at preparation so that the first host block already meets
    steady-state buffering. */
constexpr int warmUpBlocks = 8;

/** Holds the processor's callback lock for a preparation or release that runs while
    the host renders offline, when processing may otherwise start from another thread. */
class NonRealtimeCallbackLock
{
public:
    explicit NonRealtimeCallbackLock (const juce::AudioProcessor& processor)
        : lock (processor.isNonRealtime() ? &processor.getCallbackLock() : nullptr)
    {
        if (lock != nullptr)
            lock->enter();
    }

    ~NonRealtimeCallbackLock()
    {
        if (lock != nullptr)
            lock->exit();
    }

private:
    const juce::CriticalSection* const lock;

    JUCE_DECLARE_NON_COPYABLE (NonRealtimeCallbackLock)
};
} // namespace

Processor::Engine::Engine (Processor& owner)
    : processor (owner)
    , dynamicContent (std::make_unique<juce::SharedResourcePointer<DynamicContentService>>())
{
}

Processor::Engine::~Engine() = default;

//==============================================================================
void Processor::Engine::prepare (double sampleRate, int maximumBlockSize)
{
    if (signalPath.isPrepared())
        release();

    const NonRealtimeCallbackLock lock (processor);

    // A preparation the chains cannot take leaves the engine unprepared: blocks then come
    // out silent instead of an exception reaching the host.
    if (!(std::isfinite (sampleRate) && sampleRate > 0.0))
        return;

    maximumBlockSize = juce::jmax (smallestMaximumBlockSize, maximumBlockSize);

    const auto latency = signalPath.prepare (sampleRate, maximumBlockSize);
    preparedSampleRate = sampleRate;

    if (latency != processor.getLatencySamples())
        processor.setLatencySamples (latency);

    displayPoints.clear();
    displayPoints.reserve (signalPath.getMaximumNumPoints());
    displayData.reserve (signalPath.getMaximumNumPoints());

    warmUp (maximumBlockSize);
}

void Processor::Engine::release()
{
    const NonRealtimeCallbackLock lock (processor);
    signalPath.release();
}

void Processor::Engine::warmUp (int maximumBlockSize)
{
    const auto numChannels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());
    juce::AudioBuffer<float> buffer (numChannels, maximumBlockSize);
    juce::MidiBuffer midi;

    auto processSilence = [&] (int numSamples)
    {
        juce::AudioBuffer<float> part (buffer.getArrayOfWritePointers(), numChannels, numSamples);
        part.clear();
        process (part, midi);
    };

    for (int i = 0; i < warmUpBlocks; ++i)
        processSilence (maximumBlockSize);

    // With blocks much shorter than half a frame, eight of them do not fill the chain:
    // the first frames that see the host's signal would still depend on how the
    // overlap-add starts up, which can burst out. A whole frame of silence comes first;
    // whole hops keep the frame grid where the blocks above put it.
    const auto frameLength = (juce::int64) signalPath.getFrameLength();
    const auto hop = frameLength / 2;

    for (auto passed = (juce::int64) warmUpBlocks * maximumBlockSize; hop > 0 && passed < frameLength; passed += hop)
    {
        for (auto done = (juce::int64) 0; done < hop;)
        {
            const auto length = (int) juce::jmin ((juce::int64) maximumBlockSize, hop - done);
            processSilence (length);
            done += length;
        }
    }
}

//==============================================================================
void Processor::Engine::process (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ignoreUnused (midi);
    const juce::ScopedNoDenormals noDenormals;

    if (!signalPath.isPrepared())
    {
        buffer.clear();
        return;
    }

    const auto numSamples = buffer.getNumSamples();
    const auto map = mapBuses (buffer.getNumChannels());
    inputHasSignal.store (hasSignal (buffer, map), std::memory_order_relaxed);

    if (numSamples <= 0)
        return;

    inputLevel = measureInputLevel (buffer, map);

    // One read per block: a host change landing mid-block cannot make the selection and
    // the output rule disagree.
    const auto settings = BlockSettings::fromParameters (readParameters(), preparedSampleRate);

    try
    {
        signalPath.setSelection (settings.selection);
        processSlices (buffer, map, settings.passThrough);
    }
    catch (const std::exception&)
    {
        // Nothing may be thrown into the host; a chain that fails leaves silence.
        buffer.clear();
        return;
    }

    try
    {
        publishDisplayData();
    }
    catch (const std::exception&)
    {
        // The display misses one update; the audio is complete.
    }
}

Processor::Engine::ChannelMap Processor::Engine::mapBuses (int numBufferChannels) const
{
    auto channelCount = [&] (bool isInput, int bus)
    {
        return juce::jmin (processor.getChannelCountOfBus (isInput, bus), numBufferChannels);
    };

    // A host may hand over fewer channels than its layout promises: a channel outside the
    // buffer counts as missing.
    auto index = [&] (bool isInput, int bus, int channel)
    {
        if (bus >= processor.getBusCount (isInput))
            return -1;

        const auto i = processor.getChannelIndexInProcessBlockBuffer (isInput, bus, channel);
        return juce::isPositiveAndBelow (i, numBufferChannels) ? i : -1;
    };

    const auto inChannels = channelCount (true, 0);
    const auto mainChannels = channelCount (false, 0);
    const auto* invertedBus = processor.getBus (false, 1);
    const auto invChannels = (invertedBus != nullptr && invertedBus->isEnabled())
                                 ? channelCount (false, 1)
                                 : processor.getTotalNumOutputChannels() - mainChannels;

    ChannelMap map;

    if (inChannels >= 1)
    {
        map.input[0] = index (true, 0, 0);
        map.input[1] = inChannels > 1 ? index (true, 0, 1) : map.input[0];
    }

    if (mainChannels >= 1)
    {
        map.mainOutput[0] = index (false, 0, 0);
        map.mainOutput[1] = mainChannels >= 2 ? index (false, 0, 1) : -1;
    }

    if (invChannels >= 1)
    {
        map.invertedOutput[0] = index (false, 1, 0);
        map.invertedOutput[1] = invChannels > 1 ? index (false, 1, 1) : -1;
    }

    return map;
}

bool Processor::Engine::hasSignal (const juce::AudioBuffer<float>& buffer, const ChannelMap& map)
{
    const auto numSamples = buffer.getNumSamples();

    for (auto channel : map.input)
        if (channel >= 0 && buffer.getMagnitude (channel, 0, numSamples) > 0.0f)
            return true;

    return false;
}

float Processor::Engine::measureInputLevel (const juce::AudioBuffer<float>& buffer, const ChannelMap& map)
{
    float sum = 0.0f;

    for (auto channel : map.input)
        if (channel >= 0)
            sum += buffer.getRMSLevel (channel, 0, buffer.getNumSamples());

    return sum / (float) std::size (map.input);
}

ParameterValues Processor::Engine::readParameters() const noexcept
{
    ParameterValues values;
    values.freqLow = processor.freqLow->get();
    values.freqHigh = processor.freqHigh->get();
    values.azimuthLeft = processor.azimuthLeft->get();
    values.azimuthRight = processor.azimuthRight->get();
    values.invert = processor.invert->get();
    values.bypass = processor.bypass->get();
    return values;
}

void Processor::Engine::processSlices (juce::AudioBuffer<float>& buffer, const ChannelMap& map, bool passThrough)
{
    const auto numSamples = buffer.getNumSamples();
    const auto sliceLength = signalPath.getMaximumBlockSize();
    const auto mute = getMuteInvertedOutput();

    // The chains' views and work buffers hold at most the prepared maximum, so a longer
    // host block goes through in slices; the stream stays continuous.
    for (int start = 0; start < numSamples; start += sliceLength)
    {
        const auto length = juce::jmin (sliceLength, numSamples - start);
        SliceChannels channels;

        for (size_t c = 0; c < 2; ++c)
        {
            if (map.input[c] >= 0)
                channels.input[c] = buffer.getReadPointer (map.input[c], start);

            if (map.mainOutput[c] >= 0)
                channels.mainOutput[c] = buffer.getWritePointer (map.mainOutput[c], start);

            if (map.invertedOutput[c] >= 0)
                channels.invertedOutput[c] = buffer.getWritePointer (map.invertedOutput[c], start);
        }

        signalPath.process (channels, length, passThrough, mute);
    }
}

void Processor::Engine::publishDisplayData()
{
    if (processor.getTotalNumInputChannels() < 1)
        return;

    // A monotonic clock: a wall clock set back would stop the display for as long.
    const auto now = juce::Time::getMillisecondCounterHiRes();

    if (lastPublishMs + publishIntervalMs >= now)
        return;

    signalPath.collectDisplayPoints (displayPoints);

    // A reader holding the lock costs this publication only; the next block publishes.
    if (displayData.tryPublish (inputLevel, displayPoints))
        lastPublishMs = now;
}

//==============================================================================
void Processor::Engine::setEditorBounds (juce::Rectangle<int> bounds)
{
    if (bounds.getWidth() < 1 || bounds.getHeight() < 1)
        return;

    restoreEditorBounds (bounds.withZeroOrigin());
}

void Processor::Engine::restoreEditorBounds (juce::Rectangle<int> bounds)
{
    const juce::SpinLock::ScopedLockType sl (editorBoundsLock);
    editorBounds = bounds;
}

juce::Rectangle<int> Processor::Engine::getEditorBounds() const
{
    const juce::SpinLock::ScopedLockType sl (editorBoundsLock);
    return editorBounds;
}

} // namespace kostrel::TOVA
