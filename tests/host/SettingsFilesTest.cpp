// The host's settings files with plug-in copies loaded through JUCE's VST2 hosting: the meter's
// 5.1 and 7.1 copies for the format and the measured session, and the stand-in copy, whose
// chunk is whatever it was given, for empty and large chunks.

#include "host/SettingsFiles.h"
#include "host/HostIdentity.h"
#include "host/OzrFile.h"
#include "processor/base/RegistrySettings.h"
#include "support/ProcessorDriver.h"
#include "support/TempSettingsRoot.h"

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <sys/resource.h>

using namespace lumox;
using namespace lumox::host;
using namespace lumox::testing;

namespace
{
/** Dialogs that answer from queues and note what they were asked. */
struct RecordedDialogs : SettingsFiles::Dialogs
{
    // Messages pile up until a test clears them, so comparing with a one-entry array also fails
    // when the same error is shown twice.
    void showError (const juce::String& text) override { errors.add (text); }

    // Loading and saving draw on the same queue, so answers must be queued in the order the
    // choosers will open.
    juce::File chooseFileToLoad (const juce::File& folder) override { return next (folder); }

    juce::File chooseFileToSave (const juce::File& folder) override { return next (folder); }

    bool confirmOverwrite (const juce::File& file) override
    {
        confirmed.add (file.getFullPathName());
        return overwrite;
    }

    // Counts the call and notes the folder before looking at the queue, so a chooser nobody
    // prepared an answer for is still recorded. It then gets an empty File, as from a cancelled
    // dialog.
    juce::File next (const juce::File& folder)
    {
        ++chooserCalls;
        chooserFolder = folder;
        if (choices.empty())
            return {};
        const auto file = choices.front();
        choices.pop_front();
        return file;
    }

    std::deque<juce::File> choices;
    juce::StringArray errors, confirmed;
    juce::File chooserFolder;
    int chooserCalls = 0;
    // Overwriting is agreed to unless a test says otherwise.
    bool overwrite = true;
};

struct SettingsFilesTest : ::testing::Test
{
    // Members are built from here downwards and destroyed in reverse, so the temporary root exists
    // before JUCE starts and goes after it has shut down.
    TempSettingsRoot settings; // also the home folder, so the documents folder is in it
    juce::ScopedJuceInitialiser_GUI juce;
    juce::VSTPluginFormat format;
    RecordedDialogs dialogs;

    // Chooses the key under which the host keeps its values, so that readProductString and
    // writeProductString in the tests reach the same ones as SettingsFiles.
    SettingsFilesTest() { setProductSettingsKey (HostIdentity::productKey); }
    // The key is not held by the fixture, so it is set to another one here for whatever runs next
    // in the process.
    ~SettingsFilesTest() override { setProductSettingsKey ("Lumox2.0"); }

