#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace lumox
{

/**
    How the meter window asks the user for the CSV log's folder: the desktop's folder dialog,
    opened without a modal loop (plug-in hosts run none), and a notice when the chosen folder
    cannot take the log. Tests replace it to choose without a dialog. Message thread.
*/
class LogFolderChooser
{
public:
    LogFolderChooser() = default;
    /** Closes a dialog that is still open; its choice is then never delivered. */
    virtual ~LogFolderChooser();

    /** Opens the dialog titled "Select a location to save log..." at start; chosen runs later
        with the picked folder, and not at all when the user cancels. */
    virtual void chooseFolder (const juce::File& start,
                               std::function<void (const juce::File&)> chosen);

    /** Tells the user that the folder cannot take the log and the previous one is kept. */
    virtual void reportRefusedFolder (const juce::File& folder);

private:
    std::unique_ptr<juce::FileChooser> m_dialog;

    JUCE_DECLARE_NON_COPYABLE (LogFolderChooser)
};

} // namespace lumox
