#pragma once

#include "platform/SingleInstanceLock.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>

namespace lumox::host
{
class MainHostWindow;

/**
    The host program: runs exactly one plug-in copy from its own folder, the 5.1 or the 7.1 one
    by the input count of the last run, inside its main window. One instance per user: a second
    start ends at once.
*/
class PluginHostApp : public juce::JUCEApplication
{
public:
    PluginHostApp();
    ~PluginHostApp() override;

    const juce::String getApplicationName() override;
    const juce::String getApplicationVersion() override;
    /** The program keeps its own per-user lock (see initialise), so JUCE's is not used. */
    bool moreThanOneInstanceAllowed() override { return true; }

    /** The start-up: lock, logger, properties, commands, the plug-in copy, the window, the
        splash screen, the window's set-up, and on a load error the error box and quit. Message
        thread. */
    void initialise (const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override;
    void anotherInstanceStarted (const juce::String&) override {}

    /** The loaded copy, or null when loading failed. Message thread. */
    juce::AudioPluginInstance* getPluginInstance() const { return m_plugin.get(); }

    /** The loaded copy's input count; 6 without a copy. Any thread. */
    int getPluginChannelCount() const { return m_pluginChannelCount; }

    /** Quits and starts the program again once this run has shut down, so that the new run
        loads the plug-in copy for the input count just saved. Message thread. */
    void restartApplication();

    /** Tells the user, once per run, that the settings cannot be written to their folder; the
        log gets the same line. Message thread. */
    void reportUnsavedSettings (const juce::String& reason);

    juce::ApplicationCommandManager& getCommandManager() { return *m_commandManager; }
    juce::ApplicationProperties& getProperties() { return *m_properties; }

    static constexpr const char* unsavedSettingsTitle = "Settings cannot be saved";
    static constexpr const char* unsavedSettingsText =
        "The program's settings (audio device, window, routing) cannot be saved in their folder; "
        "changes made in this run will be lost.";
    static constexpr const char* unreadableSettingsTitle = "Settings file unreadable";
    static constexpr const char* unreadableSettingsText =
        "The program's settings file cannot be read, so the program starts with its defaults "
        "(audio device, window, routing).";
    static constexpr const char* lockErrorText =
        "The program cannot start: its lock against a second start cannot be made.";

private:
    bool takeInstanceLock();
    /** Ends a start that did not get the lock: silently when another instance holds it, else
        with the reason in the log and an error box, and a failure exit status. */
    void endWithoutInstanceLock();
    void openLogger();
    void openProperties();
    /** Moves a settings file JUCE cannot read out of the way, so that it is not written over,
        and keeps the notice for tellUnreadableSettings. */
    void keepUnreadableSettingsAside();
    /** Tells the user, once the window is up, of a settings file kept aside. */
    void tellUnreadableSettings();
    juce::String loadPlugin();
    void showSplash();
    /** Says so when the properties file's folder cannot be made or written. */
    void checkSettingsFolder();

    std::unique_ptr<platform::SingleInstanceLock> m_instanceLock;
    std::unique_ptr<juce::FileLogger> m_logger;
    std::unique_ptr<juce::ApplicationProperties> m_properties;
    std::unique_ptr<juce::ApplicationCommandManager> m_commandManager;
    std::unique_ptr<juce::AudioPluginFormatManager> m_formatManager;
    std::unique_ptr<juce::AudioPluginInstance> m_plugin;
    std::unique_ptr<MainHostWindow> m_window;
    int m_pluginChannelCount = 6;
    bool m_unsavedSettingsReported = false;
    juce::String m_unreadableSettingsNotice;
};

} // namespace lumox::host
