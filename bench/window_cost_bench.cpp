// What the meter's window costs the process that hosts it, as a DAW hosts it: the built VST3
// plug-in opened through JUCE's hosting, played in real-time blocks of 512 samples at 48 kHz
// (first a -23 dBFS 1 kHz tone, then a moving programme of speech peaking at -10 dBFS), and its
// window (800 x 453, the default views) in a top-level window of the host. Each phase prints the
// process's CPU time per second of wall time (as percent of one core, from the process's own
// accounting, with its busiest thread groups) and the frames drawn: frames per second, the most
// frames within any one second, and the frame time (from the context's activation to the end of
// its buffer swap) median, 95th percentile and maximum. The phases: no window yet, window shown,
// window hidden by the host (the editor kept), shown again (with the time to the first frame),
// window minimised, restored (with the time to the first frame), and closed (editor deleted).
// Needs a display: tests/support/with-display build/bench/window_cost_bench [seconds per phase]
// [plug-in bundle, to measure another build of it]

#include "FrameSummary.h"
#include "ProcessCpu.h"
#include "Programme.h"
#include "support/EditorHostWindow.h"
#include "support/FrameTimes.h"
#include "support/PlayingTransport.h"
#include "support/TempSettingsRoot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <pthread.h>
#include <thread>
#include <unistd.h>

using namespace lumox::bench;
using namespace lumox::testing;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

/** Real-time blocks of the programme (a -23 dBFS 1 kHz tone when it is empty, else the samples
    over and over at -10 dB) into the instance, its transport playing, until destroyed. */
class RealTimeAudio
{
public:
    RealTimeAudio (juce::AudioPluginInstance& instance, const std::vector<float>& programme)
        : m_programme (programme), m_thread ([this, &instance] { run (instance); })
    {
    }

    ~RealTimeAudio()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    float nextSample()
    {
        if (!m_programme.empty())
        {
            const float v = programmeGain * m_programme[m_position];
            m_position = (m_position + 1) % m_programme.size();
            return v;
        }
        const float v = toneAmplitude * (float)std::sin (m_phase);
        m_phase = std::fmod (m_phase + juce::MathConstants<double>::twoPi * 1000.0 / sampleRate,
                             juce::MathConstants<double>::twoPi);
        return v;
    }

    void run (juce::AudioPluginInstance& instance)
    {
        pthread_setname_np (pthread_self(), "bench audio");
        PlayingTransport transport (sampleRate);
        instance.setPlayHead (&transport);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        const auto period = std::chrono::microseconds ((int)(1.0e6 * blockSize / sampleRate));
        auto next = std::chrono::steady_clock::now();
        while (!m_stop.load())
        {
            for (int i = 0; i < blockSize; ++i)
            {
                const float v = nextSample();
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, v);
            }
            instance.processBlock (buffer, midi);
            transport.position += blockSize;
            next += period;
            std::this_thread::sleep_until (next);
        }
        instance.setPlayHead (nullptr);
    }

    const float toneAmplitude = juce::Decibels::decibelsToGain (-23.0f);
    const float programmeGain = juce::Decibels::decibelsToGain (-10.0f);
    const std::vector<float>& m_programme;
    size_t m_position = 0;
    double m_phase = 0.0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

/** JUCE leaves window requests in its connection's buffer until it next asks the X server
    something; a DAW's toolkit sends them at once. Asking for the pointer sends them. */
void sendWindowRequests()
{
    juce::Desktop::getMousePosition();
}

void runLoop (double seconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil ((int)(seconds * 1000.0));
}

/** Runs the message loop for the phase and prints its figures. */
void measure (const char* phase, double seconds)
{
    takeFrameTimes();
    const auto before = readProcessCpu (getpid());
    const double start = monotonicMilliseconds();
    runLoop (seconds);
    const double end = monotonicMilliseconds();
    const auto after = readProcessCpu (getpid());
    const auto percent = cpuPercent (before, after, (end - start) / 1000.0);
    std::printf ("%-14s %s", phase, describeCpu (percent).c_str());
    const auto frames = FrameSummary::of (takeFrameTimes(), start, end);
    const auto drawing = [&] (const char* group)
    {
        const auto found = percent.find (group);
        return found != percent.end() ? found->second : 0.0;
    };
    std::printf ("; %s", frames.describe().c_str());
    if (frames.frames > 0)
        std::printf ("; drawing CPU %.2f ms a frame (render thread %.2f, llvmpipe %.2f)",
                     10.0 * (drawing ("OpenGL Renderer") + drawing ("llvmpipe")) / frames.perSecond,
                     10.0 * drawing ("OpenGL Renderer") / frames.perSecond,
                     10.0 * drawing ("llvmpipe") / frames.perSecond);
    std::printf ("\n");
    std::fflush (stdout);
}

