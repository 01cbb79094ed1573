// The built plug-in's window worked as a user works it, through JUCE's VST2 and VST3 hosting on
// the virtual display, with real clicks and keys: values typed into the options page reach the
// host (text that is no number changes nothing), the preset name changes only when a new name is
// typed, a default the settings store refuses is said and keeps the browser open, a list open
// when the window closes leaves no parameter touched, and a list open when the host starts giving
// a frame rate closes without choosing. Where the controls sit is read from a window of the same
// size and mode made in the test itself (the module's own components lie beyond its reach).

#include "support/EditorHostWindow.h"
#include "support/FrameTimes.h"
#include "support/GlTestWindow.h"
#include "support/TempSettingsRoot.h"

#include "editor/Lum1770Editor.h"
#include "platform/SettingsStore.h"
#include "processor/Lum1770Processor.h"
#include "processor/base/RegistrySettings.h"
#include "widgets/controls/ModalTextEditor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <thread>

using namespace lumox;
using namespace lumox::testing;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

void runFor (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** A transport that plays, with a frame rate once asked to give one. */
class HostTransport : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setIsPlaying (true);
        info.setTimeInSamples (position.load());
        info.setTimeInSeconds ((double)position.load() / sampleRate);
        if (givesFrameRate.load())
            info.setFrameRate (juce::AudioPlayHead::fps30);
        return info;
    }

    std::atomic<juce::int64> position{0};
    std::atomic<bool> givesFrameRate{false};
};

/** Blocks of silence into the instance, under the transport, until destroyed. */
class HostAudio
{
public:
    HostAudio (juce::AudioPluginInstance& instance, HostTransport& transport)
        : m_thread ([this, &instance, &transport] { run (instance, transport); })
    {
    }

    ~HostAudio()
    {
        m_stop = true;
        m_thread.join();
    }

    std::atomic<int> blocks{0};

private:
    void run (juce::AudioPluginInstance& instance, HostTransport& transport)
    {
        instance.setPlayHead (&transport);
        juce::AudioBuffer<float> buffer (2, blockSize);
        juce::MidiBuffer midi;
        while (!m_stop.load())
        {
            buffer.clear();
            instance.processBlock (buffer, midi);
            transport.position += blockSize;
            ++blocks;
            std::this_thread::sleep_for (std::chrono::milliseconds (5));
        }
    }

    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

/** Counts the changes of the plug-in's display that the host hears of. Any thread. */
struct DisplayChanges : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override { ++count; }
    std::atomic<int> count{0};
};

/** Every gesture and value the host hears of, by parameter index. Any thread. */
struct HostTouches : juce::AudioProcessorParameter::Listener
{
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int index, bool starting) override
    {
        const std::lock_guard<std::mutex> lock (mutex);
        (starting ? begins : ends)[index]++;
    }

    int beginsOf (int index)
    {
        const std::lock_guard<std::mutex> lock (mutex);
        return begins[index];
    }

    /** The parameters the host still holds touched: more begins than ends. */
    juce::StringArray stillTouched()
    {
        const std::lock_guard<std::mutex> lock (mutex);
        juce::StringArray open;
        for (auto [index, count] : begins)
            if (count != ends[index])
                open.add (juce::String (index) + ": " + juce::String (count) + " begins, " +
                          juce::String (ends[index]) + " ends");
        return open;
    }

    std::mutex mutex;
    std::map<int, int> begins, ends;
};

struct PluginWindowControlsTest : ::testing::TestWithParam<const char*>
{
    TempSettingsRoot settings;
    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioPluginFormatManager formats;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    HostTouches touches;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<EditorHostWindow> window;
    // The window the positions are read from: the same code at the same size and mode.
    std::unique_ptr<Lum1770Processor> referenceProcessor;
    std::unique_ptr<Lum1770Editor> reference;
    std::unique_ptr<Display, int (*) (Display*)> x11{XOpenDisplay (nullptr), XCloseDisplay};

    PluginWindowControlsTest()
    {
        keepOpenGlDriverLoaded();
        formats.addDefaultFormats();
    }

