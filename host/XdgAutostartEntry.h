#pragma once

#include <juce_core/juce_core.h>

namespace lumox::host
{

/**
    Starting a program at login, as the desktop's autostart folder does it: an entry
    "<name>.desktop" in the user's autostart folder whose Exec line names the program, quoted so
    that spaces in its path survive.
*/
class XdgAutostartEntry
{
public:
    /** The entry for the application name; nothing is read or written yet. Any thread. */
    explicit XdgAutostartEntry (const juce::String& applicationName);

    /** Whether the entry exists and starts a program. Message thread. */
    bool isEnabled() const;

    /** Writes the entry for that executable. Message thread. */
    bool enable (const juce::File& executable) const;

    /** Removes the entry. Message thread. */
    bool disable() const;

    /** The entry's file: the autostart folder under XDG_CONFIG_HOME (else ~/.config). Any
        thread. */
    juce::File getFile() const;

    /** The Exec value for that executable: the path in double quotes, with the characters that
        the desktop entry format escapes inside quotes escaped and each "%" doubled. Any
        thread. */
    static juce::String quotedExec (const juce::File& executable);

private:
    juce::String m_name;
};

} // namespace lumox::host
