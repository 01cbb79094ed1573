/*
 * Checks product settings kept in two stores, a user one and a machine one, both redirected into a
 * temporary folder through an environment variable. The fixture makes that folder before a test
 * and deletes it afterwards. Its helpers put raw values straight into either store for the typed
 * product functions to read, while other tests write through those functions and inspect the raw
 * store. The variable and the product key belong to the whole process, so tests rely on the
 * teardown to reset both.
 */
#include "processor/base/RegistrySettings.h"

#include "support/UniqueTempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

using namespace lumox;
using platform::SettingsStore;

namespace
{
using Kind = SettingsStore::Kind;
using Root = SettingsStore::Root;

const juce::String kProductStorePath = "SOFTWARE\\ORVEX Audio\\Lumox2.0";

SettingsStore::Value makeValue (Kind kind, const void* bytes, size_t size)
{
    // MemoryBlock copies the bytes, so the local float of floatValue may go afterwards. With size
    // 0 it does not read the pointer, which may be null for an empty vector.
    return {kind, juce::MemoryBlock (bytes, size)};
}

SettingsStore::Value floatValue (float value)
{
    return makeValue (Kind::binary, &value, sizeof (value));
}

/** Both stores in a fresh folder; machine values are staged in a scratch store and copied in,
    as the machine store cannot be written through the store itself. */
class RegistrySettingsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sandbox = lumox::testing::makeUniqueTempFolder ("RegistrySettingsTest");
        ASSERT_TRUE (m_sandbox.createDirectory().wasOk());
        m_root = m_sandbox.getChildFile ("root");
        m_staging = m_sandbox.getChildFile ("staging");
        useRoot (m_root);
    }

    void TearDown() override
    {
        // ManualPathAndProductKey switches the key to "Other"; without this line a later test in
        // the same process would look under that key.
        setProductSettingsKey ("Lumox2.0");
        unsetenv (SettingsStore::rootVariable);
        m_sandbox.deleteRecursively();
    }

    static void useRoot (const juce::File& root)
    {
        // The final 1 lets setenv replace an existing value. The store follows a change made
        // between two calls, which putMachineValue depends on.
        setenv (SettingsStore::rootVariable, root.getFullPathName().toRawUTF8(), 1);
    }

    // Writes the value as a user value under the staging root, then copies the whole key file over
    // the machine store's file. The staged file keeps the values of earlier calls, so staging
    // "MachineOnly" after "Both" leaves both readable. A failed assertion leaves only this helper,
    // not the calling test.
    void putMachineValue (const juce::String& name, const SettingsStore::Value& value)
    {
        useRoot (m_staging);
        ASSERT_TRUE (SettingsStore::write (Root::user, kProductStorePath, name, value));
        // getKeyFile answers for the root in force, so the staged path is taken before switching
        // back and the target path after.
        const auto staged = *SettingsStore::getKeyFile (Root::user, kProductStorePath);
        useRoot (m_root);
        const auto target = *SettingsStore::getKeyFile (Root::machine, kProductStorePath);
        // copyFileTo does not create missing folders, and on the first call the machine folder is
        // not there yet.
        ASSERT_TRUE (target.getParentDirectory().createDirectory().wasOk());
        ASSERT_TRUE (staged.copyFileTo (target));
    }

    void putUserValue (const juce::String& name, const SettingsStore::Value& value)
    {
        ASSERT_TRUE (SettingsStore::write (Root::user, kProductStorePath, name, value));
    }

    juce::File m_sandbox, m_root, m_staging;
};

TEST_F (RegistrySettingsTest, ReadsPreferTheUserStoreAndFallBackToTheMachineStore)
{
    // The two values differ, so the result shows which store answered.
    putMachineValue ("Both", floatValue (0.25f));
    putUserValue ("Both", floatValue (0.75f));
    putMachineValue ("MachineOnly", floatValue (0.5f));
    // The 11 bytes are the ten characters and the terminating zero, the form in which
    // writeProductString stores text.
    putMachineValue ("Install Folder", makeValue (Kind::string, "/opt/lumox", 11));

    EXPECT_EQ (readProductFloat ("Both"), 0.75f);
    EXPECT_EQ (readProductFloat ("MachineOnly"), 0.5f);
    EXPECT_EQ (readProductString ("Install Folder"), "/opt/lumox");
    EXPECT_FALSE (readProductFloat ("Nowhere").has_value());
    EXPECT_FALSE (readProductValue ("Nowhere").has_value());
    // A missing string reads as an empty one; only readProductValue can tell the two apart.
    EXPECT_EQ (readProductString ("Nowhere"), "");
}

