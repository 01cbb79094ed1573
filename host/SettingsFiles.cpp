/*
 * Moves whole program files between the disk and the plug-in and remembers their paths as product
 * strings. Loading goes through readWhole and apply; saving takes the current program, writes it
 * beside the target, swaps it in and then stores the paths with remember. Stored paths are checked
 * again at each use, since a file or folder may have gone between runs. Start-up settles the
 * folder first, as the temporary file may have to be created in it.
 */
#include "host/SettingsFiles.h"

#include "host/HostIdentity.h"
#include "processor/base/RegistrySettings.h"

#include <filesystem>

namespace lumox::host
{

namespace
{
/** Pieces small enough for one system read or write each. */
constexpr size_t ioPiece = 1 << 20;

// A size of 0 writes nothing and succeeds. 2,621,440 bytes go out as two pieces of 1,048,576 and
// one of 524,288; the first failed piece ends the write.
bool writeInPieces (juce::OutputStream& out, const void* data, size_t size)
{
    const auto* bytes = static_cast<const char*> (data);
    for (size_t done = 0; done < size; done += ioPiece)
        if (!out.write (bytes + done, juce::jmin (ioPiece, size - done)))
            return false;
    return true;
}

/** Not a folder, device or pipe, and no larger than a file that holds a program. */
bool isRegularFileOfSaneSize (const juce::File& file)
{
    std::error_code error;
    return std::filesystem::is_regular_file (file.getFullPathName().toStdString(), error) &&
           file.getSize() <= OzrFile::maxFileSize;
}
} // namespace

SettingsFiles::SettingsFiles (juce::AudioPluginInstance& plugin, Dialogs& dialogs)
    : m_program (plugin), m_dialogs (dialogs)
{
}

juce::File SettingsFiles::getDefaultFolder()
{
    // The argument is a set of characters, not a prefix: trimming stops at the first character
    // outside the set, here the "L".
    const auto product =
        HostIdentity::getPluginBaseName (0).trimCharactersAtStart ("ORVEX "); // "Lumox2_5.1"
    return juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
        .getChildFile (makerName)
        .getChildFile (product);
}

juce::File SettingsFiles::storedFile (const char* value)
{
    const auto path = readProductString (value);
    // A relative path would name a file under whatever folder the program started in.
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

bool SettingsFiles::isUsableFolder (const juce::File& folder)
{
    // An unset value arrives as an empty File, and the root is its own parent; both are refused
    // before the disk is asked.
    return folder != juce::File() && folder.getParentDirectory() != folder && folder.isDirectory();
}

bool SettingsFiles::isReadableSettingsFile (const juce::File& file)
{
    return file.hasFileExtension ("ozr") && isRegularFileOfSaneSize (file);
}

std::optional<juce::MemoryBlock> SettingsFiles::readWhole (const juce::File& file)
{
    if (!isRegularFileOfSaneSize (file))
        return std::nullopt;
    const auto size = file.getSize();
    juce::FileInputStream in (file);
    if (!in.openedOk())
        return std::nullopt;
    // The block may start uninitialised because the loop either fills it whole or nothing is
    // returned. An empty file gives an empty block, not a failure.
    juce::MemoryBlock bytes ((size_t)size, false);
    auto* at = static_cast<char*> (bytes.getData());
    for (size_t done = 0; done < bytes.getSize(); done += ioPiece)
    {
        const auto piece = juce::jmin (ioPiece, bytes.getSize() - done);
        // A short read, as from a file that shrank after its size was taken, fails the whole load.
        if (in.read (at + done, piece) != (int)piece)
            return std::nullopt;
    }
    return bytes;
}

juce::File SettingsFiles::getSettingsFolder() const
{
    const auto stored = storedFile (settingsFolderValue);
    return isUsableFolder (stored) ? stored : getDefaultFolder();
}

juce::File SettingsFiles::settleSettingsFolder()
{
    const auto stored = storedFile (settingsFolderValue);
    if (isUsableFolder (stored))
        return stored;
    const auto fallback = getDefaultFolder();
    // This also succeeds when the folder is already there. The path is stored only after that, and
    // an empty File tells the caller that there is no folder.
    if (!fallback.createDirectory().wasOk())
        return {};
    writeProductString (settingsFolderValue, fallback.getFullPathName());
    return fallback;
}

void SettingsFiles::loadLastSettings()
{
    const auto folder = settleSettingsFolder();
    const auto temp = storedFile (tempSettingsFileValue);
    if (isReadableSettingsFile (temp))
    {
        const auto current = storedFile (settingsFileValue);
        const auto tempBytes = readWhole (temp);
        const auto currentBytes =
            isReadableSettingsFile (current) ? readWhole (current) : std::nullopt;
        // Both reads must have succeeded: two empty optionals would compare equal.
        const bool same = tempBytes && currentBytes && *tempBytes == *currentBytes;
        // The temporary file is created empty and never written: nothing to apply then.
        if (!tempBytes || tempBytes->isEmpty())
            return;
        loadSettingsFile (same ? current : temp);
        return;
    }
    // Without a settings folder there is no place for the file; never the root instead.
    if (!isUsableFolder (folder))
        return;
    // create() also succeeds on a file that is already there and keeps its bytes, so such a file
    // is only recorded now and considered at the next start.
    const auto created = folder.getChildFile (tempFileName);
    if (created.create().wasOk())
        writeProductString (tempSettingsFileValue, created.getFullPathName());
}

void SettingsFiles::loadSettingsWithChooser()
{
    const auto file = m_dialogs.chooseFileToLoad (getSettingsFolder());
    if (file != juce::File())
        loadSettingsFile (file);
}

bool SettingsFiles::loadSettingsFile (const juce::File& file)
{
    const auto bytes = readWhole (file);
    // A failed read, bytes that do not parse and a program the plug-in refuses all end in the same
    // single error box.
    if (bytes && apply (*bytes))
        return true;
    m_dialogs.showError (openError);
    return false;
}

bool SettingsFiles::apply (const juce::MemoryBlock& bytes)
{
    // The program carries its chunk as a plain pointer, so bytes has to stay alive until
    // setCurrentProgram returns.
    const auto program = OzrFile::parse (bytes.getData(), bytes.getSize());
    return program && m_program.setCurrentProgram (*program);
}

bool SettingsFiles::saveSettings()
{
    const auto current = storedFile (settingsFileValue);
    // A stored file that was deleted, or whose name lost its extension, counts as no current file.
    if (!isReadableSettingsFile (current))
        return saveSettingsAs();
    if (!writeFile (current))
    {
        m_dialogs.showError (saveError);
        return false;
    }
    remember (current);
    return true;
}

bool SettingsFiles::saveSettingsAs()
{
    auto file = m_dialogs.chooseFileToSave (getSettingsFolder());
    if (file == juce::File())
        return false;
    // The extension is added, not swapped: "mix.v2" becomes "mix.v2.ozr". Declining the overwrite
    // ends the command like a cancel, without an error box.
    if (!file.hasFileExtension ("ozr"))
    {
        // The chooser warned about the name it gave, not about this one.
        file = juce::File (file.getFullPathName() + ".ozr");
        if (file.exists() && !m_dialogs.confirmOverwrite (file))
            return false;
    }
    if (!writeFile (file))
    {
        m_dialogs.showError (saveError);
        return false;
    }
    remember (file);
    return true;
}

bool SettingsFiles::writeFile (const juce::File& file)
{
    // The chunk belongs to the plug-in and lasts only until the next call into it, so nothing may
    // call the plug-in before the write is done.
    const auto program = m_program.getCurrentProgram();
    const auto headers = OzrFile::makeHeaders (program);
    if (!headers || file.isDirectory())
        return false;
    // Written beside the old file and renamed over it only when complete.
    juce::TemporaryFile sibling (file, juce::TemporaryFile::useHiddenFile);
    {
        // The inner block closes the stream before the size is checked and the file renamed. On an
        // early return the TemporaryFile's destructor deletes the partial sibling.
        juce::FileOutputStream out (sibling.getFile());
        if (!out.openedOk())
            return false;
        const bool written = out.write (headers->getData(), headers->getSize()) &&
                             writeInPieces (out, program.chunk, program.chunkSize);
        // The stream buffers, so an accepted write can still fail here; the status counts only
        // after the flush.
        out.flush();
        if (!written || out.getStatus().failed())
            return false;
    }
    const auto expected = (juce::int64) (headers->getSize() + program.chunkSize);
    return sibling.getFile().getSize() == expected && sibling.overwriteTargetFileWithTemporary();
}

// Runs only after a successful write, so a failed save leaves the stored paths as they were.
void SettingsFiles::remember (const juce::File& file)
{
    writeProductString (settingsFolderValue, file.getParentDirectory().getFullPathName());
    writeProductString (settingsFileValue, file.getFullPathName());
}

} // namespace lumox::host
