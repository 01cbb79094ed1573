/*
 * Exercises a settings store that keeps each key as a folder holding one XML file, below a root
 * named by an environment variable. The fixture points that variable at a fresh sandbox before a
 * test and unsets it afterwards, so tests share no files. Some tests go through write and read
 * alone; others plant bytes at the path getKeyFile gives and watch how the store treats content it
 * did not write. A log capture shows what gets reported, and the last tests let threads, then two
 * processes, write one key at once.
 */
#include "platform/SettingsStore.h"

#include "support/UniqueTempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

using namespace lumox::platform;

namespace
{
using Kind = SettingsStore::Kind;
using Root = SettingsStore::Root;

// The backslashes separate folder levels, so this key lies three folders below the user or machine
// root. The dot in the last part is an ordinary character.
const juce::String kKey = "SOFTWARE\\ORVEX Audio\\Lumox2.0";

// The bytes are copied as given and nothing is added, so callers spell out the terminating zero of
// a string and all four bytes of a dword.
SettingsStore::Value makeValue (Kind kind, std::vector<juce::uint8> bytes)
{
    return {kind, juce::MemoryBlock (bytes.data(), bytes.size())};
}

// An empty value gives an empty vector, because both ends of the range are then the same pointer.
std::vector<juce::uint8> bytesOf (const SettingsStore::Value& value)
{
    const auto* data = static_cast<const juce::uint8*> (value.data.getData());
    return {data, data + value.data.getSize()};
}

/** Replaces the file with exactly these bytes (JUCE's replaceWithData deletes for none, and
    replaceWithText would re-encode them). */
void writeBytes (const juce::File& file, const std::string& bytes)
{
    // A FileOutputStream opens an existing file at its end, so without this the new bytes would be
    // appended to the old ones.
    file.deleteFile();
    juce::FileOutputStream out (file);
    // A failed assertion here leaves only this helper; the calling test carries on.
    ASSERT_TRUE (out.openedOk());
    out.write (bytes.data(), bytes.size());
}

/** Collects what the store writes to the process log while it exists. */
struct CapturedLog : juce::Logger
{
    CapturedLog() { juce::Logger::setCurrentLogger (this); }
    // JUCE holds a plain pointer to the current logger and does not own it, so it must be cleared
    // before this object is gone.
    ~CapturedLog() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override
    {
        text << message << "\n";
        // Counts messages, not line breaks, so the tests can tell one report from a repeated one.
        ++lines;
    }
    juce::String text;
    int lines = 0;
};

/** Points both roots into a fresh folder below a sandbox, so nothing reaches the real store. */
class SettingsStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_sandbox = lumox::testing::makeUniqueTempFolder ("SettingsStoreTest");
        ASSERT_TRUE (m_sandbox.createDirectory().wasOk());
        // The root is a folder inside the sandbox rather than the sandbox itself, so that a path
        // climbing a level or two out of it still lands where filesInSandbox finds it.
        useRoot (m_sandbox.getChildFile ("root"));
    }

    // Runs even when an assertion in SetUp has failed. The variable belongs to the whole process,
    // so leaving it set would point later code at a deleted folder.
    void TearDown() override
    {
        unsetenv (SettingsStore::rootVariable);
        m_sandbox.deleteRecursively();
    }

    static void useRoot (const juce::File& root)
    {
        // setenv copies the string, so the temporary may go. The final 1 lets a test replace the
        // root set earlier.
        setenv (SettingsStore::rootVariable, root.getFullPathName().toRawUTF8(), 1);
    }

    // Searches all levels but lists files only, so folders that a call created do not show up
    // here.
    juce::Array<juce::File> filesInSandbox() const
    {
        return m_sandbox.findChildFiles (juce::File::findFiles, true, "*");
    }

    juce::File m_sandbox;
};