    // Gives null when the file does not hold exactly one plug-in type or the instance cannot be
    // created. The error text is dropped, so callers have to test the pointer.
    std::unique_ptr<juce::AudioPluginInstance> load (const juce::File& file)
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, file.getFullPathName());
        if (types.size() != 1)
            return nullptr;
        juce::String error;
        return format.createInstanceFromDescription (*types[0], 48000.0, 512, error);
    }

    std::unique_ptr<juce::AudioPluginInstance> loadCopy (int inputs)
    {
        return load (juce::File (LUMOX_PLUGIN_DIR)
                         .getChildFile (HostIdentity::getPluginBaseName (inputs) + ".so"));
    }

    // With an empty state no chunk is set at all, which is how the empty-chunk test gets a plug-in
    // that has nothing to save.
    std::unique_ptr<juce::AudioPluginInstance> loadStandIn (const juce::MemoryBlock& state)
    {
        auto instance = load (juce::File (LUMOX_SIZED_EDITOR_PLUGIN));
        // The final true selects the current program's chunk instead of the whole bank's, matching
        // what chunkOf reads back.
        if (instance != nullptr && !state.isEmpty())
            juce::VSTPluginFormat::setChunkData (instance.get(), state.getData(),
                                                 (int)state.getSize(), true);
        return instance;
    }

    /** The instance's current program chunk. */
    static juce::MemoryBlock chunkOf (juce::AudioPluginInstance& instance)
    {
        const auto program = Vst2ProgramAccess (instance).getCurrentProgram();
        // Copies the bytes, so the result stays as it was when the plug-in's state changes later.
        // A null chunk becomes an empty block.
        return program.chunk != nullptr ? juce::MemoryBlock (program.chunk, program.chunkSize)
                                        : juce::MemoryBlock();
    }

    /** The 5.1 copy after seconds of a tone on its first two channels. */
    std::unique_ptr<juce::AudioPluginInstance> measuredCopy (double seconds)
    {
        auto instance = loadCopy (6);
        if (instance == nullptr)
            return nullptr;
        TestPlayHead head;
        instance->setPlayHead (&head);
        instance->prepareToPlay (48000.0, 512);
        playUnchanged (*instance, head, 6, 2, seconds, sineSource (-20.0));
        // The play head is local to this function while the instance is handed on, so it is
        // detached before its pointer would dangle.
        instance->setPlayHead (nullptr);
        return instance;
    }

    // Names the folder without creating it. saveAs creates it, and a test that writes there first
    // has to do so itself.
    juce::File folder() const { return settings.root().getChildFile ("files"); }

    static juce::MemoryBlock contentOf (const juce::File& file)
    {
        // The result of the read is not looked at: a file that cannot be read gives an empty
        // block.
        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        return bytes;
    }

    // The same size and seed give the same bytes, so tests call this again for the expected value
    // instead of keeping a copy. block (100, 1) starts 1, 8, 15.
    static juce::MemoryBlock block (size_t size, juce::uint8 seed)
    {
        juce::MemoryBlock bytes (size);
        auto* data = static_cast<juce::uint8*> (bytes.getData());
        // The term i * 7 repeats every 256 bytes. Adding i >> 16 shifts the pattern by one for
        // each further 64 kB, so in a large chunk a neighbouring 64 kB stretch in the wrong place
        // would show.
        for (size_t i = 0; i < size; ++i)
            data[i] = (juce::uint8) (seed + i * 7 + (i >> 16));
        return bytes;
    }

    /** Saves through Save As under the name into the test folder. */
    bool saveAs (SettingsFiles& files, const juce::String& name)
    {
        folder().createDirectory();
        // Queued before the call, because saveSettingsAs takes the answer while it runs.
        dialogs.choices.push_back (folder().getChildFile (name));
        return files.saveSettingsAs();
    }
};

// Reads four bytes from the offset without a bounds check, so the block must hold at + 4 bytes.
juce::uint32 bigEndianAt (const juce::MemoryBlock& bytes, size_t at)
{
    return juce::ByteOrder::bigEndianInt (static_cast<const char*> (bytes.getData()) + at);
}
} // namespace

TEST_F (SettingsFilesTest, FirstStartMakesTheSettingsFolderWithAnEmptyTemporaryFile)
{
    // The chunk is not empty, so the last check can tell an ignored temporary file from one that
    // was applied.
    auto instance = loadStandIn (block (100, 1));
    ASSERT_NE (instance, nullptr);
    SettingsFiles files (*instance, dialogs);
    files.loadLastSettings();

    const auto expected = settings.root().getChildFile ("Documents/ORVEX Audio/Lumox2_5.1");
    EXPECT_EQ (SettingsFiles::getDefaultFolder(), expected);
    EXPECT_TRUE (expected.isDirectory());
    const auto temp = expected.getChildFile ("_autoSave.ozr");
    EXPECT_TRUE (temp.existsAsFile());
    EXPECT_EQ (temp.getSize(), 0);
    EXPECT_EQ (readProductString ("SettingsFolder"), expected.getFullPathName());
    EXPECT_EQ (readProductString ("TempSettingsFile_0"), temp.getFullPathName());
    // A first start records the folder and the temporary file but no current file, so a later Save
    // still has to ask for a name.
    EXPECT_EQ (readProductString ("SettingsFile_0"), "");

    // The next start reads the empty file and ignores it.
    files.loadLastSettings();
    EXPECT_TRUE (dialogs.errors.isEmpty());
    EXPECT_EQ (chunkOf (*instance), block (100, 1));
}

