// The bytes of the host's settings files: the written headers, and the reader that passes on
// only a well-formed program chunk that the file holds whole.

#include "host/OzrFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using lumox::host::OzrFile;

namespace
{
// Checks the settings file layout in both directions: makeHeaders turns a program into header
// bytes, and parse reads a program back from headers plus chunk. fileFor joins the headers of a
// fixed program with a counting chunk, so the tests start from a whole file and then change its
// bytes or its name. Offsets count from the file's start: 12 bytes of little-endian header, 28 of
// big-endian program fields, 28 of name, 4 of chunk size, and the chunk from 72. The parsed chunk
// points into the caller's buffer, so that buffer must outlive the checks on it.
std::vector<juce::uint8> bytesOf (const juce::MemoryBlock& block)
{
    const auto* data = static_cast<const juce::uint8*> (block.getData());
    return {data, data + block.getSize()};
}

/** A whole file for the program, with the chunk bytes 1, 2, 3, ... */
std::vector<juce::uint8> fileFor (OzrFile::Program program, size_t chunkSize)
{
    // The size goes in before makeHeaders runs, because the headers carry it. The program is a
    // copy, so the caller's stays as it was.
    program.chunkSize = chunkSize;
    // Dereferenced without a check, so chunkSize must lie in 1..maxChunkSize; outside that range
    // makeHeaders returns nothing.
    auto bytes = bytesOf (*OzrFile::makeHeaders (program));
    for (size_t i = 0; i < chunkSize; ++i)
        bytes.push_back ((juce::uint8) (i + 1));
    return bytes;
}

OzrFile::Program meterProgram()
{
    OzrFile::Program program;
    program.uniqueId = 0x4C569832;
    program.pluginVersion = 2028;
    program.numPrograms = 46;
    program.name = "Default";
    return program;
}

// Overwrites four bytes in place, highest first: the value 6 at offset 68 becomes 0, 0, 0, 6. The
// vector must already reach at + 4, as nothing here grows it.
void putBigEndian (std::vector<juce::uint8>& bytes, size_t at, juce::uint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + (size_t)i] = (juce::uint8) (value >> (24 - 8 * i));
}
} // namespace

TEST (OzrFileTest, TheHeadersAreTheHostHeaderAndTheProgramFileUpToItsChunk)
{
    const auto file = fileFor (meterProgram(), 5);
    const std::vector<juce::uint8> expected = {
        'O', 'R', 'X', 'N',  2,    0,    0,    0,    1,   0,   0,    0,    // little-endian header
        'C', 'c', 'n', 'K',  0,    0,    0,    0,    'F', 'P', 'C',  'h',  // big-endian program
        0,   0,   0,   1,    0x4C, 0x56, 0x98, 0x32, 0,   0,   0x07, 0xEC, // versions and ID
        0,   0,   0,   0x2E, 'D',  'e',  'f',  'a',  'u', 'l', 't',  0,    // programs, name
        0,   0,   0,   0,    0,    0,    0,    0,    0,   0,   0,    0,
        0,   0,   0,   0,    0,    0,    0,    0,        // rest of the name
        0,   0,   0,   5,    1,    2,    3,    4,    5}; // chunk size, chunk
    // Comparing whole vectors fixes the length too: 72 header bytes and 5 of chunk make 77.
    EXPECT_EQ (file, expected);

    const auto program = OzrFile::parse (file.data(), file.size());
    ASSERT_TRUE (program.has_value());
    EXPECT_EQ (program->uniqueId, 0x4C569832);
    EXPECT_EQ (program->pluginVersion, 2028);
    EXPECT_EQ (program->numPrograms, 46);
    EXPECT_EQ (program->name, "Default");
    EXPECT_EQ (program->chunk, file.data() + 72);
    EXPECT_EQ (program->chunkSize, 5u);
}

TEST (OzrFileTest, NoHeadersForAnEmptyOrOversizedChunk)
{
    auto program = meterProgram();
    for (const size_t size : {(size_t)0, OzrFile::maxChunkSize + 1})
    {
        // No chunk of this size is allocated: makeHeaders needs just the number, which keeps the
        // test cheap at the upper limit.
        program.chunkSize = size;
        EXPECT_FALSE (OzrFile::makeHeaders (program).has_value()) << size;
    }
    program.chunkSize = OzrFile::maxChunkSize;
    EXPECT_TRUE (OzrFile::makeHeaders (program).has_value());
}

