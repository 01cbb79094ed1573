/*
 * Derives the host's names and file paths from the running executable and the number of enabled
 * inputs. The plug-in file is looked for beside the executable, under the base name chosen by that
 * number.
 */
#include "host/HostIdentity.h"

#include "platform/ModuleInfo.h"

namespace lumox::host::HostIdentity
{

juce::String getExecutableBaseName()
{
    const auto name = juce::File (platform::runningExecutablePath()).getFileName();
    // "Host.1.bin" gives "Host"; a name without a dot stays whole.
    return name.upToFirstOccurrenceOf (".", false, false);
}

juce::String getPluginBaseName (int enabledInputCount)
{
    return enabledInputCount > 6 ? "ORVEX Lumox2_7.1" : "ORVEX Lumox2_5.1";
}

int countEnabledInputs (const juce::XmlElement* deviceState)
{
    if (deviceState == nullptr)
        return 0;
    const auto channels = deviceState->getStringAttribute ("audioDeviceInChans");
    int count = 0;
    // Only the number of ones matters, not their places: "1011" gives 3, and a missing attribute
    // reads as empty text and gives 0.
    for (auto p = channels.getCharPointer(); !p.isEmpty(); ++p)
        count += *p == '1' ? 1 : 0;
    return count;
}

juce::File getPluginFile (int enabledInputCount)
{
    const juce::File executable (platform::runningExecutablePath());
    return executable.getParentDirectory().getChildFile (getPluginBaseName (enabledInputCount) +
                                                         ".so");
}

juce::File getLogFile()
{
    return juce::FileLogger::getSystemLogFileFolder()
        .getChildFile (logFolderName)
        .getChildFile (logFileName);
}

juce::File getInstanceLockFile()
{
    // The lock follows the executable's name, so copies under different base names do not exclude
    // each other.
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
        .getChildFile (makerName)
        .getChildFile (getExecutableBaseName() + ".lock");
}

} // namespace lumox::host::HostIdentity
