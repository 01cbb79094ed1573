// Frames run without pause while the message thread opens and closes selectors and pop-ups:
// lists open (downward and upward) while their options, colours, prefixes and captions are
// replaced, rows and backdrops are clicked, the preset browser turns pages, hit-tests, loads sets
// and changes fonts, and a pop-up button bound to a parameter is clicked; meanwhile another
// thread renames the programs as a host does, and an audio thread plays into the processor.
// Meant to run under the address sanitizer as well.

#include "support/EditorWidgetTestSupport.h"
#include "support/GlAudioThread.h"

#include "processor/Lum1770OptionLists.h"
#include "support/RecordingProcessorListener.h"
#include "widgets/controls/OxJuceSelectorControl.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/presets/OxJucePresetBrowserTriggerButton.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <thread>

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::editorwidgets;

namespace
{
constexpr int ballisticsId = 3;
constexpr int toggleId = 81;

/** Renames the programs without pause, as a host may from its own thread. */
class RenamingThread
{
public:
    explicit RenamingThread (OxJuceProcessorBase& processor)
        : m_thread (
              [this, &processor]
              {
                  // The thread has its own generator, because juce::Random must not be shared
                  // between threads. The fixed seed gives the same names in each run.
                  juce::Random random (7);
                  while (!m_stop.load())
                  {
                      // Zero to five repeats of an eight-letter word and a number: the length
                      // varies between a few characters and about fifty, and the name is never
                      // empty.
                      const juce::String name =
                          juce::String::repeatedString ("Renamed ", random.nextInt (6)) +
                          juce::String (random.nextInt());
                      processor.changeProgramName (0, name);
                      // The name is read back at once while other threads may use it too. The
                      // count later shows that the loop really ran.
                      renames += processor.getProgramName (0).isNotEmpty() ? 1 : 0;
                  }
              })
    {
    }

    // The loop ends only through the flag, so it has to be set before the join. The processor must
    // outlive this object, since the thread uses it until then.
    ~RenamingThread()
    {
        m_stop = true;
        m_thread.join();
    }

    std::atomic<int> renames{0};

private:
    std::atomic<bool> m_stop{false};
    // Declared last on purpose: members are initialised in the order of declaration, and the
    // thread reads the flag and the counter as soon as it starts.
    std::thread m_thread;
};

/** A pop-up whose frame holds one button, as option pop-ups do. */
struct OptionsTrigger : OxJucePopUpTriggerButton
{
    using OxJucePopUpTriggerButton::OxJucePopUpTriggerButton;

    void popupOpened() override
    {
        if (auto* editor = getEditor())
            editor->addOglChild (*content);
    }

    // Closing only hides the button. It stays alive, and the next opening adds the same one again.
    // There is no null check, so content must be set before the pop-up can close.
    void popupClosed() override { content->setVisible (false); }

    // Not owned here: build() points it at a button made by the fixture.
    OxJuceButton* content = nullptr;
};
} // namespace

class PopupWidgetsStress : public GlWindowTest
{
protected:
    // The member has the same name as the helper, so the call needs its namespace; without it the
    // name would find the member itself.
    juce::Colour randomColour() { return editorwidgets::randomColour (random); }
    OxJuceOglFont* randomFont() { return editorwidgets::randomFont (random, ogl()); }

    // One time in four the real names come back, otherwise zero to eight made-up ones. An empty
    // list and repeated names are both possible and wanted.
    juce::StringArray randomOptions()
    {
        if (random.nextInt (4) == 0)
            return ballisticsNames;
        juce::StringArray names;
        for (int i = random.nextInt (9); --i >= 0;)
            names.add (juce::String::repeatedString ("Option", random.nextInt (4)) +
                       juce::String (random.nextInt (100)));
        return names;
    }

    juce::MouseEvent eventAt (juce::Component& c, juce::Point<int> at)
    {
        return mouseAt (c, at, at);
    }

    // nextInt needs a limit above zero, so a component without width or height counts as one pixel
    // and gives 0. changePresets() can produce such sizes.
    juce::Point<int> randomPointIn (juce::Component& c)
    {
        return {random.nextInt (juce::jmax (1, c.getWidth())),
                random.nextInt (juce::jmax (1, c.getHeight()))};
    }

    // Calls the handlers directly, in the order a pointer would cause them, so a click is complete
    // on return and needs no real input.
    void clickOn (juce::Component& c, juce::Point<int> at)
    {
        c.mouseMove (eventAt (c, at));
        c.mouseDown (eventAt (c, at));
        c.mouseUp (eventAt (c, at));
    }