TEST_F (SettingsFilesTest, ASavedSessionStartsWithTheHeadersAndLoadsBackIntoEitherCopy)
{
    auto measured = measuredCopy (3.0);
    ASSERT_NE (measured, nullptr);
    SettingsFiles files (*measured, dialogs);
    ASSERT_TRUE (saveAs (files, "session"));
    const auto file = folder().getChildFile ("session.ozr"); // the extension appended
    EXPECT_EQ (readProductString ("SettingsFile_0"), file.getFullPathName());
    EXPECT_EQ (readProductString ("SettingsFolder"), folder().getFullPathName());

    const auto bytes = contentOf (file);
    // Guards the reads below: 72 bytes of headers and the chunk's first four, the last of which is
    // at offset 75.
    ASSERT_GT (bytes.getSize(), 76u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*)bytes.getData(), 4), "ORXN");
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes.begin() + 4), 2u);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes.begin() + 8), 1u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*)bytes.getData() + 12, 4), "CcnK");
    EXPECT_EQ (bigEndianAt (bytes, 16), 0u);
    EXPECT_EQ (juce::String::fromUTF8 ((const char*)bytes.getData() + 20, 4), "FPCh");
    EXPECT_EQ (bigEndianAt (bytes, 24), 1u);
    EXPECT_EQ (bigEndianAt (bytes, 28), 0x4C569832u);
    // 0x7EC is 2028, the plug-in version in decimal.
    EXPECT_EQ (bigEndianAt (bytes, 32), 0x7ECu);
    // The program count the effect reports (JUCE's hosting writes the same).
    EXPECT_EQ (bigEndianAt (bytes, 36), (juce::uint32)measured->getNumPrograms());
    // The size field equals everything after offset 72, so the host itself writes nothing behind
    // the chunk.
    EXPECT_EQ (bigEndianAt (bytes, 68), bytes.getSize() - 72);
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes.begin() + 72), 11u); // the state block
    const juce::MemoryBlock saved (bytes.begin() + 72, bytes.getSize() - 72);
    EXPECT_EQ (saved, chunkOf (*measured));

    // A fresh 5.1 copy takes the same session; so does the 7.1 copy, whatever it makes of it.
    auto again = loadCopy (6);
    ASSERT_NE (again, nullptr);
    // A fresh copy must differ from the session first; otherwise the equality after loading would
    // prove nothing.
    EXPECT_NE (chunkOf (*again), saved);
    SettingsFiles filesAgain (*again, dialogs);
    EXPECT_TRUE (filesAgain.loadSettingsFile (file));
    EXPECT_EQ (chunkOf (*again), saved);

    auto wider = loadCopy (8);
    ASSERT_NE (wider, nullptr);
    SettingsFiles widerFiles (*wider, dialogs);
    EXPECT_TRUE (widerFiles.loadSettingsFile (file));
    EXPECT_TRUE (dialogs.errors.isEmpty()) << dialogs.errors.joinIntoString ("; ");
}

