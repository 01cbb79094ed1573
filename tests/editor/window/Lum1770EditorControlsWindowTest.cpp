// The meter window's controls as a user works them and as the host, a preset or an undo step
// changes what they show: the preset name kept unless a new one is typed (the window's mark
// never part of it, the user's always), a factory set's name undone with its values, "Mark"
// marking at every click, the true-peak holds of the session at opening, channel labels after
// routing changes, alert click areas over whole readouts, the large logo, the current settings
// tab in red, and the Meters page and the time-mode menu following the host. Real clicks, drags
// and keys on the virtual display; screenshots to look at.

#include "Lum1770EditorWindow.h"
#include "support/MenuTestSupport.h"
#include "support/PointerDragSupport.h"
#include "support/ProcessorDriver.h"

#include "widgets/controls/ModalTextEditor.h"

#include <cmath>

using namespace lumox;
using namespace lumox::testing;

namespace
{
constexpr int routingId = 0;
constexpr int offsetId = 4;
constexpr int scaleId = 5;
constexpr int truePeakPeakHoldId = 30;
constexpr int truePeakTempPeakHoldId = 31;
constexpr int timeModeId = 78;
constexpr int meterControlsId = 9110;
constexpr int sizeModeId = 9118;

struct ControlsWindow : Lum1770EditorWindow
{
    void openOptions (int channels = 2)
    {
        openMeterWithChannels (channels);
        ASSERT_TRUE (clickOn (meter->m_btnShowOptions));
        ticks (3);
        ASSERT_TRUE (meter->settingsGrid.isShowing());
    }

    juce::String programName()
    {
        return processor->getProgramName (processor->getCurrentProgram());
    }

    /** Typed entry opened with a real click on the preset-name field, past its guard time. */
    void openNameEntry()
    {
        auto& entry = meter->presetName.getModalTextEditor();
        ASSERT_TRUE (menu::clickAt (meter->presetName, {20, meter->presetName.getHeight() / 2}));
        ASSERT_TRUE (runUntil ([&] { return entry.isOnDesktop(); }, 10000));
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ModalTextEditor::guardTimeMs +
                                                                   100);
    }

    void waitForNameEntryToEnd()
    {
        auto& entry = meter->presetName.getModalTextEditor();
        ASSERT_TRUE (runUntil ([&] { return !entry.isOnDesktop(); }, 10000));
        ticks (2);
    }

    /** A screenshot of the drawn window, to look at. */
    void shootWindow (const juce::String& name)
    {
        ASSERT_TRUE (waitForFrames (meter->getOglComponent(), 4));
        EXPECT_TRUE (takeScreenshot (name).isValid());
    }

    /** Pixels of an on-screen area whose red clearly leads. */
    static int redPixels (const juce::Image& shot, juce::Rectangle<int> area)
    {
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto p = shot.getPixelAt (x, y);
                n += p.getRed() > 150 && p.getGreen() < 80 && p.getBlue() < 80 ? 1 : 0;
            }
        return n;
    }
};

TEST_F (ControlsWindow, ThePresetNameChangesOnlyWhenANewNameIsTyped)
{
    openOptions();
    const juce::String name = programName();
    setFromHost (offsetId, processor->getParameterValue (offsetId) + 0.05f);
    ASSERT_EQ (meter->presetName.getText(), name + "*") << "a changed set shows its mark";
    // Escape after typing, Return on the shown text, a click elsewhere: the name stays, and the
    // field shows one mark, however often it is dismissed.
    for (int round = 0; round < 2; ++round)
    {
        openNameEntry();
        ASSERT_TRUE (xdotool ({"key", "End"}));
        ASSERT_TRUE (xdotool ({"type", "--delay", "30", "xyz"}));
        ASSERT_TRUE (xdotool ({"key", "Escape"}));
        waitForNameEntryToEnd();
        openNameEntry();
        ASSERT_TRUE (xdotool ({"key", "Return"}));
        waitForNameEntryToEnd();
        openNameEntry();
        ASSERT_TRUE (clickOn (meter->lblMeter));
        waitForNameEntryToEnd();
        EXPECT_EQ (programName(), name) << "round " << round;
        EXPECT_EQ (meter->presetName.getText(), name + "*") << "round " << round;
    }
    // New names typed with marks at the end: a changed set's field ends with the window's mark,
    // which is no part of the name; any other mark is the user's.
    const struct
    {
        bool changed;
        const char* typed;
        const char* name;
    } typedNames[] = {
        {true, "Live show*", "Live show"}, {true, "Mix**", "Mix*"}, {false, "Take 2*", "Take 2*"}};
    for (const auto& t : typedNames)
    {
        SCOPED_TRACE (t.typed);
        if (!t.changed)
        {
            // As after a preset was applied.
            processor->onParameterSetApplied();
            processor->guiNeedsUpdate = true;
            ticks (2);
            ASSERT_EQ (meter->presetName.getText(), programName());
        }
        openNameEntry();
        ASSERT_TRUE (xdotool ({"key", "ctrl+a"}));
        ASSERT_TRUE (xdotool ({"type", "--delay", "30", t.typed}));
        ASSERT_TRUE (xdotool ({"key", "Return"}));
        waitForNameEntryToEnd();
        const juce::String name (t.name);
        EXPECT_EQ (programName(), name);
        EXPECT_EQ (meter->presetName.getText(), name + (t.changed ? "*" : ""));
    }
    shootWindow ("meter-controls-preset-name");
}

