// The meter window on the real meter processor in a window of the virtual display: its layout
// from the metrics read back from the component tree by name, the size modes and views with
// their window widths, the view switches and their texts' common start, the two-part switches,
// parameter changes reaching the window at the next tick, and screenshots of each size mode and
// view.

#include "Lum1770EditorWindow.h"

using namespace lumox;
using namespace lumox::testing;

namespace
{
// Ids of processor parameters, passed to setFromHost, setParameterWithUndo and getParameterValue.
// Their values are given in host form, as fractions, so a level in dB has to go through levelValue
// first.
constexpr int showHistoryId = 9025;
constexpr int showDistributionId = 9026;
constexpr int showShowButtonsId = 87;
constexpr int sizeModeId = 9118;
constexpr int alertControlsId = 9111;
constexpr int offsetId = 4;
constexpr int loudnessSplit1Id = 9;
constexpr int loudnessColour1Id = 14;
constexpr int loudnessUpperId = 34;
constexpr int truePeakUpperId = 36;

// Maps a level in dB to the host value of a level parameter: -70 gives 0 and 120 gives 1, so -23
// becomes 47 / 190, about 0.247, and 6 becomes 76 / 190 = 0.4. Nothing is clamped, so a level
// outside -70 to 120 gives a value outside 0 to 1.
float levelValue (int dB)
{
    return (float)(dB + 70) / 190.0f;
}

TEST_F (Lum1770EditorWindow, FreshWindowLaysOutTheMetricRows)
{
    openMeter();
    EXPECT_EQ (meter->getWidth(), 800);
    EXPECT_EQ (meter->getHeight(), 453);
    EXPECT_FALSE (meter->isLargeSizeMode());
    for (const char* shown :
         {"Macro graph", "Distribution view", "History graph", "loudnessPanelGrid", "hControlGrid"})
        EXPECT_TRUE (isShown (shown)) << shown;
    for (const char* hidden : {"truePeakPanelGrid", "settingsGrid"})
        EXPECT_FALSE (isShown (hidden)) << hidden;

    // Rows 19 / 20 / 5 / 337 / 5 / 11 / 16 / 26 / 14.
    const auto macro = boundsOf ("Macro graph");
    const auto history = boundsOf ("History graph");
    const auto distribution = boundsOf ("Distribution view");
    const auto controls = boundsOf ("hControlGrid");
    const auto panelButtons = boundsOf ("loudnessTPToggleGrid");
    // Allows two pixels either way. As a predicate for EXPECT_PRED2 it has both numbers printed on
    // failure, which a plain EXPECT_TRUE would not do.
    const auto near = [] (int actual, int expected) { return std::abs (actual - expected) <= 2; };
    EXPECT_PRED2 (near, macro.getY(), 19);
    EXPECT_PRED2 (near, macro.getHeight(), 20);
    EXPECT_PRED2 (near, history.getY(), 19 + 20 + 5);
    EXPECT_PRED2 (near, history.getHeight(), 337);
    EXPECT_PRED2 (near, distribution.getY(), 44);
    EXPECT_PRED2 (near, distribution.getHeight(), 337);
    // The rows add up to the whole window: this one starts at 413 and ends at 439, and the last 14
    // pixels bring it to 453. A changed row height therefore has to be made up in another row, or
    // the window height changes.
    EXPECT_PRED2 (near, controls.getY(), 44 + 337 + 5 + 11 + 16);
    EXPECT_PRED2 (near, controls.getHeight(), 26);
    EXPECT_PRED2 (near, panelButtons.getY(), controls.getY());
    EXPECT_PRED2 (near, panelButtons.getBottom(), 453 - 14);
    // Columns: margin 10, narrow switches 17, the views up to the loudness panel (250 wide),
    // the right margin 15.
    EXPECT_PRED2 (near, distribution.getX(), 10 + 17);
    // The right edge comes to 519, which leaves 16 pixels before the loudness panel at 535.
    EXPECT_PRED2 (near, history.getRight(), 800 - 15 - 250 - 16);
    const auto panel = boundsOf ("loudnessPanelGrid");
    EXPECT_PRED2 (near, panel.getX(), 800 - 15 - 250);
    EXPECT_PRED2 (near, panel.getWidth(), 250);
    EXPECT_PRED2 (near, panel.getY(), 19);
    EXPECT_TRUE (isShown ("shortTermReadout"));
    shoot ("meter-regular-history-and-distribution");

    meter->showOptionsPanel (true);
    ticks (3);
    // The settings take the loudness panel's column, 535 = 800 - 15 - 250, but start higher, at
    // 12, and end at 415. The bounds are compared exactly, without the two pixels of play used
    // above.
    EXPECT_EQ (boundsOf ("settingsGrid"), juce::Rectangle<int> (535, 12, 250, 403));
    EXPECT_TRUE (isShown ("settingsGrid"));
    EXPECT_FALSE (isShown ("loudnessPanelGrid"));
}

TEST_F (Lum1770EditorWindow, AutoSizeModeSwitchesAtTheViewThresholds)
{
    openMeter ({0, 0});
    // 0.002 chooses the mode in which the size decides; LargeSizeModeScalesThePanels uses 0.001,
    // which gives the large mode.
    setFromHost (sizeModeId, 0.002f);
    // (width, height, large) with the history view, then the distribution view alone.
    const int withHistory[][3] = {{1344, 761, 1}, {1343, 761, 0}, {1344, 760, 0}, {800, 453, 0}};
    for (const auto& c : withHistory)
    {
        resizeTo (c[0], c[1]);
        EXPECT_EQ (meter->isLargeSizeMode(), c[2] != 0) << c[0] << " x " << c[1];
    }
    // Hiding a view lowers only the width limit, from 1344 to 756 here and to 628 once both views
    // are gone. The height stays at 761 in these tables, so a change of mode can only come from
    // the width.
    setFromHost (showHistoryId, 0.0f);
    const int distributionOnly[][3] = {{756, 761, 1}, {755, 761, 0}};
    for (const auto& c : distributionOnly)
    {
        meter->setSize (c[0], c[1]);
        EXPECT_EQ (meter->isLargeSizeMode(), c[2] != 0) << c[0] << " x " << c[1];
    }
    setFromHost (showDistributionId, 0.0f);
    const int noView[][3] = {{628, 761, 1}, {627, 761, 0}};
    for (const auto& c : noView)
    {
        meter->setSize (c[0], c[1]);
        EXPECT_EQ (meter->isLargeSizeMode(), c[2] != 0) << c[0] << " x " << c[1];
    }
}

// The steps build on each other, since each parameter keeps its value: both views, distribution
// alone, no view, history alone. The width goes 800, 450, 374 and back to 800, so the history
// alone needs the same width as both views together.
TEST_F (Lum1770EditorWindow, ViewsGiveTheirWindowWidths)
{
    openMeter();
    setFromHost (showHistoryId, 0.0f);
    EXPECT_EQ (meter->getWidth(), 450);
    // A view that is switched off is recognised by its zero width, not by isShown.
    EXPECT_EQ (boundsOf ("History graph").getWidth(), 0);
    EXPECT_GT (boundsOf ("Distribution view").getWidth(), 0);
    // The parameter change gives the meter a new width; the window around it is set to the same
    // size here before the screenshot is taken.
    meterWindow->setSize (meter->getWidth(), meter->getHeight());
    shoot ("meter-regular-distribution");

    setFromHost (showDistributionId, 0.0f);
    EXPECT_EQ (meter->getWidth(), 374);
    meterWindow->setSize (meter->getWidth(), meter->getHeight());
    shoot ("meter-regular-no-view");

    setFromHost (showHistoryId, 1.0f);
    EXPECT_EQ (meter->getWidth(), 800);
    EXPECT_GT (boundsOf ("History graph").getWidth(), 0);
    EXPECT_EQ (boundsOf ("Distribution view").getWidth(), 0);
    meterWindow->setSize (meter->getWidth(), meter->getHeight());
    shoot ("meter-regular-history");
}

TEST_F (Lum1770EditorWindow, LargeSizeModeScalesThePanels)
{
    // These parameters are set before openMeter, so the window has to open in this state instead
    // of changing to it.
    processor->setParameterWithUndo (showHistoryId, 0.0f, false, false, false);
    // 9034 holds the width and 9035 the height as fractions of 9999 pixels, so 756 is stored as
    // about 0.0756 and has to come back as exactly 756 below.
    processor->setParameterWithUndo (9034, 756.0f / 9999.0f, false, false, false);
    processor->setParameterWithUndo (9035, 761.0f / 9999.0f, false, false, false);
    processor->setParameterWithUndo (sizeModeId, 0.001f, false, false, false);
    openMeter ({0, 0});
    meterWindow->setSize (meter->getWidth(), meter->getHeight());
    EXPECT_TRUE (meter->isLargeSizeMode());
    EXPECT_EQ (meter->getWidth(), 756);
    // Large sizes are the regular ones times 1.68, to the nearest pixel: the panel goes from 250
    // to 420, the window widths from 800, 450 and 374 to 1344, 756 and 628, and the height from
    // 453 to 761.
    EXPECT_EQ (boundsOf ("loudnessPanelGrid").getWidth(), 420);
    shoot ("meter-large-distribution");
    setFromHost (showDistributionId, 0.0f);
    EXPECT_EQ (meter->getWidth(), 628);
    meterWindow->setSize (meter->getWidth(), meter->getHeight());
    shoot ("meter-large-no-view");
}

TEST_F (Lum1770EditorWindow, NarrowViewSwitchesShowTheirFirstCharacter)
{
    openMeter();
    const std::pair<OxJuceButton*, const char*> narrow[] = {{&meter->m_btnShowDistribution, "D"},
                                                            {&meter->m_btnShowHistory, "H"},
                                                            {&meter->m_btnShowMacro, "M"},
                                                            {&meter->m_btnShowShowButtons, ""}};
    // The text is compared through juce::String, so the characters count and not the pointers.
    for (auto [button, text] : narrow)
        EXPECT_EQ (button->getText(), text) << button->getName();
    // With narrow switches the graph trace switches are folded away to zero height; turning on the
    // wide switches below gives them room.
    EXPECT_EQ (boundsOf ("m_btnShowGraphInt").getHeight(), 0);
    setFromHost (showShowButtonsId, 1.0f);
    EXPECT_EQ (meter->m_btnShowDistribution.getText(), "Dist");
    EXPECT_EQ (meter->m_btnShowHistory.getText(), "History");
    EXPECT_GT (boundsOf ("m_btnShowGraphInt").getHeight(), 0);
}

TEST_F (Lum1770EditorWindow, WideViewSwitchesStartTheirTextsInOneLine)
{
    processor->setParameterWithUndo (showShowButtonsId, 1.0f, false, false, false);
    processor->setParameterWithUndo (83, 1.0f, false, false, false); // "M" on like the others
    openMeter();
    // The picture is drawn by OpenGL frames, so a screenshot taken before some have run could miss
    // the switches.
    ASSERT_TRUE (waitForFrames (meter->getOglComponent(), 4));
    const auto shot = takeScreenshot ("meter-view-switches-wide");
    // The first column of a switch's dark text on its lit (gold) face.
    const auto textStart = [&] (OxJuceButton& button)
    {
        // Component bounds are relative to the meter while the screenshot is read in screen
        // coordinates, hence the added screen position.
        const auto area = boundsOf (button.getName()) + meter->getScreenPosition();
        // Goes column by column from the left, nine rows around the centre, so the first dark
        // pixel found lies in the leftmost column of the text. Three pixels at each side are left
        // out, as a dark border would pass for text. The result is relative to the switch, which
        // lets switches at different places be compared.
        for (int x = area.getX() + 3; x < area.getRight() - 3; ++x)
            for (int y = area.getCentreY() - 4; y <= area.getCentreY() + 4; ++y)
                if (shot.getPixelAt (x, y).getBrightness() < 0.35f)
                    return x - area.getX();
        // No text found. This cannot pass as a match: a real start is at least 3, so a reference
        // of -1 is off by 4 or more where only 1 is allowed.
        return -1;
    };
    // (switch, switch of the same reference text): "History" for the long texts, "Int" for
    // the short ones.
    const std::pair<OxJuceButton*, OxJuceButton*> pairs[] = {
        {&meter->m_btnShowDistribution, &meter->m_btnShowHistory},
        {&meter->m_btnShowMacro, &meter->m_btnShowHistory},
        {&meter->m_btnShowGraphS, &meter->m_btnShowGraphInt},
        {&meter->m_btnShowGraphM, &meter->m_btnShowGraphInt},
        {&meter->m_btnShowGraphTP, &meter->m_btnShowGraphInt}};
    for (auto [button, reference] : pairs)
    {
        // The scan takes dark pixels for text, which holds only on a lit face, so a switch that is
        // off must stop the test here.
        ASSERT_NE (button->getValue(), 0.0f) << button->getName();
        const int start = textStart (*button);
        ASSERT_GE (start, 0) << button->getName();
        EXPECT_NEAR (start, textStart (*reference), 1)
            << button->getText() << " against " << reference->getText();
    }
}

TEST_F (Lum1770EditorWindow, EachHalfOfTheAlertSwitchShowsAndSelectsItsOwnHalf)
{
    openMeter();
    auto& minimum = meter->m_btnSegmentMin;
    auto& maximum = meter->m_btnSegmentMax;
    // Calls the mouse handlers directly, without real pointer input, then lets two ticks pass
    // before the states and parameter ids are read.
    const auto press = [&] (OxJuceButton& half)
    {
        half.mouseDown (mouseEventFor (half));
        half.mouseUp (mouseEventFor (half));
        ticks (2);
    };
    EXPECT_EQ (minimum.getState(), 1);
    EXPECT_EQ (maximum.getState(), 0);
    press (maximum);
    EXPECT_NE (processor->getParameterValue (alertControlsId), 0.0f);
    EXPECT_EQ (minimum.getState(), 0);
    EXPECT_EQ (maximum.getState(), 1);
    // The same controls serve both halves and are bound to other parameters when the half changes:
    // this button has 43 for the maximum and 39 for the minimum. Code that keeps a control's id
    // across a switch would write to the wrong half.
    EXPECT_EQ (meter->m_btnActiveMinMomentary.getParameterId(), 43);
    EXPECT_EQ (meter->m_dragAlertMinLRA.getParameterId(), 54);
    press (minimum);
    EXPECT_EQ (processor->getParameterValue (alertControlsId), 0.0f);
    EXPECT_EQ (minimum.getState(), 1);
    EXPECT_EQ (maximum.getState(), 0);
    EXPECT_EQ (meter->m_btnActiveMinMomentary.getParameterId(), 39);
    EXPECT_EQ (meter->m_dragPeriodMinLRA.getParameterId(), 58);

    // The split and colour controls serve the loudness or the true-peak meters.
    EXPECT_EQ (meter->m_dragOptSplit1.getParameterId(), 9);
    EXPECT_EQ (meter->colourControls[0]->getColourParameterId(), 13);
    // Parameter 9110 moves the shared controls to the true-peak parameters: the first split goes
    // from 9 to 18, and the fourth is at 21.
    setFromHost (9110, 1.0f);
    EXPECT_EQ (meter->m_dragOptSplit1.getParameterId(), 18);
    EXPECT_EQ (meter->m_dragOptSplit4.getParameterId(), 21);
    EXPECT_EQ (meter->colourControls[4]->getColourParameterId(), 26);
    EXPECT_EQ (meter->m_dragAlertMinMomentary.getParameterId(), 47);
}

TEST_F (Lum1770EditorWindow, HostChangesShowAtTheNextTick)
{
    openMeter();
    EXPECT_EQ (meter->btnLmUnits.getText(), "LUFS");
    setFromHost (offsetId, levelValue (-23));
    EXPECT_EQ (meter->btnLmUnits.getText(), "LU");
    EXPECT_EQ (meter->shortTermReadout.getTitlePart().getText(), "Short-term (LU)");
    // Parameter 9109 is still 0, so the offset alone brought the change from LUFS to LU.
    EXPECT_EQ (processor->getParameterValue (9109), 0.0f);
    // Takes the offset back to 0 so that the scale limits and bar colours below are tested without
    // it.
    setFromHost (offsetId, levelValue (0));

    setFromHost (loudnessUpperId, levelValue (6));
    EXPECT_EQ (meter->slm.getMaximum(), 6.0f);

    // Every true-peak meter, also those of channels the host did not prepare: the panel shows
    // them, and one of them may carry the scale text.
    setFromHost (truePeakUpperId, levelValue (2));
    // Makes sure that the loop reaches meters beyond the prepared channels; with every channel
    // prepared it would not test that case.
    ASSERT_LT (processor->getNumChannels(), MyEditorBase::numMeterChannels);
    for (int c = 0; c < MyEditorBase::numMeterChannels; ++c)
        EXPECT_EQ (meter->truePeakMeters[(size_t)c]->getMaximum(), 2.0f) << c;

    // A split and a colour: under "LM Split1" a level takes "LM Col1", above it "LM Col0".
    setFromHost (loudnessSplit1Id, levelValue (-20));
    // One probe on each side of the split at -20: -10.5 above it and -30.5 under it.
    const juce::Colour above = barColourAt (-10.5f);
    const juce::Colour under = barColourAt (-30.5f);
    EXPECT_NE (under, above);
    // A small step from the current value is enough to change the colour. Only the bar under the
    // split may follow it; the one above must stay as it was.
    setFromHost (loudnessColour1Id, processor->getParameterValue (loudnessColour1Id) + 0.003f);
    EXPECT_NE (barColourAt (-30.5f), under);
    EXPECT_EQ (barColourAt (-10.5f), above);
    // With the split at -40 the level -30.5 lies above it, so it must take the upper colour
    // although no colour parameter changed.
    setFromHost (loudnessSplit1Id, levelValue (-40));
    EXPECT_EQ (barColourAt (-30.5f), above);

    const auto before = meter->lblModeBadge.getText();
    // The factory presets one after the other, as the preset browser applies them.
    for (int preset = 0; preset < 12; ++preset)
    {
        processor->loadReadOnlyParameterSet (preset, 3, 66);
        ticks (4);
        if (meter->lblModeBadge.getText() != before)
            break;
    }
    EXPECT_NE (meter->lblModeBadge.getText(), before);
}
} // namespace
