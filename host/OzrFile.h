#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace lumox::host
{

/**
    The bytes of a host settings file (".ozr"): a 12-byte header ("ORXN", the format version and
    1, little-endian), then the plug-in's current program as a VST2 program file that holds an
    opaque chunk (big-endian): "CcnK", 0, "FPCh", 1, the unique ID, the plug-in's version, its
    number of programs, the 28-byte name, the chunk size and the chunk.

    Pure functions on bytes; any thread.
*/
class OzrFile
{
public:
    static constexpr juce::int32 formatVersion = 2;
    static constexpr size_t headerSize = 12;
    static constexpr size_t programHeaderSize = 60;
    static constexpr size_t nameSize = 28;

    /** The largest chunk that the program file's signed 32-bit size field holds. */
    static constexpr size_t maxChunkSize = 0x7fffffff;

    /** The largest file that can hold a program. */
    static constexpr juce::int64 maxFileSize =
        (juce::int64) (headerSize + programHeaderSize + maxChunkSize);

    /** A program as the file carries it. The chunk is not owned: it points into the bytes it
        was parsed from, or into the plug-in that gave it. */
    struct Program
    {
        juce::int32 uniqueId = 0;
        juce::int32 pluginVersion = 0;
        juce::int32 numPrograms = 0;
        juce::String name;
        const void* chunk = nullptr;
        size_t chunkSize = 0;
    };

    /** The header and the program file up to its chunk, for the program's chunk size and its
        name cut to the field; none for an empty chunk or one over maxChunkSize. */
    static std::optional<juce::MemoryBlock> makeHeaders (const Program& program);

    /** The program of a whole file: the header with a format version up to 2 and a 1, then a
        big-endian "CcnK" program file of the "FPCh" form, version up to 1, whose chunk is not
        empty and lies whole in the bytes; its size field bounds it, so bytes after it are left
        out. None for anything else. */
    static std::optional<Program> parse (const void* data, size_t size);

    /** The name cut to at most 27 bytes of UTF-8, at a character boundary. */
    static juce::String boundedName (const juce::String& name);
};

} // namespace lumox::host
