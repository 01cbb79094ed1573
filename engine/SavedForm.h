#pragma once

#include <juce_core/juce_core.h>

#include <cstring>

namespace lumox
{

/**
    Reads the little-endian fields of a saved form from a memory block.

    A field is read only when the block holds it whole; a failed read leaves the position where
    it was. Copies read on independently, so a form can be checked in one pass and taken in a
    second. The block must outlive the reader. Any thread.
*/
class SavedFormReader
{
public:
    /** Starts reading the block at the position (past the end means nothing is left). Any
        thread. */
    SavedFormReader (const juce::MemoryBlock& block, juce::uint64 position)
        : m_data (static_cast<const char*> (block.getData())), m_size (block.getSize()),
          m_position (position)
    {
    }

    /** Where the next field starts. Any thread. */
    juce::uint64 getPosition() const { return m_position; }

    /** Bytes left after the position. Any thread. */
    juce::uint64 getNumBytesLeft() const { return m_position < m_size ? m_size - m_position : 0; }

    /** Copies the next numBytes bytes as they are. Any thread. */
    bool readBytes (void* destination, size_t numBytes)
    {
        if (getNumBytesLeft() < numBytes)
            return false;
        std::memcpy (destination, m_data + m_position, numBytes);
        m_position += numBytes;
        return true;
    }

    /** Reads a 16-bit unsigned field. Any thread. */
    bool readUint16 (juce::uint16& value) { return readLittleEndian (value); }
    /** Reads a 32-bit signed field. Any thread. */
    bool readInt32 (juce::int32& value) { return readLittleEndian (value); }
    /** Reads a 32-bit unsigned field. Any thread. */
    bool readUint32 (juce::uint32& value) { return readLittleEndian (value); }
    /** Reads a 64-bit signed field. Any thread. */
    bool readInt64 (juce::int64& value) { return readLittleEndian (value); }
    /** Reads a float stored as its 32 bits. Any thread. */
    bool readFloat (float& value) { return readBitsOf<juce::uint32> (value); }
    /** Reads a double stored as its 64 bits. Any thread. */
    bool readDouble (double& value) { return readBitsOf<juce::uint64> (value); }

private:
    template <typename Integer> bool readLittleEndian (Integer& value)
    {
        if (!readBytes (&value, sizeof (value)))
            return false;
        value = static_cast<Integer> (juce::ByteOrder::swapIfBigEndian (value));
        return true;
    }

    template <typename Bits, typename Real> bool readBitsOf (Real& value)
    {
        static_assert (sizeof (Bits) == sizeof (Real));
        Bits bits = 0;
        if (!readLittleEndian (bits))
            return false;
        std::memcpy (&value, &bits, sizeof (value));
        return true;
    }

    const char* m_data;
    juce::uint64 m_size;
    juce::uint64 m_position;
};

// The append functions write through a MemoryOutputStream opened on the block with
// appendToExistingBlockContent: it grows the block geometrically, where appending field by field
// to the block itself would reallocate and copy it for every field.

/** Appends the bytes as they are. Any thread. */
inline void appendBytes (juce::MemoryOutputStream& out, const void* data, size_t numBytes)
{
    out.write (data, numBytes);
}

/** Appends a 16-bit unsigned field, little-endian. Any thread. */
inline void appendUint16 (juce::MemoryOutputStream& out, juce::uint16 value)
{
    out.writeShort ((short)value);
}

/** Appends a 32-bit signed field, little-endian. Any thread. */
inline void appendInt32 (juce::MemoryOutputStream& out, juce::int32 value)
{
    out.writeInt (value);
}

/** Appends a 32-bit unsigned field, little-endian. Any thread. */
inline void appendUint32 (juce::MemoryOutputStream& out, juce::uint32 value)
{
    out.writeInt ((int)value);
}

/** Appends a 64-bit signed field, little-endian. Any thread. */
inline void appendInt64 (juce::MemoryOutputStream& out, juce::int64 value)
{
    out.writeInt64 (value);
}

/** Appends a float as its 32 bits, little-endian. Any thread. */
inline void appendFloat (juce::MemoryOutputStream& out, float value)
{
    out.writeFloat (value);
}

/** Appends a double as its 64 bits, little-endian. Any thread. */
inline void appendDouble (juce::MemoryOutputStream& out, double value)
{
    out.writeDouble (value);
}

/** Overwrites the 32-bit field appended at the position (from the stream's getPosition) and
    returns to the end; for a count known only after the fields it counts. Any thread. */
inline void replaceInt32 (juce::MemoryOutputStream& out, juce::int64 position, juce::int32 value)
{
    const auto end = out.getPosition();
    out.setPosition (position);
    out.writeInt (value);
    out.setPosition (end);
}

} // namespace lumox