TEST_F (SettingsFilesTest, TheMetersAnswerDecidesALoadAndBytesAfterTheChunkAreLeftOut)
{
    auto measured = measuredCopy (2.0);
    ASSERT_NE (measured, nullptr);
    SettingsFiles files (*measured, dialogs);
    ASSERT_TRUE (saveAs (files, "session.ozr"));
    const auto genuine = contentOf (folder().getChildFile ("session.ozr"));
    const juce::MemoryBlock session (genuine.begin() + 72, genuine.getSize() - 72);

    auto target = loadCopy (6);
    ASSERT_NE (target, nullptr);
    // Chunk and program name are noted before any load, so a refused file can be shown to have
    // left both alone.
    const auto fresh = chunkOf (*target);
    const auto freshName = target->getProgramName (target->getCurrentProgram());
    SettingsFiles targetFiles (*target, dialogs);
    // Writes raw bytes past SettingsFiles, so damaged content reaches the disk as it is. The
    // folder is there already from the save above.
    const auto write = [&] (const char* name, const juce::MemoryBlock& bytes)
    {
        const auto file = folder().getChildFile (name);
        file.replaceWithData (bytes.getData(), bytes.getSize());
        return file;
    };
    // Well-formed headers around state blocks the meter does not take.
    auto otherVersion = genuine;
    // Offset 72 is the low byte of the chunk's leading little-endian number, 11 in a saved
    // session. Headers and size stay valid, so the file passes the reader and the refusal has to
    // come from the meter.
    otherVersion[72] = 10;
    // A block cut off inside its stores, its chunk size telling the cut length.
    juce::MemoryBlock cut (genuine.getData(), 72 + 40);
    // The size field is big-endian, so 40 must be stored as 0, 0, 0, 40. If the old size stayed,
    // the reader would refuse the file as too short and the meter would never be asked.
    const auto cutSize = juce::ByteOrder::swapIfLittleEndian ((juce::uint32)40);
    cut.copyFrom (&cutSize, 68, 4);
    for (const auto& [name, bytes] :
         {std::pair{"other version.ozr", otherVersion}, std::pair{"cut block.ozr", cut}})
    {
        SCOPED_TRACE (name);
        dialogs.errors.clear();
        EXPECT_FALSE (targetFiles.loadSettingsFile (write (name, bytes)));
        EXPECT_EQ (dialogs.errors, juce::StringArray ("Error opening file"));
        EXPECT_EQ (chunkOf (*target), fresh);
        EXPECT_EQ (target->getProgramName (target->getCurrentProgram()), freshName);
    }

    // Bytes another writer left after the chunk are not part of it.
    auto trailing = genuine;
    // Adds the four letters without a terminator. The size field still gives the old length, so
    // the loaded chunk must equal the session without them.
    trailing.append ("tail", 4);
    dialogs.errors.clear();
    EXPECT_TRUE (targetFiles.loadSettingsFile (write ("trailing.ozr", trailing)));
    EXPECT_TRUE (dialogs.errors.isEmpty()) << dialogs.errors.joinIntoString ("; ");
    EXPECT_EQ (chunkOf (*target), session);
}