    // The steps do not follow from one another: a press may meet an open list and hidePopup a
    // closed one. Only clicks on the list and the backdrop ask for visibility first, since a
    // pointer could not reach them otherwise.
    void changeSelector (OxJuceSelectorControl& s)
    {
        switch (random.nextInt (8))
        {
        case 0:
            s.mouseDown (eventAt (s, {2, 2}));
            break;
        case 1:
            s.hidePopup();
            break;
        case 2:
            if (s.getList().isVisible())
                clickOn (s.getList(), randomPointIn (s.getList()));
            break;
        case 3:
            if (s.getBackdrop().isVisible())
                clickOn (s.getBackdrop(), randomPointIn (s.getBackdrop()));
            break;
        case 4:
            // The options may change while the list is open. The number passed with them is 0 to 2
            // whatever the length of the new list, which may be zero.
            s.setOptions (randomOptions(), random.nextInt (3));
            break;
        case 5:
            // Likewise, the row is 0 to 7 however many rows there are at the moment.
            s.setOptionColour (random.nextInt (8), randomColour());
            s.setPrefix (random.nextBool() ? "TP " : "");
            s.setRowsWithoutPrefix (random.nextBool());
            break;
        case 6:
            s.setFixedCaption (random.nextBool() ? "Choose one" : "");
            s.setFixedCaptionShown (random.nextBool());
            break;
        default:
            s.setFont (randomFont());
            s.setFontColour (randomColour());
            break;
        }
    }

    void changePresets()
    {
        // Fetched again at each call and possibly null, so every use below checks it.
        auto* browser = presets->getBrowser();
        switch (random.nextInt (7))
        {
        case 0:
            presets->setCategoryMask (random.nextInt (4) - 1);
            presets->setShowSetAsDefault (random.nextBool());
            presets->mouseDown (eventAt (*presets, {2, 2}));
            break;
        case 1:
            presets->closePopup();
            break;
        case 2:
            if (browser != nullptr && browser->isVisible())
                browser->mouseMove (eventAt (*browser, randomPointIn (*browser)));
            break;
        // Of the clicks made on a visible browser, one in eight goes to a random point, one in
        // eight to the first option after the read-only ones, and three in four to the areas that
        // turn the page.
        case 3:
            // A click loads a set now and then (the user set, which a rename may meet, as often
            // as the rest); mostly it turns pages or hits nothing.
            if (browser != nullptr && browser->isVisible() && random.nextInt (4) == 0)
                browser->mouseDown (eventAt (
                    *browser,
                    random.nextBool()
                        ? randomPointIn (*browser)
                        : browser->getOptionArea (browser->getReadOnlyCount()).getCentre()));
            else if (browser != nullptr && browser->isVisible())
                browser->mouseDown (
                    eventAt (*browser, random.nextBool() ? browser->getNextArea().getCentre()
                                                         : browser->getPreviousArea().getCentre()));
            break;
        case 4:
            presets->setBrowserFont (randomFont());
            break;
        case 5:
        {
            // The frame and the browser change their bounds under one lock, held to the end of
            // this block. Without it a frame could be drawn between the two calls, with the new
            // frame around the old browser.
            const OxOglTree::ScopedLock tree (*presets);
            // The size may be zero, and with up to 59 + 399 = 458 the right edge may pass the
            // window's width of 400.
            presets->getFrame().setBounds (random.nextInt (60), random.nextInt (60),
                                           random.nextInt (400), random.nextInt (300));
            if (browser != nullptr)
                browser->setBounds (presets->getFrame().getBounds());
            break;
        }
        default:
            if (browser != nullptr)
                browser->setPage (random.nextInt (6));
            break;
        }
    }

    void changeTrigger()
    {
        switch (random.nextInt (3))
        {
        case 0:
            trigger->mouseDown (eventAt (*trigger, {2, 2}));
            trigger->mouseUp (eventAt (*trigger, {2, 2}));
            break;
        case 1:
            if (toggle->isVisible())
                clickOn (*toggle, {2, 2});
            break;
        default:
            // Closes through the button if it can be reached, otherwise by the direct call, which
            // may meet a pop-up that is already closed.
            if (trigger->getCloseButton().isVisible())
                clickOn (trigger->getCloseButton(), {2, 2});
            else
                trigger->closePopup();
            break;
        }
    }

    void change()
    {
        // Each selector gets one change in six, the presets two in six and the option pop-up one
        // in six.
        const int which = random.nextInt (6);
        if (which < 3)
            changeSelector (*selectors[(size_t)which]);
        else if (which < 5)
            changePresets();
        else
            changeTrigger();
    }

