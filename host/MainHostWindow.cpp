#include "host/MainHostWindow.h"

#include "host/ChannelRangeList.h"
#include "host/HostIdentity.h"
#include "host/HostPropertyKeys.h"
#include "host/JackAudioDevice.h"
#include "host/OrvexAudioDeviceSelector.h"
#include "host/OrvexMenuBarComponent.h"
#include "host/PluginHostApp.h"
#include "host/XdgAutostartEntry.h"
#include "platform/ModuleInfo.h"
#include "platform/WindowManagerHints.h"
#include "processor/base/StandaloneWrapperProtocol.h"
#include "widgets/gl/QueuedEventWake.h"

namespace lumox::host
{

namespace Protocol = StandaloneWrapperProtocol;

namespace
{
juce::ModifierKeys modifiersOf (const platform::CommandKeyGrab::Key& key)
{
    return juce::ModifierKeys ((key.ctrl ? juce::ModifierKeys::ctrlModifier : 0) |
                               (key.shift ? juce::ModifierKeys::shiftModifier : 0) |
                               (key.alt ? juce::ModifierKeys::altModifier : 0));
}
} // namespace

MainHostWindow::MainHostWindow (const juce::String& name, juce::ApplicationCommandManager& commands,
                                juce::PropertiesFile& properties, int pluginChannelCount)
    : juce::DocumentWindow (name, juce::Colours::lightgrey, juce::DocumentWindow::allButtons),
      m_commandManager (commands), m_properties (properties), m_routing (pluginChannelCount),
      m_player (pluginChannelCount, &m_routing)
{
    // No resizer of its own; the native frame stays resizable because X window managers
    // maximise (JUCE's full screen under a native title bar) only windows whose size hints
    // allow it. The size sync gives the window the editor's size back at once.
    setResizable (true, false);
    centreWithSize (120, 120);
    // Before the window is shown: JUCE replaces the window for it (and shows the new one), and
    // a window shown and replaced at once is a flash on screen and a stale id for a tool that
    // found it.
    setUsingNativeTitleBar (true);
    setVisible (true);
    addKeyListener (m_commandManager.getKeyMappings());
    // The message thread keeps its normal priority: the audio runs on the device's own thread.
}

MainHostWindow::~MainHostWindow()
{
    delete m_settingsDialog.getComponent(); // it shows the selector and look-and-feel below
    m_deviceWatch.reset();
    m_editorPlacement.reset();
    closeRoutingMatrix();
    if (m_menuBar != nullptr)
        m_menuBar->replaceModel (nullptr);
    if (m_playerAttached)
        m_deviceManager.removeAudioCallback (&m_player);
    m_player.setProcessor (nullptr);
    m_menuBar = nullptr;
    setMenuBar (nullptr); // deletes the menu bar component
    m_properties.setValue (HostPropertyKeys::mainWindowPos, getWindowStateText());
    clearContentComponent();
    setLookAndFeel (nullptr);
}

void MainHostWindow::setup (PluginHostApp& application)
{
    m_application = &application;
    auto* plugin = application.getPluginInstance();
    // Without a plug-in no device was opened, so a saved device is not compared against it:
    // the settings dialog would store the empty state over the saved device and input count.
    if (plugin == nullptr)
        return;

    m_commands = PrivateCommandLink (plugin);
    if (m_commands.send (Protocol::hostCmdHostIsStandalone) == -1)
    {
        saveAndQuit();
        return;
    }
    const auto deviceError = createHostControls (*plugin);
    const bool savedDeviceMissing = savedInputDeviceIsMissing();
    bool showSettings = savedDeviceMissing;
    embedEditor();
    if (deviceError.isNotEmpty())
    {
        DBG ("There was an error creating the audio device (see below) - displaying audio "
             "settings");
        DBG (deviceError);
        showSettings = true;
    }
    // JUCE gives no error text when there is no device at all: the meter would stay silent.
    if (m_deviceManager.getCurrentAudioDevice() == nullptr)
    {
        if (!savedDeviceMissing)
            tellNoDevice (deviceError);
        showSettings = true;
    }
    m_deviceWatch = std::make_unique<AudioDeviceWatch> (
        m_deviceManager, [this] { return m_player.getBlockCount(); },
        [this] (const juce::String& name) { audioDeviceStopped (name); });
    if (showSettings)
        showAudioSettings (true);
}

void MainHostWindow::tellNoDevice (const juce::String& error)
{
    const auto text = juce::String (noDeviceText) + (error.isNotEmpty() ? "\n" + error : "");
    juce::Logger::writeToLog (text);
    juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, noDeviceTitle, text,
                                       "OK", this);
}

