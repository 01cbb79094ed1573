// What the host program costs as a user runs it: the host with the built plug-in copies from the
// build's folder, on a JACK server of its own (dummy backend, 48 kHz, 512-sample blocks), a JACK
// client playing into its first two inputs, first a -23 dBFS 1 kHz tone, then a moving programme
// of speech peaking at -10 dBFS. For each, every phase prints the host process's CPU time per
// second of wall time (percent of one core, from the process's own accounting under /proc, with
// its busiest thread groups) and its frames (through a preloaded frame recorder): frames per
// second, the most within any one second, and the frame time median, 95th percentile and
// maximum. The phases: shown, minimised by the window manager, restored (with the time to the
// first frame), covered by another window, uncovered. The JACK server and the playing client
// alone are measured first, as the figure of the audio without any window.
// Needs a display: tests/support/with-display build/bench/host_window_cost_bench [seconds]
// [host program, to measure another build of it]

#include "FrameSummary.h"
#include "ProcessCpu.h"
#include "Programme.h"
#include "host/app/JackTestServer.h"
#include "host/app/SpawnedProcess.h"
#include "support/UniqueTempFolder.h"

#include <juce_core/juce_core.h>

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>

using namespace lumox::bench;
using namespace lumox::testing;

namespace
{
const juce::String hostTitle = "ORVEX Lumox2 Host";
const juce::String coverTitle = "lumox-bench-cover";

template <typename Condition> bool waitUntil (Condition condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (20);
    }
    return true;
}

std::vector<FrameTime> readFrames (const juce::File& file)
{
    std::vector<FrameTime> frames;
    juce::StringArray lines;
    lines.addLines (file.loadFileAsString());
    for (const auto& line : lines)
    {
        const auto start = line.upToFirstOccurrenceOf (" ", false, false);
        const auto end = line.fromFirstOccurrenceOf (" ", false, false);
        if (start.isNotEmpty() && end.isNotEmpty())
            frames.push_back ({start.getDoubleValue(), end.getDoubleValue()});
    }
    return frames;
}

juce::String findWindow (const juce::String& title)
{
    return runCommand ({"xdotool", "search", "--onlyvisible", "--name", "^" + title + "$"})
        .upToFirstOccurrenceOf ("\n", false, false)
        .trim();
}

juce::String mapState (const juce::String& window)
{
    return runCommand ({"xwininfo", "-id", window})
        .fromFirstOccurrenceOf ("Map State:", false, false)
        .upToFirstOccurrenceOf ("\n", false, false)
        .trim();
}

/** The CPU of the processes over the seconds, with the host's frames when a frame file is
    given. */
void measure (const char* phase, const std::vector<pid_t>& pids, double seconds,
              const juce::File& framesFile = {})
{
    std::vector<CpuSeconds> before;
    for (auto pid : pids)
        before.push_back (readProcessCpu (pid));
    const double start = monotonicMilliseconds();
    juce::Thread::sleep ((int)(seconds * 1000.0));
    const double end = monotonicMilliseconds();
    std::printf ("%-14s", phase);
    for (size_t i = 0; i < pids.size(); ++i)
        std::printf (" %s", describeCpu (cpuPercent (before[i], readProcessCpu (pids[i]),
                                                     (end - start) / 1000.0))
                                .c_str());
    if (framesFile != juce::File())
        std::printf ("; %s",
                     FrameSummary::of (readFrames (framesFile), start, end).describe().c_str());
    std::printf ("\n");
    std::fflush (stdout);
}

/** When the window can next be seen (it and every window it sits in mapped: the window
    manager may map its frame later than the window), in milliseconds of the monotonic clock,
    asked over a connection of the bench's own every millisecond. */
class ViewableWatch
{
public:
    explicit ViewableWatch (const juce::String& window)
        : m_display (XOpenDisplay (nullptr)), m_window ((Window)window.getLargeIntValue())
    {
    }

    ~ViewableWatch()
    {
        if (m_display != nullptr)
            XCloseDisplay (m_display);
    }

    ViewableWatch (const ViewableWatch&) = delete;
    ViewableWatch& operator= (const ViewableWatch&) = delete;

    /** The time it became viewable, or -1 when it did not within the timeout. */
    double waitUntilViewable (double timeoutMs)
    {
        const double start = monotonicMilliseconds();
        while (m_display != nullptr && monotonicMilliseconds() - start < timeoutMs)
        {
            XWindowAttributes attributes{};
            if (XGetWindowAttributes (m_display, m_window, &attributes) != 0 &&
                attributes.map_state == IsViewable)
                return monotonicMilliseconds();
            juce::Thread::sleep (1);
        }
        return -1.0;
    }

private:
    Display* const m_display;
    const Window m_window;
};

/** The end of the first frame that ended after the time, or -1 when none came within the
    timeout. */
double firstFrameEndAfter (double time, const juce::File& framesFile, double timeoutMs)
{
    double end = -1.0;
    waitUntil (
        [&]
        {
            for (const auto& frame : readFrames (framesFile))
                if (frame.end >= time)
                {
                    end = frame.end;
                    return true;
                }
            return false;
        },
        (int)timeoutMs);
    return end;
}

/** Starts the playing client for that long: the tone, or the programme file when given. */
void startClient (juce::ChildProcess& client, const juce::File& programme, double seconds)
{
    if (programme != juce::File())
        setenv ("LUMOX_JACK_TEST_PROGRAMME", programme.getFullPathName().toRawUTF8(), 1);
    client.start (juce::StringArray{LUMOX_JACK_TEST_CLIENT, "JUCEJack",
                                    programme != juce::File() ? "-10" : "-23",
                                    juce::String ((int)seconds + 1)});
    unsetenv ("LUMOX_JACK_TEST_PROGRAMME");
}