TEST_F (SettingsStoreTest, ValuesKeepTheirKindAndBytes)
{
    // All 256 byte values, zero included, go through the file's text form, so a byte lost or
    // changed in the encoding would show. The empty value beside it must still be found, unlike a
    // missing one.
    std::vector<juce::uint8> allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes.push_back ((juce::uint8)i);

    const struct
    {
        const char* name;
        SettingsStore::Value value;
    } cases[] = {
        {"Install Folder", makeValue (Kind::string, {'/', 'o', 'p', 't', 0})},
        {"UsingCustomLocation", makeValue (Kind::dword, {1, 0, 0, 0})},
        {"Setting", makeValue (Kind::binary, {0, 0, 0x80, 0x3f})},
        {"Empty", makeValue (Kind::binary, {})},
        {"AllBytes", makeValue (Kind::binary, allBytes)},
    };
    for (const auto& c : cases)
        ASSERT_TRUE (SettingsStore::write (Root::user, kKey, c.name, c.value)) << c.name;

    // Read after all writes: each write must keep the key's other values.
    for (const auto& c : cases)
    {
        const auto read = SettingsStore::read (Root::user, kKey, c.name);
        ASSERT_TRUE (read.has_value()) << c.name;
        EXPECT_EQ (read->kind, c.value.kind) << c.name;
        EXPECT_EQ (bytesOf (*read), bytesOf (c.value)) << c.name;
    }
    EXPECT_FALSE (SettingsStore::read (Root::user, kKey, "Missing").has_value());
    EXPECT_FALSE (SettingsStore::read (Root::user, "SOFTWARE\\Nobody", "Setting").has_value());
}

TEST_F (SettingsStoreTest, RewritingAValueReplacesItWhateverTheCaseOfItsName)
{
    ASSERT_TRUE (
        SettingsStore::write (Root::user, kKey, "Mode", makeValue (Kind::dword, {7, 0, 0, 0})));
    ASSERT_TRUE (
        SettingsStore::write (Root::user, kKey, "MODE", makeValue (Kind::string, {'x', 0})));

    const auto read = SettingsStore::read (Root::user, kKey, "mode");
    ASSERT_TRUE (read.has_value());
    EXPECT_EQ (read->kind, Kind::string);
    EXPECT_EQ (bytesOf (*read), (std::vector<juce::uint8>{'x', 0}));

    // A read cannot tell a replaced value from an old one hidden behind the new, so the elements
    // in the file are counted: two writes under names differing only in case leave one.
    const auto xml = juce::XmlDocument::parse (*SettingsStore::getKeyFile (Root::user, kKey));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getNumChildElements(), 1);
}

TEST_F (SettingsStoreTest, KeysAreFoldersBelowTheUserRoot)
{
    const auto value = makeValue (Kind::dword, {1, 2, 3, 4});
    ASSERT_TRUE (SettingsStore::write (Root::user, kKey, "v", value));
    ASSERT_TRUE (SettingsStore::write (Root::user, kKey + "\\Sub", "v", value));
    ASSERT_TRUE (SettingsStore::write (Root::user, "~\\x", "v", value)); // not the home folder

    const auto user = m_sandbox.getChildFile ("root/user");
    EXPECT_TRUE (user.getChildFile ("SOFTWARE/ORVEX Audio/Lumox2.0/values.xml").existsAsFile());
    EXPECT_TRUE (user.getChildFile ("SOFTWARE/ORVEX Audio/Lumox2.0/Sub/values.xml").existsAsFile());
    // Joined as a string because getChildFile takes a path starting with a tilde as absolute and
    // would look in the home folder.
    EXPECT_TRUE (juce::File (user.getFullPathName() + "/~/x/values.xml").existsAsFile());
    // One file for each of the three keys, and no lock or temporary file beside them.
    EXPECT_EQ (filesInSandbox().size(), 3);
    EXPECT_TRUE (SettingsStore::read (Root::user, kKey, "v").has_value());
}