TEST_F (SettingsFilesTest, RefusedFilesChangeNothingAndSaySo)
{
    auto source = loadStandIn (block (300, 9));
    ASSERT_NE (source, nullptr);
    SettingsFiles sourceFiles (*source, dialogs);
    ASSERT_TRUE (saveAs (sourceFiles, "good.ozr"));
    const auto genuine = contentOf (folder().getChildFile ("good.ozr"));

    using Change = std::function<void (juce::MemoryBlock&)>;
    // Each change works on a good file of 372 bytes, 72 of headers and 300 of chunk. For the
    // oversized case the size 300, 0x0000012C, turns into 0x7F00012C, far more than the file
    // holds.
    const struct
    {
        const char* what;
        Change change;
    } cases[] = {
        {"bad header", [] (auto& b) { b[0] = 'X'; }},
        {"version 3", [] (auto& b) { b[4] = 3; }},
        {"short chunk", [] (auto& b) { b.setSize (b.getSize() - 1); }},
        {"oversized chunk size", [] (auto& b) { b[68] = 0x7F; }},
        {"parameter program", [] (auto& b) { std::memcpy (b.begin() + 20, "FxCk", 4); }},
        {"parameter bank", [] (auto& b) { std::memcpy (b.begin() + 20, "FxBk", 4); }},
        {"bank chunk", [] (auto& b) { std::memcpy (b.begin() + 20, "FBCh", 4); }},
        {"empty", [] (auto& b) { b.reset(); }},
    };
    // Differs from the good file in length and content, so a chunk applied by mistake would show.
    auto target = loadStandIn (block (200, 3));
    ASSERT_NE (target, nullptr);
    SettingsFiles files (*target, dialogs);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto bytes = genuine;
        c.change (bytes);
        const auto file = folder().getChildFile (juce::String (c.what) + ".ozr");
        file.replaceWithData (bytes.getData(), bytes.getSize());
        dialogs.errors.clear();
        EXPECT_FALSE (files.loadSettingsFile (file));
        EXPECT_EQ (dialogs.errors, juce::StringArray ("Error opening file"));
        EXPECT_EQ (chunkOf (*target), block (200, 3));
    }
    // None of these is a regular file. /dev/zero has no end, so it has to be turned away before
    // anything tries to read it whole.
    for (const auto& file :
         {folder().getChildFile ("missing.ozr"), folder(), juce::File ("/dev/zero")})
    {
        dialogs.errors.clear();
        EXPECT_FALSE (files.loadSettingsFile (file)) << file.getFullPathName();
        EXPECT_EQ (dialogs.errors, juce::StringArray ("Error opening file"));
    }
    EXPECT_EQ (chunkOf (*target), block (200, 3));
}

TEST_F (SettingsFilesTest, AnEmptyChunkIsAFailedSaveAndAChunkOver128MBSaves)
{
    auto empty = loadStandIn ({});
    ASSERT_NE (empty, nullptr);
    SettingsFiles emptyFiles (*empty, dialogs);
    folder().createDirectory();
    const auto old = folder().getChildFile ("old.ozr");
    old.replaceWithText ("the old file");
    // Makes old.ozr the current file, so both saves in this test write to it without opening a
    // chooser.
    writeProductString ("SettingsFile_0", old.getFullPathName());
    EXPECT_FALSE (emptyFiles.saveSettings());
    EXPECT_EQ (dialogs.errors, juce::StringArray ("Error saving file"));
    EXPECT_EQ (old.loadFileAsString(), "the old file");
    // The old file is the only one in the folder: the failed save left nothing beside it.
    EXPECT_EQ (folder().findChildFiles (juce::File::findFiles, false, "*").size(), 1);

    // More than JUCE's program-file writer would keep (it would write a size of 0).
    const auto large = block ((size_t)130 * 1024 * 1024 + 17, 5);
    auto big = loadStandIn (large);
    ASSERT_NE (big, nullptr);
    SettingsFiles bigFiles (*big, dialogs);
    dialogs.errors.clear();
    EXPECT_TRUE (bigFiles.saveSettings());
    EXPECT_TRUE (dialogs.errors.isEmpty());
    // The full chunk plus 72 bytes of headers. The chunk has 136314897 bytes, over the 134217728
    // of 128 MB.
    EXPECT_EQ (old.getSize(), (juce::int64)large.getSize() + 72);
    auto loaded = loadStandIn (block (10, 0));
    ASSERT_NE (loaded, nullptr);
    SettingsFiles loadedFiles (*loaded, dialogs);
    EXPECT_TRUE (loadedFiles.loadSettingsFile (old));
    EXPECT_TRUE (chunkOf (*loaded) == large);
}