void MainHostWindow::audioDeviceStopped (const juce::String& deviceName)
{
    const auto text = "The audio device \"" + deviceName + "\" " + deviceStoppedText;
    juce::Logger::writeToLog (text);
    // Told without a nested loop: the device may stop while a dialog of the window is open.
    const juce::Component::SafePointer<MainHostWindow> window (this);
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            deviceStoppedTitle, text, "OK", this,
                                            juce::ModalCallbackFunction::create (
                                                [window] (int)
                                                {
                                                    if (window != nullptr)
                                                        window->showAudioSettings (false);
                                                }));
}

juce::String MainHostWindow::createHostControls (juce::AudioPluginInstance& plugin)
{
    if (getHostStyle() != 4)
        return {};
    if (m_useMenuBarComponent)
    {
        // The height comes with the model; the component is then replaced by the own one.
        setMenuBar (this, OrvexMenuBarComponent::height);
        m_menuBar = new OrvexMenuBarComponent (*this);
        juce::DocumentWindow::setMenuBarComponent (m_menuBar);
    }
    else
        setMenuBar (this, OrvexMenuBarComponent::height);
    m_menuBarLookAndFeel = std::make_unique<MenuBarLookAndFeel>();
    setLookAndFeel (m_menuBarLookAndFeel.get());
    return initialiseAudioDevice (plugin);
}

juce::String MainHostWindow::initialiseAudioDevice (juce::AudioPluginInstance& plugin)
{
    const auto saved = m_properties.getXmlValue ("audioDeviceState");
    // The saved device when it is there; else JACK when a server runs, else ALSA.
    const auto type = savedDeviceIsThere (saved.get()) ? saved->getStringAttribute ("deviceType")
                                                       : fallbackDeviceType();
    m_deviceManager.setCurrentAudioDeviceType (type, false);
    std::unique_ptr<juce::XmlElement> state;
    if (saved != nullptr)
    {
        state = std::make_unique<juce::XmlElement> (*saved);
        state->setAttribute ("deviceType", type);
    }
    const auto error = m_deviceManager.initialise (256, 256, state.get(), true, {});
    // In force from the first block the plug-in gets, whether the routing window opens or not.
    RoutingEditor (m_routing, InputMatrixComponent::enabledInputs (m_deviceManager).size(),
                   m_routing.getChannelCount())
        .restoreSavedRouting (m_properties);
    m_player.setProcessor (&plugin);
    m_deviceManager.addAudioCallback (&m_player);
    m_playerAttached = true;
    return error;
}

bool MainHostWindow::savedDeviceIsThere (const juce::XmlElement* saved)
{
    if (saved == nullptr)
        return false;
    const auto typeName = saved->getStringAttribute ("deviceType");
    for (auto* type : m_deviceManager.getAvailableDeviceTypes())
    {
        if (type->getTypeName() != typeName)
            continue;
        const auto input = saved->getStringAttribute ("audioInputDeviceName");
        const auto output = saved->getStringAttribute ("audioOutputDeviceName");
        return (input.isEmpty() || type->getDeviceNames (true).contains (input)) &&
               (output.isEmpty() || type->getDeviceNames (false).contains (output)) &&
               (input.isNotEmpty() || output.isNotEmpty());
    }
    return false;
}

juce::String MainHostWindow::fallbackDeviceType()
{
    // The manager scanned every type when it listed them.
    for (auto* type : m_deviceManager.getAvailableDeviceTypes())
        if (type->getTypeName() == JackAudioDevice::typeName &&
            !type->getDeviceNames (false).isEmpty())
            return JackAudioDevice::typeName;
    return "ALSA";
}

