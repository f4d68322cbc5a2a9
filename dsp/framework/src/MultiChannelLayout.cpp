/*
 * Defines channel layouts: generic N-channel layouts built on demand and cached for the whole
 * program, and named surround layouts with an optional position for each channel. The named
 * layouts live together in one function-local static that is built when the library loads, and
 * ChannelLayouts hands out references to its members. Layouts are compared by object identity, for
 * example in copyFrom() and IsEqualTo, so callers need these shared instances, whose references
 * stay valid until the program ends.
 */
#include "kostrel/framework/MultiChannelLayout.h"

#include "kostrel/framework/AlgorithmExceptions.h"

#include <map>
#include <memory>
#include <mutex>

namespace kostrel
{

// Example: 3 gives "3-channel", with channels "Channel 1"/"1" through "Channel 3"/"3"; fewer than
// one channel throws.
MultiChannelLayout::MultiChannelLayout (int numChannels)
    : name (std::to_string (numChannels) + "-channel")
    , generic (true)
{
    if (numChannels < 1)
        throw AlgorithmExceptions::InvalidArgument (this, "numChannels must be greater than 0");

    channels.reserve (static_cast<std::size_t> (numChannels));

    for (int i = 1; i <= numChannels; ++i)
        channels.push_back ({"Channel " + std::to_string (i), std::to_string (i)});
}

// This constructor does no count check; the empty layouts below have zero channels.
MultiChannelLayout::MultiChannelLayout (std::string layoutName, std::vector<Channel> layoutChannels)
    : name (std::move (layoutName))
    , channels (std::move (layoutChannels))
{
}

const MultiChannelLayout& MultiChannelLayout::getGeneric (unsigned int numChannels)
{
    // Zero is refused before the lock is taken; any other count gets one cached layout.
    if (numChannels == 0)
        throw AlgorithmExceptions::InvalidArgument ("numChannels must be greater than 0");

    struct SharedGenericLayouts
    {
        std::mutex lock;
        std::map<unsigned int, std::unique_ptr<const MultiChannelLayout>> layouts;
    };

    // Built on the first call and kept until exit; the mutex serialises lookup and creation.
    static SharedGenericLayouts shared;

    const std::lock_guard<std::mutex> guard (shared.lock);
    // operator[] adds an empty entry for a new count. The layout is held by a unique_ptr, so its
    // address does not change when other counts are added, and the returned reference stays valid.
    auto& slot = shared.layouts[numChannels];

    if (slot == nullptr)
    {
        try
        {
            slot = std::make_unique<const MultiChannelLayout> (static_cast<int> (numChannels));
        }
        catch (...)
        {
            // A failed construction removes the empty entry again before the exception propagates.
            shared.layouts.erase (numChannels);
            throw;
        }
    }

    return *slot;
}

SurroundChannelLayout::SurroundChannelLayout (std::string layoutName,
                                              std::vector<Channel> layoutChannels,
                                              std::vector<std::optional<Position>> channelPositions)
    : MultiChannelLayout (std::move (layoutName), std::move (layoutChannels))
    , positions (std::move (channelPositions))
{
    // Each channel needs an entry in the positions list; an entry may be empty, as the LFE entry
    // of 5.1 is.
    if (positions.size() != getChannels().size())
        throw AlgorithmExceptions::InvalidArgument (this, "one position per channel is required");
}

namespace
{
using Position = SurroundChannelLayout::Position;

// Functions rather than globals: the layouts may be built during another file's static
// initialisation, before globals of this file exist.
MultiChannelLayout::Channel left() { return {"Left", "L"}; }
MultiChannelLayout::Channel right() { return {"Right", "R"}; }
MultiChannelLayout::Channel center() { return {"Center", "C"}; }
MultiChannelLayout::Channel lfe() { return {"Low frequency effects", "LFE"}; }
MultiChannelLayout::Channel leftSurround() { return {"Left surround", "Ls"}; }
MultiChannelLayout::Channel rightSurround() { return {"Right surround", "Rs"}; }

constexpr Position leftPosition{-30.0f, 0.0f};
constexpr Position rightPosition{30.0f, 0.0f};
constexpr Position centerPosition{0.0f, 0.0f};
constexpr Position leftSurroundPosition{-110.0f, 0.0f};
constexpr Position rightSurroundPosition{110.0f, 0.0f};

/** Members are built in declaration order and destroyed in reverse, which is the
    order the layouts must exist in. */
struct GlobalLayouts
{
    MultiChannelLayout empty{"empty", {}};
    SurroundChannelLayout emptySurround{"Empty", {}, {}};
    SurroundChannelLayout lcr{"LCR", {left(), center(), right()}, {leftPosition, centerPosition, rightPosition}};
    SurroundChannelLayout mono{"Mono", {center()}, {centerPosition}};
    SurroundChannelLayout stereo{"Stereo", {left(), right()}, {leftPosition, rightPosition}};
    SurroundChannelLayout surround50{"5.0",
                                     {left(), right(), center(), leftSurround(), rightSurround()},
                                     {leftPosition, rightPosition, centerPosition, leftSurroundPosition, rightSurroundPosition}};
    SurroundChannelLayout surround51{"5.1",
                                     {left(), right(), center(), lfe(), leftSurround(), rightSurround()},
                                     {leftPosition, rightPosition, centerPosition, std::nullopt, leftSurroundPosition, rightSurroundPosition}};
};

const GlobalLayouts& globalLayouts()
{
    // Constructed once, on the first call; the language makes initialisation of a local static
    // thread-safe.
    static const GlobalLayouts layouts;
    return layouts;
}

// Builds the layouts while the library loads, so they exist before any caller asks.
[[maybe_unused]] const GlobalLayouts& builtAtLoad = globalLayouts();
} // namespace

namespace ChannelLayouts
{
// Each accessor returns a member of the one shared instance, so repeated calls give the same
// object.
const MultiChannelLayout& empty() { return globalLayouts().empty; }
const SurroundChannelLayout& emptySurround() { return globalLayouts().emptySurround; }
const SurroundChannelLayout& lcr() { return globalLayouts().lcr; }
const SurroundChannelLayout& mono() { return globalLayouts().mono; }
const SurroundChannelLayout& stereo() { return globalLayouts().stereo; }
const SurroundChannelLayout& surround50() { return globalLayouts().surround50; }
const SurroundChannelLayout& surround51() { return globalLayouts().surround51; }
} // namespace ChannelLayouts

} // namespace kostrel
