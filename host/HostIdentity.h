#pragma once

#include "processor/base/MakerName.h"

#include <juce_core/juce_core.h>

namespace lumox::host
{

/** What the host program calls itself and where it finds its plug-in copy and its lock. */
namespace HostIdentity
{
/** The version the host answers to JUCE. */
inline const char* const version = "2.0.1.18";

/** The host's own settings key for the machine settings. */
inline const char* const productKey = "ORVEX Lumox2.0";

/** The running executable's file name up to its first "."; empty when it cannot be found.
    Any thread. */
juce::String getExecutableBaseName();

/** "ORVEX Lumox2_7.1" for more than six enabled inputs, else "ORVEX Lumox2_5.1". Any thread. */
juce::String getPluginBaseName (int enabledInputCount);

/** The "1" characters of the "audioDeviceInChans" attribute of a saved device state, 0 without
    a state. Any thread. */
int countEnabledInputs (const juce::XmlElement* deviceState);

/** The plug-in copy for that input count: in the running executable's folder, the base name
    with the platform's module suffix. Any thread. */
juce::File getPluginFile (int enabledInputCount);

/** The host's log file: in the user's log folder, under the maker's folder. Any thread. */
inline const char* const logFolderName = makerName;
inline const char* const logFileName = "OxLog_standalone.log";
juce::File getLogFile();

/** The per-user file that only one running host may lock. Any thread. */
juce::File getInstanceLockFile();
} // namespace HostIdentity

} // namespace lumox::host