TEST_F (SettingsStoreTest, KeyPathsThatCouldLeaveTheRootAreRejected)
{
    // Rejected are empty parts, single and double dots, forward slashes and parts named like the
    // store's own files. The last matter because a key such as a\values.xml\b would need a folder
    // exactly where key a keeps its values file.
    const char* keys[] = {"",
                          "\\",
                          "..",
                          "SOFTWARE\\..\\..\\..\\x",
                          ".",
                          "a\\.\\b",
                          "a\\\\b",
                          "\\SOFTWARE",
                          "SOFTWARE\\",
                          "/etc\\x",
                          "a/b",
                          "a\\..",
                          "values.xml",
                          "a\\values.xml\\b",
                          "values.xml.unreadable-1"};
    for (const auto* key : keys)
    {
        EXPECT_FALSE (
            SettingsStore::write (Root::user, key, "v", makeValue (Kind::dword, {1, 0, 0, 0})))
            << key;
        EXPECT_FALSE (SettingsStore::read (Root::user, key, "v").has_value()) << key;
        EXPECT_FALSE (SettingsStore::getKeyFile (Root::user, key).has_value()) << key;
    }
    // Nothing may be created even outside the root. Followed literally, SOFTWARE\..\..\..\x would
    // climb from root/user/SOFTWARE through user and root to the sandbox and leave its file there,
    // where this check sees it.
    EXPECT_TRUE (filesInSandbox().isEmpty());
}

TEST_F (SettingsStoreTest, ValueNamesNeverBecomePaths)
{
    // Value names are only text inside the key's file, so path-like names are accepted here
    // although the same text is refused as a key. The empty string is a valid value name too.
    const char* names[] = {"../../../escape", "/etc/passwd", "a\\b", "", "values.xml"};
    for (const auto* name : names)
        ASSERT_TRUE (
            SettingsStore::write (Root::user, kKey, name, makeValue (Kind::string, {'v', 0})))
            << name;
    for (const auto* name : names)
        EXPECT_TRUE (SettingsStore::read (Root::user, kKey, name).has_value()) << name;
    EXPECT_EQ (filesInSandbox().size(), 1);
}

TEST_F (SettingsStoreTest, MachineStoreIsReadOnlyAndReadsTheDocumentedFormat)
{
    EXPECT_FALSE (
        SettingsStore::write (Root::machine, kKey, "v", makeValue (Kind::dword, {1, 0, 0, 0})));
    // The refused write must not leave so much as an empty folder behind.
    EXPECT_FALSE (m_sandbox.getChildFile ("root/machine").exists());

    // As an installer would write it.
    const auto file = *SettingsStore::getKeyFile (Root::machine, kKey);
    // The store does not write below the machine root, so the test has to make the key's folder
    // itself.
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    // The data attribute holds the bytes in Base64: AQAAAA== stands for the four bytes 1, 0, 0, 0
    // checked below.
    ASSERT_TRUE (file.replaceWithText (
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<LUMOX_SETTINGS version=\"1\">\n"
        "  <VALUE name=\"Install Folder\" kind=\"string\" data=\"L29wdC9sdW1veAA=\"/>\n"
        "  <VALUE name=\"UsingCustomLocation\" kind=\"dword\" data=\"AQAAAA==\"/>\n"
        "</LUMOX_SETTINGS>\n"));

    const auto folder = SettingsStore::read (Root::machine, kKey, "Install Folder");
    ASSERT_TRUE (folder.has_value());
    EXPECT_EQ (folder->kind, Kind::string);
    EXPECT_EQ (bytesOf (*folder),
               (std::vector<juce::uint8>{'/', 'o', 'p', 't', '/', 'l', 'u', 'm', 'o', 'x', 0}));
    const auto custom = SettingsStore::read (Root::machine, kKey, "UsingCustomLocation");
    ASSERT_TRUE (custom.has_value());
    EXPECT_EQ (custom->kind, Kind::dword);
    EXPECT_EQ (bytesOf (*custom), (std::vector<juce::uint8>{1, 0, 0, 0}));
    // The roots stay separate: a value found under machine does not appear under user.
    EXPECT_FALSE (SettingsStore::read (Root::user, kKey, "Install Folder").has_value());
}