TEST_F (SettingsFilesTest, AFailedWriteKeepsTheOldFileAndLeavesNoSibling)
{
    auto instance = loadStandIn (block (64 * 1024, 2));
    ASSERT_NE (instance, nullptr);
    SettingsFiles files (*instance, dialogs);
    ASSERT_TRUE (saveAs (files, "kept.ozr"));
    const auto file = folder().getChildFile ("kept.ozr");
    const auto before = contentOf (file);
    // The new state differs from the saved one in size and seed, so even a partly replaced file
    // would be noticed.
    juce::VSTPluginFormat::setChunkData (instance.get(), block (128 * 1024, 4).getData(),
                                         128 * 1024, true);

    // The file-size limit fails the writes past 10 kB as a full disk does.
    const auto previous = std::signal (SIGXFSZ, SIG_IGN);
    rlimit limit{};
    getrlimit (RLIMIT_FSIZE, &limit);
    const auto saved = limit;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    limit.rlim_cur = 10 * 1024;
    // SIGXFSZ is ignored by now. By default it ends the process; ignored, it lets the write past
    // the limit return an error that saveSettings can report.
    setrlimit (RLIMIT_FSIZE, &limit);
    const bool result = files.saveSettings();
    // Lifted straight after the save and before any expectation, since the limit holds for every
    // file the process writes. The signal's old handling comes back only after that, so the limit
    // is never in force with it.
    setrlimit (RLIMIT_FSIZE, &saved);
    std::signal (SIGXFSZ, previous);

    EXPECT_FALSE (result);
    EXPECT_EQ (dialogs.errors, juce::StringArray ("Error saving file"));
    EXPECT_EQ (contentOf (file), before);
    // One file means that nothing half-written stayed next to the old one.
    EXPECT_EQ (folder().findChildFiles (juce::File::findFiles, false, "*").size(), 1);
}

TEST_F (SettingsFilesTest, SaveAsNamesTheFileOnceAndAnUncreatableFileFailsOnce)
{
    auto instance = loadStandIn (block (50, 7));
    ASSERT_NE (instance, nullptr);
    SettingsFiles files (*instance, dialogs);

    // No current file: Save asks for one; a name with the extension is kept as it is.
    folder().createDirectory();
    dialogs.choices.push_back (folder().getChildFile ("named.ozr"));
    EXPECT_TRUE (files.saveSettings());
    // Save without a current file goes through the chooser exactly once.
    EXPECT_EQ (dialogs.chooserCalls, 1);
    EXPECT_TRUE (folder().getChildFile ("named.ozr").existsAsFile());
    EXPECT_FALSE (folder().getChildFile ("named.ozr.ozr").exists());

    // The chooser opens in the settings folder, and a name that becomes an existing file once
    // the extension is appended is overwritten only when confirmed.
    dialogs.overwrite = false;
    dialogs.choices.push_back (folder().getChildFile ("named"));
    EXPECT_FALSE (files.saveSettingsAs());
    // This is the folder of the save before, which became the settings folder.
    EXPECT_EQ (dialogs.chooserFolder, folder());
    // A single entry for the whole test so far: the first save created named.ozr and had nothing
    // to confirm.
    EXPECT_EQ (dialogs.confirmed,
               juce::StringArray (folder().getChildFile ("named.ozr").getFullPathName()));

    // A current file that cannot be created: Save asks once, fails once, and keeps the
    // settings as they were.
    dialogs.chooserCalls = 0;
    // A plain file stands where the path needs a folder. This stops the creation even for a
    // privileged user, whom file permissions would not hold back.
    const auto blocker = folder().getChildFile ("not-a-folder");
    blocker.replaceWithText ("x");
    const auto uncreatable = blocker.getChildFile ("inside.ozr");
    writeProductString ("SettingsFile_0", uncreatable.getFullPathName());
    // The chooser answers with the same impossible path, so the one error expected below covers
    // both the stored file and the chosen one.
    dialogs.choices.push_back (uncreatable);
    dialogs.errors.clear();
    EXPECT_FALSE (files.saveSettings());
    EXPECT_EQ (dialogs.chooserCalls, 1);
    EXPECT_EQ (dialogs.errors, juce::StringArray ("Error saving file"));
    // The failed save did not make the chosen file's parent the settings folder.
    EXPECT_EQ (readProductString ("SettingsFolder"), folder().getFullPathName());
}

