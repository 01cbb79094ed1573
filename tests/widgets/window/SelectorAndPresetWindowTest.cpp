// A selector bound to the ballistics parameter and the preset browser's trigger in a real window,
// driven by real clicks through the X server: the list opens over the dimmed window with the
// current and the hovered rows marked, a click on a row sets the parameter, a click on a set in
// the browser loads it, and each is one undo step. Checked on screenshots.

#include "support/EditorWidgetTestSupport.h"
#include "support/MenuTestSupport.h"

#include "processor/Lum1770OptionLists.h"
#include "widgets/controls/OxJuceSelectorControl.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/menus/OxJuceMenuControl.h"
#include "widgets/presets/OxJucePresetBrowserTriggerButton.h"

#include <functional>
#include <tuple>

using namespace lumox;
using namespace lumox::testing;
using namespace lumox::testing::editorwidgets;

namespace
{
constexpr int ballisticsId = 3;
constexpr int scaleId = 10;
constexpr int unrelatedId = 81; // "Show Graph Int"
const juce::Colour backgroundColour (20, 60, 100);
const juce::Colour selectorFill (50, 50, 50);
const juce::Colour listFill ((juce::uint8)64, 64, 64, (juce::uint8)240);
} // namespace

class SelectorAndPresetWindow : public GlWindowTest
{
protected:
    SelectorAndPresetWindow()
    {
        open (480, 320, {40, 40, 560, 400}, {0, 0});
        auto& background = make<ColourBox> ("background", backgroundColour);
        background.setBounds (0, 0, 480, 320);
        editor->addOglChild (background);

        selector = &make<OxJuceSelectorControl> ("TPBallistics");
        selector->setBounds (40, 40, 120, 20);
        selector->setFillColour (selectorFill);
        selector->setJustification (OxJuceOglFontUser::left);
        editor->addOglChild (*selector);
        selector->setOptions (ballisticsNames, 0);
        selector->bindToParameter (ballisticsId, editor.get());

        presets = &make<OxJucePresetBrowserTriggerButton> ("btnPresets");
        presets->setBounds (300, 40, 100, 20);
        presets->setTextAndFillMode ("Presets", OxJuceButton::allStates);
        editor->addOglChild (*presets);
        presets->setCloseAfterChoice (true);
    }

    /** An unrelated change in the transaction before the one under test; answers the value. */
    float changeSomethingFirst()
    {
        processor->beginNewParameterTransaction();
        const float value = 1.0f - processor->getParameterValue (unrelatedId);
        processor->setParameterWithUndo (unrelatedId, value, true, false, false);
        return value;
    }

    /** The background as the backdrop's black at that alpha leaves it. */
    static juce::Colour dimmed (juce::uint8 alpha)
    {
        return blendOver (backgroundColour, juce::Colours::black.withAlpha (alpha));
    }

    OxJuceSelectorControl* selector = nullptr;
    OxJucePresetBrowserTriggerButton* presets = nullptr;
};

