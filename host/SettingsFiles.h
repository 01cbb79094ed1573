#pragma once

#include "host/Vst2ProgramAccess.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace lumox::host
{

/**
    The host's settings files (".ozr", see OzrFile): the Load, Save and Save As commands, the
    file applied at start-up, and the settings-store values that remember where the files lie.

    A save writes a sibling file, checks every write and only then renames it over the old one,
    so a failed save keeps the old file. Files named by the settings store are read only when
    they are regular ".ozr" files of a size a program can have; nothing is ever created at the
    file-system root.

    Message thread.
*/
class SettingsFiles
{
public:
    /** The user's side of the commands: the file choosers and the error box. */
    class Dialogs
    {
    public:
        virtual ~Dialogs() = default;

        /** The "Error" box with that text; returns once dismissed. */
        virtual void showError (const juce::String& text) = 0;

        /** The chosen ".ozr" file to load, starting in the folder; none when cancelled. */
        virtual juce::File chooseFileToLoad (const juce::File& folder) = 0;

        /** The chosen name to save under (the chooser warns before overwriting it), starting in
            the folder; none when cancelled. */
        virtual juce::File chooseFileToSave (const juce::File& folder) = 0;

        /** Whether an existing file may be overwritten. */
        virtual bool confirmOverwrite (const juce::File& file) = 0;
    };

    static constexpr const char* settingsFolderValue = "SettingsFolder";
    static constexpr const char* settingsFileValue = "SettingsFile_0";
    static constexpr const char* tempSettingsFileValue = "TempSettingsFile_0";
    static constexpr const char* tempFileName = "_autoSave.ozr";
    static constexpr const char* openError = "Error opening file";
    static constexpr const char* saveError = "Error saving file";

    SettingsFiles (juce::AudioPluginInstance& plugin, Dialogs& dialogs);

    /** At start-up: settles the settings folder (the default one, created, when none is
        stored), then applies the current file when the temporary file holds the same bytes, or
        else the temporary file when it holds a program; creates the empty temporary file when
        it is missing. */
    void loadLastSettings();

    /** Command "Load...". */
    void loadSettingsWithChooser();

    /** Applies the file's program to the plug-in; on any failure says "Error opening file" and
        changes nothing. */
    bool loadSettingsFile (const juce::File& file);

    /** Command "Save": writes the current file, or asks for one as "Save As..." does when there
        is none. */
    bool saveSettings();

    /** Command "Save As...": ".ozr" is appended to a name without it. A failure says "Error
        saving file" once. */
    bool saveSettingsAs();

    /** "<documents>/ORVEX Audio/Lumox2_5.1", whichever copy is loaded. */
    static juce::File getDefaultFolder();

    /** The folder the choosers open in. */
    juce::File getSettingsFolder() const;

private:
    juce::File settleSettingsFolder();
    static juce::File storedFile (const char* value);
    static bool isUsableFolder (const juce::File& folder);
    static bool isReadableSettingsFile (const juce::File& file);
    static std::optional<juce::MemoryBlock> readWhole (const juce::File& file);
    bool apply (const juce::MemoryBlock& bytes);
    bool writeFile (const juce::File& file);
    void remember (const juce::File& file);

    Vst2ProgramAccess m_program;
    Dialogs& m_dialogs;
};

} // namespace lumox::host