TEST_F (SettingsStoreTest, RootVariableIsReadOnEveryAccess)
{
    const auto first = m_sandbox.getChildFile ("first");
    const auto second = m_sandbox.getChildFile ("second");
    useRoot (first);
    ASSERT_TRUE (
        SettingsStore::write (Root::user, kKey, "v", makeValue (Kind::dword, {1, 0, 0, 0})));
    EXPECT_EQ (SettingsStore::getRootFolder (Root::machine), first.getChildFile ("machine"));

    useRoot (second);
    // Fails if the store remembers the earlier root or the values it has just written there.
    EXPECT_FALSE (SettingsStore::read (Root::user, kKey, "v").has_value());
    EXPECT_EQ (SettingsStore::getRootFolder (Root::user), second.getChildFile ("user"));

    // Finding the value again shows that the miss above came from the changed root and not from a
    // lost file.
    useRoot (first);
    EXPECT_TRUE (SettingsStore::read (Root::user, kKey, "v").has_value());
}

TEST_F (SettingsStoreTest, UnreadableFilesReadAsNoValuesAndAreKeptAsideByTheFirstAccess)
{
    // Well-formed, with only spaces inside, so its size is the one ground for refusing it: 16 +
    // 1048576 + 17 = 1048609 bytes, 33 more than 1 MiB.
    const std::string tooLarge =
        "<LUMOX_SETTINGS>" + std::string (1024 * 1024, ' ') + "</LUMOX_SETTINGS>";
    // Several entries carry a complete dword named v next to their fault, so a lenient reader
    // would return it; the store must refuse the file as a whole. The entry with a zero byte
    // passes its length, 16 + 1 + 17 = 34, because a string built from the bare literal would end
    // at that byte.
    const std::string contents[] = {
        "",
        "\x01\x02 not xml at all \xff",
        "<LUMOX_SETTINGS><VALUE name=\"v\" kind=\"dword\" data=\"AQAA", // cut short by a crash
        "<OTHER><VALUE name=\"v\" kind=\"dword\" data=\"AQAAAA==\"/></OTHER>",
        "<A><?"
        "?>d",                                       // never returned from JUCE's XML reader
        "<?xml version=\"1.0\"?><A>\xff",            // made JUCE's XML reader read past the end
        "<LUMOX_SETTINGS>\xc0\xaf</LUMOX_SETTINGS>", // an overlong form
        std::string ("<LUMOX_SETTINGS>\0</LUMOX_SETTINGS>", 34),
        "<LUMOX_SETTINGS>text<VALUE name=\"v\" kind=\"dword\" data=\"AQAAAA==\"/></LUMOX_SETTINGS>",
        "<LUMOX_SETTINGS><VALUE name=\"v\" kind=\"dword\" data=\"AQAAAA==\"><X/></VALUE>"
        "</LUMOX_SETTINGS>",
        "<LUMOX_SETTINGS><VALUE name=\"v\" name=\"w\" kind=\"dword\" data=\"AQAAAA==\"/>"
        "</LUMOX_SETTINGS>",
        "<LUMOX_SETTINGS><VALUE name=\"&bogus;\" kind=\"dword\" data=\"AQAAAA==\"/>"
        "</LUMOX_SETTINGS>",
        "<LUMOX_SETTINGS><!-- never closed </LUMOX_SETTINGS>",
        "<LUMOX_SETTINGS/><LUMOX_SETTINGS/>",
        tooLarge,
    };
    CapturedLog log;
    const auto file = *SettingsStore::getKeyFile (Root::user, kKey);
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    // Follows the store's own numbering: earlier kept files stay in the folder, so the n-th bad
    // file gets the suffix n.
    int kept = 0;
    for (const auto& content : contents)
    {
        // Shortened for failure messages, since the last entry is over a megabyte long.
        const auto what = content.substr (0, 60);
        writeBytes (file, content);
        EXPECT_FALSE (SettingsStore::read (Root::user, kKey, "v").has_value()) << what;

        // Nothing is lost: the file is kept whole under the next free name, and the log says so.
        const auto keptFile =
            file.getSiblingFile ("values.xml.unreadable-" + juce::String (++kept));
        juce::MemoryBlock keptBytes;
        ASSERT_TRUE (keptFile.loadFileAsData (keptBytes)) << what;
        EXPECT_EQ (keptBytes, juce::MemoryBlock (content.data(), content.size())) << what;
        EXPECT_FALSE (file.exists()) << what;
        EXPECT_TRUE (log.text.contains (keptFile.getFullPathName())) << what;

        // With the bad file out of the way the key is usable again at once. The file this makes is
        // replaced by the next round's content.
        ASSERT_TRUE (
            SettingsStore::write (Root::user, kKey, "w", makeValue (Kind::dword, {2, 0, 0, 0})))
            << what;
        EXPECT_TRUE (SettingsStore::read (Root::user, kKey, "w").has_value()) << what;
    }
}