bool MainHostWindow::savedInputDeviceIsMissing()
{
    const auto saved = m_properties.getXmlValue ("audioDeviceState");
    if (saved == nullptr)
        return false;
    const auto current = m_deviceManager.getAudioDeviceSetup().inputDeviceName;
    if (saved->getStringAttribute ("audioInputDeviceName") == current)
        return false;
    DBG ("The previously selected audio device is not available - displaying audio settings");
    juce::AlertWindow::showMessageBox (
        juce::MessageBoxIconType::WarningIcon, "Previously selected device unavailable",
        "The audio device you previously had selected is no longer available.  Please select a "
        "new device and verify that the correct channels are selected.",
        "OK", this);
    return true;
}

void MainHostWindow::showAudioSettings (bool saveNow)
{
    if (m_settingsDialog != nullptr)
    {
        m_settingsDialog->toFront (true);
        return;
    }
    // Devices come and go (a JACK server starts or ends): the dialog offers those there now.
    AudioDeviceWatch::rescanDevices (m_deviceManager);
    m_settingsSelector = std::make_unique<OrvexAudioDeviceSelector> (m_deviceManager, 256, 256);
    auto& selector = *m_settingsSelector;
    for (const auto& range : ChannelRangeList::rangesForFlags (
             settingsRangeFlag1(), settingsRangeFlag2(), settingsRangeFlag4()))
        selector.addChannelRange (range.first, range.last);
    const auto saved = m_properties.getXmlValue ("audioDeviceState");
    selector.setStartInputCount (HostIdentity::countEnabledInputs (saved.get()));
    m_settingsLookAndFeel = std::make_unique<AudioSettingsLookAndFeel>();
    selector.setLookAndFeel (m_settingsLookAndFeel.get());
    selector.setSize (500, 610);

    juce::DialogWindow::LaunchOptions options;
    options.content.setNonOwned (&selector);
    options.dialogTitle = "Audio Settings";
    options.dialogBackgroundColour = juce::Colour (20, 20, 20);
    options.componentToCentreAround = this;
    options.escapeKeyTriggersCloseButton = true;
    options.useNativeTitleBar = false;
    options.resizable = false;
    auto* dialog = options.create();
    if (dialog == nullptr)
        return;
    dialog->setLookAndFeel (m_settingsLookAndFeel.get());
    m_settingsDialog = dialog;
    // Modal without a nested event loop: JUCE's Linux loop can sleep through a quit that was
    // asked for inside one, and the restart as the dialog closes would then never happen.
    const juce::Component::SafePointer<MainHostWindow> window (this);
    dialog->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [window, saveNow] (int)
                                 {
                                     if (window != nullptr)
                                         window->audioSettingsClosed (saveNow);
                                 }),
                             true);
}

void MainHostWindow::audioSettingsClosed (bool saveNow)
{
    const bool restart = m_settingsSelector->hasInputRangeChanged();
    // Nothing of the dialog outlives it: the selector's level measurement on the audio thread,
    // and its panel, which would rebuild on every device change.
    delete m_settingsDialog.getComponent();
    m_settingsSelector.reset();
    const bool stored = storeDeviceState (restart);
    if (saveNow)
        m_properties.setNeedsToBeSaved (true);
    const bool saved = m_properties.saveIfNeeded();
    if (!restart)
    {
        if (!saved && m_application != nullptr)
            m_application->reportUnsavedSettings ({});
        return;
    }
    // The next run chooses its copy by the saved inputs: without them it would load this one
    // again.
    if (!stored || !saved)
    {
        tellRestartNotPossible();
        return;
    }
    if (m_application != nullptr)
        m_application->restartApplication();
}

void MainHostWindow::tellRestartNotPossible()
{
    const auto text =
        juce::String (restartNotPossibleText) + "\n" + m_properties.getFile().getFullPathName();
    juce::Logger::writeToLog (text);
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            restartNotPossibleTitle, text, "OK", this);
}

