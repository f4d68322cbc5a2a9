/*
 * Parses JUCE's value-tree stream format, from raw bytes or from its base64 text, checking every
 * count and size against the bytes left. A ByteCursor walks the bytes and refuses any read past
 * the end. readTreeInto reads a type, the properties and the children recursively. readVar reads
 * each value inside a sub-cursor of exactly its declared size, and readArray recurses back into
 * readVar. Depth is passed down and stops at maximumDepth, and any failure unwinds to an invalid
 * tree.
 */
#include "kit/models/SavedTreeReader.h"

#include <cstring>

namespace kostrel::SavedTreeReader
{
namespace
{
// Type markers of juce::var's stream format.
enum Marker
{
    // The numbers are fixed by the stream; changing one would misread every stored value of that
    // kind.
    intMarker = 1,
    boolTrueMarker = 2,
    boolFalseMarker = 3,
    doubleMarker = 4,
    stringMarker = 5,
    int64Marker = 6,
    arrayMarker = 7,
    binaryMarker = 8,
    undefinedMarker = 9
};

/** A cursor over bytes that never reads past their end: every read says whether it could. */
class ByteCursor
{
public:
    // The cursor does not own the bytes, which must outlive it and every sub-cursor split from it.
    ByteCursor (const juce::uint8* start, size_t size)
        : data (start)
        , remaining (size)
    {
    }

    size_t bytesLeft() const noexcept { return remaining; }

    bool readByte (juce::uint8& result)
    {
        if (remaining < 1)
            return false;

        result = *data;
        skip (1);
        return true;
    }

    bool readBytes (void* destination, size_t count)
    {
        if (count > remaining)
            return false;

        if (count > 0)
            std::memcpy (destination, data, count);

        skip (count);
        return true;
    }

    /** A sub-cursor over the next count bytes, which this cursor then skips. */
    bool split (size_t count, ByteCursor& part)
    {
        // The sub-cursor sees only those bytes, so a value body cannot read into the next field,
        // and this cursor moves past them however much the sub-cursor later consumes.
        if (count > remaining)
            return false;

        part = ByteCursor (data, count);
        skip (count);
        return true;
    }

    /** The writer's compressed integer: a size byte (count of little-endian bytes, top bit
        for the sign) and up to four bytes. Only counts of 0 and more are accepted. */
    bool readCount (int& result)
    {
        juce::uint8 sizeByte = 0;

        if (!readByte (sizeByte))
            return false;

        // The low seven bits count the value bytes and the top bit marks a negative; e.g. 02 2c 01
        // gives two bytes, 0x2c + 0x01 * 256 = 300.
        const int numBytes = sizeByte & 0x7f;

        if (numBytes > 4 || (sizeByte & 0x80) != 0)
            return false;

        // Zeroed because littleEndianInt always reads four bytes, so a shorter value must have
        // zeros above it.
        juce::uint8 bytes[4] = {};

        if (!readBytes (bytes, (size_t) numBytes))
            return false;

        const auto value = juce::ByteOrder::littleEndianInt (bytes);

        // Four full bytes can reach 0xffffffff, beyond int; such counts fail instead of wrapping
        // negative.
        if (value > (juce::uint32) std::numeric_limits<int>::max())
            return false;

        result = (int) value;
        return true;
    }

    /** A count that cannot exceed the bytes left, as each counted item takes a byte at least. */
    bool readItemCount (int& result)
    {
        // E.g. a count of a million with ten bytes left fails here, before any loop runs on it.
        return readCount (result) && (size_t) result <= remaining;
    }

    /** A NUL-terminated UTF-8 text. */
    bool readText (juce::String& result)
    {
        // The search is bounded by the bytes left, so a text without a NUL before the end fails.
        const auto* end = static_cast<const juce::uint8*> (std::memchr (data, 0, remaining));

        if (end == nullptr)
            return false;

        const auto length = (size_t) (end - data);

        if (!isUtf8 (data, length))
            return false;

        result = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) length);
        // The NUL is consumed too, leaving the cursor on the next field.
        skip (length + 1);
        return true;
    }