TEST_F (RegistrySettingsTest, WritesSucceedAndLeaveOnlyTheUserValue)
{
    EXPECT_TRUE (writeProductBinary ("Setting", 0.125f));
    EXPECT_TRUE (writeProductDword ("UsingCustomLocation", 1));
    EXPECT_TRUE (writeProductString ("CustomLogging", "/data/logs"));

    EXPECT_FALSE (m_root.getChildFile ("machine").exists());
    // Reads past the product functions to see the stored kind, because a float stored as anything
    // but binary would be refused by readProductFloat.
    const auto stored = SettingsStore::read (Root::user, kProductStorePath, "Setting");
    ASSERT_TRUE (stored.has_value());
    EXPECT_EQ (stored->kind, Kind::binary);

    int custom = 0;
    EXPECT_TRUE (readProductDword ("UsingCustomLocation", custom));
    EXPECT_EQ (custom, 1);
    EXPECT_EQ (readProductFloat ("Setting"), 0.125f);
    EXPECT_EQ (readProductString ("CustomLogging"), "/data/logs");
}

TEST_F (RegistrySettingsTest, TypedReadsOfAWrongSizeOrKindGiveNoValue)
{
    const std::vector<juce::uint8> two = {0x12, 0x34};
    const std::vector<juce::uint8> four = {0, 0, 0x80, 0x3f}; // 1.0f, or 0x3f800000
    const std::vector<juce::uint8> eight = {0, 0, 0x80, 0x3f, 0, 0, 0x80, 0x3f};
    const std::vector<juce::uint8> text = {'a', 'b', 'c', 0};
    const struct
    {
        const char* label;
        Kind kind;
        std::vector<juce::uint8> bytes;
        bool readsAsFloat;
        bool readsAsDword;
    } cases[] = {
        {"2-byte binary", Kind::binary, two, false, false},
        {"8-byte binary", Kind::binary, eight, false, false},
        {"empty binary", Kind::binary, {}, false, false},
        {"4-byte binary", Kind::binary, four, true, false},
        {"2-byte dword", Kind::dword, two, false, false},
        {"4-byte dword", Kind::dword, four, false, true},
        {"4-byte string", Kind::string, text, false, false},
    };
    // A good 4-byte value is read before each case, so leftover bytes of it would show.
    putUserValue ("Good", floatValue (0.5f));
    for (const auto& c : cases)
    {
        putUserValue ("Tested", makeValue (c.kind, c.bytes.data(), c.bytes.size()));

        ASSERT_EQ (readProductFloat ("Good"), 0.5f);
        EXPECT_EQ (readProductFloat ("Tested").has_value(), c.readsAsFloat) << c.label;

        ASSERT_EQ (readProductFloat ("Good"), 0.5f);
        // No case stores -7, so finding it afterwards shows that a refused read leaves the
        // caller's variable alone.
        int dword = -7;
        EXPECT_EQ (readProductDword ("Tested", dword), c.readsAsDword) << c.label;
        EXPECT_EQ (dword, c.readsAsDword ? 0x3f800000 : -7) << c.label;

        // The untyped read checks neither kind nor length: values refused by both typed reads come
        // back whole, and the empty one is a present block of size 0.
        const auto raw = readProductValue ("Tested");
        ASSERT_TRUE (raw.has_value()) << c.label;
        EXPECT_EQ (raw->getSize(), c.bytes.size()) << c.label;
    }
}