bool MainHostWindow::storeDeviceState (bool restarting)
{
    auto setup = m_deviceManager.getAudioDeviceSetup();
    auto* device = m_deviceManager.getCurrentAudioDevice();
    // The next start chooses its plug-in copy by the saved inputs, which JUCE leaves out while
    // the device's default inputs are on; a restart would then load the same copy again.
    if (restarting && device != nullptr && setup.useDefaultInputChannels)
    {
        setup.useDefaultInputChannels = false;
        setup.inputChannels = device->getActiveInputChannels();
        m_deviceManager.setAudioDeviceSetup (setup, true);
    }
    auto state = m_deviceManager.createStateXml();
    if (state == nullptr)
        return false;
    device = m_deviceManager.getCurrentAudioDevice();
    if (!state->hasAttribute ("audioDeviceInChans") && device != nullptr)
        state->setAttribute ("audioDeviceInChans", device->getActiveInputChannels().toString (2));
    m_properties.setValue ("audioDeviceState", state.get());
    return true;
}

//==============================================================================
void MainHostWindow::toggleRoutingMatrix()
{
    if (m_routingWindow != nullptr)
        m_routingWindow->getMatrixComponent().cancel();
    else
        openRoutingMatrix();
}

void MainHostWindow::openRoutingMatrix()
{
    if (m_routingWindow != nullptr)
        return;
    // The window is closed from inside its own buttons' clicks: deleted once they return.
    juce::Component::SafePointer<MainHostWindow> self (this);
    m_routingWindow =
        std::make_unique<InputMatrixWindow> (m_deviceManager, m_routing, m_properties,
                                             [self]
                                             {
                                                 juce::MessageManager::callAsync (
                                                     [self]
                                                     {
                                                         if (self != nullptr)
                                                             self->closeRoutingMatrix();
                                                     });
                                             });
}

void MainHostWindow::closeRoutingMatrix()
{
    m_routingWindow.reset();
}

void MainHostWindow::embedEditor()
{
    auto* plugin = m_application != nullptr ? m_application->getPluginInstance() : nullptr;
    if (plugin == nullptr)
        return;
    if (auto* editor = plugin->createEditorIfNeeded())
    {
        editor->setName ("MainEditorWindow");
        // The window takes its size from the editor in the size sync, where a 0 x 0 editor is
        // ignored and the limits apply; following the content's own changes would skip both.
        setContentOwned (editor, false);
        setContentComponentSize (juce::jmax (1, editor->getWidth()),
                                 juce::jmax (1, editor->getHeight()));
        // Grown from the small window centred at construction: kept on the display.
        setBounds (placedOnDisplay (getBounds()));
        m_editorPlacement = std::make_unique<EditorWindowPlacement> (*this);
    }
    m_settingsFiles = std::make_unique<SettingsFiles> (*plugin, m_settingsDialogs);
    m_settingsFiles->loadLastSettings();
    restoreSavedWindowPosition();
}

juce::Rectangle<int> MainHostWindow::readSavedWindowBounds() const
{
    juce::StringArray tokens;
    tokens.addTokens (m_properties.getValue (HostPropertyKeys::mainWindowPos), " \t\r\n", {});
    tokens.removeEmptyStrings();
    const int first = tokens.size() > 0 && tokens[0].startsWith ("fs") ? 1 : 0;
    return {tokens[first].getIntValue(), tokens[first + 1].getIntValue(),
            tokens[first + 2].getIntValue(), tokens[first + 3].getIntValue()};
}

void MainHostWindow::restoreSavedWindowPosition()
{
    juce::StringArray tokens;
    tokens.addTokens (m_properties.getValue (HostPropertyKeys::mainWindowPos), false);
    tokens.removeEmptyStrings();
    const bool fullScreen = tokens[0].startsWithIgnoreCase ("fs");
    // JUCE restores the bounds; the full screen is the window's own. JUCE's full screen under a
    // native title bar is the window manager's maximised state, asked for over JUCE's X
    // connection, and would race with the window manager hints of the window's full screen,
    // which go over another one.
    if (fullScreen)
        tokens.remove (0);
    // A text JUCE cannot restore leaves the window at the editor's size, centred as made.
    if (!restoreWindowStateFromString (tokens.joinIntoString (" ")))
        return;
    // The saved bounds are the window's own, without its frame. JUCE's restore takes the saved
    // frame off them once more when the window manager tells the frame's extents in the middle
    // of it (a window shown moments before): the window would come back smaller by its frame.
    const auto saved = readSavedWindowBounds();
    if (!fullScreen)
    {
        // Saved on another display, or on a larger one: brought onto the display it is on.
        if (const auto placed = placedOnDisplay (saved); placed != getBounds())
            setBounds (placed);
        return;
    }
    const auto area = displayAreaAt (saved.getCentre());
    if (area.getWidth() >= saved.getWidth() && area.getHeight() >= saved.getHeight())
    {
        m_windowedBounds = placedOnDisplay (saved);
        enterFullScreen();
        return;
    }
    // A smaller display than the saved one: a window of the saved size instead.
    setBounds (20, 20, saved.getWidth(), saved.getHeight());
}