TEST (OzrFileTest, OnlyAWellFormedProgramChunkThatFitsTheFileIsRead)
{
    using Change = std::function<void (std::vector<juce::uint8>&)>;
    const struct
    {
        const char* what;
        Change change;
        size_t chunkRead; // 0: the file is refused
    } cases[] = {
        {"genuine", [] (auto&) {}, 5},
        {"format version 0", [] (auto& b) { b[4] = 0; }, 5},
        {"format version 1", [] (auto& b) { b[4] = 1; }, 5},
        {"format version 3", [] (auto& b) { b[4] = 3; }, 0},
        {"format version -1", [] (auto& b) { b[4] = b[5] = b[6] = b[7] = 0xFF; }, 0},
        {"third number 2", [] (auto& b) { b[8] = 2; }, 0},
        {"other magic", [] (auto& b) { b[0] = 'X'; }, 0},
        {"program version 0", [] (auto& b) { putBigEndian (b, 24, 0); }, 5},
        {"program version 2", [] (auto& b) { putBigEndian (b, 24, 2); }, 0},
        {"no CcnK", [] (auto& b) { b[12] = 'X'; }, 0},
        {"CcnK swapped", [] (auto& b) { std::memcpy (&b[12], "KncC", 4); }, 0},
        {"parameter program", [] (auto& b) { std::memcpy (&b[20], "FxCk", 4); }, 0},
        {"parameter bank", [] (auto& b) { std::memcpy (&b[20], "FxBk", 4); }, 0},
        {"bank chunk", [] (auto& b) { std::memcpy (&b[20], "FBCh", 4); }, 0},
        {"short chunk", [] (auto& b) { b.pop_back(); }, 0},
        // Other writers may leave bytes after the chunk: its own size says what it is.
        {"trailing bytes",
         [] (auto& b) {
             b.insert (b.end(), {0, 0xFF, 7});
         },
         5},
        {"chunk size under the data", [] (auto& b) { putBigEndian (b, 68, 4); }, 4},
        {"chunk size over the data", [] (auto& b) { putBigEndian (b, 68, 6); }, 0},
        {"chunk size 0",
         [] (auto& b)
         {
             // The chunk is cut off along with its size, so the file is exactly as long as its
             // headers say and the empty chunk alone is the ground for refusal.
             putBigEndian (b, 68, 0);
             b.resize (72);
         },
         0},
        {"chunk size over 2 GB", [] (auto& b) { putBigEndian (b, 68, 0x80000005); }, 0},
        {"header only", [] (auto& b) { b.resize (12); }, 0},
        {"program file of 27 bytes", [] (auto& b) { b.resize (39); }, 0},
        {"empty", [] (auto& b) { b.clear(); }, 0},
    };
    for (const auto& c : cases)
    {
        auto file = fileFor (meterProgram(), 5);
        // Changes may shorten or move the vector, so data() and size() are taken only afterwards.
        c.change (file);
        const auto program = OzrFile::parse (file.data(), file.size());
        // A refused file counts as 0, so one comparison covers both outcomes. With the size field
        // set to 4, the fifth byte is left out as trailing data.
        EXPECT_EQ (program.has_value() ? program->chunkSize : 0, c.chunkRead) << c.what;
        if (program.has_value())
        {
            EXPECT_EQ (program->chunk, file.data() + 72) << c.what;
        }
    }
    EXPECT_FALSE (OzrFile::parse (nullptr, 100).has_value());
}

TEST (OzrFileTest, TheNameStaysInsideItsField)
{
    const struct
    {
        juce::String given;
        juce::String written;
    } cases[] = {
        {"", ""},
        {juce::String::repeatedString ("n", 27), juce::String::repeatedString ("n", 27)},
        {juce::String::repeatedString ("n", 40), juce::String::repeatedString ("n", 27)},
        // Two-byte characters: 13 fill 26 bytes, a 14th would end at byte 28.
        {juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 20),
         juce::String::repeatedString (juce::CharPointer_UTF8 ("\xc3\xa9"), 13)},
    };
    for (const auto& c : cases)
    {
        auto program = meterProgram();
        program.name = c.given;
        const auto file = fileFor (program, 3);
        // The name field covers offsets 40 to 67, so this is its last byte and 27 bytes remain for
        // text.
        EXPECT_EQ (file[12 + 28 + 27], 0) << c.given; // always zero-terminated
        const auto read = OzrFile::parse (file.data(), file.size());
        ASSERT_TRUE (read.has_value());
        EXPECT_EQ (read->name, c.written);
    }

    // A field of 28 bytes without a zero, and one that is no UTF-8: never read past the field.
    auto file = fileFor (meterProgram(), 3);
    // Fills offsets 40 to 67, which leaves no terminator before the chunk size at 68.
    std::memset (&file[40], 'x', 28);
    EXPECT_EQ (OzrFile::parse (file.data(), file.size())->name,
               juce::String::repeatedString ("x", 27));
    // 0xC3 opens a two-byte character, but 'x' cannot continue it. The whole name then reads as
    // empty instead of being cut at the bad byte.
    file[40] = 0xC3;
    file[41] = 'x';
    EXPECT_EQ (OzrFile::parse (file.data(), file.size())->name, "");
    // An over-long encoding ("t" in two bytes) is no UTF-8 either: it would be written back
    // shorter than it was read.
    file[40] = 0xC1;
    // The pair carries the bits of 1 * 64 + 0x34 = 0x74, the code of "t", which UTF-8 requires in
    // one byte.
    file[41] = 0xB4;
    EXPECT_EQ (OzrFile::parse (file.data(), file.size())->name, "");
}