TEST_F (SelectorAndPresetWindow, RealClicksOpenTheListAndPickARowAsOneUndoStep)
{
    start();
    const float unrelated = changeSomethingFirst();
    auto& list = selector->getList();
    ASSERT_TRUE (menu::clickAt (*selector, {10, 10}));
    ASSERT_TRUE (runUntil ([&] { return list.isVisible(); }, 5000));
    const int rowHeight = list.getRowHeight();
    EXPECT_EQ (list.getBounds(), juce::Rectangle<int> (40, 60, 120, 5 * rowHeight));
    ASSERT_TRUE (menu::movePointer (list, {60, 2 * rowHeight + rowHeight / 2}));
    ASSERT_TRUE (runUntil ([&] { return list.getHoverRow() == 2; }, 5000));
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    const juce::Image open = takeScreenshot ("selector-open");

    // The window under the backdrop; the current row (0, "Instant") and the hovered one (2) in
    // their colours; the others in the list's fill; white text in the hovered row.
    EXPECT_TRUE (closeTo (pixel (open, {400, 250}), dimmed (100), 4));
    const auto rowPoint = [&] (int row)
    { return juce::Point<int> (40 + 117, 60 + row * rowHeight + 1); };
    EXPECT_TRUE (closeTo (pixel (open, rowPoint (0)), list.getSelectedRowColour(), 4));
    EXPECT_TRUE (closeTo (pixel (open, rowPoint (2)), list.getHoverColour(), 4));
    EXPECT_TRUE (closeTo (pixel (open, rowPoint (3)), blendOver (dimmed (100), listFill), 4));
    EXPECT_GT (brightPixels (*this, open, {40, 60 + 2 * rowHeight, 120, rowHeight}, 0.8f), 5);
    EXPECT_GT (brightPixels (*this, open, {40, 60 + 3 * rowHeight, 120, rowHeight}, 0.8f), 5)
        << "every row has its text";

    ASSERT_TRUE (xdotool ({"click", "1"}));
    ASSERT_TRUE (runUntil ([&] { return !list.isVisible(); }, 5000));
    EXPECT_FLOAT_EQ (processor->getParameterValue (ballisticsId), 0.002f);
    EXPECT_EQ (selector->getCurrentText(), "Nordic");
    EXPECT_FALSE (processor->getParameterRecord (ballisticsId).inGesture);
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    const juce::Image chosen = takeScreenshot ("selector-chosen");
    EXPECT_TRUE (closeTo (pixel (chosen, rowPoint (3)), backgroundColour, 4)) << "the list is gone";
    EXPECT_TRUE (closeTo (pixel (chosen, {400, 250}), backgroundColour, 4));
    EXPECT_GT (brightPixels (*this, chosen, selector->getBounds(), 0.8f), 5) << "its text";

    ASSERT_TRUE (processor->undoParameterChange());
    EXPECT_FLOAT_EQ (processor->getParameterValue (ballisticsId), 0.0f);
    EXPECT_FLOAT_EQ (processor->getParameterValue (unrelatedId), unrelated) << "the step before";
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (SelectorAndPresetWindow, RealClicksLoadAPresetAsOneUndoStep)
{
    start();
    const float unrelated = changeSomethingFirst();
    const float scaleBefore = processor->getParameterValue (scaleId);
    int chosen = -1;
    for (int i = 0; i < processor->getReadOnlySetCount() && chosen < 0; ++i)
        if (processor->getReadOnlySet (i).values[scaleId] != scaleBefore)
            chosen = i;
    ASSERT_GE (chosen, 1);

    ASSERT_TRUE (menu::clickAt (*presets, {10, 10}));
    ASSERT_TRUE (runUntil (
        [&] { return presets->getBrowser() != nullptr && presets->getBrowser()->isVisible(); },
        5000));
    auto& browser = *presets->getBrowser();
    EXPECT_EQ (browser.getBounds(), juce::Rectangle<int> (30, 30, 420, 260));
    ASSERT_TRUE (runUntil ([&] { return browser.getRowsPerColumn() > 0; }, 5000));
    const auto area = browser.getOptionArea (chosen);
    ASSERT_FALSE (area.isEmpty());
    ASSERT_TRUE (menu::movePointer (browser, area.getCentre()));
    ASSERT_TRUE (runUntil ([&] { return browser.getHover() == chosen; }, 5000));
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    const juce::Image shot = takeScreenshot ("preset-browser");

    // The frame over the dimmed window, the hovered row in the highlight, factory names in
    // their blue-white, the user set's number, and "Close".
    const auto frame = blendOver (dimmed (128), listFill);
    const auto origin = browser.getPosition();
    EXPECT_TRUE (closeTo (pixel (shot, {10, 10}), dimmed (128), 4));
    EXPECT_TRUE (closeTo (pixel (shot, origin + juce::Point<int> (2, 2)), frame, 4));
    const auto highlight =
        blendOver (frame, juce::Colour ((juce::uint8)196, 188, 28, (juce::uint8)200));
    EXPECT_TRUE (closeTo (pixel (shot, origin + area.getTopRight() + juce::Point<int> (-2, 2)),
                          highlight, 4));
    const auto other = browser.getOptionArea (chosen - 1) + origin;
    EXPECT_GT (countPixels (*this, shot, other, juce::Colour (200, 200, 255), 30), 5);
    EXPECT_EQ (countPixels (*this, shot, other, highlight, 4), 0);
    EXPECT_GT (brightPixels (*this, shot, browser.getCloseArea() + origin, 0.8f), 3);

    ASSERT_TRUE (xdotool ({"click", "1"}));
    ASSERT_TRUE (runUntil ([&] { return !presets->isPopupOpen(); }, 5000)) << "close after choice";
    const auto& set = processor->getReadOnlySet (chosen);
    EXPECT_FLOAT_EQ (processor->getParameterValue (scaleId), set.values[scaleId]);
    EXPECT_EQ (processor->getProgramName (processor->getCurrentProgram()), set.name);
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    const juce::Image after = takeScreenshot ("preset-loaded");
    EXPECT_TRUE (closeTo (pixel (after, {10, 10}), backgroundColour, 4));
    EXPECT_TRUE (closeTo (pixel (after, origin + area.getCentre()), backgroundColour, 4));

    ASSERT_TRUE (processor->undoParameterChange());
    EXPECT_FLOAT_EQ (processor->getParameterValue (scaleId), scaleBefore) << "the whole set";
    EXPECT_FLOAT_EQ (processor->getParameterValue (unrelatedId), unrelated) << "the step before";

    // Opened again, on the user set's page: its number "01" in white beside its name.
    ASSERT_TRUE (menu::clickAt (*presets, {10, 10}));
    ASSERT_TRUE (runUntil ([&] { return browser.isVisible(); }, 5000));
    const int user = browser.getReadOnlyCount();
    browser.setPage (user / (browser.getRowsPerColumn() * browser.getColumnsPerPage()));
    ASSERT_TRUE (menu::movePointer (browser, browser.getCloseArea().getCentre()));
    ASSERT_TRUE (
        runUntil ([&] { return browser.getHover() == OxJucePresetBrowser::hoverClose; }, 5000));
    ASSERT_TRUE (waitForFrames (ogl(), 5));
    const juce::Image userPage = takeScreenshot ("preset-browser-user-page");
    const auto userArea = browser.getOptionArea (user) + origin;
    ASSERT_FALSE (userArea.isEmpty());
    EXPECT_GT (brightPixels (*this, userPage, userArea.withWidth (20), 0.8f), 3) << "its number";
    EXPECT_GT (brightPixels (*this, userPage, userArea.withTrimmedLeft (25), 0.8f), 3)
        << "its name";
    EXPECT_GT (countPixels (*this, userPage, browser.getCloseArea() + origin, highlight, 4), 5)
        << "Close under the pointer";
    ASSERT_TRUE (xdotool ({"click", "1"}));
    ASSERT_TRUE (runUntil ([&] { return !presets->isPopupOpen(); }, 5000));
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}

TEST_F (SelectorAndPresetWindow, FramesDrawingTheRowsHoldTheSelectorsLock)
{
    start();
    selector->showPopup();
    // The list stays open while the selector itself is not drawn: only the rows need its lock.
    selector->setVisible (false);
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    const auto framesWhileHeld = [&]
    {
        const juce::int64 before = ogl().getFrameCount();
        {
            const juce::ScopedLock sl (selector->getWidgetLock());
            // Frames come when asked for: asked for all the while.
            for (int i = 0; i < 30; ++i)
            {
                ogl().requestFrame();
                juce::Thread::sleep (20);
            }
        }
        return ogl().getFrameCount() - before;
    };
    EXPECT_LE (framesWhileHeld(), 1) << "a setter holding it keeps the rows from being drawn";
    selector->hidePopup();
    ASSERT_TRUE (waitForFrames (ogl(), 3));
    EXPECT_GE (framesWhileHeld(), 2) << "without the list nothing waits for it";
}

TEST_F (SelectorAndPresetWindow, OpenPopUpsTakeTheWindowsNewSizeAndCloseOnAClickThere)
{
    auto& spans = make<OxJuceMenuControl> ("spans");
    spans.setBounds (40, 120, 120, 20);
    spans.setFont (ogl().getTextFont (14));
    spans.addItem ("Seconds|10", 3);
    spans.addItem ("All", 4);
    editor->addOglChild (spans);
    start();
    // Each opened at the first size, then the host makes the window larger; a click in the
    // area the window gained closes it.
    const juce::Point<int> gained (520, 370);
    const std::tuple<const char*, juce::Component*, std::function<bool()>> popups[] = {
        {"selector list", selector, [&] { return selector->getList().isVisible(); }},
        {"preset browser", presets, [&] { return presets->isPopupOpen(); }},
        {"drop-down menu", &spans, [&] { return !spans.getOpenPopups().isEmpty(); }}};
    for (const auto& popup : popups)
    {
        // Named copies: a lambda may not capture a structured binding before C++20.
        const char* const name = std::get<0> (popup);
        juce::Component* const opener = std::get<1> (popup);
        const auto& isOpen = std::get<2> (popup);
        SCOPED_TRACE (name);
        editor->setSize (480, 320);
        const float before = processor->getParameterValue (ballisticsId);
        ASSERT_TRUE (menu::clickAt (*opener, {10, 10}));
        ASSERT_TRUE (runUntil (isOpen, 5000)) << "opened";
        editor->setSize (560, 400);
        ASSERT_TRUE (menu::clickAt (*editor, gained));
        EXPECT_TRUE (runUntil ([&] { return !isOpen(); }, 5000)) << "closed by the click";
        EXPECT_EQ (processor->getParameterValue (ballisticsId), before);
        EXPECT_FALSE (selector->isGestureActive());
    }
    EXPECT_EQ (ogl().getGlErrorCount(), 0);
}
