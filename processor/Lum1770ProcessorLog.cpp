// The meter processor's CSV loudness log: where the files go, the instance slots that keep
// instances in separate files, and the timer's row work.

#include "processor/Lum1770Processor.h"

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
constexpr int numLogSlots = 27;

/** Which instance slots are taken, process-wide. */
struct LogSlotTable
{
    juce::SpinLock lock;
    bool used[numLogSlots] = {};
};

LogSlotTable& logSlots()
{
    static LogSlotTable table;
    return table;
}
} // namespace

void Lum1770Processor::initLogFolder()
{
    int usingCustom = -1;
    if (!readProductDword ("UsingCustomLocation", usingCustom))
        usingCustom = -1;
    if (usingCustom < 0)
    {
        logFolder = juce::File::getSpecialLocation (juce::File::userDocumentsDirectory)
                        .getChildFile ("ORVEX Audio")
                        .getChildFile ("Lumox")
                        .getFullPathName();
        writeProductString ("DefaultLogging", logFolder);
    }
    else
        logFolder = readProductString ("CustomLogging");
    logFolderSet = true;
    m_logFolderChecked = false;
    createLogFileName();
}

bool Lum1770Processor::setLogFolder (const juce::String& path)
{
    logFolder = path;
    writeProductString ("CustomLogging", path);
    writeProductDword ("UsingCustomLocation", 1);
    logFolderSet = true;
    m_logFolderChecked = false;
    return ensureLogFolder();
}

bool Lum1770Processor::ensureLogFolder()
{
    if (m_logFolderChecked)
        return m_logFolderUsable;
    m_logFolderChecked = true;
    const bool absolute = juce::File::isAbsolutePath (logFolder);
    const juce::File folder = absolute ? juce::File (logFolder) : juce::File();
    m_logFolderUsable = absolute && folder.createDirectory().wasOk() && folder.isDirectory() &&
                        folder.hasWriteAccess();
    if (!m_logFolderUsable)
        juce::Logger::writeToLog ("CSV log folder cannot be written: \"" + logFolder + "\"");
    return m_logFolderUsable;
}

void Lum1770Processor::createLogFileName()
{
    {
        auto& table = logSlots();
        const juce::SpinLock::ScopedLockType lock (table.lock);
        for (int slot = 0; slot < numLogSlots && logSlot < 0; ++slot)
            if (!table.used[slot])
            {
                table.used[slot] = true;
                logSlot = slot;
            }
    }
    const juce::String suffix =
        logSlot > 0 ? "_" + juce::String::charToString ((juce::juce_wchar) (64 + logSlot)) : "";
    logFileName = "Lumox_" + juce::Time::getCurrentTime().formatted ("%y_%m_%d") + suffix + ".csv";
    logFileNameSet = true;
}

void Lum1770Processor::releaseLogSlot()
{
    if (logSlot < 0)
        return;
    auto& table = logSlots();
    const juce::SpinLock::ScopedLockType lock (table.lock);
    table.used[logSlot] = false;
    logSlot = -1;
}

juce::String Lum1770Processor::getLogFilePath()
{
    if (!logFolderSet || !logFileNameSet || !ensureLogFolder())
        return {};
    return logFolder + juce::File::getSeparatorString() + logFileName;
}

double Lum1770Processor::getCurrentTimeSeconds()
{
    if (!runningInStandaloneHost)
        return getHostTimeSeconds();
    const double rate = getSampleRate();
    return rate > 0.0 ? (double)playedSamples / rate : 0.0;
}

void Lum1770Processor::writeCsvRow()
{
    if (getParameterValue (csvLogOnId) == 0.0f || m_csvWriter == nullptr)
        return;
    for (int c = 0; c < numChosenColumns; ++c)
        m_csvWriter->setColumnEnabled (c, getParameterValue (firstLogColumnId + c) != 0.0f);
    const bool warnings = getParameterValue (logWarningId) != 0.0f;
    for (int k = 0; k < numAlerts; ++k)
        m_csvWriter->setColumnEnabled (CsvRowWriter::firstAlertColumn + k,
                                       warnings &&
                                           (getParameterValue (firstActiveMinId + k) != 0.0f ||
                                            getParameterValue (firstActiveMaxId + k) != 0.0f));
    const double rate = getSampleRate();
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
