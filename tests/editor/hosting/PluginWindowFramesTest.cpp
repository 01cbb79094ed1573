// When the built plug-in's window draws, as a DAW hosts it through JUCE's VST3 hosting with audio
// running: frames paced to at most 60 a second while shown, none while the host hides its
// window or the window is minimised, and the first within 100 ms of showing again. Frames are
// counted at the driver (every buffer swap of the process, the plug-in's included).

#include "support/EditorHostWindow.h"
#include "support/FrameTimes.h"
#include "support/GlTestWindow.h"
#include "support/TempSettingsRoot.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

using namespace lumox::testing;

namespace
{
/** Real-time blocks of a -23 dBFS sine into the instance until destroyed. */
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
        juce::AudioBuffer<float> buffer (2, 512);
        juce::MidiBuffer midi;
        double phase = 0.0;
        const float amplitude = juce::Decibels::decibelsToGain (-23.0f);
        auto next = std::chrono::steady_clock::now();
        while (!m_stop.load())
        {
            for (int i = 0; i < buffer.getNumSamples(); ++i)
            {
                const float v = amplitude * (float)std::sin (phase);
                phase += juce::MathConstants<double>::twoPi * 1000.0 / 48000.0;
                buffer.setSample (0, i, v);
                buffer.setSample (1, i, v);
            }
            instance.processBlock (buffer, midi);
            next += std::chrono::microseconds (10667);
            std::this_thread::sleep_until (next);
        }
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

/** Milliseconds until the first frame ends, running the message loop; the timeout without one. */
double firstFrameWithin (double timeoutMs)
{
    takeFrameTimes();
    const double start = monotonicMilliseconds();
    while (monotonicMilliseconds() - start < timeoutMs)
    {
        runFor (1);
        const auto frames = takeFrameTimes();
        if (!frames.empty())
            return frames.front().end - start;
    }
    return timeoutMs;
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

    // Shown: the ticks' changes draw, never more than 60 frames in a second.
    takeFrameTimes();
    runFor (3000);
    const auto shown = takeFrameTimes();
    EXPECT_GE (shown.size(), 45u) << "the meter's changes must keep drawing";
    EXPECT_LE (mostInOneSecond (shown), 60);
    const auto shot = takeScreenshot ("plugin-window-frames-shown");
    ASSERT_TRUE (shot.isValid());

    // Hidden by the host, the editor kept: no frame at all.
    window->setVisible (false);
    juce::Desktop::getMousePosition(); // sends the window requests to the X server
    runFor (300);
    takeFrameTimes();
    runFor (3000);
    EXPECT_EQ (takeFrameTimes().size(), 0u) << "frames drawn while the host hid the window";

    // Shown again: a frame at once, then the pace as before.
    window->setVisible (true);
    juce::Desktop::getMousePosition();
    EXPECT_LT (firstFrameWithin (2000.0), 100.0);
    runFor (1500);
    EXPECT_LE (mostInOneSecond (takeFrameTimes()), 60);

    // Minimised: the window manager unmaps it.
    window->getPeer()->setMinimised (true);
    juce::Desktop::getMousePosition();
    runFor (500);
    takeFrameTimes();
    runFor (2000);
    EXPECT_EQ (takeFrameTimes().size(), 0u) << "frames drawn while minimised";
    window->getPeer()->setMinimised (false);
    juce::Desktop::getMousePosition();
    EXPECT_LT (firstFrameWithin (2000.0), 100.0);

    window.reset();
    instance->editorBeingDeleted (editor.get());
    editor.reset();
}
} // namespace