void MainHostWindow::grabCommandKeys()
{
    auto* peer = getPeer();
    if (peer == nullptr)
        return;
    m_keyGrab = std::make_unique<platform::CommandKeyGrab> (peer->getNativeHandle());
    auto* mappings = m_commandManager.getKeyMappings();
    for (int i = 0; i < m_commandManager.getNumCommands(); ++i)
    {
        const auto id = m_commandManager.getCommandForIndex (i)->commandID;
        for (const auto& key : mappings->getKeyPressesAssignedToCommand (id))
        {
            const auto modifiers = key.getModifiers();
            m_keyGrab->add ({platform::CommandKeyGrab::keySymbolOf (key.getKeyCode()),
                             modifiers.isCtrlDown(), modifiers.isShiftDown(),
                             modifiers.isAltDown()});
        }
    }
}

void MainHostWindow::deliverGrabbedKeys()
{
    if (m_keyGrab == nullptr)
        return;
    for (const auto& key : m_keyGrab->takePressed())
    {
        const bool escape = key.keySymbol == platform::CommandKeyGrab::keySymbolOf (0x1b);
        const int code = escape ? juce::KeyPress::escapeKey : (int)key.keySymbol;
        // Straight to this window's commands: JUCE's own lookup of a target follows its idea
        // of the focused window, which is empty for a moment after a dialog closes, and the
        // key would then be dropped.
        const juce::KeyPress press (code, modifiersOf (key), 0);
        InvocationInfo info (m_commandManager.getKeyMappings()->findCommandForKeyPress (press));
        if (info.commandID == 0)
            continue;
        info.invocationMethod = InvocationInfo::fromKeyPress;
        info.keyPress = press;
        info.originatingComponent = this;
        invoke (info, true);
    }
}

void MainHostWindow::followHeldModifiers()
{
    auto& tracked = juce::ModifierKeys::currentModifiers;
    if (m_keyGrab == nullptr || !tracked.isAnyModifierKeyDown())
        return;
    const auto held = modifiersOf (m_keyGrab->heldModifiers());
    // Asked after the server's answer, so that an event from before that state (a chord typed
    // fast) is seen waiting: JUCE has still to handle it, and its record then stays.
    if (hasWaitingEvents())
        return;
    tracked = tracked.withOnlyMouseButtons().withFlags (held.getRawFlags());
}

bool MainHostWindow::saveAndQuit()
{
    juce::JUCEApplication::quit();
    return true;
}

void MainHostWindow::closeButtonPressed()
{
    saveAndQuit();
}

void MainHostWindow::enterFullScreen()
{
    m_fullScreenFlag = true;
    m_givenEditorSize.stop();
    applyFullScreen (true);
}

void MainHostWindow::leaveFullScreen()
{
    if (!m_fullScreenFlag || m_leavingFullScreen)
        return;
    // Out of the window manager's full screen, and out of the maximised state that its title
    // bar's maximise box may have left under it, first: bounds set before the window manager has
    // let go would be lost.
    m_leavingFullScreen = true;
    m_fullScreenFlag = false;
    m_givenEditorSize.stop();
    applyFullScreen (false);
    if (auto* peer = getPeer())
        platform::WindowManagerHints::setMaximised (peer->getNativeHandle(), false);
    finishLeavingFullScreen (fullScreenEndChecks);
}

