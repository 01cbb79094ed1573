// The meter processor's CSV loudness log: where the files go, the instance slots that keep
// instances in separate files, and the timer's row work.

#include "processor/Lum1770Processor.h"

#include "processor/base/MakerName.h"
#include "processor/base/RegistrySettings.h"

namespace lumox
{

namespace
{
constexpr int csvLogOnId = 9005;
constexpr int firstLogColumnId = 9010;
constexpr int numChosenColumns = 11;
constexpr int logWarningId = 9021;
constexpr int firstActiveMinId = 39;
constexpr int firstActiveMaxId = 43;
// Slot 0 writes a name without a suffix and slots 1 to 26 map to the letters A to Z (64 + 26 is
// 'Z'), so a larger table would run past the letters.
constexpr int numLogSlots = 27;

/** Which instance slots are taken, process-wide. */
struct LogSlotTable
{
    juce::SpinLock lock;
    bool used[numLogSlots] = {};
};

// The table is a function-local static, built on the first call and shared by the instances in the
// process, so access to it has to hold its lock.
LogSlotTable& logSlots()
{
    static LogSlotTable table;
    return table;
}
} // namespace

void Lum1770Processor::initLogFolder()
{
    // Set back to -1 when the read fails, so a failed read counts as no stored choice whatever it
    // left in the variable.
    int usingCustom = -1;
    if (!readProductDword ("UsingCustomLocation", usingCustom))
        usingCustom = -1;
    // The default branch stores the folder but leaves UsingCustomLocation unwritten, so the next
    // start works out the default again.
    if (usingCustom < 0)
    {
        const auto folder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                                .getChildFile (makerName)
                                .getChildFile ("Lumox")
                                .getFullPathName();
        setLogLocationFolder (folder);
        writeProductString ("DefaultLogging", folder);
    }
    else
        setLogLocationFolder (readProductString ("CustomLogging"));
    createLogFileName();
}

// The choice is stored before the folder is tried, so it stays in force even when the folder
// cannot be written. The result tells the caller whether it can.
bool Lum1770Processor::setLogFolder (const juce::String& path)
{
    setLogLocationFolder (path);
    writeProductString ("CustomLogging", path);
    writeProductDword ("UsingCustomLocation", 1);
    return ensureLogFolder (path);
}

void Lum1770Processor::setLogLocationFolder (const juce::String& folder)
{
    {
        // Folder and flag change under one lock, so getLogFilePath cannot see the flag set with
        // the old folder.
        const juce::SpinLock::ScopedLockType lock (m_logLocationLock);
        logFolder = folder;
        logFolderSet = true;
    }
    m_logFolderFailureReported = false; // a new folder: its failure is news
}

// Afterwards getLogFilePath returns an empty path until both a folder and a name are set again.
// The instance slot is kept; releaseLogSlot gives it back.
void Lum1770Processor::clearLogLocation()
{
    const juce::SpinLock::ScopedLockType lock (m_logLocationLock);
    logFolder = {};
    logFileName = {};
    logFolderSet = false;
    logFileNameSet = false;
}

juce::String Lum1770Processor::getLogFolder()
{
    const juce::SpinLock::ScopedLockType lock (m_logLocationLock);
    return logFolder;
}

juce::String Lum1770Processor::getLogFileName()
{
    const juce::SpinLock::ScopedLockType lock (m_logLocationLock);
    return logFileName;
}

// Creates the folder if needed and tests that it can be written. A relative path is refused before
// a File is built from it. One failure is logged per run of failures; a success or a new folder
// arms the message again.
bool Lum1770Processor::ensureLogFolder (const juce::String& path)
{
    const bool absolute = juce::File::isAbsolutePath (path);
    const juce::File folder = absolute ? juce::File (path) : juce::File();
    const bool usable = absolute && folder.createDirectory().wasOk() && folder.isDirectory() &&
                        folder.hasWriteAccess();
    if (usable)
        m_logFolderFailureReported = false;
    else if (!m_logFolderFailureReported.exchange (true))
        juce::Logger::writeToLog ("CSV log folder cannot be written: \"" + path + "\"");
    return usable;
}

void Lum1770Processor::createLogFileName()
{
    int slot = -1;
    {
        auto& table = logSlots();
        const juce::SpinLock::ScopedLockType lock (table.lock);
        // Takes the lowest free slot, and the test on logSlot lets an instance that already has
        // one keep it. With slots 0 and 1 taken, the instance gets slot 2 and the suffix "_B". If
        // none is free, logSlot stays -1 and the name has no suffix.
        for (int i = 0; i < numLogSlots && logSlot < 0; ++i)
            if (!table.used[i])
            {
                table.used[i] = true;
                logSlot = i;
            }
        slot = logSlot;
    }
    const juce::String suffix =
        slot > 0 ? "_" + juce::String::charToString ((juce::juce_wchar) (64 + slot)) : "";
    // The date is that of this call, so the name does not change at midnight unless the method
    // runs again.
    const juce::String name =
        "Lumox_" + juce::Time::getCurrentTime().formatted ("%y_%m_%d") + suffix + ".csv";
    const juce::SpinLock::ScopedLockType lock (m_logLocationLock);
    logFileName = name;
    logFileNameSet = true;
}

void Lum1770Processor::releaseLogSlot()
{
    // Going back to -1 below makes a second call harmless: it cannot free a slot that another
    // instance has taken since.
    if (logSlot < 0)
        return;
    auto& table = logSlots();
    const juce::SpinLock::ScopedLockType lock (table.lock);
    table.used[logSlot] = false;
    logSlot = -1;
}

juce::String Lum1770Processor::getLogFilePath()
{
    juce::String folder, name;
    {
        const juce::SpinLock::ScopedLockType lock (m_logLocationLock);
        if (!logFolderSet || !logFileNameSet)
            return {};
        folder = logFolder;
        name = logFileName;
    }
    // The file system is asked outside the lock.
    if (!ensureLogFolder (folder))
        return {};
    return folder + juce::File::getSeparatorString() + name;
}

double Lum1770Processor::getCurrentTimeSeconds()
{
    if (!runningInStandaloneHost)
        return getHostTimeSeconds();
    // Standalone time comes from the samples played: 96000 samples at 48 kHz give 2 seconds.
    // Without a valid rate it is 0 rather than a division by zero.
    const double rate = getSampleRate();
    return rate > 0.0 ? (double)playedSamples.load() / rate : 0.0;
}

void Lum1770Processor::writeCsvRow()
{
    if (getParameterValue (csvLogOnId) == 0.0f || m_csvWriter == nullptr)
        return;
    // The column switches are read again for each row, so a changed choice takes effect with the
    // next row.
    for (int c = 0; c < numChosenColumns; ++c)
        m_csvWriter->setColumnEnabled (c, getParameterValue (firstLogColumnId + c) != 0.0f);
    const bool warnings = getParameterValue (logWarningId) != 0.0f;
    // An alert's column needs the warning switch and at least one of its two limits active. For k
    // = 2 those are parameters 41 and 45.
    for (int k = 0; k < numAlerts; ++k)
        m_csvWriter->setColumnEnabled (CsvRowWriter::firstAlertColumn + k,
                                       warnings &&
                                           (getParameterValue (firstActiveMinId + k) != 0.0f ||
                                            getParameterValue (firstActiveMaxId + k) != 0.0f));
    const double rate = getSampleRate();
    // Leaves before takeCsvSampleCount is called, so the count is not taken for a row that is
    // never written.
    if (rate <= 0.0)
        return;
    m_csvWriter->writeRow ((float)((double)takeCsvSampleCount() / rate));
}

bool Lum1770Processor::isAlertRaised (int index) const
{
    const auto* alert = getAlert (index);
    return alert != nullptr && alert->isRaised();
}

} // namespace lumox