    void build()
    {
        auto& background = make<ColourBox> ("background", juce::Colour (20, 60, 100));
        background.setBounds (0, 0, 400, 300);
        editor->addOglChild (background);
        // The third selector ends at 270 + 20 = 290 in a window 300 high, which leaves no room for
        // a list below it.
        const int ys[] = {10, 120, 270}; // the last opens upward
        for (size_t i = 0; i < selectors.size(); ++i)
        {
            selectors[i] = &make<OxJuceSelectorControl> ("selector" + juce::String ((int)i));
            selectors[i]->setBounds (10 + 100 * (int)i, ys[i], 90, 20);
            selectors[i]->setFillColour (juce::Colour (50, 50, 50));
            editor->addOglChild (*selectors[i]);
            selectors[i]->setOptions (ballisticsNames, 0);
        }
        // Only this selector reaches a parameter; the other two take clicks without one.
        selectors[0]->bindToParameter (ballisticsId, editor.get());

        presets = &make<OxJucePresetBrowserTriggerButton> ("presets");
        presets->setBounds (320, 10, 70, 20);
        editor->addOglChild (*presets);

        trigger = &make<OptionsTrigger> ("options");
        trigger->setBounds (320, 40, 70, 20);
        editor->addOglChild (*trigger);
        trigger->setCloseOnOtherControls (true);
        toggle = &make<OxJuceButton> ("toggle");
        toggle->setBounds (60, 60, 60, 20);
        toggle->setTextAndFillMode ("Graph", OxJuceButton::allStates);
        trigger->stylePopupButton (*toggle);
        toggle->bindToParameter (toggleId, editor.get());
        // Hidden until the pop-up opens, so changeTrigger() does not click it before.
        toggle->setVisible (false);
        trigger->content = toggle;
    }

    // Closes whatever the last random change left open, so that the checks for open gestures
    // afterwards do not depend on where the sequence stopped.
    void closeAll()
    {
        for (auto* s : selectors)
            s->hidePopup();
        presets->closePopup();
        trigger->closePopup();
    }

    // With a fixed seed the choices repeat from run to run; how they fall against the frames and
    // the other threads does not.
    juce::Random random{1531};
    // These pointers are valid only while the widgets of the round live. build() sets all of them
    // again for the next window.
    std::array<OxJuceSelectorControl*, 3> selectors{};
    OxJucePresetBrowserTriggerButton* presets = nullptr;
    OptionsTrigger* trigger = nullptr;
    OxJuceButton* toggle = nullptr;
};

TEST_F (PopupWidgetsStress, FramesNeverSeeAListOrANameMidChange)
{
    // Both threads are locals, so they end with the test body, before the fixture lets the
    // processor go.
    AudioThread audio (*processor);
    RenamingThread renaming (*processor);
    RecordingProcessorListener host;
    processor->addListener (&host);
    int errors = 0;
    for (int round = 0; round < 3; ++round)
    {
        open (400, 300, {40 + 30 * round, 40, 480, 360}, {0, 0});
        build();
        start();
        EXPECT_GT (changeWhileFramesRun (ogl(), 800, 11, [this] { change(); }), 10)
            << "round " << round;
        closeAll();
        EXPECT_TRUE (waitForFrames (ogl(), 5)) << "round " << round;
        for (auto* s : selectors)
            EXPECT_FALSE (s->isGestureActive()) << "round " << round;
        EXPECT_FALSE (processor->getParameterRecord (ballisticsId).inGesture);
        // Read while the window still exists and added up, because each round opens a new one.
        errors += ogl().getGlErrorCount();
        ogl().stopRenderThread();
        // Bound controls leave the editor's registry as they go: widgets before the editor.
        widgets.clear();
        window.reset();
        editor.reset();
    }
    processor->removeListener (&host);
    // Every gesture the host heard of ended, and none ended without beginning.
    EXPECT_EQ (host.gestureBegins.size(), host.gestureEnds.size());
    // Equal totals could hide a missing end on one parameter behind a surplus one on the other, so
    // each is counted by itself.
    for (int id : {ballisticsId, toggleId})
    {
        const auto count = [id] (const std::vector<int>& ids)
        { return std::count (ids.begin(), ids.end(), id); };
        EXPECT_EQ (count (host.gestureBegins), count (host.gestureEnds)) << id;
    }
    // If one of the threads had not run, the rest of the test would pass without having tried
    // anything against it.
    EXPECT_GT (audio.blocks.load(), 0);
    EXPECT_GT (renaming.renames.load(), 0);
    EXPECT_EQ (errors, 0);
}