TEST_F (SettingsFilesTest, AtStartTheStoredFilesAreReadOnlyWhenTheyAreSane)
{
    auto source = loadStandIn (block (40, 8));
    ASSERT_NE (source, nullptr);
    SettingsFiles sourceFiles (*source, dialogs);
    ASSERT_TRUE (saveAs (sourceFiles, "program.ozr"));
    const auto program = folder().getChildFile ("program.ozr");
    const auto defaultTemp = folder().getChildFile ("_autoSave.ozr"); // the folder saved in

    // A byte-for-byte copy of a good file, so the extension alone decides. The huge file also
    // begins as a valid copy, which leaves its length as the reason to refuse it.
    const auto text = folder().getChildFile ("program.txt");
    program.copyFileTo (text);
    const auto huge = folder().getChildFile ("huge.ozr");
    program.copyFileTo (huge);
    {
        // The inner block closes the stream, which writes out its buffer before the cases look at
        // the file.
        juce::FileOutputStream out (huge);
        out.setPosition (OzrFile::maxFileSize); // sparse: one byte past the largest file
        out.writeByte (0);
    }
    const struct
    {
        const char* what;
        juce::String temp;
        bool applied;
    } cases[] = {
        {"a settings file", program.getFullPathName(), true},
        {"another extension", text.getFullPathName(), false},
        {"a folder", folder().getFullPathName() + "/sub.ozr", false},
        {"a device", "/dev/zero", false},
        {"a relative path", "program.ozr", false},
        {"too large", huge.getFullPathName(), false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // This folder carries the right extension, so it is refused for being a folder and not for
        // its name.
        folder().getChildFile ("sub.ozr").createDirectory();
        // Removed on each turn, so no start finds the temporary file that an earlier case left
        // behind.
        defaultTemp.deleteFile();
        auto instance = loadStandIn (block (20, 1));
        ASSERT_NE (instance, nullptr);
        SettingsFiles files (*instance, dialogs);
        // Replaces the path the previous case left stored, and has to come before
        // loadLastSettings, which reads it.
        writeProductString ("TempSettingsFile_0", c.temp);
        files.loadLastSettings();
        EXPECT_EQ (chunkOf (*instance), c.applied ? block (40, 8) : block (20, 1));
        // Start-up stays silent about files it does not take, whereas loadSettingsFile reports an
        // error for them.
        EXPECT_TRUE (dialogs.errors.isEmpty());
        // A file that is not read is replaced by the empty one in the settings folder.
        EXPECT_EQ (readProductString ("TempSettingsFile_0"),
                   c.applied ? c.temp : defaultTemp.getFullPathName());
    }
}

TEST_F (SettingsFilesTest, NothingIsCreatedAtTheRootWithoutASettingsFolder)
{
    const juce::File rootTemp ("/_autoSave.ozr");
    // Remembers a file that was at the root beforehand, so that one is not blamed on the host.
    const bool existed = rootTemp.exists();
    // A plain file in place of Documents keeps the default settings folder from being created, so
    // there is nothing to fall back on.
    settings.root().getChildFile ("Documents").replaceWithText ("not a folder");
    // None of these values gives a usable folder. With "/" the temporary file's path would be
    // /_autoSave.ozr, the very file that must not appear.
    for (const juce::String stored : {"", "/", "relative/folder"})
    {
        SCOPED_TRACE (stored);
        writeProductString ("SettingsFolder", stored);
        auto instance = loadStandIn (block (20, 1));
        ASSERT_NE (instance, nullptr);
        SettingsFiles files (*instance, dialogs);
        files.loadLastSettings();
        EXPECT_EQ (readProductString ("TempSettingsFile_0"), "");
        // The stored value is left as it was, even though it could not be used.
        EXPECT_EQ (readProductString ("SettingsFolder"), stored);
        EXPECT_TRUE (existed || !rootTemp.exists());
    }
    // Checked after the loop, so it covers all three starts: having no settings folder is not
    // reported to the user.
    EXPECT_TRUE (dialogs.errors.isEmpty());
}