void MainHostWindow::finishLeavingFullScreen (int checksLeft)
{
    if (checksLeft > 0 && isMaximisedByWindowManager())
    {
        juce::Timer::callAfterDelay (
            fullScreenEndCheckMs,
            [window = juce::Component::SafePointer<MainHostWindow> (this), checksLeft]
            {
                if (window != nullptr)
                    window->finishLeavingFullScreen (checksLeft - 1);
            });
        return;
    }
    m_leavingFullScreen = false;
    m_windowedBounds = placedOnDisplay (m_windowedBounds);
    setBounds (m_windowedBounds);
    // The plug-in learns of the size later, through its own event loop: until it has it, the
    // window keeps its bounds and does not follow the size the editor still reports.
    const auto area = getContentArea();
    m_givenEditorSize.start ({area.getWidth(), area.getHeight()}, false);
}

bool MainHostWindow::isMaximisedByWindowManager() const
{
    auto* peer = getPeer();
    if (peer == nullptr)
        return false;
    const auto states = platform::WindowManagerHints::readStates (peer->getNativeHandle());
    return states.fullScreen || states.maximised;
}

void MainHostWindow::placeOnDisplayOnceFramed()
{
    if (m_frameKnown || frameBorders().isEmpty())
        return;
    m_frameKnown = true;
    // Placed before the window manager told the extents of its frame, the window may reach past
    // the display by the frame. In full screen the window manager places it; leaving full screen
    // places it again.
    if (m_fullScreenFlag || m_leavingFullScreen || isMinimised())
        return;
    if (const auto placed = placedOnDisplay (getBounds()); placed != getBounds())
        setBounds (placed);
}

void MainHostWindow::followWindowManagerState()
{
    if (m_useMenuBarComponent && !m_fullScreenFlag && !m_leavingFullScreen &&
        isMaximisedByWindowManager())
        enterFullScreen();
}

bool MainHostWindow::giveEditorItsSize (juce::Point<int> reported)
{
    if (m_leavingFullScreen)
        return true; // the window manager is letting go of the window
    const auto area = getContentArea();
    if (m_fullScreenFlag)
        m_givenEditorSize.start ({area.getWidth(), area.getHeight()}, true);
    const auto nativeWindow = m_editorPlacement != nullptr
                                  ? m_editorPlacement->getEditorWindowSize()
                                  : juce::Point<int>();
    switch (m_givenEditorSize.next (reported, nativeWindow))
    {
    case GivenEditorSize::Step::give:
        // JUCE resizes the plug-in's window with its own; the window is resized here as well,
        // for an editor whose native window JUCE did not know yet.
        if (auto* content = getContentComponent())
            content->setBounds (area);
        if (m_editorPlacement != nullptr)
            m_editorPlacement->giveContentSize();
        return true;
    case GivenEditorSize::Step::wait:
        return true;
    case GivenEditorSize::Step::none:
    case GivenEditorSize::Step::taken:
    case GivenEditorSize::Step::leftAlone:
        break;
    }
    return m_fullScreenFlag;
}

juce::Rectangle<int> MainHostWindow::getContentArea()
{
    return getContentComponentBorder().subtractedFrom (getLocalBounds());
}

juce::String MainHostWindow::getWindowStateText()
{
    const auto state = getWindowStateAsString();
    if (!m_fullScreenFlag && !m_leavingFullScreen)
        return state;
    // JUCE's text after the bounds: the frame's extents.
    const auto frame = state.fromFirstOccurrenceOf (" frame", true, false);
    return (m_fullScreenFlag ? "fs " : "") + m_windowedBounds.toString() + frame;
}

void MainHostWindow::applyFullScreen (bool on)
{
    // JUCE's full screen under a native title bar is the window manager's maximised state; the
    // window manager's full-screen state covers the title bar and panels too. Bounds set here
    // would take the native window out of either.
    if (auto* peer = getPeer())
        platform::WindowManagerHints::setFullScreen (peer->getNativeHandle(), on);
    if (m_menuBar != nullptr)
        m_menuBar->setFullScreenButtonsVisible (on);
}

juce::Rectangle<int> MainHostWindow::displayAreaAt (juce::Point<int> point) const
{
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForPoint (point);
    return display != nullptr ? display->totalArea : juce::Rectangle<int>();
}

