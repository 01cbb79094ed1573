/*
 * Turns a parameter list into a flat run of bytes and back. Writing emits each number by shifts,
 * so the layout does not depend on the machine's byte order. Reading moves a bounds-checked cursor
 * over the bytes and gathers its pairs in a local vector, which replaces the caller's only after
 * the whole chunk has been accepted.
 */
#include "platform/aax/AaxParameterChunk.h"

#include <cmath>
#include <cstring>
#include <string>

namespace lumox::aax
{

namespace
{
// Lowest byte first: 0x0102 with count 4 appends 02 01 00 00. The count must not exceed 8, since
// shifting a 64-bit value by 64 or more is undefined.
void appendBits (std::vector<char>& bytes, std::uint64_t bits, int count)
{
    for (int i = 0; i < count; ++i)
        bytes.push_back ((char)(unsigned char)(bits >> (8 * i)));
}

/** Reads little-endian fields from a chunk; every read fails once one has run past its end. */
class ChunkReader
{
public:
    ChunkReader (const void* data, std::uint32_t size)
        : m_bytes (static_cast<const unsigned char*> (data)), m_remaining (size)
    {
    }

    bool bits (std::uint64_t& value, std::uint32_t count)
    {
        if (m_remaining < count)
            return false;
        value = 0;
        for (std::uint32_t i = 0; i < count; ++i)
            value |= (std::uint64_t)m_bytes[i] << (8 * i);
        skip (count);
        return true;
    }

    bool uint32 (std::uint32_t& value)
    {
        std::uint64_t read = 0;
        if (!bits (read, 4))
            return false;
        value = (std::uint32_t)read;
        return true;
    }

    bool text (std::string& value, std::uint32_t length)
    {
        // Comparing with what remains, instead of adding to a position, cannot overflow even for a
        // length of 0xFFFFFFFF.
        if (m_remaining < length)
            return false;
        value.assign (reinterpret_cast<const char*> (m_bytes), length);
        skip (length);
        return true;
    }

    bool finished() const { return m_remaining == 0; }

private:
    void skip (std::uint32_t count)
    {
        m_bytes += count;
        m_remaining -= count;
    }

    const unsigned char* m_bytes;
    std::uint32_t m_remaining;
};
} // namespace

std::vector<char> writeParameterChunk (const AaxParameterList& list)
{
    std::vector<char> bytes;
    appendBits (bytes, (std::uint32_t)parameterChunkVersion, 4);
    appendBits (bytes, (std::uint32_t)list.size(), 4);
    for (int i = 0; i < list.size(); ++i)
    {
        const auto& identifier = list.info (i).identifier;
        appendBits (bytes, (std::uint32_t)identifier.size(), 4);
        bytes.insert (bytes.end(), identifier.begin(), identifier.end());
        const double value = list.value (i);
        std::uint64_t bits = 0;
        // Copies the bit pattern; a cast would convert the number and lose its fraction.
        std::memcpy (&bits, &value, sizeof (bits));
        appendBits (bytes, bits, 8);
    }
    return bytes;
}

bool readParameterChunk (const void* data, std::uint32_t size, const AaxParameterList& list,
                         std::vector<std::pair<int, double>>& values)
{
    if (data == nullptr && size > 0)
        return false;
    ChunkReader reader (data, size);
    std::uint32_t version = 0;
    std::uint32_t count = 0;
    if (!reader.uint32 (version) || version != (std::uint32_t)parameterChunkVersion ||
        !reader.uint32 (count))
        return false;
    std::vector<std::pair<int, double>> read;
    std::string identifier;
    // The count is never used to reserve memory, so a huge count in a short chunk simply fails at
    // the first missing entry.
    for (std::uint32_t entry = 0; entry < count; ++entry)
    {
        std::uint32_t length = 0;
        std::uint64_t bits = 0;
        if (!reader.uint32 (length) || !reader.text (identifier, length) || !reader.bits (bits, 8))
            return false;
        double value = 0.0;
        std::memcpy (&value, &bits, sizeof (value));
        // Checked before the lookup, so an infinity or NaN rejects the chunk even under an
        // identifier the list does not hold.
        if (!std::isfinite (value))
            return false;
        const int index = list.indexOf (identifier);
        // An identifier that occurs twice yields two pairs, in chunk order.
        if (index >= 0)
            read.emplace_back (index, value);
    }
    if (!reader.finished())
        return false;
    values = std::move (read);
    return true;
}

} // namespace lumox::aax
