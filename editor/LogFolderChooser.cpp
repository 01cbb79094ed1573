/*
 * Asks for a log folder through JUCE's asynchronous dialog and reports a refused one in a native
 * message box. Neither call waits for the user: a choice arrives later through the callback, while
 * m_dialog keeps the dialog alive.
 */
#include "editor/LogFolderChooser.h"

namespace lumox
{

LogFolderChooser::~LogFolderChooser() = default;

void LogFolderChooser::chooseFolder (const juce::File& start,
                                     std::function<void (const juce::File&)> chosen)
{
    // Assigning the new dialog destroys one still open from an earlier call, whose callback is
    // then dropped.
    m_dialog = std::make_unique<juce::FileChooser> ("Select a location to save log...", start,
                                                    juce::String(), true);
    m_dialog->launchAsync (juce::FileBrowserComponent::openMode |
                               juce::FileBrowserComponent::canSelectDirectories,
                           [chosen = std::move (chosen)] (const juce::FileChooser& dialog)
                           {
                               const auto folder = dialog.getResult();
                               // A cancelled dialog yields an empty File, so it ends here.
                               if (folder != juce::File() && chosen)
                                   chosen (folder);
                           });
}

void LogFolderChooser::reportRefusedFolder (const juce::File& folder)
{
    // Not tied to the window: the notice may outlive it.
    juce::NativeMessageBox::showMessageBoxAsync (
        juce::MessageBoxIconType::WarningIcon, "Text Log Destination",
        "The log cannot be written to \"" + folder.getFullPathName() +
            "\". The previous folder is kept.");
}

} // namespace lumox
