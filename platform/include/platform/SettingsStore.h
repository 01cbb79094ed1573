#pragma once

#include "platform/SettingsFileFormat.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace lumox::platform
{

/**
    A small hierarchical settings store: keys hold named values, each value keeps its kind.

    There are two roots. The user root is writable and lives in
    ~/.config/LumoxSettings (JUCE's user application data folder); the machine root is read-only
    here and lives in /etc/xdg/LumoxSettings. When the environment variable LUMOX_SETTINGS_ROOT is
    set, the roots are $LUMOX_SETTINGS_ROOT/user and $LUMOX_SETTINGS_ROOT/machine instead. The
    variable is read on every access, so tests can switch folders at any time.

    Keys are backslash-separated paths such as "SOFTWARE\\ORVEX Audio\\Lumox2.0". Every
    component becomes one folder below the root, and the values of a key live in the file
    "values.xml" inside the key's folder. A key path is rejected (reads find nothing, writes
    fail) when a component is empty, ".", "..", begins with "values.xml" (the names of the
    values file and the files kept beside it) or contains a slash, so no key can reach outside
    its root: this also rules out absolute paths and leading or trailing backslashes. Key
    components are case-sensitive. Value names are never used as file names; any text is a
    valid value name, and names are compared ignoring case.

    File format of "values.xml" (UTF-8 XML):

        <LUMOX_SETTINGS version="1">
          <VALUE name="Install Folder" kind="string" data="L29wdC9sdW1veAA="/>
          <VALUE name="UsingCustomLocation" kind="dword" data="AQAAAA=="/>
        </LUMOX_SETTINGS>

    kind is "string", "dword" or "binary"; data is the value's bytes in standard base64 (for a
    string: its UTF-8 bytes and the terminating zero; for a dword: 4 bytes in the machine's byte
    order). SettingsFileFormat reads the file; a VALUE element without a name or data, with an
    unknown kind or with bad base64 is skipped.

    A values file that cannot be read (not a regular file, larger than
    SettingsFileFormat::maxFileSize, unreadable, or not in the form above) holds no values. In the
    user root it is kept aside as "values.xml.unreadable-N" (the first free N from 1), so that
    the next write neither reads nor loses it; the process log (JUCE's current logger) names both
    files. A machine-root file stays where it is and is reported once per process. Files are
    opened without blocking, so a named pipe in the way cannot hang the caller.

    A write reads the key's file, changes the one value and replaces the file atomically: it
    writes a sibling temporary file and flushes it to the disk, then renames it over the old
    one, so a crash or a power cut leaves either the old or the new file. All access is
    serialised by one process-wide mutex, and a write also holds a lock on the key's folder
    (flock) against writers in other processes, waiting at most a few seconds for it.
    Reads and writes touch the disk: never call them from the audio thread.
*/
class SettingsStore
{
public:
    enum class Root
    {
        user,
        machine
    };

    using Kind = SettingsFileFormat::Kind;

    struct Value
    {
        Kind kind = Kind::binary;
        juce::MemoryBlock data;
    };

    /** The value of that name under the key of the root; none when the key path is invalid, the
        key or value does not exist or the key's file is unreadable. Any thread but the audio
        thread. */
    static std::optional<Value> read (Root root, const juce::String& keyPath,
                                      const juce::String& valueName);

    /** Creates the key as needed and sets the value, replacing any value of that name. Returns
        false for the machine root, an invalid key path or when the file cannot be replaced; the
        old file then stays as it was, and so does an unreadable one that could not be kept
        aside. Any thread but the audio thread. */
    static bool write (Root root, const juce::String& keyPath, const juce::String& valueName,
                       const Value& value);

    /** The folder of the root, from LUMOX_SETTINGS_ROOT when set. Any thread. */
    static juce::File getRootFolder (Root root);

    /** The file that holds the key's values, or none when the key path is invalid. The file need
        not exist. Any thread. */
    static std::optional<juce::File> getKeyFile (Root root, const juce::String& keyPath);

    /** The name of the values file inside every key folder. */
    static constexpr const char* valuesFileName = "values.xml";

    /** The environment variable that moves both roots. */
    static constexpr const char* rootVariable = "LUMOX_SETTINGS_ROOT";
};

} // namespace lumox::platform