    static bool isUtf8 (const juce::uint8* text, size_t length)
    {
        return length == 0 || juce::CharPointer_UTF8::isValidString (reinterpret_cast<const char*> (text), (int) length);
    }

    const juce::uint8* position() const noexcept { return data; }

private:
    void skip (size_t count) noexcept
    {
        data += count;
        remaining -= count;
    }

    const juce::uint8* data;
    size_t remaining;
};

bool readVar (ByteCursor& input, juce::var& result, int depth);

bool readFixedSize (ByteCursor& body, size_t expected, void* destination)
{
    // The body must hold exactly the fixed size after the marker; any longer or shorter body
    // fails.
    return body.bytesLeft() == expected && body.readBytes (destination, expected);
}

bool readArray (ByteCursor& body, juce::var& result, int depth)
{
    // Checked here as well as in readTreeInto because arrays can nest inside arrays with no tree
    // between them.
    if (depth >= maximumDepth)
        return false;

    int numItems = 0;

    if (!body.readItemCount (numItems))
        return false;

    juce::Array<juce::var> items;

    for (int i = 0; i < numItems; ++i)
    {
        juce::var item;

        if (!readVar (body, item, depth + 1))
            return false;

        items.add (std::move (item));
    }

    // Unused bytes mean the declared size and the item count disagree.
    if (body.bytesLeft() != 0)
        return false;

    result = std::move (items);
    return true;
}

bool readString (ByteCursor& body, juce::var& result)
{
    // The writer stores the text with its NUL; the reader of the format stops at the first NUL.
    if (body.bytesLeft() == 0)
        return false;

    // The whole body is copied; readBytes cannot fail here because it asks for exactly the bytes
    // left.
    juce::HeapBlock<juce::uint8> bytes (body.bytesLeft());
    const auto size = body.bytesLeft();
    body.readBytes (bytes.get(), size);

    const auto* end = static_cast<const juce::uint8*> (std::memchr (bytes.get(), 0, size));
    // Without a NUL the text runs to the end of the body; with one, anything after it is ignored.
    const auto length = end != nullptr ? (size_t) (end - bytes.get()) : size;

    if (!ByteCursor::isUtf8 (bytes.get(), length))
        return false;

    result = juce::String::fromUTF8 (reinterpret_cast<const char*> (bytes.get()), (int) length);
    return true;
}

bool readVar (ByteCursor& input, juce::var& result, int depth)
{
    int numBytes = 0;

    if (!input.readCount (numBytes))
        return false;

    // A zero size stands for a void var with no marker at all.
    if (numBytes == 0)
    {
        result = juce::var();
        return true;
    }

    ByteCursor body (nullptr, 0);

    if (!input.split ((size_t) numBytes, body))
        return false;

    juce::uint8 marker = 0;
    // The size is at least one here, so this read succeeds; e.g. the int 7 arrives as 01 05 01 07
    // 00 00 00: a one-byte size of 5, marker 1, then four little-endian bytes.
    body.readByte (marker);

    switch (marker)
    {
        case intMarker:
        {
            juce::uint8 bytes[4];

            if (!readFixedSize (body, sizeof (bytes), bytes))
                return false;

            result = (int) juce::ByteOrder::littleEndianInt (bytes);
            return true;
        }

        case int64Marker:
        {
            juce::uint8 bytes[8];

            if (!readFixedSize (body, sizeof (bytes), bytes))
                return false;

            result = (juce::int64) juce::ByteOrder::littleEndianInt64 (bytes);
            return true;
        }

        case doubleMarker:
        {
            juce::uint8 bytes[8];

            if (!readFixedSize (body, sizeof (bytes), bytes))
                return false;

            const auto bits = juce::ByteOrder::littleEndianInt64 (bytes);
            double value = 0.0;
            // The 64 bits are copied into the double rather than cast, which reinterprets the
            // stored bit pattern without breaking aliasing rules.
            std::memcpy (&value, &bits, sizeof (value));
            result = value;
            return true;
        }

        // A bool or undefined body is the marker alone; any further byte fails.
        case boolTrueMarker:
        case boolFalseMarker:
            result = marker == boolTrueMarker;
            return body.bytesLeft() == 0;

        case undefinedMarker:
            result = juce::var::undefined();
            return body.bytesLeft() == 0;

        case stringMarker:
            return readString (body, result);

        case binaryMarker:
        {
            // Everything after the marker is the binary data; an empty block is accepted.
            juce::MemoryBlock block (body.bytesLeft());
            body.readBytes (block.getData(), block.getSize());
            result = std::move (block);
            return true;
        }

        case arrayMarker:
            return readArray (body, result, depth);

        default:
            return false;
    }
}

