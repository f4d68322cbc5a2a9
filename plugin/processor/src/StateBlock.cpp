/*
 * Turns the plugin state into a flat byte sequence and back. The sequence holds four little-endian
 * floats, a switch byte, then three NUL-terminated texts: name, hexadecimal colour and bounds. Two
 * more switch bytes follow. readFrom reads the items in the same order through Reader, which gives
 * defaults past the end. It also replaces malformed UTF-8 with U+FFFD, so any input yields a
 * complete StateBlock.
 */
#include "StateBlock.h"

#include <cstring>

namespace kostrel::TOVA
{
namespace
{
/** Reads the items of a block in order. Past the end of the data numbers and bytes read
    as 0 and texts as empty, so every block, however short or odd, reads to the end. */
class Reader
{
public:
    Reader (const juce::uint8* blockData, size_t blockSize) noexcept
        : data (blockData)
        , size (blockSize)
    {
    }

    juce::uint8 readByte() noexcept
    {
        // position never exceeds size, so once at the end every further byte reads as 0.
        return position < size ? data[position++] : juce::uint8{0};
    }

    float readFloat() noexcept
    {
        // With fewer than four bytes left, the reader jumps to the end. For size 10 at position 8,
        // this returns 0 and makes every later item a default.
        if (size - position < 4)
        {
            position = size;
            return 0.0f;
        }

        // The four bytes are assembled as a little-endian integer, and memcpy reinterprets its
        // bits as the float.
        const auto bits = juce::ByteOrder::littleEndianInt (data + position);
        position += 4;

        float value;
        std::memcpy (&value, &bits, sizeof (value));
        return value;
    }

    /** The text up to the next NUL (which is consumed) or the end of the data. */
    juce::String readText()
    {
        if (position >= size)
            return {};

        const auto* start = data + position;
        // The search is bounded by the remaining bytes, so text without a terminator stops at the
        // end of the data.
        const auto* nul = static_cast<const juce::uint8*> (std::memchr (start, 0, size - position));
        const auto length = nul != nullptr ? (size_t) (nul - start) : size - position;
        // The NUL is skipped so the next item starts after it.
        position += nul != nullptr ? length + 1 : length;
        return decodeUtf8 (start, length);
    }

private:
    /** UTF-8 into a string; every byte that does not begin a well-formed sequence becomes
        U+FFFD, so that whatever is loaded saves again as the same valid text. */
    static juce::String decodeUtf8 (const juce::uint8* text, size_t length)
    {
        std::vector<juce::juce_wchar> characters;
        characters.reserve (length + 1);

        for (size_t i = 0; i < length;)
        {
            // Lead bytes 0xc0, 0xc1 and 0xf5..0xff, and stray continuation bytes 0x80..0xbf, fall
            // to extra = -1 and are replaced.
            const auto lead = text[i];
            int extra = 0;
            juce::juce_wchar value = 0, minimum = 0;

            if (lead < 0x80)
            {
                value = lead;
            }
            else if (lead >= 0xc2 && lead <= 0xdf)
            {
                extra = 1;
                value = lead & 0x1f;
                minimum = 0x80;
            }
            else if (lead >= 0xe0 && lead <= 0xef)
            {
                extra = 2;
                value = lead & 0x0f;
                minimum = 0x800;
            }
            else if (lead >= 0xf0 && lead <= 0xf4)
            {
                extra = 3;
                value = lead & 0x07;
                minimum = 0x10000;
            }
            else
            {
                extra = -1;
            }

            // The sequence must fit before length; a lead byte too close to the end is replaced.
            bool wellFormed = extra >= 0 && i + (size_t) extra < length;

            for (int k = 1; wellFormed && k <= extra; ++k)
            {
                const auto next = text[i + (size_t) k];
                wellFormed = (next & 0xc0) == 0x80;
                // For E2 82 AC: 0x02, then 0x82 (0x02 << 6 | 0x02), then 0x20ac, which is at least
                // the minimum 0x800 and kept.
                value = (value << 6) | (next & 0x3f);
            }

            // The minimum rejects overlong forms, and the surrogate range and anything above
            // 0x10ffff are rejected too.
            wellFormed = wellFormed && value >= minimum && value <= 0x10ffff && !(value >= 0xd800 && value <= 0xdfff);

            characters.push_back (wellFormed ? value : 0xfffd);
            // After a replacement only one byte is consumed, so the following bytes are decoded
            // afresh.
            i += wellFormed ? (size_t) extra + 1 : 1;
        }

        characters.push_back (0);
        return juce::String (juce::CharPointer_UTF32 (characters.data()));
    }

    const juce::uint8* data;
    size_t size;
    size_t position = 0;
};
} // namespace

void StateBlock::writeTo (juce::MemoryBlock& destination) const
{
    // false means the stream writes from the start of destination, replacing its content.
    juce::MemoryOutputStream out (destination, false);

    out.writeFloat (freqLow);
    out.writeFloat (freqHigh);
    out.writeFloat (azimuthLeft);
    out.writeFloat (azimuthRight);
    out.writeByte (invert ? 1 : 0);
    out.writeString (userTrackName);
    out.writeString (juce::String::toHexString (userTrackColour));
    out.writeString (editorBounds.toString());
    out.writeByte (muteInvertedOutput ? 1 : 0);
    out.writeByte (bypass ? 1 : 0);
}

StateBlock StateBlock::readFrom (const void* data, int sizeInBytes)
{
    // Null data or a size of zero or less becomes an empty reader, so every field reads as its
    // default.
    const auto size = (data != nullptr && sizeInBytes > 0) ? (size_t) sizeInBytes : 0;
    Reader in (size > 0 ? static_cast<const juce::uint8*> (data) : nullptr, size);

    StateBlock block;
    block.freqLow = in.readFloat();
    block.freqHigh = in.readFloat();
    block.azimuthLeft = in.readFloat();
    block.azimuthRight = in.readFloat();
    block.invert = in.readByte() != 0;
    block.userTrackName = in.readText();
    // The colour is written as hexadecimal text; an empty text reads as whatever getHexValue32
    // gives for it.
    block.userTrackColour = (juce::uint32) in.readText().getHexValue32();
    block.editorBounds = juce::Rectangle<int>::fromString (in.readText());
    block.muteInvertedOutput = in.readByte() != 0;
    block.bypass = in.readByte() != 0;
    return block;
}
} // namespace kostrel::TOVA