TEST_F (RegistrySettingsTest, AValueAboveTheReadLimitFailsFromItsStoreAndTheOtherIsTried)
{
    // The limit is inclusive: exactly registryReadLimit bytes can be read, one more cannot. The
    // second argument fills the block with zeros.
    const juce::MemoryBlock tooLarge (registryReadLimit + 1, true);
    const juce::MemoryBlock largest (registryReadLimit, true);
    putUserValue ("Large", {Kind::binary, tooLarge});
    putMachineValue ("Large", floatValue (0.5f));
    putUserValue ("LargeUserOnly", {Kind::binary, tooLarge});
    putUserValue ("Largest", {Kind::binary, largest});

    // The user value would normally win, but its failed read counts like a missing value and the
    // machine value is used.
    EXPECT_EQ (readProductFloat ("Large"), 0.5f);
    EXPECT_FALSE (readProductValue ("LargeUserOnly").has_value());
    const auto read = readProductValue ("Largest");
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->getSize(), registryReadLimit);
}

TEST_F (RegistrySettingsTest, StringsAreStoredWithTheirZeroAndDecodedLikeJuceTextData)
{
    const juce::String folder = juce::CharPointer_UTF8 ("/opt/L\xc3\xbcmox");
    ASSERT_TRUE (writeProductString ("Install Folder", folder));
    const auto raw = readProductValue ("Install Folder");
    ASSERT_TRUE (raw.has_value());
    // The ten characters take 11 bytes, as one of them needs two in UTF-8; with the zero 12 are
    // stored.
    EXPECT_EQ (raw->getSize(), folder.getNumBytesAsUTF8() + 1);
    EXPECT_EQ ((*raw)[raw->getSize() - 1], 0);
    EXPECT_EQ (readProductString ("Install Folder"), folder);

    // 0xff 0xfe is the little-endian UTF-16 byte order mark, so the rest is decoded as 16-bit
    // units: A, b and the final zero.
    const juce::uint8 utf16[] = {0xff, 0xfe, 'A', 0, 'b', 0, 0, 0};
    ASSERT_TRUE (writeRegistrySetting ("ORVEX Audio\\Lumox2.0", "Wide", utf16, sizeof (utf16),
                                       Kind::string));
    EXPECT_EQ (readProductString ("Wide"), "Ab");
}

TEST_F (RegistrySettingsTest, ManualPathAndProductKey)
{
    const auto separator = juce::File::getSeparatorString();
    EXPECT_EQ (getProductSettingsKey(), "Lumox2.0");
    // No install folder is stored yet, so the folder part is empty and the path begins with the
    // separator.
    EXPECT_EQ (getManualPath(), separator + "Lumox2 Manual.pdf");

    ASSERT_TRUE (writeProductString ("Install Folder", "/opt/lumox"));
    EXPECT_EQ (getManualPath(), "/opt/lumox" + separator + "Lumox2 Manual.pdf");
    EXPECT_EQ (readRegistryString ("ORVEX Audio\\Lumox2.0", "Install Folder"), "/opt/lumox");

    // "Install Folder" stays behind under the old key, so the path loses its folder again, while
    // the manual's file name does not depend on the key.
    setProductSettingsKey ("Other");
    EXPECT_EQ (getManualPath(), separator + "Lumox2 Manual.pdf");
    ASSERT_TRUE (writeProductDword ("Version", 3));
    EXPECT_TRUE (SettingsStore::read (Root::user, "SOFTWARE\\ORVEX Audio\\Other", "Version"));
}

TEST_F (RegistrySettingsTest, KeysThatLeaveTheStoreAreRefused)
{
    // Parent segments would climb out of the store's folder, and an empty key names no place in
    // it. Writes answer false and reads an empty string.
    EXPECT_FALSE (writeRegistryDword ("..\\..\\x", "v", 1));
    EXPECT_FALSE (writeRegistryString ("", "v", "text"));
    EXPECT_EQ (readRegistryString ("..\\..\\x", "v"), "");
    // Searching the whole sandbox instead of the root also finds a file that climbed just above
    // the root.
    EXPECT_TRUE (m_sandbox.findChildFiles (juce::File::findFiles, true, "*").isEmpty());
}

} // namespace