TEST_F (ControlsWindow, UndoingAFactorySetBringsBackItsValuesAndTheName)
{
    openOptions();
    const juce::String name = programName();
    const float scaleBefore = processor->getParameterValue (scaleId);
    int chosen = -1;
    for (int i = 0; i < processor->getReadOnlySetCount() && chosen < 0; ++i)
        if (processor->getReadOnlySet (i).values[scaleId] != scaleBefore)
            chosen = i;
    ASSERT_GE (chosen, 0);
    auto& trigger = meter->btnPresetBrowserTrigger;
    ASSERT_TRUE (clickOn (trigger));
    ASSERT_TRUE (runUntil (
        [&]
        {
            return trigger.getBrowser() != nullptr && trigger.getBrowser()->isVisible() &&
                   trigger.getBrowser()->getRowsPerColumn() > 0;
        },
        10000));
    auto& browser = *trigger.getBrowser();
    processor->beginNewParameterTransaction();
    ASSERT_TRUE (menu::movePointer (browser, browser.getOptionArea (chosen).getCentre()));
    ASSERT_TRUE (runUntil ([&] { return browser.getHover() == chosen; }, 10000));
    ASSERT_TRUE (xdotool ({"click", "1"}));
    ASSERT_TRUE (runUntil ([&] { return !trigger.isPopupOpen(); }, 10000));
    const auto& set = processor->getReadOnlySet (chosen);
    ASSERT_EQ (programName(), set.name);

    ASSERT_TRUE (processor->undoParameterChange());
    ticks (3);
    EXPECT_FLOAT_EQ (processor->getParameterValue (scaleId), scaleBefore);
    EXPECT_EQ (programName(), name) << "the name comes back with the values";
    EXPECT_TRUE (meter->presetName.getText().startsWith (name));
    ASSERT_TRUE (processor->redoParameterChange());
    EXPECT_EQ (programName(), set.name);
}

TEST_F (ControlsWindow, MarkMarksTheHistoryAtEveryClick)
{
    openMeter();
    ASSERT_TRUE (meter->m_btnHistoryMark.isShowing());
    for (int click = 1; click <= 3; ++click)
    {
        ASSERT_TRUE (clickOn (meter->m_btnHistoryMark));
        ASSERT_TRUE (
            runUntil ([&] { return meter->historyGraph.getMarks().size() == click; }, 10000))
            << "click " << click;
        EXPECT_EQ (meter->m_btnHistoryMark.getValue(), 0.0f) << "back at rest";
    }
    ASSERT_TRUE (clickOn (meter->m_btnHistoryClear));
    EXPECT_TRUE (runUntil ([&] { return meter->historyGraph.getMarks().isEmpty(); }, 10000));
}