    void SetUp() override
    {
        const auto path = juce::File (LUMOX_PLUGIN_DIR).getChildFile (GetParam());
        for (auto* format : formats.getFormats())
        {
            juce::OwnedArray<juce::PluginDescription> types;
            format->findAllTypesForFile (types, path.getFullPathName());
            juce::String error;
            if (types.size() == 1)
                instance = formats.createPluginInstance (*types[0], sampleRate, blockSize, error);
        }
        ASSERT_NE (instance, nullptr) << GetParam();
        instance->setPlayConfigDetails (2, 2, sampleRate, blockSize);
        instance->prepareToPlay (sampleRate, blockSize);
        for (auto* parameter : instance->getParameters())
            parameter->addListener (&touches);
        openWindow();
        referenceProcessor = std::make_unique<Lum1770Processor> (1);
        referenceProcessor->setPlayConfigDetails (2, 2, sampleRate, blockSize);
        referenceProcessor->prepareToPlay (sampleRate, blockSize);
        reference = std::make_unique<Lum1770Editor> (*referenceProcessor);
        ASSERT_EQ (reference->getBounds(), editor->getLocalBounds());
    }

    void TearDown() override
    {
        closeWindow();
        reference.reset();
        referenceProcessor.reset();
        if (instance != nullptr)
        {
            for (auto* parameter : instance->getParameters())
                parameter->removeListener (&touches);
            instance->releaseResources();
        }
    }

