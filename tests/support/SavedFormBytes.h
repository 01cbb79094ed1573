#pragma once

// Byte-level access to saved forms, so that tests can check fields and craft broken forms. Written
// on JUCE's byte order alone rather than on the code under test, so that a fault in the shared
// reader or writer cannot hide itself.

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace lumox::testing
{

/** Writes a little-endian 32-bit field at the offset. */
inline void putInt (juce::MemoryBlock& block, size_t offset, juce::uint32 value)
{
    value = juce::ByteOrder::swapIfBigEndian (value);
    block.copyFrom (&value, (int)offset, sizeof (value));
}

/** Writes a little-endian 64-bit field at the offset. */
inline void putInt64 (juce::MemoryBlock& block, size_t offset, juce::int64 value)
{
    auto bits = juce::ByteOrder::swapIfBigEndian ((juce::uint64)value);
    block.copyFrom (&bits, (int)offset, sizeof (bits));
}

/** Writes a float's 32 bits at the offset, little-endian. */
inline void putFloat (juce::MemoryBlock& block, size_t offset, float value)
{
    juce::uint32 bits;
    std::memcpy (&bits, &value, sizeof (bits));
    putInt (block, offset, bits);
}

/** The little-endian 32-bit field at the offset. */
inline juce::uint32 intAt (const juce::MemoryBlock& block, size_t offset)
{
    return juce::ByteOrder::littleEndianInt (static_cast<const char*> (block.getData()) + offset);
}

/** What the object saves into a fresh block. */
template <typename Saver> juce::MemoryBlock saved (Saver&& object)
{
    juce::MemoryBlock block;
    object.save (block);
    return block;
}

/** Loads the block from the position into the object and expects a refusal that leaves both the
    position and what the object saves as they were. */
template <typename Store>
void expectLoadRefused (Store& store, const juce::MemoryBlock& block, juce::uint64 position,
                        const std::string& what)
{
    const auto before = saved (store);
    juce::uint64 readPosition = position;
    EXPECT_FALSE (store.load (block, readPosition)) << what;
    EXPECT_EQ (readPosition, position) << what;
    EXPECT_EQ (saved (store), before) << what;
}

} // namespace lumox::testing
