/*
 * Asks the user through blocking JUCE windows, so each answer is the return value and the caller
 * simply carries on with it.
 */
#include "host/SettingsDialogs.h"

namespace lumox::host
{

void SettingsDialogs::showError (const juce::String& text)
{
    juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, "Error", text, "Ok");
}

juce::File SettingsDialogs::chooseFileToLoad (const juce::File& folder)
{
    juce::FileChooser chooser ("Please select preset file", folder, "*.ozr");
    // A cancelled chooser gives an empty File, which callers compare with juce::File().
    return chooser.browseForFileToOpen() ? chooser.getResult() : juce::File();
}

juce::File SettingsDialogs::chooseFileToSave (const juce::File& folder)
{
    juce::FileChooser chooser ("Please select preset file name", folder, "*.ozr");
    // The true makes the chooser itself ask before an existing file is picked.
    return chooser.browseForFileToSave (true) ? chooser.getResult() : juce::File();
}

bool SettingsDialogs::confirmOverwrite (const juce::File& file)
{
    // True only for the first button, "Overwrite".
    return juce::AlertWindow::showOkCancelBox (
        juce::MessageBoxIconType::WarningIcon, "File already exists",
        "There's already a file called: " + file.getFullPathName() +
            "\n\nAre you sure you want to overwrite it?",
        "Overwrite", "Cancel");
}

} // namespace lumox::host
