// A host settings file's bytes through its reader: an accepted file's program lies inside the
// input, and the written form of the program reads back as the same program.

#include "fuzz/FuzzCheck.h"
#include "host/OzrFile.h"

using namespace lumox::fuzzing;
using lumox::host::OzrFile;

extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    const auto program = OzrFile::parse (data, size);
    if (!program)
        return 0;
    const auto* chunk = static_cast<const juce::uint8*> (program->chunk);
    // Bytes after the chunk are left out, so the chunk need not end the input.
    check (chunk == data + OzrFile::headerSize + OzrFile::programHeaderSize &&
               chunk + program->chunkSize <= data + size,
           "an accepted chunk does not lie inside the input");
    check (program->name.getNumBytesAsUTF8() < OzrFile::nameSize, "the name outgrew its field");

    const auto headers = OzrFile::makeHeaders (*program);
    check (headers.has_value(), "an accepted program has no written form");
    juce::MemoryBlock written (*headers);
    written.append (program->chunk, program->chunkSize);
    const auto again = OzrFile::parse (written.getData(), written.getSize());
    check (again.has_value() && again->uniqueId == program->uniqueId &&
               again->pluginVersion == program->pluginVersion &&
               again->numPrograms == program->numPrograms && again->name == program->name &&
               again->chunkSize == program->chunkSize &&
               std::memcmp (again->chunk, program->chunk, program->chunkSize) == 0,
           "the written form of an accepted program reads back as another");
    return 0;
}