juce::BorderSize<int> MainHostWindow::frameBorders() const
{
    if (auto* peer = getPeer())
        if (const auto frame = peer->getFrameSizeIfPresent())
            return *frame;
    return {};
}

bool MainHostWindow::fitsOnScreen() const
{
    const auto area = displayAreaAt (getScreenBounds().getCentre());
    const auto frame = frameBorders();
    return area.getWidth() >= getWidth() + frame.getLeftAndRight() &&
           area.getHeight() >= getHeight() + frame.getTopAndBottom();
}

juce::Rectangle<int> MainHostWindow::fittedBounds (int width, int height) const
{
    const auto area = displayAreaAt (getScreenBounds().getCentre());
    const auto frame = frameBorders();
    const int menuBar = m_menuBar != nullptr ? m_menuBar->getHeight() : 0;
    if (width + frame.getLeftAndRight() <= area.getWidth() &&
        height + frame.getTopAndBottom() <= area.getHeight())
    {
        // Where the user put the window it stays; a new size is placed on the display.
        if (width == getWidth() && height == getHeight())
            return getBounds();
        return placedOnDisplay (getBounds().withSize (width, height));
    }
    const int w = width > area.getWidth() - frame.getLeftAndRight()
                      ? area.getWidth() - frame.getLeftAndRight()
                      : width;
    const int h = height > area.getHeight() - frame.getTopAndBottom()
                      ? area.getHeight() - frame.getTopAndBottom() - menuBar
                      : height;
    // Pulled to the display's top-left corner with the frame inside the display.
    return {area.getX() + frame.getLeft(), area.getY() + frame.getTop(), w, h};
}

juce::Rectangle<int> MainHostWindow::placedOnDisplay (juce::Rectangle<int> bounds) const
{
    const auto area = displayAreaAt (bounds.getCentre());
    const auto frame = frameBorders();
    return frame.subtractedFrom (frame.addedTo (bounds).constrainedWithin (area));
}

void MainHostWindow::setMaximiseButtonEnabled (bool enabled)
{
    if (auto* peer = getPeer())
        platform::WindowManagerHints::setMaximiseBox (peer->getNativeHandle(), enabled);
}

void MainHostWindow::moved()
{
    juce::DocumentWindow::moved();
    // A full-screen window covers its display; the window manager would also end full screen
    // for a window without the maximise action.
    if (m_application == nullptr || m_application->getPluginInstance() == nullptr ||
        m_fullScreenFlag || m_leavingFullScreen)
        return;
    // Only a plain move is taken here: the window manager's maximise moves and resizes the
    // window, and the resize that follows tells of it.
    if (getWidth() == m_windowedBounds.getWidth() && getHeight() == m_windowedBounds.getHeight() &&
        !isMaximisedByWindowManager())
        m_windowedBounds = getBounds();
    const bool fits = fitsOnScreen();
    if (fits == m_maximiseAllowed)
        return;
    setMaximiseButtonEnabled (fits);
    m_maximiseAllowed = fits;
}

void MainHostWindow::resized()
{
    juce::DocumentWindow::resized();
    if (m_editorPlacement != nullptr)
        m_editorPlacement->update();
    // In full screen, and while leaving it, the window manager decides the window's bounds.
    if (m_fullScreenFlag || m_leavingFullScreen)
        return;
    followWindowManagerState();
    if (m_fullScreenFlag || isMinimised())
        return;
    m_windowedBounds = getBounds();
    if (!fitsOnScreen())
        setBounds (fittedBounds (getWidth(), getHeight()));
}

//==============================================================================
juce::StringArray MainHostWindow::getMenuBarNames()
{
    return {"File", "Settings", "About"};
}

juce::PopupMenu MainHostWindow::getMenuForIndex (int index, const juce::String&)
{
    juce::PopupMenu menu;
    auto* commands = &m_commandManager;
    if (index == 0)
    {
        menu.addCommandItem (commands, loadSettings);
        menu.addCommandItem (commands, saveSettings);
        menu.addCommandItem (commands, saveSettingsAs);
        menu.addSeparator();
        menu.addCommandItem (commands, juce::StandardApplicationCommandIDs::quit);
    }
    else if (index == 1)
    {
        menu.addCommandItem (commands, showAudioSettingsCommand);
        menu.addCommandItem (commands, showRoutingMatrix);
        menu.addCommandItem (commands, openOnSystemStartup);
        menu.addSeparator();
        addSettingsMenuItems (menu, m_commandManager);
    }
    else if (index == 2)
        menu.addCommandItem (commands, aboutBox);
    return menu;
}

