#pragma once

// Points the settings store and the home folder (whose .config receives the process log) at a
// fresh temporary folder for the lifetime of the object, so tests never touch real settings.

#include "support/UniqueTempFolder.h"

#include <juce_core/juce_core.h>

#include <cstdlib>

namespace lumox::testing
{

class TempSettingsRoot
{
public:
    TempSettingsRoot()
        : m_root (makeUniqueTempFolder ("lumox-settings")),
          m_home (juce::SystemStats::getEnvironmentVariable ("HOME", {}))
    {
        m_root.createDirectory();
        configFolder().createDirectory();
        setenv ("LUMOX_SETTINGS_ROOT", m_root.getFullPathName().toRawUTF8(), 1);
        setenv ("HOME", m_root.getFullPathName().toRawUTF8(), 1);
    }

    ~TempSettingsRoot()
    {
        unsetenv ("LUMOX_SETTINGS_ROOT");
        setenv ("HOME", m_home.toRawUTF8(), 1);
        m_root.deleteRecursively();
    }

    juce::File root() const { return m_root; }
    juce::File configFolder() const { return m_root.getChildFile (".config"); }

private:
    juce::File m_root;
    juce::String m_home;
};

} // namespace lumox::testing