TEST_F (ControlsWindow, TheTruePeakHoldsOfTheSessionApplyWhenTheWindowOpens)
{
    constexpr int holdA = OxJuceDynamicDisplayLevelMeter::peakHoldA;
    // (Peak, Temp Peak) as the session stored them; the hold of peak A they give.
    for (auto [peak, tempPeak, hold] : {std::tuple{1.0f, 1.0f, Lum1770Editor::foreverPeakHold},
                                        {0.0f, 0.0f, Lum1770Editor::shortPeakHold},
                                        {0.0f, 1.0f, Lum1770Editor::shortPeakHold}})
    {
        SCOPED_TRACE (juce::String (peak) + " " + juce::String (tempPeak));
        processor->setParameterWithUndo (truePeakPeakHoldId, peak, false, false, false);
        processor->setParameterWithUndo (truePeakTempPeakHoldId, tempPeak, false, false, false);
        openMeterWithChannels (2);
        for (auto& bar : meter->truePeakMeters)
        {
            EXPECT_EQ (bar->getHoldTime (holdA), hold);
            EXPECT_EQ (bar->isShowingPeakB(), tempPeak != 0.0f);
        }
        // And as the host changes them with the window open.
        setFromHost (truePeakPeakHoldId, 1.0f - peak);
        setFromHost (truePeakTempPeakHoldId, 1.0f - tempPeak);
        EXPECT_EQ (meter->truePeakMeters[0]->getHoldTime (holdA),
                   peak == 0.0f ? Lum1770Editor::foreverPeakHold : Lum1770Editor::shortPeakHold);
        EXPECT_EQ (meter->truePeakMeters[0]->isShowingPeakB(), tempPeak == 0.0f);
        // A tone, then silence until the left bar has fallen to the unlit centre meter: what
        // stays lit in its upper quarter is a held peak, only while "Peak" holds for ever.
        ASSERT_TRUE (clickOn (meter->m_btnShowTpPanel));
        ticks (3);
        ProcessorDriver driver (*processor, 2);
        driver.play (0.3, sineSource (-6.0));
        ASSERT_TRUE (waitForFrames (meter->getOglComponent(), 4));
        const auto left = areaOf (*meter->truePeakMeters[0]) + meter->getScreenPosition();
        const auto centre = areaOf (*meter->truePeakMeters[2]) + meter->getScreenPosition();
        const juce::String name = "meter-controls-true-peak-holds-" + juce::String (1 - (int)peak) +
                                  juce::String (1 - (int)tempPeak);
        juce::Image shot;
        const auto brighter = [&] (int y)
        {
            return shot.getPixelAt (left.getCentreX(), y).getBrightness() -
                   shot.getPixelAt (centre.getCentreX(), y).getBrightness();
        };
        const int low = left.getY() + left.getHeight() * 3 / 4;
        const auto upperQuarterLit = [&]
        {
            float most = 0.0f;
            for (int y = left.getY(); y < left.getY() + left.getHeight() / 4; ++y)
                most = juce::jmax (most, brighter (y));
            return most > 0.1f;
        };
        const bool heldForEver = peak == 0.0f;
        // A peak held for a moment falls after the bar; one held for ever stays.
        ASSERT_TRUE (runUntil (
            [&]
            {
                // Silence goes on coming, as from a host that plays on.
                driver.play (0.25, [] (juce::int64, int) { return 0.0f; });
                if (!waitForFrames (meter->getOglComponent(), 2))
                    return false;
                shot = takeScreenshot (name);
                return std::abs (brighter (low)) < 0.02f && (heldForEver || !upperQuarterLit());
            },
            20000))
            << "the left bar falls, and a short-held peak with it";
        EXPECT_EQ (upperQuarterLit(), heldForEver) << "a peak held for ever is drawn";
        closeMeter();
    }
}

TEST_F (ControlsWindow, ChannelLabelsFollowEveryRoutingChange)
{
    openMeterWithChannels (6);
    ASSERT_TRUE (clickOn (meter->m_btnShowTpPanel));
    ticks (3);
    ASSERT_EQ (labels (6).joinIntoString (" "), "L R C LFE Ls Rs") << "the 5.1 default";
    ASSERT_EQ (meterWithScaleText(), 4);
    processor->beginNewParameterTransaction();
    setFromHost (routingId, 0.002f);
    EXPECT_EQ (labels (6).joinIntoString (" "), "L R Ls Rs C LFE") << "from the host";
    EXPECT_EQ (meterWithScaleText(), 5);
    EXPECT_EQ (meter->truePeakPanelGrid.getColumnInfo (12)->size, 25) << "the widest gap";
    shootWindow ("meter-controls-routing-host");

    ASSERT_TRUE (processor->undoParameterChange());
    ticks (4);
    EXPECT_EQ (labels (6).joinIntoString (" "), "L R C LFE Ls Rs") << "undone";
    EXPECT_EQ (meterWithScaleText(), 4);
    EXPECT_EQ (meter->truePeakPanelGrid.getColumnInfo (10)->size, 25);

    processor->getUserSet (1).values[routingId] = 0.0f;
    processor->setCurrentProgram (1);
    ticks (4);
    EXPECT_EQ (labels (6).joinIntoString (" "), "L C R Ls Rs LFE") << "a preset";
    EXPECT_EQ (meterWithScaleText(), 5);
    shootWindow ("meter-controls-routing-preset");
}

