#pragma once

// Runs the host program as a user would on a display of the test's own (the test program runs
// under tests/support/with-display): a private home (which also moves the host's instance lock,
// its logs and settings), a JACK server of its own name with the dummy backend, and the X
// tools that find, press and photograph the host's windows.

#include "host/app/JackTestServer.h"
#include "host/app/SpawnedProcess.h"
#include "support/UniqueTempFolder.h"

#include <juce_graphics/juce_graphics.h>

#include <gtest/gtest.h>
#include <jack/jack.h>

#include <csignal>
#include <cstdlib>
#include <pthread.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace lumox::testing
{

namespace detail
{
struct WaitState
{
    int depth = 0;
    bool ranOut = false;
};

inline WaitState& waitState()
{
    static WaitState state;
    return state;
}
} // namespace detail

/** Polls until the condition holds or the timeout passes; answers the condition's last value.
    Once a wait of the running test has run out (not one inside another wait's condition, which
    retries), the test's state is not what it expects: its later waits give up after a second,
    so that it fails in seconds rather than minutes. */
template <typename Condition> bool waitUntil (Condition condition, int timeoutMs = 30000)
{
    auto& state = detail::waitState();
    if (state.ranOut)
        timeoutMs = juce::jmin (timeoutMs, 1000);
    const bool outermost = state.depth == 0;
    ++state.depth;
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    bool held = condition();
    while (!held && juce::Time::getMillisecondCounter() <= end)
    {
        juce::Thread::sleep (50);
        held = condition();
    }
    --state.depth;
    if (!held && outermost)
        state.ranOut = true;
    return held;
}

/** A window's client area on the screen, and the window manager's frame around it. */
struct WindowGeometry
{
    juce::Rectangle<int> client;
    juce::BorderSize<int> frame;

    juce::Rectangle<int> outer() const { return frame.addedTo (client); }
};

class HostTestRig
{
public:
    HostTestRig()
        : m_root (makeUniqueTempFolder ("lumox-host")), m_home (m_root.getChildFile ("home")),
          m_jack (m_root)
    {
        detail::waitState() = {};
        m_home.createDirectory();
        setenv ("HOME", m_home.getFullPathName().toRawUTF8(), 1);
        setenv ("LUMOX_SETTINGS_ROOT",
                m_home.getChildFile ("settings").getFullPathName().toRawUTF8(), 1);
        setenv ("JACK_NO_AUDIO_RESERVATION", "1", 1);
        setenv ("JACK_NO_START_SERVER", "1", 1);
        unsetenv ("XDG_CONFIG_HOME");
    }

    ~HostTestRig()
    {
        m_host.reset();
        stopJack();
        m_root.deleteRecursively();
    }

    juce::File home() const { return m_home; }
    juce::File root() const { return m_root; }
    SpawnedProcess* host() const { return m_host.get(); }

    /** A JACK server of the test's own name, which the host and the JACK tools then use:
        the dummy backend, 8 in, 8 out, 48 kHz. */
    bool startJack()
    {
        if (!m_jack.start())
        {
            ADD_FAILURE() << JackTestServer::notStarted << "\n" << m_jack.log();
            return false;
        }
        setenv ("JACK_DEFAULT_SERVER", m_jack.name().toRawUTF8(), 1);
        // The port waits look through one client of the test's own, there before the host:
        // a tool started for each look is a client that comes and goes, which the server tells
        // every client of, and libjack can deadlock a client that closes while such a notice
        // comes in (the host's device scan at start opens and closes one). It is never closed,
        // for the same reason; the process's end takes it away.
        m_portWatcher = openPortWatcher (m_jack.name());
        if (m_portWatcher == nullptr)
        {
            ADD_FAILURE() << JackTestServer::notStarted << ": it took no client\n" << m_jack.log();
            return false;
        }
        return true;
    }

    /** Whether the JACK server lists a port of that name now. */
    bool jackHasPort (const juce::String& port) const
    {
        return m_portWatcher != nullptr &&
               jack_port_by_name (m_portWatcher, port.toRawUTF8()) != nullptr;
    }

    /** Whether the JACK server lists a port whose name holds that text now. */
    bool jackHasPortMatching (const juce::String& text) const
    {
        if (m_portWatcher == nullptr)
            return false;
        const char** ports = jack_get_ports (m_portWatcher, text.toRawUTF8(), nullptr, 0);
        const bool found = ports != nullptr && ports[0] != nullptr;
        jack_free (ports);
        return found;
    }

    /** Ends the JACK server while the host may still use it. */
    void stopJack()
    {
        m_portWatcher = nullptr;
        m_jack.stop();
    }

    /** Points the host at no sound card at all: no JACK server of this name, and an ALSA
        configuration that names no device (a machine without cards has none anyway). */
    void hideAllAudioDevices()
    {
        const auto alsa = m_root.getChildFile ("alsa-none.conf");
        alsa.replaceWithText ({});
        setenv ("ALSA_CONFIG_PATH", alsa.getFullPathName().toRawUTF8(), 1);
        setenv ("JACK_DEFAULT_SERVER", ("lumox-none-" + m_root.getFileName()).toRawUTF8(), 1);
    }

    /** Offers one ALSA card and nothing else of ALSA: a timed stand-in (it takes and gives
        silence at its sample rate) under the name the card's hint gives. Answers that name,
        which the host's device lists show. */
    juce::String offerAlsaTestCard()
    {
        const auto alsa = m_root.getChildFile ("alsa-test-card.conf");
        alsa.replaceWithText ("pcm_type.lumoxtimed { lib \"" LUMOX_TIMED_ALSA_CARD "\" }\n"
                              "pcm.lumoxcard {\n    type lumoxtimed\n"
                              "    hint { show on description \"" +
                              juce::String (alsaTestCardName) + "\" }\n}\n");
        setenv ("ALSA_CONFIG_PATH", alsa.getFullPathName().toRawUTF8(), 1);
        return alsaTestCardName;
    }

    static constexpr const char* alsaTestCardName = "Lumox Test Card";

    /** What the host program wrote to its standard output and error. */
    juce::String hostOutput() const { return m_root.getChildFile ("host.log").loadFileAsString(); }

    /** The host's own log file. */
    juce::String hostLog() const
    {
        return m_home.getChildFile (".config/ORVEX Audio/OxLog_standalone.log").loadFileAsString();
    }

    /** What the JACK server wrote, for a failed test's message. */
    juce::String jackLog() const { return m_jack.log(); }

    /** Waits until the JACK server lists that port; when it never does, the failure shows
        where the host's threads stand. */
    bool waitForJackPort (const juce::String& port)
    {
        if (waitUntil ([&] { return jackHasPort (port); }))
            return true;
        ADD_FAILURE() << "no port " << port << "; the host's threads:\n" << hostStacks();
        return false;
    }

    /** Every thread's stack of the running host, from the debugger. */
    juce::String hostStacks() const
    {
        if (m_host == nullptr || !m_host->isRunning())
            return "(the host does not run)";
        return runCommand ({"gdb", "-p", juce::String (m_host->pid()), "-batch", "-nx", "-ex",
                            "thread apply all bt 30"},
                           60);
    }

    /** A folder holding a copy of the host program and, when given, a plug-in file under a
        copy's name. */
    juce::File makeHostFolder (const juce::File& plugin = {}, const juce::String& copyName = {})
    {
        const auto folder = m_root.getChildFile ("program");
        folder.createDirectory();
        const auto host = folder.getChildFile (hostProgram().getFileName());
        hostProgram().copyFileTo (host);
        host.setExecutePermission (true);
        if (plugin != juce::File())
            plugin.copyFileTo (folder.getChildFile (copyName + ".so"));
        return folder;
    }

    static juce::File hostProgram() { return juce::File (LUMOX_HOST_PROGRAM); }
    static juce::File builtPluginFolder() { return hostProgram().getParentDirectory(); }

    /** Starts the host program lying in that folder. */
    SpawnedProcess& startHost (const juce::File& folder)
    {
        m_host = std::make_unique<SpawnedProcess> (
            juce::StringArray{folder.getChildFile (hostProgram().getFileName()).getFullPathName()},
            m_root.getChildFile ("host.log"));
        return *m_host;
    }

    /** The host's properties file. */
    juce::File propertiesFile() const
    {
        const auto name = hostProgram().getFileName().upToFirstOccurrenceOf (".", false, false);
        return m_home.getChildFile ("." + name).getChildFile (name + ".settings");
    }

    /** Writes the host's properties file with these values (XML texts as they are). */
    void writeProperties (const std::vector<std::pair<juce::String, juce::String>>& values) const
    {
        juce::XmlElement properties ("PROPERTIES");
        for (const auto& [key, text] : values)
        {
            auto* value = properties.createNewChildElement ("VALUE");
            value->setAttribute ("name", key);
            if (auto xml = juce::parseXML (text))
                value->addChildElement (xml.release());
            else
                value->setAttribute ("val", text);
        }
        propertiesFile().getParentDirectory().createDirectory();
        properties.writeTo (propertiesFile());
    }

    /** A saved JACK device state with that many enabled inputs. */
    static juce::String deviceState (int inputs, const juce::String& inputName = "system")
    {
        return "<DEVICESETUP deviceType=\"JACK\" audioOutputDeviceName=\"system\" "
               "audioInputDeviceName=\"" +
               inputName +
               "\" audioDeviceRate=\"48000.0\" audioDeviceBufferSize=\"512\" "
               "audioDeviceInChans=\"" +
               juce::String::repeatedString ("1", inputs) + "\" audioDeviceOutChans=\"11\"/>";
    }

    /** The ids of the visible windows whose name matches exactly. */
    static juce::StringArray findWindows (const juce::String& name)
    {
        juce::StringArray ids;
        ids.addTokens (
            runCommand ({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"}), "\n",
            {});
        ids.removeEmptyStrings();
        return ids;
    }

    static juce::String waitForWindow (const juce::String& name, int timeoutMs = 30000)
    {
        juce::String id;
        waitUntil (
            [&]
            {
                const auto ids = findWindows (name);
                id = ids.isEmpty() ? juce::String() : ids[0];
                return id.isNotEmpty();
            },
            timeoutMs);
        return id;
    }

    static WindowGeometry geometry (const juce::String& window)
    {
        WindowGeometry g;
        const auto info = runCommand ({"xwininfo", "-id", window});
        const auto value = [&] (const char* key)
        { return info.fromFirstOccurrenceOf (key, false, false).trim().getIntValue(); };
        g.client = {value ("Absolute upper-left X:"), value ("Absolute upper-left Y:"),
                    value ("Width:"), value ("Height:")};
        juce::StringArray extents;
        extents.addTokens (runCommand ({"xprop", "-id", window, "_NET_FRAME_EXTENTS"})
                               .fromFirstOccurrenceOf ("=", false, false),
                           ",", {});
        if (extents.size() == 4)
            g.frame = {extents[2].trim().getIntValue(), extents[0].trim().getIntValue(),
                       extents[3].trim().getIntValue(), extents[1].trim().getIntValue()};
        return g;
    }

    /** The first native child of the window as the X window tree has it: the embedded editor's
        own window, relative to the window's client area; empty when there is none. */
    static juce::Rectangle<int> childWindowBounds (const juce::String& window)
    {
        juce::StringArray lines;
        lines.addLines (runCommand ({"xwininfo", "-tree", "-id", window}));
        for (const auto& line : lines)
        {
            // "     0x600015 (has no name): ()  800x453+0+20  +479+472"
            if (!line.trim().startsWith ("0x"))
                continue;
            juce::StringArray parts;
            parts.addTokens (line.fromLastOccurrenceOf (")", false, false), " ", {});
            parts.removeEmptyStrings();
            if (parts.isEmpty())
                return {};
            juce::StringArray numbers;
            numbers.addTokens (parts[0].replaceCharacters ("x+", "  "), " ", {});
            if (numbers.size() != 4)
                return {};
            return {numbers[2].getIntValue(), numbers[3].getIntValue(), numbers[0].getIntValue(),
                    numbers[1].getIntValue()};
        }
        return {};
    }

    static juce::String windowState (const juce::String& window)
    {
        return runCommand ({"xprop", "-id", window, "_NET_WM_STATE"});
    }

    /** Makes the window the active one and waits until the window manager says so (keys sent
        before that go to the window that had the focus). */
    static bool activate (const juce::String& window)
    {
        const auto isActive = [&] {
            return runCommand ({"xdotool", "getactivewindow"}).trim() == window;
        };
        return waitUntil (
            [&]
            {
                if (isActive())
                    return true;
                runCommand ({"xdotool", "windowactivate", window});
                return waitUntil (isActive, 2000);
            });
    }

    /** Key presses through the X server, to the window once it is the active one. */
    static void pressKeys (const juce::String& window, const juce::String& keys)
    {
        EXPECT_TRUE (activate (window))
            << "window " << window << " never became active; " << activeWindowReport();
        runCommand ({"xdotool", "key", "--clearmodifiers", keys});
    }

    /** Quits the host through its Quit command's key, Ctrl+Q; answers the exit code. */
    int quitHost (const juce::String& window)
    {
        pressKeys (window, "ctrl+q");
        const int code = m_host->waitForExit (30000);
        if (code == -1)
        {
            ADD_FAILURE() << "the host runs on after Ctrl+Q; windows shown: "
                          << shownWindowTitles().joinIntoString (", ") << "\n"
                          << hostOutput() << "\nthe host's threads:\n"
                          << hostStacks();
            return code;
        }
        // The X server closes a client's windows when it reads the end of its connection, which
        // may come after the process is gone: a host started next must not meet this window.
        EXPECT_TRUE (waitUntil ([&] { return !exists (window); }))
            << "window " << window << " outlived its host";
        return code;
    }

    static bool exists (const juce::String& window)
    {
        return runCommand ({"xwininfo", "-id", window}).contains ("Absolute upper-left");
    }

    /** The window manager's active window and the windows shown, for a failed test's message. */
    static juce::String activeWindowReport()
    {
        const auto active = runCommand ({"xdotool", "getactivewindow"}).trim();
        return "the active one: " + active + " \"" +
               runCommand ({"xdotool", "getwindowname", active}).trim() +
               "\"; windows shown: " + shownWindowTitles().joinIntoString (", ");
    }

    /** The titles of the windows shown, for a failed test's message. */
    static juce::StringArray shownWindowTitles()
    {
        juce::StringArray titles;
        for (const auto& id : findWindows (".*"))
            titles.add ("\"" + runCommand ({"xdotool", "getwindowname", id}).trim() + "\"");
        return titles;
    }

    /** A press held a while at a point of the window's client area, as a hand makes it. */
    static void press (const juce::String& window, int x, int y, int holdMs = 200)
    {
        runCommand ({"xdotool", "mousemove", "--window", window, juce::String (x), juce::String (y),
                     "mousedown", "1", "sleep", juce::String (holdMs / 1000.0), "mouseup", "1"});
    }

    /** A drag by hand between points of the window's client area, in three steps. */
    static void drag (const juce::String& window, juce::Point<int> from, juce::Point<int> to)
    {
        juce::StringArray command{"xdotool"};
        const auto moveTo = [&] (juce::Point<int> p)
        {
            command.addArray ({"mousemove", "--window", window, juce::String (p.x),
                               juce::String (p.y), "sleep", "0.3"});
        };
        moveTo (from);
        command.addArray ({"mousedown", "1"});
        for (int step = 1; step <= 3; ++step)
            moveTo (from + (to - from) * step / 3);
        command.addArray ({"mouseup", "1"});
        runCommand (command);
    }

    /** Presses the key on the window titled so until no window of that title is left (a
        window takes keys once the window manager has given it the focus). */
    static bool closeWithKey (const juce::String& window, const juce::String& title,
                              const juce::String& key)
    {
        return waitUntil (
            [&]
            {
                pressKeys (window, key);
                return waitUntil ([&] { return findWindows (title).isEmpty(); }, 2000);
            });
    }

    /** A double click at a point of the screen, as a hand makes it on a title bar. */
    static void doubleClickOnScreen (juce::Point<int> at)
    {
        runCommand ({"xdotool", "mousemove", juce::String (at.x), juce::String (at.y), "click",
                     "--repeat", "2", "--delay", "80", "1"});
    }

    /** A click at a point of the window's client area. */
    static void click (const juce::String& window, int x, int y)
    {
        runCommand ({"xdotool", "mousemove", "--window", window, juce::String (x), juce::String (y),
                     "click", "1"});
    }

    /** A screenshot of the whole display under build/tests/host-screenshots. */
    static juce::File screenshot (const juce::String& name)
    {
        const juce::File folder (LUMOX_SCREENSHOT_DIR);
        folder.createDirectory();
        const auto file = folder.getChildFile (name + ".png");
        runCommand ({"import", "-window", "root", file.getFullPathName()});
        loadedScreenshot() = {};
        return file;
    }

    /** The pixels of a screenshot, read once while the file stays as it is: a check reads many
        pixels of one shot, and a tool started for each would cost the machine more than the
        program under test. */
    static const juce::Image& screenshotImage (const juce::File& shot)
    {
        auto& loaded = loadedScreenshot();
        const auto modified = shot.getLastModificationTime();
        if (loaded.file != shot || loaded.modified != modified)
            loaded = {shot, modified, juce::ImageFileFormat::loadFrom (shot)};
        return loaded.image;
    }

    /** Takes screenshots until the pixel has that colour (a window is drawn some time after it
        appears); answers the last screenshot. */
    static juce::File screenshotShowing (const juce::String& name, juce::Point<int> at,
                                         const juce::String& colour, int timeoutMs = 30000)
    {
        juce::File shot;
        waitUntil (
            [&]
            {
                shot = screenshot (name);
                return pixel (shot, at.x, at.y) == colour;
            },
            timeoutMs);
        return shot;
    }

    /** The colour of one pixel of a screenshot as ImageMagick names it, e.g. "srgb(0,160,0)". */
    static juce::String pixel (const juce::File& shot, int x, int y)
    {
        const auto& image = screenshotImage (shot);
        if (!image.getBounds().contains (x, y))
            return {};
        const auto c = image.getPixelAt (x, y);
        return "srgb(" + juce::String (c.getRed()) + "," + juce::String (c.getGreen()) + "," +
               juce::String (c.getBlue()) + ")";
    }

    /** The file names of the modules the process has mapped. */
    static juce::String mappedModules (pid_t pid)
    {
        return juce::File ("/proc/" + juce::String (pid) + "/maps").loadFileAsString();
    }

private:
    struct LoadedScreenshot
    {
        juce::File file;
        juce::Time modified;
        juce::Image image;
    };

    /** The last screenshot read; a new shot empties it, as it may rewrite the file within the
        modification time's resolution. */
    static LoadedScreenshot& loadedScreenshot()
    {
        static LoadedScreenshot loaded;
        return loaded;
    }

    /** The port waits' client on that server. libjack blocks SIGPIPE on the thread that opens a
        process's first client and leaves it so; the programs the test starts from this thread
        would inherit that, so the mask is put back. */
    static jack_client_t* openPortWatcher (const juce::String& server)
    {
        sigset_t mask;
        pthread_sigmask (SIG_SETMASK, nullptr, &mask);
        auto* client =
            jack_client_open ("lumox-test-ports", JackOptions (JackNoStartServer | JackServerName),
                              nullptr, server.toRawUTF8());
        pthread_sigmask (SIG_SETMASK, &mask, nullptr);
        return client;
    }

    juce::File m_root, m_home;
    JackTestServer m_jack;
    jack_client_t* m_portWatcher = nullptr;
    std::unique_ptr<SpawnedProcess> m_host;
};

} // namespace lumox::testing
