// A settings key's values file: read through the store from a private settings root, and the
// reader's result against the writer's form of it.

#include "fuzz/FuzzCheck.h"
#include "platform/SettingsStore.h"
#include "support/TempSettingsRoot.h"

using namespace lumox::fuzzing;
using lumox::platform::SettingsFileFormat;
using lumox::platform::SettingsStore;

namespace
{
// Takes each input down two paths: straight through SettingsFileFormat, where an accepted parse
// must survive being written and parsed again, and through SettingsStore, with the bytes as the
// file of one fixed key. The direct parse also decides which outcome the store has to show. Both
// paths work on the same bytes, and the key's folder is deleted after each input so that the next
// one starts without it.
const juce::String key = "SOFTWARE\\ORVEX Audio\\Lumox2.0";

// The first entry whose name matches wins, whatever its case; this is the value the store is
// expected to return.
std::optional<SettingsStore::Value>
valueNamed (const std::vector<SettingsFileFormat::Entry>& entries, const juce::String& name)
{
    for (const auto& entry : entries)
        if (entry.name.equalsIgnoreCase (name))
            return SettingsStore::Value{entry.kind, entry.data};
    return std::nullopt;
}

// Two absent values are equal. Comparing has_value first means that neither side is dereferenced
// while empty.
bool sameValue (const std::optional<SettingsStore::Value>& a,
                const std::optional<SettingsStore::Value>& b)
{
    return a.has_value() == b.has_value() &&
           (!a || (a->kind == b->kind && sameBytes (a->data, b->data)));
}

/** What the writer makes of the entries reads back as the same entries. */
void checkRoundTrip (const std::vector<SettingsFileFormat::Entry>& entries)
{
    const auto text = SettingsFileFormat::serialise (entries);
    const auto again = SettingsFileFormat::parse (text.data(), text.size());
    check (again.has_value() && *again == entries,
           "the written form of read entries reads back as others");
}

/** The bytes as the key's file: read as parsed, or kept aside whole when unreadable; a write
    then still works. */
void checkThroughStore (const juce::uint8* data, size_t size,
                        const std::optional<std::vector<SettingsFileFormat::Entry>>& parsed)
{
    const auto file = *SettingsStore::getKeyFile (SettingsStore::Root::user, key);
    const auto folder = file.getParentDirectory();
    folder.createDirectory();
    {
        // The inner scope closes the stream, and so flushes it, before the store reads the file. A
        // juce::FileOutputStream appends to an existing file, so a leftover from an earlier input
        // would mix with this one.
        juce::FileOutputStream out (file);
        out.write (data, size);
    }
    const auto read = SettingsStore::read (SettingsStore::Root::user, key, "Mode");
    if (parsed)
    {
        check (sameValue (read, valueNamed (*parsed, "Mode")),
               "the store reads other values than the format");
        check (file.existsAsFile(), "a readable file was moved");
    }
    else
    {
        check (!read.has_value(), "an unreadable file gave a value");
        juce::MemoryBlock kept;
        // The folder is new for each input, so the file kept aside is expected under the number 1.
        folder.getChildFile ("values.xml.unreadable-1").loadFileAsData (kept);
        check (sameBytes (kept, juce::MemoryBlock (data, size)),
               "an unreadable file was not kept whole");
    }
    // The length is given because the bytes 01 00 00 00 contain zeros.
    const SettingsStore::Value written{SettingsStore::Kind::dword,
                                       juce::MemoryBlock ("\1\0\0\0", 4)};
    check (SettingsStore::write (SettingsStore::Root::user, key, "Mode", written),
           "a write failed");
    // Written as "Mode" and read as "mode", so the lookup must ignore case.
    check (sameValue (SettingsStore::read (SettingsStore::Root::user, key, "mode"), written),
           "a written value does not read back");
    folder.deleteRecursively();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const juce::uint8* data, size_t size)
{
    static lumox::testing::TempSettingsRoot root;
    static SilentLogger logger;
    juce::Logger::setCurrentLogger (&logger);

    const auto parsed = SettingsFileFormat::parse (reinterpret_cast<const char*> (data), size);
    if (parsed)
        checkRoundTrip (*parsed);
    checkThroughStore (data, size, parsed);
    return 0;
}