    void openWindow()
    {
        editor.reset (instance->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        window = std::make_unique<EditorHostWindow> (*editor);
        ASSERT_TRUE (framesDrawn (10)) << "the window draws";
    }

    void closeWindow()
    {
        if (editor == nullptr)
            return;
        window.reset();
        instance->editorBeingDeleted (editor.get());
        editor.reset();
    }

    /** Runs the message loop until the window has drawn that many frames from now, for up to
        30 s. */
    static bool framesDrawn (size_t count)
    {
        takeFrameTimes();
        size_t drawn = 0;
        const double start = monotonicMilliseconds();
        while (drawn < count && monotonicMilliseconds() - start < 30000.0)
        {
            runFor (5);
            drawn += takeFrameTimes().size();
        }
        return drawn >= count;
    }

    juce::AudioProcessorParameter& parameterNamed (const juce::String& name)
    {
        for (auto* parameter : instance->getParameters())
            if (parameter->getName (100) == name)
                return *parameter;
        ADD_FAILURE() << "no parameter " << name;
        return *instance->getParameters()[0];
    }

    /** Where a component of the reference window lies on the screen in the hosted one. */
    juce::Rectangle<int> onScreen (juce::Component& c)
    {
        return reference->getLocalArea (c.getParentComponent(), c.getBounds()) +
               editor->getScreenPosition();
    }

    /** A screenshot under a name of this test's own: tests running side by side would read
        each other's files half written. */
    juce::Image shoot (const juce::String& name)
    {
        const juce::String test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        return takeScreenshot (juce::File::createLegalFileName ("plugin-controls-" + test + "-" +
                                                                name + "-" + GetParam()));
    }

    /** Screenshots until the screen area differs from the earlier shot in more than a few
        pixels, for up to 60 s. A shot every half second: a child process started more often
        holds the plug-in's threads up. */
    bool areaChanges (const juce::Image& before, juce::Rectangle<int> area)
    {
        for (int attempt = 0; attempt < 120; ++attempt)
        {
            runFor (500);
            if (differingPixels (before, area, shoot ("waiting"), area.getPosition()) > 20)
                return true;
        }
        return false;
    }

    static bool click (juce::Point<int> at)
    {
        return xdotool ({"mousemove", juce::String (at.x), juce::String (at.y), "click", "1"});
    }

    /** A real click on the options button, once the hosted window shows the options panel;
        the reference window shows it too. */
    void openOptions()
    {
        const auto panel = onScreen (reference->settingsGrid);
        const auto before = shoot ("before-options");
        ASSERT_TRUE (click (onScreen (reference->m_btnShowOptions).getCentre()));
        ASSERT_TRUE (areaChanges (before, panel)) << "the options panel";
        reference->showLoudnessPanel (false);
        reference->showOptionsPanel (true);
    }

    /** A real click on a settings tab of both windows. */
    void openTab (int index)
    {
        auto& bar = reference->settingsTabs.getTabbedButtonBar();
        const auto page = onScreen (reference->settingsTabs);
        const auto before = shoot ("before-tab");
        ASSERT_TRUE (click (onScreen (*bar.getTabButton (index)).getCentre()));
        ASSERT_TRUE (areaChanges (before, page)) << "tab " << index;
        bar.setCurrentTabIndex (index);
    }

    /** Whether the plug-in's typed entry is on the screen: the one mapped temporary
        (override-redirect) window there, the window manager's own lying off the screen. Asked of
        the X server directly: child processes started many times a second would hold the
        plug-in's threads up. */
    bool entryShown()
    {
        auto* display = x11.get();
        ::Window root = 0, parent = 0;
        ::Window* children = nullptr;
        unsigned int count = 0;
        if (XQueryTree (display, DefaultRootWindow (display), &root, &parent, &children, &count) ==
            0)
            return false;
        bool found = false;
        for (unsigned int i = 0; i < count && !found; ++i)
        {
            XWindowAttributes attributes{};
            found = XGetWindowAttributes (display, children[i], &attributes) != 0 &&
                    attributes.map_state == IsViewable && attributes.override_redirect &&
                    attributes.x >= 0 && attributes.y >= 0;
        }
        if (children != nullptr)
            XFree (children);
        return found;
    }

    /** Runs the message loop until typed entry is up (or gone), for up to 20 s. */
    bool untilEntry (bool shown)
    {
        return runUntil ([&] { return entryShown() == shown; }, 20000);
    }

    /** Real keys, and real typing (a text may start with "-"). */
    static bool keys (const juce::StringArray& keyNames)
    {
        juce::StringArray arguments{"key", "--delay", "30"};
        arguments.addArray (keyNames);
        return xdotool (arguments);
    }

    static bool typeText (const juce::String& text)
    {
        return xdotool ({"type", "--delay", "30", "--", text});
    }

    /** A real double-click (or click) that opens typed entry, up once past its guard time. */
    bool openEntryAt (juce::Point<int> at, bool doubleClick)
    {
        // A loaded machine may let clicks reach the window too far apart for a double-click, or
        // lose one: as a user would, the test clicks again when no entry comes.
        for (int tries = 0; tries < entryClickTries; ++tries)
        {
            if (!xdotool ({"mousemove", juce::String (at.x), juce::String (at.y)}))
                return false;
            if (!xdotool (doubleClick
                              ? juce::StringArray{"click", "--repeat", "2", "--delay", "60", "1"}
                              : juce::StringArray{"click", "1"}))
                return false;
            if (runUntil ([&] { return entryShown(); }, entryClickWaitMs))
            {
                runFor (ModalTextEditor::guardTimeMs + 100);
                return true;
            }
        }
        return false;
    }

    static constexpr int entryClickTries = 4, entryClickWaitMs = 5000;

    /** Replaces the entry's text with the keys and ends it with the key. */
    bool typeInto (const juce::String& text, const juce::String& endKey)
    {
        return keys ({"ctrl+a"}) && (text.isEmpty() || typeText (text)) && keys ({endKey}) &&
               untilEntry (false);
    }
};

TEST_P (PluginWindowControlsTest, TypedValuesReachTheHostAndTextThatIsNoNumberChangesNothing)
{
    openOptions();
    auto& upper = parameterNamed ("LM Scale Upper");
    auto& offset = parameterNamed ("Offset");
    const auto upperAt = onScreen (reference->m_dragLmScaleUpper).getCentre();
    const auto offsetAt = onScreen (reference->m_dragRelativeScale).getCentre();
    // (where, what is typed, the parameter, its value afterwards: -1 for unchanged)
    struct Case
    {
        juce::Point<int> at;
        const char* typed;
        juce::AudioProcessorParameter* parameter;
        float expected;
    };
    const Case cases[] = {{upperAt, "-10", &upper, 60.0f / 190.0f},
                          {upperAt, "abc", &upper, -1.0f},
                          {upperAt, "-", &upper, -1.0f},
                          {upperAt, "-12.7 dB", &upper, 58.0f / 190.0f},
                          {offsetAt, "-23", &offset, 47.0f / 190.0f},
                          {offsetAt, "none", &offset, -1.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.typed);
        const float before = c.parameter->getValue();
        ASSERT_TRUE (openEntryAt (c.at, true)) << "typed entry on a double-click";
        ASSERT_TRUE (typeInto (c.typed, "Return"));
        if (c.expected >= 0.0f)
        {
            EXPECT_TRUE (runUntil (
                [&] { return std::abs (c.parameter->getValue() - c.expected) < 1.0e-4f; }, 10000))
                << c.parameter->getValue();
            continue;
        }
        // The next entry's arrival shows that this one's end has been handled.
        ASSERT_TRUE (openEntryAt (c.at, true));
        ASSERT_TRUE (typeInto ({}, "Escape"));
        EXPECT_FLOAT_EQ (c.parameter->getValue(), before) << "refused";
    }
    EXPECT_TRUE (touches.stillTouched().isEmpty()) << touches.stillTouched().joinIntoString ("; ");
    const auto shot = shoot ("typed");
    EXPECT_TRUE (shot.isValid());
}

// What the host hears of touches and renames: through the VST2 layer (the VST3 layer reports no
// gestures, and JUCE's VST3 hosting lists the programs only at times).
using PluginWindowVst2Test = PluginWindowControlsTest;

TEST_P (PluginWindowVst2Test, ThePresetNameChangesOnlyWhenANewNameIsTyped)
{
    openOptions();
    // The VST2 host lists no programs: it hears of a rename as a change of the plug-in's
    // display.
    DisplayChanges changes;
    instance->addListener (&changes);
    // A changed set: the field shows the name with its mark.
    auto& offset = parameterNamed ("Offset");
    offset.setValueNotifyingHost (offset.getValue() + 0.05f);
    ASSERT_TRUE (framesDrawn (10));
    const auto field = onScreen (reference->presetName);
    // A caption of the Meters page, which a click changes nothing on.
    const auto elsewhere = onScreen (reference->lblMeter).getCentre();
    const int changesBefore = changes.count.load();
    // Escape after typing, Return on the shown text, and a click elsewhere: the name stays.
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE (openEntryAt (field.getCentre(), false));
        ASSERT_TRUE (keys ({"End"}));
        ASSERT_TRUE (typeText ("xyz"));
        ASSERT_TRUE (keys ({"Escape"}));
        ASSERT_TRUE (untilEntry (false));
        ASSERT_TRUE (openEntryAt (field.getCentre(), false));
        ASSERT_TRUE (keys ({"Return"}));
        ASSERT_TRUE (untilEntry (false));
        ASSERT_TRUE (openEntryAt (field.getCentre(), false));
        ASSERT_TRUE (click (elsewhere));
        ASSERT_TRUE (untilEntry (false));
    }
    // The next entry's arrival shows that the last one's end has been handled.
    ASSERT_TRUE (openEntryAt (field.getCentre(), false));
    EXPECT_EQ (changes.count.load(), changesBefore) << "no rename";
    // A new name is taken, and the host hears of it.
    ASSERT_TRUE (typeInto ("Live show*", "Return"));
    EXPECT_TRUE (runUntil ([&] { return changes.count.load() > changesBefore; }, 10000));
    instance->removeListener (&changes);
    EXPECT_TRUE (shoot ("preset-name").isValid());
}