/** Milliseconds from now to the end of the first frame, at most the timeout. */
double firstFrameAfter (double timeoutMs)
{
    takeFrameTimes();
    const double start = monotonicMilliseconds();
    while (monotonicMilliseconds() - start < timeoutMs)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        for (const auto& frame : takeFrameTimes())
            if (frame.end >= start)
                return frame.end - start;
    }
    return timeoutMs;
}

/** Every phase with the programme playing. */
void measurePhases (juce::AudioPluginInstance& instance, const std::vector<float>& programme,
                    double seconds)
{
    RealTimeAudio audio (instance, programme);
    runLoop (2.0);
    measure ("no window", seconds);

    std::unique_ptr<juce::AudioProcessorEditor> editor (instance.createEditorIfNeeded());
    if (editor == nullptr)
        return;
    auto window =
        std::make_unique<EditorHostWindow> (*editor, juce::ComponentPeer::windowAppearsOnTaskbar);
    std::printf ("editor %d x %d\n", editor->getWidth(), editor->getHeight());
    runLoop (3.0);
    measure ("shown", seconds);

    window->setVisible (false);
    sendWindowRequests();
    runLoop (1.0);
    measure ("hidden", seconds);

    window->setVisible (true);
    sendWindowRequests();
    std::printf ("first frame %.1f ms after showing\n", firstFrameAfter (5000.0));
    runLoop (1.0);
    measure ("shown again", seconds);

    window->getPeer()->setMinimised (true);
    sendWindowRequests();
    runLoop (1.0);
    measure ("minimised", seconds);

    window->getPeer()->setMinimised (false);
    sendWindowRequests();
    std::printf ("first frame %.1f ms after restoring\n", firstFrameAfter (5000.0));
    runLoop (1.0);
    measure ("restored", seconds);

    window.reset();
    instance.editorBeingDeleted (editor.get());
    editor.reset();
    runLoop (1.0);
    measure ("closed", seconds);
}

std::unique_ptr<juce::AudioPluginInstance> loadPlugin (juce::AudioPluginFormatManager& formats,
                                                       const juce::String& path)
{
    for (auto* format : formats.getFormats())
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format->findAllTypesForFile (types, path);
        if (types.size() != 1)
            continue;
        juce::String error;
        return formats.createPluginInstance (*types[0], sampleRate, blockSize, error);
    }
    return nullptr;
}
} // namespace

int main (int argc, char** argv)
{
    const double seconds = argc > 1 ? std::atof (argv[1]) : 10.0;
    lumox::testing::TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioPluginFormatManager formats;
    formats.addDefaultFormats();
    const auto path = argc > 2 ? juce::File (argv[2])
                               : juce::File (LUMOX_PLUGIN_DIR).getChildFile ("ORVEX Lumox2.vst3");
    auto instance = loadPlugin (formats, path.getFullPathName());
    if (instance == nullptr)
    {
        std::fprintf (stderr, "cannot load %s\n", path.getFullPathName().toRawUTF8());
        return 1;
    }
    instance->setPlayConfigDetails (2, 2, sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
    std::printf ("window cost, %.0f s per phase, LP_NUM_THREADS=%s\n", seconds,
                 std::getenv ("LP_NUM_THREADS") != nullptr ? std::getenv ("LP_NUM_THREADS")
                                                           : "(default)");
    const std::vector<float> tone;
    const auto speech = speechProgramme ((int)sampleRate);
    for (const auto* programme : {&tone, &speech})
    {
        if (programme == &speech && speech.empty())
        {
            std::printf ("no speech programme (espeak-ng and sox are needed)\n");
            continue;
        }
        std::printf ("-- %s\n", programme == &tone ? "steady tone" : "speech");
        measurePhases (*instance, *programme, seconds);
    }
    instance->releaseResources();
    instance.reset();
    return 0;
}