TEST_F (SettingsStoreTest, AnUnreadableFileThatCannotBeKeptAsideIsNeitherReadNorReplaced)
{
    const auto file = *SettingsStore::getKeyFile (Root::user, kKey);
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    // Takes every suffix from 1 to 1000, after which the store finds no free name and has to leave
    // the bad file where it is.
    for (int n = 1; n <= 1000; ++n)
        ASSERT_TRUE (file.getSiblingFile ("values.xml.unreadable-" + juce::String (n)).create());
    // The literal is split because the two question marks and the bracket, written together, form
    // a trigraph in language modes that still have them.
    writeBytes (file, "<A><?"
                      "?>d");

    CapturedLog log;
    EXPECT_FALSE (SettingsStore::read (Root::user, kKey, "v").has_value());
    // Writing would replace content that could not be kept, so the store refuses and the original
    // bytes must still be there.
    EXPECT_FALSE (
        SettingsStore::write (Root::user, kKey, "w", makeValue (Kind::dword, {2, 0, 0, 0})));
    EXPECT_EQ (file.loadFileAsString(), "<A><?"
                                        "?>d");
    EXPECT_EQ (log.lines, 1); // named once, not on every access
}

TEST_F (SettingsStoreTest, AnUnreadableMachineFileStaysInPlaceAndIsReportedOnce)
{
    const auto file = *SettingsStore::getKeyFile (Root::machine, kKey);
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    writeBytes (file, "<?xml version=\"1.0\"?><A>\xff");

    CapturedLog log;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE (SettingsStore::read (Root::machine, kKey, "v").has_value());
    EXPECT_TRUE (file.existsAsFile());
    // A count of one shows that the file was neither moved nor copied aside, unlike an unreadable
    // file below the user root.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFiles), 1);
    EXPECT_EQ (log.lines, 1);
    EXPECT_TRUE (log.text.contains (file.getFullPathName()));
}

TEST_F (SettingsStoreTest, ANamedPipeInPlaceOfTheFileDoesNotHoldTheReaderUp)
{
    const auto file = *SettingsStore::getKeyFile (Root::user, kKey);
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    // Opening a pipe for reading normally waits until someone opens it for writing. Nobody does
    // here, so a plain open in the store would hang the test.
    ASSERT_EQ (mkfifo (file.getFullPathName().toRawUTF8(), 0600), 0);

    EXPECT_FALSE (SettingsStore::read (Root::user, kKey, "v").has_value());
    ASSERT_TRUE (
        SettingsStore::write (Root::user, kKey, "w", makeValue (Kind::dword, {2, 0, 0, 0})));
    EXPECT_TRUE (SettingsStore::read (Root::user, kKey, "w").has_value());
    // The pipe itself was moved aside like an unreadable file, which freed the name for the new
    // values file.
    EXPECT_TRUE (file.getSiblingFile ("values.xml.unreadable-1").exists());
}

