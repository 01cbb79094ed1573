#pragma once

#include "host/AudioDeviceWatch.h"
#include "host/AudioSettingsLookAndFeel.h"
#include "host/EditorWindowPlacement.h"
#include "host/GivenEditorSize.h"
#include "host/HostAudioDeviceManager.h"
#include "host/InputMatrixWindow.h"
#include "host/MenuBarLookAndFeel.h"
#include "host/OrvexAudioDeviceSelector.h"
#include "host/OrvexAudioProcessorPlayer.h"
#include "host/PrivateCommandLink.h"
#include "host/RoutingMatrix.h"
#include "host/SettingsDialogs.h"
#include "host/SettingsFiles.h"
#include "host/X11EventWake.h"
#include "platform/CommandKeyGrab.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace lumox::host
{
class PluginHostApp;
class OrvexMenuBarComponent;

/**
    The host's main window: a document window whose content is the plug-in's editor and whose
    only own control is its menu bar. It opens the audio device, feeds the plug-in through its
    player, and offers the host's commands in its menus and through their keys.
*/
class MainHostWindow : public juce::DocumentWindow,
                       public juce::MenuBarModel,
                       public juce::ApplicationCommandTarget
{
public:
    enum CommandIds
    {
        loadSettings = 0x30000,
        saveSettings = 0x30001,
        saveSettingsAs = 0x30002,
        showAudioSettingsCommand = 0x30200,
        aboutBox = 0x30300,
        enableLiveMode = 0x30400,
        showRoutingMatrix = 0x30500,
        escFullScreen = 0x31000,
        openOnSystemStartup = 0x31001,
    };

    /** The window titled with the application name, centred at 120 x 120, for a plug-in of that
        many channels; its keys go to the command manager. Message thread. */
    MainHostWindow (const juce::String& name, juce::ApplicationCommandManager& commands,
                    juce::PropertiesFile& properties, int pluginChannelCount);
    ~MainHostWindow() override;

    /** Brings the window up for the application's plug-in (or none). Message thread. */
    virtual void setup (PluginHostApp& application);

    /** 0 for a plain host, 4 for the one with its own menu bar. Message thread. */
    virtual int getHostStyle() const { return 0; }

    static constexpr const char* noDeviceTitle = "No audio device";
    static constexpr const char* noDeviceText =
        "No audio device could be opened, so the meter receives no sound.  Please select a "
        "device and verify that the correct channels are selected.";
    static constexpr const char* deviceStoppedTitle = "Audio device stopped";
    static constexpr const char* deviceStoppedText =
        "stopped, so the meter receives no sound.  Please select a device and verify that the "
        "correct channels are selected.";

    static constexpr const char* restartNotPossibleTitle = "The program cannot restart";
    static constexpr const char* restartNotPossibleText =
        "The enabled inputs call for the other plug-in copy, but the audio device settings "
        "cannot be saved, so a new start would load this copy again.  The program runs on with "
        "the copy it has; the settings file:";

    /** Asks JUCE to quit; nothing is saved. Answers true. Message thread. */
    bool saveAndQuit();

    /** Leaves full screen when the window is in it: the window manager's full screen at once,
        the window's bounds from before full screen once the window manager has let go, and the
        editor the size under the menu bar. Message thread. */
    void leaveFullScreen();

    /** Takes the keys of every registered command from the window before an embedded editor
        under the pointer can keep them. Message thread. */
    void grabCommandKeys();

    /** Runs the commands of the grabbed keys pressed since the last call. Message thread. */
    void deliverGrabbedKeys();

    /** JUCE learns the modifier keys only from the key and mouse events of its own windows: a
        modifier pressed over one of them and released over another toolkit's (the plug-in's
        editor, the key grab's connection) stays down for it, and the next key comes with it
        (Escape as Ctrl+Escape, which no dialog takes) until the mouse moves. While JUCE holds a
        modifier down and no X event waits for it, this sets its record to the modifiers held
        now; while it holds none, the X server is not asked. Message thread. */
    void followHeldModifiers();

    /** The audio settings dialog; the device state is stored as it closes, and written at once
        when saveNow is set. When the enabled inputs call for the other plug-in copy, the
        program restarts. Message thread. */
    void showAudioSettings (bool saveNow);

    /** The three flags that choose the ranges of enabled-input counts one plug-in copy serves;
        none here. Message thread. */
    virtual bool settingsRangeFlag1() const { return false; }
    virtual bool settingsRangeFlag2() const { return false; }
    virtual bool settingsRangeFlag4() const { return false; }

    /** Opens the "Channel Routing" window, or closes it when open. Message thread. */
    void toggleRoutingMatrix();
    void openRoutingMatrix();
    void closeRoutingMatrix();

    /** The routing window while open, else null. Message thread. */
    InputMatrixWindow* getRoutingWindow() const { return m_routingWindow.get(); }

    /** The sound card the window opens and feeds the plug-in from. Message thread. */
    juce::AudioDeviceManager& getDeviceManager() { return m_deviceManager; }

    /** Which device input feeds which plug-in channel. Message thread. */
    RoutingMatrix& getRoutingMatrix() { return m_routing; }

    /** The own menu bar, null before the host controls exist. Message thread. */
    OrvexMenuBarComponent* getOrvexMenuBar() const { return m_menuBar; }

    /** Whether the window is in its full-screen layout. Message thread. */
    bool isFullScreenFlagSet() const { return m_fullScreenFlag; }

    // MenuBarModel, ApplicationCommandTarget and window overrides: message thread.
    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex (int index, const juce::String& name) override;
    void menuItemSelected (int, int) override {}

    juce::ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& commands) override;
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override;
    bool perform (const InvocationInfo& info) override;

    void closeButtonPressed() override;
    void moved() override;
    void resized() override;

protected:
    /** The window's own settings-menu entries; none here. Message thread. */
    virtual bool addSettingsMenuItems (juce::PopupMenu&, juce::ApplicationCommandManager&)
    {
        return false;
    }

    /** Covers the display with the window (on) or not, and shows the menu bar's full-screen
        buttons while on. Message thread. */
    void applyFullScreen (bool on);
    void setFullScreenFlag (bool value) { m_fullScreenFlag = value; }

    /** Enters full screen when the window manager maximised the window or made it full screen
        on its own (its title bar's maximise box). Message thread. */
    void followWindowManagerState();

    /** Once the window manager has told the extents of the window's frame: moves the window, as
        little as needed, so that it lies on its display with the frame. Once per window; nothing
        in full screen. Message thread. */
    void placeOnDisplayOnceFramed();

    /** The size sync's part while the window decides the editor's size (in full screen, and on
        the way back from it until the editor has the windowed size): gives the editor the size
        under the menu bar again when its native window lost it. Answers whether the window
        decides the size now, so that it does not follow the size the editor reports. Message
        thread. */
    bool giveEditorItsSize (juce::Point<int> reported);

    /** Whether the window with its native frame fits the display that holds its centre.
        Message thread. */
    bool fitsOnScreen() const;

    /** The size the window may take on its display: the wanted size, narrowed to fit the
        display with the frame and the menu bar where it is larger. A window of a new size is
        placed wholly on its display, title bar included; one that keeps its size stays where
        it is. Message thread. */
    juce::Rectangle<int> fittedBounds (int width, int height) const;

    /** The bounds moved, as little as needed, so that the window with its frame lies on the
        display that holds their centre. Message thread. */
    juce::Rectangle<int> placedOnDisplay (juce::Rectangle<int> bounds) const;

    /** Offers or withdraws the native maximise box. Message thread. */
    void setMaximiseButtonEnabled (bool enabled);

    /** The editor inside, named "MainEditorWindow", the window's content; applies the last
        settings file and loads the saved window position. Message thread. */
    void embedEditor();

    /** The bounds stored in "mainWindowPos", after its "fs" prefix when there is one. Message
        thread. */
    juce::Rectangle<int> readSavedWindowBounds() const;

    PluginHostApp* m_application = nullptr;
    PrivateCommandLink m_commands{nullptr};
    bool m_useMenuBarComponent = false;

private:
    juce::String createHostControls (juce::AudioPluginInstance& plugin);
    juce::String initialiseAudioDevice (juce::AudioPluginInstance& plugin);
    /** Whether the saved state's device type offers the saved input and output devices. */
    bool savedDeviceIsThere (const juce::XmlElement* saved);
    /** JACK when a server runs, else ALSA. */
    juce::String fallbackDeviceType();
    bool savedInputDeviceIsMissing();
    /** The warning, at set-up, that no device could be opened. */
    void tellNoDevice (const juce::String& error);
    /** Tells of a device that stopped on its own, then offers the audio settings. */
    void audioDeviceStopped (const juce::String& deviceName);
    void audioSettingsClosed (bool saveNow);
    /** Answers whether a state was stored. */
    bool storeDeviceState (bool restarting);
    /** Says why the program runs on with the copy it has. */
    void tellRestartNotPossible();
    void restoreSavedWindowPosition();
    void enterFullScreen();
    /** Whether the window manager keeps the window maximised or full screen now. */
    bool isMaximisedByWindowManager() const;
    /** The window's bounds as JUCE's window-state text gives them, with the bounds from before
        full screen while the window is in it. */
    juce::String getWindowStateText();
    juce::Rectangle<int> getContentArea();
    void toggleOpenOnStartup();
    bool isRunAtStartupSet() const;
    void showAbout();
    void finishLeavingFullScreen (int checksLeft);
    juce::Rectangle<int> displayAreaAt (juce::Point<int> point) const;
    juce::BorderSize<int> frameBorders() const;

    juce::ApplicationCommandManager& m_commandManager;
    juce::PropertiesFile& m_properties;
    HostAudioDeviceManager m_deviceManager;
    RoutingMatrix m_routing;
    OrvexAudioProcessorPlayer m_player;
    std::unique_ptr<MenuBarLookAndFeel> m_menuBarLookAndFeel;
    std::unique_ptr<AudioSettingsLookAndFeel> m_settingsLookAndFeel;
    std::unique_ptr<OrvexAudioDeviceSelector> m_settingsSelector; // after its look-and-feel
    juce::Component::SafePointer<juce::DialogWindow> m_settingsDialog;
    std::unique_ptr<InputMatrixWindow> m_routingWindow;
    OrvexMenuBarComponent* m_menuBar = nullptr; // owned by the document window
    std::unique_ptr<platform::CommandKeyGrab> m_keyGrab;
    SettingsDialogs m_settingsDialogs;
    std::unique_ptr<SettingsFiles> m_settingsFiles;           // with a plug-in only
    std::unique_ptr<EditorWindowPlacement> m_editorPlacement; // with an editor only
    std::unique_ptr<AudioDeviceWatch> m_deviceWatch;          // with a plug-in only
    bool m_playerAttached = false;
    bool m_fullScreenFlag = false;
    bool m_maximiseAllowed = true;
    bool m_leavingFullScreen = false;
    bool m_frameKnown = false;
    // Where the window goes back to from full screen: its last bounds before it.
    juce::Rectangle<int> m_windowedBounds;
    GivenEditorSize m_givenEditorSize;
    X11EventWake m_eventWake{*this};

    // How long leaving full screen waits for the window manager at most: 5 s.
    static constexpr int fullScreenEndCheckMs = 10, fullScreenEndChecks = 500;
};

} // namespace lumox::host