bool readTreeInto (ByteCursor& input, juce::ValueTree& result, int depth)
{
    // Each tree level and each property value adds one to depth, so the one limit covers trees,
    // values and arrays together.
    if (depth >= maximumDepth)
        return false;

    juce::String type;

    // Empty types and empty property names are refused.
    if (!input.readText (type) || type.isEmpty())
        return false;

    juce::ValueTree tree (type);
    int numProperties = 0;

    if (!input.readItemCount (numProperties))
        return false;

    for (int i = 0; i < numProperties; ++i)
    {
        juce::String name;
        juce::var value;

        if (!input.readText (name) || name.isEmpty() || !readVar (input, value, depth + 1))
            return false;

        // A repeated property name overwrites the earlier value, so the last one wins.
        tree.setProperty (name, value, nullptr);
    }

    int numChildren = 0;

    if (!input.readItemCount (numChildren))
        return false;

    for (int i = 0; i < numChildren; ++i)
    {
        juce::ValueTree child;

        if (!readTreeInto (input, child, depth + 1))
            return false;

        tree.appendChild (child, nullptr);
    }

    // result is assigned only after the whole subtree has been read, so a failure leaves it
    // untouched.
    result = tree;
    return true;
}

bool isBase64Character (juce::juce_wchar c)
{
    // The characters accepted in the encoded part; spaces, line breaks and anything else outside
    // this set fail.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '.';
}
} // namespace

juce::ValueTree readTree (const void* data, size_t numBytes)
{
    if (data == nullptr || numBytes == 0)
        return {};

    ByteCursor input (static_cast<const juce::uint8*> (data), numBytes);
    juce::ValueTree tree;

    if (!readTreeInto (input, tree, 0) || input.bytesLeft() != 0)
        return {};

    return tree;
}

bool decodeBase64 (const juce::String& text, juce::MemoryBlock& result)
{
    // The text is digits giving the decoded size in bytes, a dot, then the encoded characters.
    const auto dot = text.indexOfChar ('.');

    // The dot must follow one to ten digits; ten digits stay below 10^10, so shifting the size by
    // three cannot overflow 64 bits.
    if (dot <= 0 || dot > 10)
        return false;

    const auto sizeText = text.substring (0, dot);

    if (!sizeText.containsOnly ("0123456789"))
        return false;

    const auto size = (juce::uint64) sizeText.getLargeIntValue();
    const auto encoded = text.substring (dot + 1);

    // Every character must be in the accepted set, and the count must equal the rounded-up number
    // of six-bit characters; e.g. a size of 4 needs (32 + 5) / 6 = 6.
    for (auto c : encoded)
        if (!isBase64Character (c))
            return false;

    // The encoder writes exactly this many characters for its size; the decoder takes the
    // size from the text, so a size that does not match must not reach it.
    if ((juce::uint64) encoded.length() != ((size << 3) + 5) / 6)
        return false;

    return result.fromBase64Encoding (text);
}

juce::ValueTree readTreeFromBase64 (const juce::String& text)
{
    juce::MemoryBlock block;

    if (!decodeBase64 (text, block))
        return {};

    return readTree (block.getData(), block.getSize());
}
} // namespace kostrel::SavedTreeReader