TEST_P (PluginWindowControlsTest, ADefaultTheSettingsStoreRefusesIsSaidAndTheBrowserStays)
{
    openOptions();
    // The browser as the reference shows it once opened.
    auto& trigger = reference->btnPresetBrowserTrigger;
    trigger.mouseDown (mouseEventFor (trigger));
    auto* browser = trigger.getBrowser();
    ASSERT_NE (browser, nullptr);
    browser->layoutOptions();
    const auto browserArea = onScreen (*browser);
    const auto setAsDefault = browser->getSetAsDefaultArea() + browserArea.getPosition();
    const auto noticeArea = browserArea.withTop (setAsDefault.getY())
                                .withHeight (setAsDefault.getHeight())
                                .withLeft (setAsDefault.getRight());

    // The store's file of the product's key cannot be replaced: a folder stands in its place.
    const auto values = *platform::SettingsStore::getKeyFile (
        platform::SettingsStore::Root::user, "SOFTWARE\\ORVEX Audio\\" + getProductSettingsKey());
    const auto kept = values.getSiblingFile ("kept.xml");
    ASSERT_TRUE (values.moveFileTo (kept));
    ASSERT_TRUE (values.createDirectory().wasOk());
    const auto log = settings.configFolder().getChildFile ("ORVEX Audio/OxLog.log");
    const auto saidInLog = [&]
    { return log.loadFileAsString().contains ("could not be saved as the default"); };
    ASSERT_FALSE (saidInLog());

    const auto closed = shoot ("browser-closed");
    ASSERT_TRUE (click (onScreen (trigger).getCentre()));
    ASSERT_TRUE (areaChanges (closed, browserArea)) << "the browser opens";
    const auto open = shoot ("browser-open");
    ASSERT_TRUE (click (setAsDefault.getCentre()));
    ASSERT_TRUE (runUntil (saidInLog, 10000)) << "the process log";
    ASSERT_TRUE (areaChanges (open, noticeArea)) << "the notice";
    const auto refused = shoot ("default-refused");
    int noticePixels = 0;
    for (int y = noticeArea.getY(); y < noticeArea.getBottom(); ++y)
        for (int x = noticeArea.getX(); x < noticeArea.getRight(); ++x)
        {
            const auto p = refused.getPixelAt (x, y);
            noticePixels += p.getRed() > 150 && p.getGreen() < 140 ? 1 : 0;
        }
    EXPECT_GT (noticePixels, 20) << "the notice in red";
    // Still open: the list of sets is drawn as it was.
    const auto list = browserArea.withBottom (setAsDefault.getY());
    EXPECT_EQ (differingPixels (open, list, refused, list.getPosition()), 0);

    // With the store back, the same click keeps the default and closes the browser.
    ASSERT_TRUE (values.deleteRecursively());
    ASSERT_TRUE (kept.moveFileTo (values));
    ASSERT_TRUE (click (setAsDefault.getCentre()));
    ASSERT_TRUE (areaChanges (refused, list)) << "the browser closes";
    EXPECT_TRUE (readProductFloat ("QZDEFAULT Offset").has_value());
}

