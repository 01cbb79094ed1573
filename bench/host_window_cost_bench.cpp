// What the host program costs with its window shown, as a user runs it: the host with the built
// plug-in copies from the build's folder, on a JACK server of its own (dummy backend, 48 kHz,
// 512-sample blocks), a JACK client playing a -23 dBFS 1 kHz tone into its first two inputs.
// Prints the host process's CPU time per second of wall time (percent of one core, from the
// process's own accounting under /proc, with its busiest thread groups) and its frames (through
// a preloaded frame recorder): frames per second, the most within any one second, and the frame
// time median, 95th percentile and maximum.
// Needs a display: tests/support/with-display build/bench/host_window_cost_bench [seconds]
// [host program, to measure another build of it]

#include "FrameSummary.h"
#include "ProcessCpu.h"
#include "host/app/JackTestServer.h"
#include "host/app/SpawnedProcess.h"
#include "support/UniqueTempFolder.h"

#include <juce_core/juce_core.h>

#include <cstdio>
#include <cstdlib>

using namespace lumox::bench;
using namespace lumox::testing;

namespace
{
template <typename Condition> bool waitUntil (Condition condition, int timeoutMs)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32)timeoutMs;
    while (!condition())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        juce::Thread::sleep (100);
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

    JackTestServer jack (root);
    if (!jack.start())
    {
        std::fprintf (stderr, "no JACK server\n%s\n", jack.log().toRawUTF8());
        return 1;
    }
    setenv ("JACK_DEFAULT_SERVER", jack.name().toRawUTF8(), 1);

    const auto framesFile = root.getChildFile ("frames.txt");
    setenv ("LUMOX_FRAME_TIMES_FILE", framesFile.getFullPathName().toRawUTF8(), 1);
    setenv ("LD_PRELOAD", LUMOX_FRAME_TIMES_PRELOAD, 1);
    SpawnedProcess host ({argc > 2 ? juce::String (argv[2]) : juce::String (LUMOX_HOST_PROGRAM)},
                         root.getChildFile ("host.log"));
    unsetenv ("LD_PRELOAD");
    unsetenv ("LUMOX_FRAME_TIMES_FILE");

    const bool up = waitUntil (
                        []
                        {
                            return runCommand ({"xdotool", "search", "--onlyvisible", "--name",
                                                "^ORVEX Lumox2 Host$"})
                                .isNotEmpty();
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
    std::printf ("host window cost, %.0f s, LP_NUM_THREADS=%s\n", seconds,
                 std::getenv ("LP_NUM_THREADS") != nullptr ? std::getenv ("LP_NUM_THREADS")
                                                           : "(default)");
    juce::ChildProcess tone;
    tone.start (juce::StringArray{LUMOX_JACK_TEST_CLIENT, "JUCEJack", "-23",
                                  juce::String ((int)seconds + 6)});
    juce::Thread::sleep (3000);

    const auto before = readProcessCpu (host.pid());
    const double start = monotonicMilliseconds();
    juce::Thread::sleep ((int)(seconds * 1000.0));
    const double end = monotonicMilliseconds();
    const auto after = readProcessCpu (host.pid());
    const auto percent = cpuPercent (before, after, (end - start) / 1000.0);
    std::printf ("shown          process %5.1f %% of a core (", percent.at ("process"));
    const char* separator = "";
    for (const auto& [group, value] : percent)
        if (group != "process" && value >= 0.5)
        {
            std::printf ("%s%s %.1f", separator, group.c_str(), value);
            separator = ", ";
        }
    juce::Thread::sleep (700); // the recorder writes its lines every half second
    std::printf ("); %s\n",
                 FrameSummary::of (readFrames (framesFile), start, end).describe().c_str());
    tone.waitForProcessToFinish (20000);
    host.terminate();
    jack.stop();
    root.deleteRecursively();
    return 0;
}
