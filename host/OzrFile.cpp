/*
 * Turns a plug-in program into the 72 bytes that precede its chunk, and reads such a file back.
 * makeHeaders leaves the chunk itself to the caller, while parse answers a Program whose chunk
 * points into the caller's buffer, so that buffer must outlive it. Both directions cut the name
 * with boundedName and hold the chunk size to the same limits. The outer header is little-endian
 * and the program file after it big-endian, so each field needs the matching helper.
 */
#include "host/OzrFile.h"

namespace lumox::host
{

namespace
{
constexpr size_t nameOffset = 28; // in the program file
constexpr size_t chunkSizeOffset = 56;

// The byte copy lets the target have any alignment; four writable bytes must be there.
void writeBigEndian (juce::uint8* at, juce::uint32 value)
{
    const auto stored = juce::ByteOrder::swapIfLittleEndian (value);
    std::memcpy (at, &stored, 4);
}

void writeLittleEndian (juce::uint8* at, juce::uint32 value)
{
    const auto stored = juce::ByteOrder::swapIfBigEndian (value);
    std::memcpy (at, &stored, 4);
}

juce::uint32 readBigEndian (const juce::uint8* at)
{
    return juce::ByteOrder::bigEndianInt (at);
}

bool hasMagic (const juce::uint8* at, const char* magic)
{
    return std::memcmp (at, magic, 4) == 0;
}
} // namespace

std::optional<juce::MemoryBlock> OzrFile::makeHeaders (const Program& program)
{
    if (program.chunkSize == 0 || program.chunkSize > maxChunkSize)
        return std::nullopt;
    // Zero-filled, so the rest of the name field, at least its last byte, stays zero.
    juce::MemoryBlock bytes (headerSize + programHeaderSize, true);
    auto* header = static_cast<juce::uint8*> (bytes.getData());
    std::memcpy (header, "ORXN", 4);
    writeLittleEndian (header + 4, (juce::uint32)formatVersion);
    writeLittleEndian (header + 8, 1);

    auto* file = header + headerSize;
    std::memcpy (file, "CcnK", 4);
    writeBigEndian (file + 4, 0);
    std::memcpy (file + 8, "FPCh", 4);
    writeBigEndian (file + 12, 1);
    writeBigEndian (file + 16, (juce::uint32)program.uniqueId);
    writeBigEndian (file + 20, (juce::uint32)program.pluginVersion);
    writeBigEndian (file + 24, (juce::uint32)program.numPrograms);
    const auto name = boundedName (program.name);
    // The bytes the string holds: JUCE counts a character's shortest encoding instead.
    std::memcpy (file + nameOffset, name.toRawUTF8(), name.getCharPointer().sizeInBytes() - 1);
    writeBigEndian (file + chunkSizeOffset, (juce::uint32)program.chunkSize);
    return bytes;
}

std::optional<OzrFile::Program> OzrFile::parse (const void* data, size_t size)
{
    // Exactly 72 bytes leave no room for a chunk. Past this check the fixed fields can be read and
    // the subtraction below cannot wrap: with 100 bytes, the chunk may take up to 28.
    if (data == nullptr || size <= headerSize + programHeaderSize)
        return std::nullopt;
    const auto* header = static_cast<const juce::uint8*> (data);
    if (!hasMagic (header, "ORXN") || juce::ByteOrder::littleEndianInt (header + 4) > 2 ||
        juce::ByteOrder::littleEndianInt (header + 8) != 1)
        return std::nullopt;

    const auto* file = header + headerSize;
    if (!hasMagic (file, "CcnK") || !hasMagic (file + 8, "FPCh") || readBigEndian (file + 12) > 1)
        return std::nullopt;
    const auto chunkSize = (size_t)readBigEndian (file + chunkSizeOffset);
    // Bytes after the chunk (other writers may leave some) are not the program's.
    if (chunkSize == 0 || chunkSize > maxChunkSize ||
        chunkSize > size - headerSize - programHeaderSize)
        return std::nullopt;

    Program program;
    program.uniqueId = (juce::int32)readBigEndian (file + 16);
    program.pluginVersion = (juce::int32)readBigEndian (file + 20);
    program.numPrograms = (juce::int32)readBigEndian (file + 24);
    // The field need not end in a zero, nor hold valid UTF-8: never read past it.
    const auto* name = reinterpret_cast<const char*> (file + nameOffset);
    const auto nameBytes = (int)strnlen (name, nameSize);
    // JUCE takes over-long encodings as valid UTF-8; they are not, and would not be written back
    // as they were read.
    const auto text = juce::CharPointer_UTF8::isValidString (name, nameBytes)
                          ? juce::String::fromUTF8 (name, nameBytes)
                          : juce::String();
    // When the counts differ, as for a two-byte form of an ASCII character that counts as one, the
    // name stays empty; the program is still returned.
    if (text.getNumBytesAsUTF8() == (size_t)nameBytes)
        program.name = boundedName (text);
    program.chunk = file + programHeaderSize;
    program.chunkSize = chunkSize;
    return program;
}

// Walks whole characters and keeps the last end that fits. After 26 ASCII letters a two-byte
// character would end at 28, over the limit of 27, so the result stays at 26 bytes.
juce::String OzrFile::boundedName (const juce::String& name)
{
    auto end = name.getCharPointer();
    for (auto p = name.getCharPointer(); !p.isEmpty(); ++p)
    {
        auto next = p;
        ++next;
        if ((size_t)(next.getAddress() - name.getCharPointer().getAddress()) > nameSize - 1)
            break;
        end = next;
    }
    return juce::String (name.getCharPointer(), end);
}

} // namespace lumox::host
