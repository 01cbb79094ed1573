#pragma once

#include <juce_core/juce_core.h>

#include <cstring>

namespace lumox
{

/**
    Reads little-endian fields of a history store's saved form from a memory block.

    A field is read only when the block holds it whole; a failed read leaves the position where
    it was. The block must outlive the reader. Any thread.
*/
class HistoryFormReader
{
public:
    /** Starts reading the block at the position (past the end means nothing is left). */
    HistoryFormReader (const juce::MemoryBlock& block, juce::uint64 position)
        : m_data (static_cast<const char*> (block.getData())), m_size (block.getSize()),
          m_position (position)
    {
    }

    juce::uint64 getPosition() const { return m_position; }

    /** Bytes left after the position. */
    juce::uint64 getNumBytesLeft() const { return m_position < m_size ? m_size - m_position : 0; }

    /** Copies the next numBytes bytes as they are. */
    bool readBytes (void* destination, size_t numBytes)
    {
        if (getNumBytesLeft() < numBytes)
            return false;
        std::memcpy (destination, m_data + m_position, numBytes);
        m_position += numBytes;
        return true;
    }

    bool readUInt16 (juce::uint16& value) { return readLittleEndian (value); }
    bool readInt32 (juce::int32& value) { return readLittleEndian (value); }
    bool readInt64 (juce::int64& value) { return readLittleEndian (value); }

    bool readFloat (float& value)
    {
        juce::uint32 bits = 0;
        if (!readLittleEndian (bits))
            return false;
        std::memcpy (&value, &bits, sizeof (value));
        return true;
    }

    bool readDouble (double& value)
    {
        juce::uint64 bits = 0;
        if (!readLittleEndian (bits))
            return false;
        std::memcpy (&value, &bits, sizeof (value));
        return true;
    }

private:
    template <typename Integer> bool readLittleEndian (Integer& value)
    {
        if (!readBytes (&value, sizeof (value)))
            return false;
        value = static_cast<Integer> (juce::ByteOrder::swapIfBigEndian (value));
        return true;
    }

    const char* m_data;
    juce::uint64 m_size;
    juce::uint64 m_position;
};

} // namespace lumox