void MainHostWindow::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    commands.addArray ({loadSettings, saveSettings, saveSettingsAs, showAudioSettingsCommand,
                        aboutBox, enableLiveMode, showRoutingMatrix, escFullScreen,
                        openOnSystemStartup});
}

void MainHostWindow::getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info)
{
    const auto category = "General";
    const auto ctrl = juce::ModifierKeys::commandModifier;
    switch (id)
    {
    case loadSettings:
        info.setInfo ("Load...", "Load a plug-in settings file", category, 0);
        info.addDefaultKeypress ('o', ctrl);
        break;
    case saveSettings:
        info.setInfo ("Save", "Saves the plug-in settings to a file", category, 0);
        info.addDefaultKeypress ('s', ctrl);
        break;
    case saveSettingsAs:
        info.setInfo ("Save As...", "Saves the plug-in settings to a file", category, 0);
        info.addDefaultKeypress ('s', ctrl | juce::ModifierKeys::shiftModifier);
        break;
    case showAudioSettingsCommand:
        info.setInfo ("Change the audio device settings", {}, category, 0);
        info.addDefaultKeypress ('a', ctrl);
        break;
    case aboutBox:
        info.setInfo ("About...", {}, category, 0);
        break;
    case enableLiveMode:
        info.setInfo ("Enable Live Mode", {}, category, 0);
        info.setTicked (true); // the host always runs on live input
        info.addDefaultKeypress ('l', ctrl);
        break;
    case showRoutingMatrix:
        info.setInfo ("Show Channel Routing Matrix", {}, category, 0);
        info.addDefaultKeypress ('i', ctrl);
        break;
    case escFullScreen:
        info.setInfo ("Esc Full Screen", "Restore to prevous size", category, 0);
        info.addDefaultKeypress (juce::KeyPress::escapeKey, 0);
        break;
    case openOnSystemStartup:
        info.setInfo ("Open on System Startup", "Open Program on System Start", category, 0);
        info.setTicked (isRunAtStartupSet());
        break;
    default:
        break;
    }
}

bool MainHostWindow::perform (const InvocationInfo& info)
{
    switch (info.commandID)
    {
    case loadSettings:
        if (m_settingsFiles != nullptr)
            m_settingsFiles->loadSettingsWithChooser();
        return true;
    case saveSettings:
        if (m_settingsFiles != nullptr)
            m_settingsFiles->saveSettings();
        return true;
    case saveSettingsAs:
        if (m_settingsFiles != nullptr)
            m_settingsFiles->saveSettingsAs();
        return true;
    case showRoutingMatrix:
        toggleRoutingMatrix();
        return true;
    case enableLiveMode:
        return true; // the host always runs on live input
    case showAudioSettingsCommand:
        showAudioSettings (false);
        return true;
    case aboutBox:
        showAbout();
        return true;
    case escFullScreen:
        leaveFullScreen();
        return true;
    case openOnSystemStartup:
        toggleOpenOnStartup();
        return true;
    default:
        return false;
    }
}

void MainHostWindow::showAbout()
{
    if (m_commands.isAvailable())
    {
        m_commands.send (Protocol::hostCmdOpenMenu);
        return;
    }
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, "About",
                                            "Orvex Audio Plug-In Host", "Ok");
}

bool MainHostWindow::isRunAtStartupSet() const
{
    return XdgAutostartEntry (HostIdentity::getExecutableBaseName()).isEnabled();
}

void MainHostWindow::toggleOpenOnStartup()
{
    const XdgAutostartEntry entry (HostIdentity::getExecutableBaseName());
    if (entry.isEnabled())
        entry.disable();
    else
        entry.enable (juce::File (platform::runningExecutablePath()));
}

} // namespace lumox::host
