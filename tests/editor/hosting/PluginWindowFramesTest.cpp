// When the built plug-in's window draws, as a DAW hosts it through JUCE's VST3 hosting with audio
// of a moving level running: frames that keep coming, paced to at most 60 a second, while shown;
// none while the host hides its window or the window is minimised; and drawing again once shown.
// Frames are counted at the driver (every buffer swap of the process, the plug-in's included).
// How soon the first frame comes after showing is measured by bench/window_cost_bench.

#include "support/EditorHostWindow.h"
#include "support/FrameTimes.h"
#include "support/GlTestWindow.h"
#include "support/PlayingTransport.h"
#include "support/TempSettingsRoot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace lumox::testing;

namespace
{
/** Real-time blocks of a sine into the instance until destroyed, its level stepping between
    -23 and -13 dBFS every 100 ms, its transport playing, so that the meter has changes to draw. */
class PlayingAudio
{
public:
    explicit PlayingAudio (juce::AudioPluginInstance& instance)
        : m_thread ([this, &instance] { run (instance); })
    {
    }

    ~PlayingAudio()
    {
        m_stop = true;
        m_thread.join();
    }

private:
    void run (juce::AudioPluginInstance& instance)
    {
        // The meter measures while the transport plays.
        PlayingTransport transport (48000.0);
        instance.setPlayHead (&transport);
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        double phase = 0.0;
        const float low = juce::Decibels::decibelsToGain (-23.0f);
        const float high = juce::Decibels::decibelsToGain (-13.0f);
        auto next = std::chrono::steady_clock::now();
        for (juce::int64 block = 0; !m_stop.load(); ++block)
        {
            // 4800 samples a step: a tenth of a second at 48 kHz.
            const float amplitude = (block * buffer.getNumSamples() / 4800) % 2 == 0 ? low : high;
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float v = amplitude * (float)std::sin (phase);
                phase += juce::MathConstants<double>::twoPi * 1000.0 / 48000.0;
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, v);
            }
            instance.processBlock (buffer, midi);
            transport.position += buffer.getNumSamples();
            next += std::chrono::microseconds (10667);
            std::this_thread::sleep_until (next);
        }
        instance.setPlayHead (nullptr);
    }

    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void runFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** The most frames that ended within any one second. */
int mostInOneSecond (const std::vector<FrameTime>& frames)
{
    int most = 0;
    for (size_t first = 0, last = 0; last < frames.size(); ++last)
    {
        while (frames[last].end - frames[first].end >= 1000.0)
            ++first;
        most = std::max (most, (int)(last - first + 1));
    }
    return most;
}

/** Runs the message loop until that many frames have ended from now, or the bound has passed;
    answers the frames. */
std::vector<FrameTime> framesUntil (size_t count, double boundMs = 30000.0)
{
    takeFrameTimes();
    std::vector<FrameTime> frames;
    const double start = monotonicMilliseconds();
    while (frames.size() < count && monotonicMilliseconds() - start < boundMs)
    {
        runFor (5);
        const auto more = takeFrameTimes();
        frames.insert (frames.end(), more.begin(), more.end());
    }
    return frames;
}

/** Runs the message loop until no frame has ended for a second (the bound passed without such a
    second: false), then answers the frames of the next milliseconds. */
std::vector<FrameTime> framesOnceStopped (int milliseconds, double boundMs = 30000.0)
{
    const double start = monotonicMilliseconds();
    double lastFrame = start;
    while (monotonicMilliseconds() - lastFrame < 1000.0 &&
           monotonicMilliseconds() - start < boundMs)
    {
        runFor (20);
        if (!takeFrameTimes().empty())
            lastFrame = monotonicMilliseconds();
    }
    runFor (milliseconds);
    return takeFrameTimes();
}

struct PluginWindowFramesTest : ::testing::Test
{
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioPluginFormatManager formats;
    std::unique_ptr<juce::AudioPluginInstance> instance;

    PluginWindowFramesTest()
    {
        keepOpenGlDriverLoaded();
        formats.addDefaultFormats();
        const auto path =
            juce::File (LUMOX_PLUGIN_DIR).getChildFile ("ORVEX Lumox2.vst3").getFullPathName();
        for (auto* format : formats.getFormats())
        {
            juce::OwnedArray<juce::PluginDescription> types;
            format->findAllTypesForFile (types, path);
            juce::String error;
            if (types.size() == 1)
                instance = formats.createPluginInstance (*types[0], 48000.0, 512, error);
        }
    }

    ~PluginWindowFramesTest() override
    {
        if (instance != nullptr)
            instance->releaseResources();
    }
};

TEST_F (PluginWindowFramesTest, FramesArePacedWhileShownAndStopWhileHiddenOrMinimised)
{
    ASSERT_NE (instance, nullptr);
    instance->setPlayConfigDetails (2, 2, 48000.0, 512);
    instance->prepareToPlay (48000.0, 512);
    PlayingAudio audio (*instance);
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    auto window =
        std::make_unique<EditorHostWindow> (*editor, juce::ComponentPeer::windowAppearsOnTaskbar);
    runFor (2000);

    // Shown: the ticks' changes keep drawing, never more than 60 frames in a second.
    const auto shown = framesUntil (90);
    EXPECT_GE (shown.size(), 90u) << "the meter's changes must keep drawing";
    EXPECT_LE (mostInOneSecond (shown), 60);
    const auto shot = takeScreenshot ("plugin-window-frames-shown");
    ASSERT_TRUE (shot.isValid());

    // Hidden by the host, the editor kept: no frame at all once the window has gone.
    window->setVisible (false);
    juce::Desktop::getMousePosition(); // sends the window requests to the X server
    EXPECT_EQ (framesOnceStopped (3000).size(), 0u) << "frames drawn while the host hid the window";

    // Shown again: it draws again, at the pace as before.
    window->setVisible (true);
    juce::Desktop::getMousePosition();
    const auto shownAgain = framesUntil (60);
    EXPECT_GE (shownAgain.size(), 60u) << "no drawing after the window showed again";
    EXPECT_LE (mostInOneSecond (shownAgain), 60);

    // Minimised: the window manager unmaps it.
    window->getPeer()->setMinimised (true);
    juce::Desktop::getMousePosition();
    EXPECT_EQ (framesOnceStopped (2000).size(), 0u) << "frames drawn while minimised";
    window->getPeer()->setMinimised (false);
    juce::Desktop::getMousePosition();
    // The window's own repaint on showing may come beside the frame that was asked for.
    EXPECT_GE (framesUntil (1).size(), 1u) << "no drawing after the window was restored";

    window.reset();
    instance->editorBeingDeleted (editor.get());
    editor.reset();
}
} // namespace
