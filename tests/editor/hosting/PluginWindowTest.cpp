// The built plug-in module's window as hosts open it: through JUCE's VST2 and VST3 hosting, on
// the virtual display, while audio blocks run on a thread of their own; then closed while the
// audio still runs; and a panel chosen with real clicks, shown again by a reopened window and
// left with the picture it had.

#include "support/EditorHostWindow.h"
#include "support/GlTestWindow.h"
#include "support/HangWatch.h"
#include "support/TempSettingsRoot.h"
#include "support/TestSignals.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace lumox::testing;

namespace
{
/** Blocks of a -20 dBFS sine into the instance until destroyed. */
class HostAudio
{
public:
    explicit HostAudio (juce::AudioPluginInstance& instance) : m_instance (instance)
    {
        m_thread = std::thread (
            [this]
            {
                juce::AudioBuffer<float> buffer (2, 512);
                juce::MidiBuffer midi;
                double phase = 0.0;
                const float amplitude = juce::Decibels::decibelsToGain (-20.0f);
                while (!m_stop.load())
                {
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                    {
                        const float v = amplitude * (float)std::sin (phase);
                        phase += juce::MathConstants<double>::twoPi * 1000.0 / 48000.0;
                        buffer.setSample (0, i, v);
                        buffer.setSample (1, i, v);
                    }
                    m_instance.processBlock (buffer, midi);
                    ++blocks;
                    std::this_thread::sleep_for (std::chrono::milliseconds (5));
                }
            });
    }

    ~HostAudio()
    {
        m_stop = true;
        m_thread.join();
    }

    std::atomic<int> blocks{0};

private:
    juce::AudioPluginInstance& m_instance;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

struct PluginWindowTest : ::testing::TestWithParam<const char*>
{
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioPluginFormatManager formats;

    PluginWindowTest()
    {
        keepOpenGlDriverLoaded(); // its data stays reachable once the plug-in is unloaded
        formats.addDefaultFormats();
    }

    std::unique_ptr<juce::AudioPluginInstance> load (const juce::String& fileName)
    {
        const auto path = juce::File (LUMOX_PLUGIN_DIR).getChildFile (fileName).getFullPathName();
        for (auto* format : formats.getFormats())
        {
            juce::OwnedArray<juce::PluginDescription> types;
            format->findAllTypesForFile (types, path);
            if (types.size() != 1)
                continue;
            juce::String error;
            return formats.createPluginInstance (*types[0], 48000.0, 512, error);
        }
        return nullptr;
    }

    /** The instance, prepared for stereo blocks of 512 samples at 48 kHz; null when none loads. */
    std::unique_ptr<juce::AudioPluginInstance> loadPrepared (const juce::String& fileName)
    {
        auto instance = load (fileName);
        if (instance == nullptr)
            return nullptr;
        instance->setPlayConfigDetails (2, 2, 48000.0, 512);
        instance->prepareToPlay (48000.0, 512);
        return instance;
    }

