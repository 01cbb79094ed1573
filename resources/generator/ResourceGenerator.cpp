// Draws every picture of the plug-in window and renders the bitmap-font atlases, then writes
// them as C++ sources for the resource library:
//   lumox_resource_generator <font.ttf> <source folder> [<PNG folder>]
// The optional PNG folder receives each picture as a file, for looking at them.

#include "FontAtlasBuilder.h"
#include "PictureCatalogue.h"
#include "ResourceSourceWriter.h"

#include <iostream>

using namespace lumox::resources;

namespace
{
// Built in this order by main. Each texture joins the painted pictures in one resource table, so
// the first string of a new row must differ from every picture name and end in "_png".
const FontPlan fontPlans[] = {
    {"FONT_FontText10_png", "bitmapFontText10", 512, 180, 10, 2048, 11, false},
    {"FONT_FontText11_png", "bitmapFontText11", 480, 728, 10, 2048, 12, false},
    {"FONT_FontText12_png", "bitmapFontText12", 480, 844, 10, 2048, 13, false},
    {"FONT_FontText14_png", "bitmapFontText14", 480, 1092, 10, 2048, 15, false},
    {"FONT_FontText18_png", "bitmapFontText18", 480, 892, 10, 2048, 19, false},
    {"FONT_FontText20_png", "bitmapFontText20", 1024, 264, 10, 2048, 21, false},
    {"FONT_FontText22_png", "bitmapFontText22", 1024, 312, 10, 2048, 23, false},
    {"FONT_FontText24_png", "bitmapFontText24", 1024, 368, 10, 2048, 25, false},
    {"FONT_FontText28_png", "bitmapFontText28", 1024, 484, 10, 2048, 29, false},
    {"FONT_LumoxBigNums_png", "bitmapFontBigNums", 128, 56, 45, 78, 27, true},
    {"FONT_LumoxBigNums40_png", "bitmapFontBigNums40", 512, 128, 45, 2048, 41, true},
};

// Returns the exit code so that main can report and leave in one statement.
int fail (const juce::String& message)
{
    std::cerr << "lumox_resource_generator: " << message << std::endl;
    return 1;
}

juce::MemoryBlock encodePng (const juce::Image& image)
{
    juce::MemoryBlock bytes;
    juce::MemoryOutputStream out (bytes, false);
    juce::PNGImageFormat().writeImageToStream (image, out);
    // The stream may reserve more room than it has used; flushing trims the block to the bytes
    // written before it is returned.
    out.flush();
    return bytes;
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc < 3)
        return fail ("usage: lumox_resource_generator <font.ttf> <source folder> [<PNG folder>]");
    const juce::File fontFile (juce::String::fromUTF8 (argv[1]));
    const juce::File sourceFolder (juce::String::fromUTF8 (argv[2]));
    // Without a third argument this is the empty File, which the code below compares against to
    // skip all PNG output.
    const juce::File pngFolder (argc > 3 ? juce::String::fromUTF8 (argv[3]) : juce::String());

    FontAtlasBuilder builder (fontFile);
    if (!builder.isValid())
        return fail ("cannot read the font " + fontFile.getFullPathName());

    std::vector<FontAtlas> atlases;
    std::vector<Picture> pictures = PictureCatalogue::paintAll();
    // All fonts are built before any folder is created or file written, so a font that fails
    // leaves the disk untouched.
    for (const FontPlan& plan : fontPlans)
    {
        FontAtlas atlas;
        juce::String error;
        if (!builder.build (plan, atlas, error))
            return fail (juce::String (plan.resourceName) + ": " + error);
        // The texture has to be taken before the atlas is moved away on the next line. The atlas
        // is kept too, because the glyph tables are written from it at the end.
        pictures.push_back ({plan.resourceName, atlas.texture});
        atlases.push_back (std::move (atlas));
    }

    if (!sourceFolder.createDirectory())
        return fail ("cannot create " + sourceFolder.getFullPathName());
    if (pngFolder != juce::File() && !pngFolder.createDirectory())
        return fail ("cannot create " + pngFolder.getFullPathName());

    std::vector<EmbeddedFile> files;
    for (const Picture& p : pictures)
    {
        files.push_back ({p.name, encodePng (p.image)});
        // The "_png" ending is swapped for a real extension: "Save_png" is written as "Save.png".
        // The first failed write ends the run, before either source file is written.
        if (pngFolder != juce::File() &&
            !pngFolder.getChildFile (p.name.dropLastCharacters (4) + ".png")
                 .replaceWithData (files.back().bytes.getData(), files.back().bytes.getSize()))
            return fail ("cannot write the PNG of " + p.name);
    }

    juce::String error;
    // The list is handed over for good, as it is not used again. The writer can fail without
    // giving a reason, hence the fallback message.
    if (!ResourceSourceWriter::writeResourceTable (
            std::move (files), sourceFolder.getChildFile ("EmbeddedResourceData.cpp"), error))
        return fail (error.isEmpty() ? juce::String ("cannot write the resource table") : error);
    if (!ResourceSourceWriter::writeFontTables (atlases,
                                                sourceFolder.getChildFile ("BitmapFontTables.cpp")))
        return fail ("cannot write the glyph tables");
    return 0;
}
