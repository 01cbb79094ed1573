/*
 * Starts and ends the host around one plug-in. The instance lock comes first, so a start that
 * fails to get it touches neither the settings nor the plug-in. The properties must then be open
 * before the plug-in loads, because the saved audio state selects the plug-in file, and the
 * plug-in must be loaded before the window is built, because the window is given its channel
 * count. Problems with the settings are collected or checked along the way and told once the
 * window exists. shutdown undoes this in an order that lets the window go before what it was
 * given.
 */
#include "host/PluginHostApp.h"

#include "host/HostIdentity.h"
#include "host/OxJucePluginHost.h"
#include "platform/KeptAsideFile.h"
#include "platform/ProgramRestart.h"
#include "processor/base/RegistrySettings.h"
#include "resources/EmbeddedResources.h"

#include <iostream>

namespace lumox::host
{

PluginHostApp::PluginHostApp() = default;

// The plug-in is still loaded after shutdown; it goes here, once the format manager is gone.
PluginHostApp::~PluginHostApp()
{
    m_formatManager.reset();
    m_plugin.reset();
}

const juce::String PluginHostApp::getApplicationName()
{
    return HostIdentity::getExecutableBaseName();
}

const juce::String PluginHostApp::getApplicationVersion()
{
    return HostIdentity::version;
}

// The lock object is kept even when it was not obtained, since endWithoutInstanceLock reads the
// cause from it.
bool PluginHostApp::takeInstanceLock()
{
    m_instanceLock =
        std::make_unique<platform::SingleInstanceLock> (HostIdentity::getInstanceLockFile());
    return m_instanceLock->isHeld();
}

void PluginHostApp::endWithoutInstanceLock()
{
    // Both answers are taken before the reset, which destroys the object that gives them.
    const bool heldElsewhere = m_instanceLock->isHeldElsewhere();
    const auto error = m_instanceLock->getError();
    m_instanceLock.reset();
    if (heldElsewhere)
    {
        // Another instance runs; it carries on unchanged.
        setApplicationReturnValue (0);
        quit();
        return;
    }
    // Without the lock any number of runs could share the settings and the sound card.
    openLogger();
    const auto text = juce::String (lockErrorText) + "\n" + error;
    juce::Logger::writeToLog (text);
    std::cerr << text << std::endl; // the log's own folder may be the one that cannot be used
    juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, "ERROR", text, "OK");
    setApplicationReturnValue (1);
    quit();
}

void PluginHostApp::initialise (const juce::String&)
{
    setProductSettingsKey (HostIdentity::productKey);
    if (!takeInstanceLock())
    {
        endWithoutInstanceLock();
        return;
    }
    openLogger();
    openProperties();
    // The window takes references to the command manager and the user settings, so both must exist
    // before it is built.
    m_commandManager = std::make_unique<juce::ApplicationCommandManager>();

    const auto error = loadPlugin();
    m_window =
        std::make_unique<OxJucePluginHost> (getApplicationName(), *m_commandManager,
                                            *m_properties->getUserSettings(), m_pluginChannelCount);
    showSplash();
    m_window->setup (*this);
    m_commandManager->registerAllCommandsForTarget (this);
    m_commandManager->registerAllCommandsForTarget (m_window.get());
    m_window->menuItemsChanged();
    m_window->grabCommandKeys();

    // The load error waits until here so that the window is set up first. This box blocks until it
    // is closed, and the settings checks below are then skipped.
    if (error.isNotEmpty())
    {
        juce::AlertWindow::showMessageBox (juce::MessageBoxIconType::WarningIcon, "ERROR",
                                           "Failed to open plug-in", "OK");
        quit();
        return;
    }
    checkSettingsFolder();
    tellUnreadableSettings();
}

// Both start paths can come here, and an open logger is kept. The size limit of 0 makes JUCE
// delete an earlier log, so each run begins with an empty one.
void PluginHostApp::openLogger()
{
    if (m_logger != nullptr)
        return;
    m_logger.reset (juce::FileLogger::createDefaultAppLogger (HostIdentity::logFolderName,
                                                              HostIdentity::logFileName, {}, 0));
    juce::Logger::setCurrentLogger (m_logger.get());
}

void PluginHostApp::openProperties()
{
    juce::PropertiesFile::Options options;
    options.applicationName = getApplicationName();
    options.filenameSuffix = "settings";
    options.folderName = {};
    options.osxLibrarySubFolder = "Preferences";
    m_properties = std::make_unique<juce::ApplicationProperties>();
    m_properties->setStorageParameters (options);
    // Done before anything reads or saves a setting, while the unreadable file is still as it was
    // found.
    keepUnreadableSettingsAside();
}