    /** Pixels of the window's area on screen brighter than mid grey. */
    static int lightPixels (const juce::Image& shot, juce::Rectangle<int> area)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += shot.getPixelAt (x, y).getBrightness() > 0.6f ? 1 : 0;
        return n;
    }
};

TEST_P (PluginWindowTest, WindowOpensWithAudioRunningAndClosesCleanly)
{
    auto instance = loadPrepared (GetParam());
    ASSERT_NE (instance, nullptr) << GetParam();
    {
        HostAudio audio (*instance);
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        auto window = std::make_unique<EditorHostWindow> (*editor);
        ASSERT_TRUE (runUntil ([&] { return audio.blocks.load() > 50; }, 30000));
        EXPECT_EQ (editor->getWidth(), 800);
        EXPECT_EQ (editor->getHeight(), 453);
        // Shot again until the meter is drawn: a busy machine may take a while to its first frame.
        const auto name =
            juce::String ("plugin-window-") + juce::File::createLegalFileName (GetParam());
        EXPECT_TRUE (runUntil (
            [&]
            {
                const auto shot = takeScreenshot (name);
                return shot.isValid() && lightPixels (shot, editor->getScreenBounds()) > 500;
            },
            30000))
            << "the meter was never drawn";
        window.reset();
        instance->editorBeingDeleted (editor.get());
        editor.reset();
        const int blocksAtClose = audio.blocks.load();
        ASSERT_TRUE (runUntil ([&] { return audio.blocks.load() > blocksAtClose + 20; }, 30000));
    }
    instance->releaseResources();
    instance.reset();
}

TEST_P (PluginWindowTest, APanelChosenInTheWindowIsTheOneItShowsAgain)
{
    auto instance = loadPrepared (GetParam());
    ASSERT_NE (instance, nullptr) << GetParam();
    std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    auto window = std::make_unique<EditorHostWindow> (*editor);
    const auto settle = [] { juce::MessageManager::getInstance()->runDispatchLoopUntil (1500); };
    settle();
    // The panel side of the window (the panels and their buttons, right of the views) on a
    // screenshot.
    struct PanelShot
    {
        juce::Image image;
        juce::Rectangle<int> area;
    };
    const auto shootPanels = [&] (const juce::String& name)
    {
        // The pointer off the window: no button shows its hover highlight.
        EXPECT_TRUE (xdotool ({"mousemove", "1", "1"}));
        settle();
        return PanelShot{takeScreenshot ("plugin-window-" + name + "-" +
                                         juce::File::createLegalFileName (GetParam())),
                         editor->getScreenBounds().withLeft (editor->getScreenX() + 520)};
    };
    const auto differing = [] (const PanelShot& a, const PanelShot& b)
    { return differingPixels (a.image, a.area, b.image, b.area.getPosition()); };
    // Pixels the panels differ from the expected picture by, once it has come or 30 s have
    // passed (a window reopened on a busy machine draws late).
    const auto differingOnceDrawn = [&] (const PanelShot& expected, const juce::String& name)
    {
        int differs = differing (expected, shootPanels (name));
        for (int attempt = 0; attempt < 20 && differs != 0; ++attempt)
            differs = differing (expected, shootPanels (name));
        return differs;
    };
    // The panel buttons' centres in the 800 x 453 window, from its layout metrics: the row of
    // 26 pixels above the 14-pixel bottom margin, the buttons 64 wide from the right margin.
    const auto click = [&] (int x)
    {
        const auto at = editor->getScreenPosition() + juce::Point<int> (x, 453 - 14 - 13);
        EXPECT_TRUE (
            xdotool ({"mousemove", juce::String (at.x), juce::String (at.y), "click", "1"}));
        settle();
    };
    constexpr int loudnessButton = 574;
    constexpr int truePeakButton = 659;
    const auto loudness = shootPanels ("loudness");
    click (truePeakButton);
    const auto truePeak = shootPanels ("true-peak");
    EXPECT_GT (differing (loudness, truePeak), 2000) << "the true-peak panel";

    // Closed and opened again as a host does: the same panel.
    window.reset();
    instance->editorBeingDeleted (editor.get());
    editor.reset();
    editor.reset (instance->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);
    window = std::make_unique<EditorHostWindow> (*editor);
    settle();
    EXPECT_EQ (differingOnceDrawn (truePeak, "true-peak-reopened"), 0);

    // Back to the loudness panel: the picture it had at first.
    click (loudnessButton);
    EXPECT_EQ (differingOnceDrawn (loudness, "loudness-again"), 0);

    window.reset();
    instance->editorBeingDeleted (editor.get());
    editor.reset();
    instance->releaseResources();
}

// The window writes settings back while it is built, and a host may answer each edit at once on
// the same thread by setting the value on the controller: after parameter changes, with audio
// running and sessions saved and loaded around it, the window opens and closes, time after
// time.
TEST_P (PluginWindowTest, OpensAfterParameterChangesWhileTheHostAnswersEditsAtOnce)
{
    auto instance = loadPrepared (GetParam());
    ASSERT_NE (instance, nullptr) << GetParam();
    auto audio = std::make_unique<HostAudio> (*instance);
    juce::Random random (41);
    for (int round = 0; round < 4; ++round)
    {
        for (auto* parameter : instance->getParameters())
            if (parameter->isAutomatable())
                parameter->setValueNotifyingHost (random.nextFloat());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        const HangWatch watch ("the window's opening and closing in round " +
                                   std::to_string (round),
                               std::chrono::seconds (60));
        // A session saved before the window opens is loaded while it is open, or the other way.
        juce::MemoryBlock saved;
        if (round % 2 == 0)
            instance->getStateInformation (saved);
        std::unique_ptr<juce::AudioProcessorEditor> editor (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        auto window = std::make_unique<EditorHostWindow> (*editor);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (300);
        if (round % 2 != 0)
            instance->getStateInformation (saved);
        instance->setStateInformation (saved.getData(), (int)saved.getSize());
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
        window.reset();
        instance->editorBeingDeleted (editor.get());
        editor.reset();
    }
    audio.reset(); // the blocks end before the resources go
    instance->releaseResources();
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginWindowTest,
                          ::testing::Values ("ORVEX Lumox2.so", "ORVEX Lumox2.vst3"));
} // namespace