TEST_F (SettingsStoreTest, HandWrittenFilesInTheAcceptedFormRead)
{
    const auto file = *SettingsStore::getKeyFile (Root::machine, kKey);
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    // The accepted variations are a byte order mark, either kind of quote, any attribute order,
    // mixed line ends, comments, character references, a separate end tag and spaces before a
    // closing bracket. An element of another name is skipped and does not make the file
    // unreadable.
    writeBytes (file,
                "\xEF\xBB\xBF<?xml version='1.0'?>\n<!-- written by hand -->\n"
                "<LUMOX_SETTINGS version='1'>\r\n"
                "\t<VALUE data='AQAAAA==' kind='dword' name='a &amp; &lt;b&gt; &quot;c&quot; "
                "&apos;d&apos;'/>\n"
                "  <!-- between values -->\n"
                "  <VALUE name=\"tab&#9;x&#x41;\" kind=\"binary\" data=\"AgAAAA==\" ></VALUE>\n"
                "  <OTHER note=\"ignored\"/>\n"
                "</LUMOX_SETTINGS >\n");

    const auto quoted = SettingsStore::read (Root::machine, kKey, "a & <b> \"c\" 'd'");
    ASSERT_TRUE (quoted.has_value());
    EXPECT_EQ (bytesOf (*quoted), (std::vector<juce::uint8>{1, 0, 0, 0}));
    // The references &#9; and &#x41; stand for a tab and the letter A, so the name in the file
    // reads as tab, a tab character, then xA.
    const auto referenced = SettingsStore::read (Root::machine, kKey, "tab\txA");
    ASSERT_TRUE (referenced.has_value());
    EXPECT_EQ (referenced->kind, Kind::binary);
}

TEST_F (SettingsStoreTest, NamesWithMarkupAndNonAsciiCharactersTravelThroughTheFile)
{
    // An XML reader may turn a raw tab or line break inside an attribute into a space, so these
    // names survive only if they are written as references.
    const juce::String names[] = {
        "a<b>&\"c\"'", "tab\tline\nend\r",
        juce::String (juce::CharPointer_UTF8 ("\xc3\xa9t\xc3\xa9 \xf0\x9f\x8e\xb5"))};
    for (const auto& name : names)
        ASSERT_TRUE (
            SettingsStore::write (Root::user, kKey, name, makeValue (Kind::string, {'v', 0})))
            << name;
    for (const auto& name : names)
        EXPECT_TRUE (SettingsStore::read (Root::user, kKey, name).has_value()) << name;
    // The store's strict reader must accept what its own writer produces; a name written without
    // escaping would get the file put aside.
    EXPECT_FALSE (SettingsStore::getKeyFile (Root::user, kKey)
                      ->getSiblingFile ("values.xml.unreadable-1")
                      .exists());
}

TEST_F (SettingsStoreTest, MalformedValuesAreSkippedAndTheRestIsRead)
{
    const auto file = *SettingsStore::getKeyFile (Root::user, kKey);
    ASSERT_TRUE (file.getParentDirectory().createDirectory().wasOk());
    // These faults concern single values, so unlike a fault in the XML itself they cost only the
    // value they are in. The star is no Base64 character, and AQA carries 3 * 6 = 18 bits, two
    // whole bytes where a dword needs four.
    ASSERT_TRUE (file.replaceWithText ("<LUMOX_SETTINGS version=\"1\">"
                                       "<VALUE name=\"badKind\" kind=\"qword\" data=\"AQAAAA==\"/>"
                                       "<VALUE name=\"badData\" kind=\"dword\" data=\"A*AAAA==\"/>"
                                       "<VALUE name=\"shortData\" kind=\"dword\" data=\"AQA\"/>"
                                       "<VALUE name=\"noData\" kind=\"dword\"/>"
                                       "<VALUE kind=\"dword\" data=\"AQAAAA==\"/>"
                                       "<VALUE name=\"good\" kind=\"dword\" data=\"AQAAAA==\"/>"
                                       "</LUMOX_SETTINGS>"));
    // The empty name looks for the element that has no name attribute. It must be skipped rather
    // than read as the value with the empty name, which is a valid one.
    for (const auto* name : {"badKind", "badData", "shortData", "noData", ""})
        EXPECT_FALSE (SettingsStore::read (Root::user, kKey, name).has_value()) << name;
    EXPECT_TRUE (SettingsStore::read (Root::user, kKey, "good").has_value());
}