void PluginHostApp::keepUnreadableSettingsAside()
{
    // JUCE counts a missing file as valid, so a first run passes here without a notice.
    auto* settings = m_properties->getUserSettings();
    if (settings->isValidFile())
        return;
    // JUCE would start empty and write over it: the device, the routing and the window
    // positions would be gone without a word.
    const auto file = settings->getFile();
    const auto kept = platform::keepFileAside (file);
    m_unreadableSettingsNotice =
        juce::String (unreadableSettingsText) + "\n" + file.getFullPathName() + "\n" +
        (kept ? "It was kept as " + kept->getFullPathName()
              : juce::String ("It could not be moved aside and is written over when the settings "
                              "are saved."));
    juce::Logger::writeToLog (m_unreadableSettingsNotice);
    // Once the file has been moved, the reload finds none, which JUCE takes as valid and empty
    // settings.
    settings->reload();
}

void PluginHostApp::tellUnreadableSettings()
{
    if (m_unreadableSettingsNotice.isEmpty())
        return;
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            unreadableSettingsTitle, m_unreadableSettingsNotice,
                                            "OK", m_window.get());
}

juce::String PluginHostApp::loadPlugin()
{
    // Null when no audio state has been saved; the null pointer is then what countEnabledInputs
    // receives.
    const auto state = m_properties->getUserSettings()->getXmlValue ("audioDeviceState");
    const auto file = HostIdentity::getPluginFile (HostIdentity::countEnabledInputs (state.get()));

    m_formatManager = std::make_unique<juce::AudioPluginFormatManager>();
    m_formatManager->addFormat (new juce::VSTPluginFormat());
    juce::PluginDescription description;
    description.fileOrIdentifier = file.getFullPathName();
    description.pluginFormatName = "VST";
    juce::String error;
    // Exactly this file: no scan, no other folder.
    if (file.existsAsFile())
        m_plugin = m_formatManager->createPluginInstance (description, 48000.0, 512, error);
    // A missing file never reaches JUCE and so leaves the error empty. Filling it here means that
    // a null plug-in always comes with a text, which is what initialise tests.
    if (m_plugin == nullptr && error.isEmpty())
        error = "Cannot load " + file.getFullPathName();
    // Without a plug-in the count keeps its default of 6, and the window is built with that.
    if (m_plugin != nullptr)
        m_pluginChannelCount = m_plugin->getTotalNumInputChannels();
    return error;
}

void PluginHostApp::checkSettingsFolder()
{
    const auto folder = m_properties->getUserSettings()->getFile().getParentDirectory();
    // This also succeeds for a folder that already exists, so write access needs its own test.
    const auto made = folder.createDirectory();
    if (made.failed())
        reportUnsavedSettings (made.getErrorMessage());
    else if (!folder.hasWriteAccess())
        reportUnsavedSettings ("no write access");
}

void PluginHostApp::reportUnsavedSettings (const juce::String& reason)
{
    if (m_unsavedSettingsReported)
        return;
    // Set before the box is shown, so later reports in the same run add neither a box nor a log
    // line.
    m_unsavedSettingsReported = true;
    const auto folder = m_properties->getUserSettings()->getFile().getParentDirectory();
    const auto text = juce::String (unsavedSettingsText) + "\n" + folder.getFullPathName() +
                      (reason.isNotEmpty() ? ": " + reason : juce::String());
    juce::Logger::writeToLog (text);
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::WarningIcon,
                                            unsavedSettingsTitle, text, "OK", m_window.get());
}

void PluginHostApp::showSplash()
{
    int size = 0;
    const auto* bytes = findEmbeddedResource ("stand_alone_splash_screen_png", size);
    const auto image =
        bytes != nullptr ? juce::ImageCache::getFromMemory (bytes, size) : juce::Image();
    // A picture that is missing or cannot be decoded only costs the splash screen; the start goes
    // on.
    if (!image.isValid())
        return;
    auto* splash = new juce::SplashScreen ("welcome to my app", image, false);
    splash->deleteAfterDelay (juce::RelativeTime::milliseconds (200), true); // deletes itself
}

void PluginHostApp::shutdown()
{
    m_window.reset();
    // JUCE calls shutdown even after a start that ended without the lock, when no properties were
    // made. Closing the files writes changes still pending, so it follows the window's end.
    if (m_properties != nullptr)
        m_properties->closeFiles();
    m_commandManager.reset();
    m_properties.reset();
    // JUCE holds the current logger as a plain pointer, which must be cleared before the logger is
    // destroyed.
    juce::Logger::setCurrentLogger (nullptr);
    m_logger.reset();
}

void PluginHostApp::restartApplication()
{
    // Released before the restart is requested, or the new run could find the lock held and end at
    // once.
    if (m_instanceLock != nullptr)
        m_instanceLock->release(); // the new run takes it
    platform::requestProgramRestart();
    systemRequestedQuit();
}

void PluginHostApp::systemRequestedQuit()
{
    // A window gets to save before it quits; without one, as early in the start, the program just
    // quits.
    if (m_window != nullptr)
        m_window->saveAndQuit();
    else
        quit();
}

} // namespace lumox::host