TEST_P (PluginWindowVst2Test, AListOpenWhenTheWindowClosesLeavesNoParameterTouched)
{
    openOptions();
    const int mode = parameterNamed ("Mode").getParameterIndex();
    ASSERT_TRUE (click (onScreen (reference->m_selOptMode).getCentre()));
    ASSERT_TRUE (runUntil ([&] { return touches.beginsOf (mode) == 1; }, 10000))
        << "the open list touches its parameter";
    closeWindow();
    EXPECT_TRUE (touches.stillTouched().isEmpty()) << touches.stillTouched().joinIntoString ("; ");
    // A window opened again starts untouched too.
    openWindow();
    EXPECT_TRUE (touches.stillTouched().isEmpty());
}

TEST_P (PluginWindowVst2Test, AListOpenWhenTheHostStartsGivingAFrameRateClosesUnchosen)
{
    HostTransport transport;
    HostAudio audio (*instance, transport);
    openOptions();
    openTab (3);
    auto& frameRate = parameterNamed ("Timecode Frame Rate");
    const float before = frameRate.getValue();
    const int index = frameRate.getParameterIndex();
    // Where the list's first row lies, as the reference window opens it.
    auto& selector = reference->selTimeCodeSetting;
    selector.showPopup();
    const auto firstRow =
        onScreen (selector.getList()).withHeight (selector.getList().getRowHeight());
    selector.hidePopup();
    const auto closed = shoot ("frame-rate-closed");
    ASSERT_TRUE (click (onScreen (selector).getCentre()));
    ASSERT_TRUE (runUntil ([&] { return touches.beginsOf (index) == 1; }, 10000)) << "open";
    ASSERT_TRUE (areaChanges (closed, firstRow)) << "the list is drawn";
    const auto open = shoot ("frame-rate-list");

    // The host's own rate (30 fps, the one chosen) now rules: the list closes, its touch ends.
    transport.givesFrameRate = true;
    ASSERT_TRUE (runUntil ([&] { return touches.stillTouched().isEmpty(); }, 10000))
        << "the list's touch ends";
    // A click where the list's first row was chooses nothing.
    EXPECT_TRUE (areaChanges (open, firstRow)) << "the list has gone";
    ASSERT_TRUE (click (firstRow.getCentre()));
    // Typed entry on the timecode hours opens only once the click before has been handled.
    ASSERT_TRUE (openEntryAt (onScreen (reference->dragTimeCodeOffsetHours).getCentre(), true));
    ASSERT_TRUE (typeInto ({}, "Escape"));
    EXPECT_FLOAT_EQ (frameRate.getValue(), before);
    EXPECT_EQ (touches.beginsOf (index), 1) << "no second touch";
    EXPECT_TRUE (shoot ("frame-rate-given").isValid());
}

INSTANTIATE_TEST_SUITE_P (Formats, PluginWindowControlsTest,
                          ::testing::Values ("ORVEX Lumox2.so", "ORVEX Lumox2.vst3"));
INSTANTIATE_TEST_SUITE_P (Vst2, PluginWindowVst2Test, ::testing::Values ("ORVEX Lumox2.so"));
} // namespace