TEST_F (SettingsStoreTest, WritesLeaveNoTemporaryFiles)
{
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE (SettingsStore::write (Root::user, kKey, "v" + juce::String (i),
                                           makeValue (Kind::dword, {(juce::uint8)i, 0, 0, 0})));
    const auto folder = SettingsStore::getKeyFile (Root::user, kKey)->getParentDirectory();
    // Lists folders as well as files, so any kind of leftover would raise the count.
    const auto entries = folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    ASSERT_EQ (entries.size(), 1);
    EXPECT_EQ (entries[0].getFileName(), SettingsStore::valuesFileName);
}

TEST_F (SettingsStoreTest, AFailedReplaceReportsFailureAndCleansUp)
{
    // A folder where the values file belongs makes the final rename fail.
    const auto file = *SettingsStore::getKeyFile (Root::user, kKey);
    ASSERT_TRUE (file.createDirectory().wasOk());

    EXPECT_FALSE (
        SettingsStore::write (Root::user, kKey, "v", makeValue (Kind::dword, {1, 0, 0, 0})));
    const auto entries =
        file.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*");
    // A count of one leaves only the folder planted above, so the failed write has removed its
    // temporary file.
    ASSERT_EQ (entries.size(), 1);
    EXPECT_TRUE (entries[0].isDirectory());
}

TEST_F (SettingsStoreTest, ConcurrentWritersToOneKeyLoseNoValue)
{
    constexpr int threads = 4;
    constexpr int valuesPerThread = 20;
    std::vector<std::thread> writers;
    // Each thread takes its own copy of t; a reference would see the loop change it. All values of
    // the key share one file, so a write that did not shut out the others could drop what they had
    // just added.
    for (int t = 0; t < threads; ++t)
        writers.emplace_back (
            [t]
            {
                // The result is not checked here, since a failed write shows up below as one of
                // the 4 * 20 = 80 values missing.
                for (int i = 0; i < valuesPerThread; ++i)
                    SettingsStore::write (Root::user, kKey,
                                          "t" + juce::String (t) + "v" + juce::String (i),
                                          makeValue (Kind::dword, {(juce::uint8)i, 0, 0, 0}));
            });
    for (auto& writer : writers)
        writer.join();

    for (int t = 0; t < threads; ++t)
        for (int i = 0; i < valuesPerThread; ++i)
            EXPECT_TRUE (SettingsStore::read (Root::user, kKey,
                                              "t" + juce::String (t) + "v" + juce::String (i))
                             .has_value());
}

// Two processes, the standalone host and a host's plug-in, write one key at once: every value
// of both stays.
TEST_F (SettingsStoreTest, TwoProcessesWritingOneKeyLoseNoValue)
{
    constexpr int valuesPerProcess = 500;
    const auto writeAll = [] (const char* prefix)
    {
        bool ok = true;
        // The write stands before the && so that it still runs after an earlier one has failed.
        // The cast wraps from 256 on, which does no harm because only the presence of the values
        // is checked later.
        for (int i = 0; i < valuesPerProcess; ++i)
            ok = SettingsStore::write (Root::user, kKey, prefix + juce::String (i),
                                       makeValue (Kind::dword, {(juce::uint8)i, 0, 0, 0})) &&
                 ok;
        return ok;
    };
    // The child inherits the environment variable and so writes below the same sandbox root.
    const pid_t child = fork();
    ASSERT_GE (child, 0);
    // _exit ends the child without returning into the test framework, so it neither runs TearDown,
    // which would delete the sandbox under the parent, nor reports results a second time.
    if (child == 0)
        _exit (writeAll ("child") ? 0 : 1);
    // Must not end the test on failure: the child still has to be waited for before TearDown
    // removes its folder.
    EXPECT_TRUE (writeAll ("parent"));
    int status = 0;
    ASSERT_EQ (waitpid (child, &status, 0), child);
    // The exit status has a meaning only if the child ended normally, so that is asked first.
    EXPECT_TRUE (WIFEXITED (status) && WEXITSTATUS (status) == 0);
    int found = 0;
    for (const auto* prefix : {"child", "parent"})
        for (int i = 0; i < valuesPerProcess; ++i)
            found += SettingsStore::read (Root::user, kKey, prefix + juce::String (i)) ? 1 : 0;
    EXPECT_EQ (found, 2 * valuesPerProcess);
}

} // namespace