TEST_F (ControlsWindow, AlertClickAreasCoverTheirReadoutsInTheLargeSize)
{
    // Built in the regular size, then made large.
    processor->setParameterWithUndo (sizeModeId, 0.002f, false, false, false);
    openMeter ({0, 0});
    ASSERT_FALSE (meter->isLargeSizeMode());
    resizeTo (1344, 761);
    ASSERT_TRUE (meter->isLargeSizeMode());
    const std::pair<OxJuceReadout*, ResetListener*> areas[] = {
        {&meter->shortTermReadout, &meter->shortTermAlertReset},
        {&meter->integratedReadout, &meter->intAlertReset},
        {&meter->loudnessRangeReadout, &meter->lraAlertReset}};
    for (auto [readout, reset] : areas)
    {
        EXPECT_EQ (reset->getBounds(), readout->getLocalBounds()) << readout->getName();
        EXPECT_GT (readout->getWidth(), 120) << "larger than at the build";
    }
    // A click at the lower right of the readout, outside the area of the regular size.
    auto& readout = meter->integratedReadout;
    ASSERT_TRUE (menu::clickAt (readout, {readout.getWidth() - 6, readout.getHeight() - 6}));
    EXPECT_TRUE (runUntil (
        [&]
        {
            return processor->isAlertAcknowledgePending (Lum1770Processor::integratedAlert) ||
                   meter->intAlertReset.getValue() != 0.0f;
        },
        10000))
        << "the click reached the alert's area";
    shoot ("meter-controls-large-alert-areas");
}

TEST_F (ControlsWindow, TheLargeLogoShowsAfterOneResizeIntoTheLargeSize)
{
    processor->setParameterWithUndo (sizeModeId, 0.002f, false, false, false);
    openMeter ({0, 0});
    ASSERT_FALSE (meter->isLargeSizeMode());
    resizeTo (1344, 761);
    ASSERT_TRUE (meter->isLargeSizeMode());
    const auto* row = meter->loudnessPanelGrid.getRowInfo (14);
    ASSERT_NE (row, nullptr);
    EXPECT_EQ (row->maximum, meter->imageLogo.getHeight()) << "the large logo's height";
    EXPECT_TRUE (meter->imageLogo.isShowing());
    EXPECT_EQ (meter->imageLogo.getHeight(), areaOf (meter->imageLogo).getHeight());
    shoot ("meter-controls-large-logo");
}

TEST_F (ControlsWindow, TheCurrentSettingsTabIsRed)
{
    openOptions();
    auto& bar = meter->settingsTabs.getTabbedButtonBar();
    for (int current : {0, 2})
    {
        SCOPED_TRACE (current);
        if (current != 0)
        {
            ASSERT_TRUE (clickOn (*bar.getTabButton (current)));
            ASSERT_TRUE (runUntil ([&] { return bar.getCurrentTabIndex() == current; }, 10000));
        }
        movePointerAway();
        ASSERT_TRUE (waitForFrames (meter->getOglComponent(), 4));
        const auto shot = takeScreenshot ("meter-controls-red-tab-" + juce::String (current));
        for (int t = 0; t < bar.getNumTabs(); ++t)
        {
            const auto tab = areaOf (*bar.getTabButton (t)) + meter->getScreenPosition();
            const int red = redPixels (shot, tab);
            if (t == current)
                EXPECT_GT (red, tab.getWidth() * tab.getHeight() / 3) << "tab " << t;
            else
                EXPECT_EQ (red, 0) << "tab " << t;
        }
    }
}

TEST_F (ControlsWindow, TheMetersPageAndTheTimeModeMenuFollowTheHost)
{
    openOptions (6);
    auto& page = meter->metersPanelGrid;
    ASSERT_EQ (page.getComponent (1, 5), &meter->m_selOptMode);
    setFromHost (meterControlsId, 1.0f);
    EXPECT_EQ (page.getComponent (1, 5), &meter->m_selBallistics) << "from the host";
    EXPECT_EQ (page.getComponent (5, 9), &meter->m_sel51Routing);
    ASSERT_TRUE (processor->undoParameterChange());
    ticks (4);
    EXPECT_EQ (page.getComponent (1, 5), &meter->m_selOptMode) << "undone";
    EXPECT_EQ (page.getComponent (5, 1), &meter->m_dragLmScaleUpper);

    // The time mode from the host, then a drag of 10 px up on the menu: one mode on from it.
    ASSERT_TRUE (clickOn (meter->m_btnShowLoudnessPanel));
    ticks (3);
    setFromHost (timeModeId, 0.0f);
    ASSERT_EQ (meter->ctlTimeMode.getName(), "System");
    EXPECT_EQ (meter->ctlTimeMode.getCurrentId(), 0);
    const auto from = meter->ctlTimeMode.getScreenBounds().getCentre();
    ASSERT_TRUE (pressDragRelease (from, from - juce::Point<int> (0, 14)));
    ASSERT_TRUE (runUntil (
        [&] { return juce::roundToInt (processor->getParameterValue (timeModeId) * 1000) != 0; },
        10000));
    EXPECT_EQ (juce::roundToInt (processor->getParameterValue (timeModeId) * 1000.0f), 1)
        << "Elapsed, the mode after System";
    ticks (3);
    EXPECT_EQ (meter->ctlTimeMode.getName(), "Elapsed");
}
} // namespace
