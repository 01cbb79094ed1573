/*
 * Turns start at login on or off by writing or deleting one small desktop entry. No state is kept
 * besides the name: the path is worked out and the file looked at anew on each call, so changes
 * made outside the program are seen.
 */
#include "host/XdgAutostartEntry.h"

namespace lumox::host
{

XdgAutostartEntry::XdgAutostartEntry (const juce::String& applicationName)
    : m_name (applicationName)
{
}

juce::File XdgAutostartEntry::getFile() const
{
    const auto configHome = juce::SystemStats::getEnvironmentVariable ("XDG_CONFIG_HOME", {});
    // An unset or relative XDG_CONFIG_HOME falls back to the default folder.
    const juce::File folder = juce::File::isAbsolutePath (configHome) ? juce::File (configHome)
                                                                      : juce::File ("~/.config");
    return folder.getChildFile ("autostart").getChildFile (m_name + ".desktop");
}

bool XdgAutostartEntry::isEnabled() const
{
    juce::StringArray lines;
    // A missing file loads as an empty string and so counts as disabled. "Exec=" is 5 characters
    // long, so a line without a command does not count either.
    lines.addLines (getFile().loadFileAsString());
    for (const auto& line : lines)
        if (line.startsWith ("Exec=") && line.length() > 5)
            return true;
    return false;
}

juce::String XdgAutostartEntry::quotedExec (const juce::File& executable)
{
    juce::String quoted;
    // Two rounds of escaping: "$" becomes "\$" here and "\\$" below, and one backslash in the path
    // ends up as four.
    for (auto p = executable.getFullPathName().getCharPointer(); !p.isEmpty(); ++p)
    {
        const juce::juce_wchar c = *p;
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted << '\\';
        quoted << juce::String::charToString (c);
    }
    // The format's string escapes apply to the whole value after the quoting rules; a single
    // "%" would start a field code.
    return "\"" + quoted.replace ("\\", "\\\\").replace ("%", "%%") + "\"";
}

bool XdgAutostartEntry::enable (const juce::File& executable) const
{
    const auto file = getFile();
    // The result is not needed: without the folder the write below fails and gives false.
    file.getParentDirectory().createDirectory();
    juce::String text;
    text << "[Desktop Entry]\n"
         << "Type=Application\n"
         << "Name=" << m_name << "\n"
         << "Exec=" << quotedExec (executable) << "\n";
    return file.replaceWithText (text, false, false, "\n");
}

bool XdgAutostartEntry::disable() const
{
    // An entry that is already absent counts as success.
    return !getFile().exists() || getFile().deleteFile();
}

} // namespace lumox::host
