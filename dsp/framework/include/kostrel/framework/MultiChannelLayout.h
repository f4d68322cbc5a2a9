#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kostrel
{

/** A named, ordered list of channels.

    Layouts are created once and shared: buffers, specifications and parameters hold
    plain references and compare layouts by identity, never by content, so two
    separately built "Stereo" layouts are different layouts. Generic layouts are no
    more than a channel count; get the shared one with getGeneric().
*/
class MultiChannelLayout
{
public:
    struct Channel
    {
        std::string name;
        std::string shortName;
    };

    /** A generic layout of numChannels channels, named e.g. "2-channel", with the channels
        "Channel 1" / "1", "Channel 2" / "2", ...; throws InvalidArgument below 1 channel.
        Prefer getGeneric(), which shares one layout per count.
    */
    explicit MultiChannelLayout (int numChannels);

    /** A named layout that is not generic. */
    MultiChannelLayout (std::string name, std::vector<Channel> channels);

    virtual ~MultiChannelLayout() = default;

    MultiChannelLayout (const MultiChannelLayout&) = delete;
    MultiChannelLayout& operator= (const MultiChannelLayout&) = delete;

    int getNumChannels() const noexcept { return static_cast<int> (channels.size()); }
    const std::string& getName() const noexcept { return name; }
    const std::vector<Channel>& getChannels() const noexcept { return channels; }
    bool isGeneric() const noexcept { return generic; }

    /** The process-wide generic layout of that many channels; every call with the same count
        returns the same object until unload. Thread-safe. A count of 0 throws InvalidArgument
        without a thrower; a count whose signed reading is negative fails the construction.
    */
    static const MultiChannelLayout& getGeneric (unsigned int numChannels);

private:
    std::string name;
    std::vector<Channel> channels;
    bool generic = false;
};

/** A named layout that also gives each channel a position (or none, as for an LFE channel). */
class SurroundChannelLayout : public MultiChannelLayout
{
public:
    struct Position
    {
        float azimuthDegrees; // negative to the left
        float elevationDegrees;
    };

    /** Throws InvalidArgument unless there is one position entry per channel. */
    SurroundChannelLayout (std::string name, std::vector<Channel> channels, std::vector<std::optional<Position>> positions);

    const std::vector<std::optional<Position>>& getPositions() const noexcept { return positions; }

private:
    std::vector<std::optional<Position>> positions;
};

/** The global layouts. They are built together, in the order listed, before anything can
    use them (at load time or on first use, whichever comes first), and live until unload.
*/
namespace ChannelLayouts
{
/** "empty": the plain layout without channels; the default of buffers and wrappers. */
const MultiChannelLayout& empty();

/** "Empty": the surround layout without channels. */
const SurroundChannelLayout& emptySurround();

/** "LCR": Left, Center, Right. */
const SurroundChannelLayout& lcr();

/** "Mono": Center. */
const SurroundChannelLayout& mono();

/** "Stereo": Left, Right. */
const SurroundChannelLayout& stereo();

/** "5.0": Left, Right, Center, Left surround, Right surround. */
const SurroundChannelLayout& surround50();

/** "5.1": Left, Right, Center, Low frequency effects, Left surround, Right surround. */
const SurroundChannelLayout& surround51();
} // namespace ChannelLayouts

} // namespace kostrel
