#pragma once

#include "host/SettingsFiles.h"

namespace lumox::host
{

/** The settings files' dialogs as JUCE's modal alert windows and file choosers. Message thread. */
class SettingsDialogs : public SettingsFiles::Dialogs
{
public:
    void showError (const juce::String& text) override;
    juce::File chooseFileToLoad (const juce::File& folder) override;
    juce::File chooseFileToSave (const juce::File& folder) override;
    bool confirmOverwrite (const juce::File& file) override;
};

} // namespace lumox::host