void measurePhases (pid_t host, const juce::String& window, const juce::File& framesFile,
                    double seconds)
{
    juce::Thread::sleep (3000);
    measure ("shown", {host}, seconds, framesFile);

    runCommand ({"xdotool", "windowminimize", window});
    waitUntil ([&] { return mapState (window) == "IsUnMapped"; }, 10000);
    juce::Thread::sleep (1000);
    measure ("minimised", {host}, seconds, framesFile);

    {
        ViewableWatch watch (window);
        const double asked = monotonicMilliseconds();
        juce::ChildProcess restore;
        restore.start (juce::StringArray{"xdotool", "windowactivate", window});
        const double viewable = watch.waitUntilViewable (5000.0);
        const double frame = firstFrameEndAfter (asked, framesFile, 5000.0);
        restore.waitForProcessToFinish (10000);
        std::printf ("first frame %.1f ms after asking to restore, %.1f ms after the window "
                     "could be seen\n",
                     frame - asked, frame - viewable);
    }
    juce::Thread::sleep (1000);
    measure ("restored", {host}, seconds, framesFile);

    juce::ChildProcess cover;
    cover.start (juce::StringArray{"xlogo", "-title", coverTitle, "-geometry", "1400x1200+0+0"});
    waitUntil ([] { return findWindow (coverTitle).isNotEmpty(); }, 10000);
    juce::Thread::sleep (1000);
    measure ("covered", {host}, seconds, framesFile);
    const double uncovered = monotonicMilliseconds();
    cover.kill();
    std::printf ("first frame %.1f ms after uncovering\n",
                 firstFrameEndAfter (uncovered, framesFile, 5000.0) - uncovered);
    juce::Thread::sleep (1000);
    measure ("uncovered", {host}, seconds, framesFile);
}
} // namespace

int main (int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof (argv[1]) : 10.0;
    const auto root = makeUniqueTempFolder ("lumox-host-bench");
    const auto home = root.getChildFile ("home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
    setenv ("LUMOX_SETTINGS_ROOT", home.getChildFile ("settings").getFullPathName().toRawUTF8(), 1);
    setenv ("JACK_NO_AUDIO_RESERVATION", "1", 1);
    setenv ("JACK_NO_START_SERVER", "1", 1);
    unsetenv ("XDG_CONFIG_HOME");

    const auto speechFile = root.getChildFile ("speech.raw");
    if (!writeProgramme (speechProgramme (48000), speechFile.getFullPathName().toStdString()) ||
        speechFile.getSize() == 0)
        std::printf ("no speech programme (espeak-ng and sox are needed)\n");

    JackTestServer jack (root);
    if (!jack.start())
    {
        std::fprintf (stderr, "no JACK server\n%s\n", jack.log().toRawUTF8());
        return 1;
    }
    setenv ("JACK_DEFAULT_SERVER", jack.name().toRawUTF8(), 1);
    std::printf ("host window cost, %.0f s per phase, LP_NUM_THREADS=%s\n", seconds,
                 std::getenv ("LP_NUM_THREADS") != nullptr ? std::getenv ("LP_NUM_THREADS")
                                                           : "(default)");
    {
        // The audio alone: the server and a client playing, no host.
        SpawnedProcess alone (
            {LUMOX_JACK_TEST_CLIENT, "JUCEJack", "-23", juce::String ((int)seconds + 2)},
            root.getChildFile ("alone.log"));
        juce::Thread::sleep (1000);
        measure ("no window", {jack.pid(), alone.pid()}, seconds);
        alone.waitForExit (20000);
    }

    const auto framesFile = root.getChildFile ("frames.txt");
    setenv ("LUMOX_FRAME_TIMES_FILE", framesFile.getFullPathName().toRawUTF8(), 1);
    setenv ("LD_PRELOAD", LUMOX_FRAME_TIMES_PRELOAD, 1);
    SpawnedProcess host ({argc > 2 ? juce::String (argv[2]) : juce::String (LUMOX_HOST_PROGRAM)},
                         root.getChildFile ("host.log"));
    unsetenv ("LD_PRELOAD");
    unsetenv ("LUMOX_FRAME_TIMES_FILE");

    juce::String window;
    const bool up = waitUntil (
                        [&]
                        {
                            window = findWindow (hostTitle);
                            return window.isNotEmpty();
                        },
                        60000) &&
                    waitUntil (
                        [] {
                            return runCommand ({"/usr/bin/jack_lsp", "JUCEJack:in_2"})
                                .contains ("JUCEJack:in_2");
                        },
                        60000);
    if (!up)
    {
        std::fprintf (stderr, "the host did not come up\n%s\n",
                      root.getChildFile ("host.log").loadFileAsString().toRawUTF8());
        return 1;
    }
    // Seven phases of the seconds, and the settling between them.
    const double clientSeconds = 5.0 * seconds + 30.0;
    for (const bool speech : {false, true})
    {
        if (speech && speechFile.getSize() == 0)
            continue;
        std::printf ("-- %s\n", speech ? "speech" : "steady tone");
        juce::ChildProcess client;
        startClient (client, speech ? speechFile : juce::File(), clientSeconds);
        measurePhases (host.pid(), window, framesFile, seconds);
        client.kill();
    }
    host.terminate();
    jack.stop();
    root.deleteRecursively();
    return 0;
}
