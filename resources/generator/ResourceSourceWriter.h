#pragma once

#include "FontAtlasBuilder.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace lumox::resources
{

/** One file to embed. */
struct EmbeddedFile
{
    juce::String name;
    juce::MemoryBlock bytes;
};

/** Writes the generated C++ sources: the resource table and the glyph tables. */
class ResourceSourceWriter
{
public:
    /** The resource table, entries sorted by name hash. False with the reason, writing nothing,
        when two names share a hash or a name does not end in "_png". */
    static bool writeResourceTable (std::vector<EmbeddedFile> files, const juce::File& target,
                                    juce::String& error);

    /** The glyph-rectangle table of every atlas under its symbol. */
    static bool writeFontTables (const std::vector<FontAtlas>& atlases, const juce::File& target);

private:
    static void writeBytes (juce::MemoryOutputStream& out, const juce::MemoryBlock& bytes);
};

} // namespace lumox::resources
