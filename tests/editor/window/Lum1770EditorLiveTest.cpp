// The meter window while audio plays through the processor: readouts, bars, lights and maxima
// from the engine, alerts and their acknowledgement, the panel buttons, resets and menus under
// real pointer input, the history span and time mode kept across windows, the loudness marker, the
// true-peak reset beside the temporary peak, the log folder, the stored history, the menu
// overlay's product screens and the dialogue warning.

#include "Lum1770EditorWindow.h"
#include "support/MenuTestSupport.h"

#include "editor/LogFolderChooser.h"
#include "engine/SLum1770ChannelMaster.h"
#include "support/ProcessorDriver.h"
#include "support/UniqueTempFolder.h"
#include "widgets/colours/OxJuceColourParamUser.h"
#include "widgets/menus/OxJuceMenuScreenCreditsAndOptions.h"

using namespace lumox;
using namespace lumox::testing;

namespace
{
constexpr int offsetId = 4;
constexpr int gatingModeId = 8;
constexpr int loudnessUpperId = 34;
constexpr int loudnessLowerId = 35;
constexpr int maxAlertActiveShortTermId = 44;
constexpr int maxAlertLevelShortTermId = 52;
constexpr int maxAlertPeriodShortTermId = 60;
constexpr int intPlayId = 7;
constexpr int timeModeId = 78;
constexpr int preRollId = 89;
constexpr int hideDialogWarningId = 9036;
constexpr int showLoudnessId = 9113;
constexpr int showBothId = 9114;
constexpr int showTruePeakId = 9115;
constexpr int showOptionsId = 9116;
constexpr float dialogueGating = 0.004f;

float levelValue (int dB)
{
    return (float)(dB + 70) / 190.0f;
}

/** Reads the value a meter's peak hold keeps, as its frames left it. */
struct HoldReader : OxJuceDynamicDisplayLevelMeter
{
    static float held (OxJuceDynamicDisplayLevelMeter& meter, int which)
    {
        const juce::ScopedLock sl (meter.getWidgetLock());
        return (meter.*(&HoldReader::getPeakHold)) (which).getCurrentValue();
    }
};

/** Chooses the folder it is given at once, and keeps the refusals it was told of. */
struct ImmediateChooser : LogFolderChooser
{
    explicit ImmediateChooser (juce::File f) : folder (std::move (f)) {}
    void chooseFolder (const juce::File& start,
                       std::function<void (const juce::File&)> chosen) override
    {
        starts.add (start.getFullPathName());
        chosen (folder);
    }
    void reportRefusedFolder (const juce::File& refused) override
    {
        refusals.add (refused.getFullPathName());
    }
    juce::File folder;
    juce::StringArray starts;
    juce::StringArray refusals;
};

struct LiveMeterWindow : Lum1770EditorWindow
{
    void SetUp() override { Lum1770Editor::rearmDialogueWarning(); }

    /** Blocks of the source through processBlock, as the host's audio thread would play them. */
    void play (double seconds, const AudioSource& source) { driver.play (seconds, source); }

    bool waitFor (const std::function<bool()>& condition) { return runUntil (condition, 20000); }

    juce::String valueOf (OxJuceReadout& readout) { return readout.getValuePart().getText(); }

    /** Waits until the readout shows the text. */
    bool shows (OxJuceReadout& readout, const juce::String& text)
    {
        return waitFor ([&] { return valueOf (readout) == text; });
    }

    juce::Colour colourParameter (int id)
    {
        return OxJuceColourParamUser::colourForParameterValue (processor->getParameterValue (id));
    }

    /** Pixels of the short-term bar's on-screen area close to a colour. */
    int barPixels (const juce::Image& shot, juce::Colour colour)
    {
        // Lit segments are drawn at alpha 160 over the black panel.
        const auto lit = blendOver (juce::Colours::black, colour.withAlpha ((juce::uint8)160));
        const auto area = boundsOf ("SLM") + meter->getScreenPosition();
        int n = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                n += closeTo (shot.getPixelAt (x, y), lit, 12) ? 1 : 0;
        return n;
    }

    /** The middle of a popup's row, in the popup's coordinates. */
    static juce::Point<int> rowMiddle (OxJuceMenuPopup& popup, int row)
    {
        int first = -1, last = -1;
        for (int y = 0; y < popup.getHeight(); ++y)
            if (popup.rowAt ({popup.getWidth() / 2, y}) == row)
            {
                first = first < 0 ? y : first;
                last = y;
            }
        return {popup.getWidth() / 2, (first + last) / 2};
    }

    /** Opens the menu with a real click and clicks its top-level row. */
    bool chooseWithPointer (OxJuceMenuControl& menu, int row)
    {
        if (!clickOn (menu) || !waitFor ([&] { return menu.getOpenPopups().size() == 1; }))
            return false;
        auto* popup = menu.getOpenPopups()[0];
        return menu::clickAt (*popup, rowMiddle (*popup, row)) &&
               waitFor ([&] { return menu.getOpenPopups().isEmpty(); });
    }

    juce::StringArray menuTexts()
    {
        juce::StringArray texts;
        auto& overlay = meter->getMenu();
        for (int i = 0; i < overlay.getItemCount(); ++i)
            texts.add (overlay.getItem (i).getText());
        return texts;
    }

    OxJuceButton* menuItem (const juce::String& text)
    {
        auto& overlay = meter->getMenu();
        for (int i = 0; i < overlay.getItemCount(); ++i)
            if (overlay.getItem (i).getText() == text)
                return &overlay.getItem (i);
        return nullptr;
    }

    void TearDown() override
    {
        Lum1770EditorWindow::TearDown();
        Lum1770Processor::clearStoredHistory();
    }

    ProcessorDriver driver{*processor, 2};
    const AudioSource silence = [] (juce::int64, int) { return 0.0f; };
};

TEST_F (LiveMeterWindow, CalibratedToneReadsItsLoudnessAndColoursTheBars)
{
    openMeter();
    // Silence: no level, no maxima.
    for (auto* readout :
         {&meter->shortTermReadout, &meter->momentaryReadout, &meter->integratedReadout})
        EXPECT_EQ (valueOf (*readout), "-") << readout->getName();
    EXPECT_EQ (meter->lblMaxMSReadout.getText(), "-");
    EXPECT_EQ (meter->lblMaxTPReadout.getText(), "-");
    EXPECT_EQ (meter->lblModeBadge.getText(), "EBU Mode");

    // The stereo 1 kHz sine at -23 dBFS of the loudness test signals reads -23 LUFS.
    // Long enough that the first, partly filled windows do not move the integration.
    play (20.0, sineSource (-23.0));
    ASSERT_TRUE (shows (meter->shortTermReadout, "-23.0"));
    EXPECT_EQ (valueOf (meter->momentaryReadout), "-23.0");
    EXPECT_EQ (valueOf (meter->integratedReadout), "-23.0");
    EXPECT_EQ (meter->lblMaxTPReadout.getText(), "-23.0");
    EXPECT_EQ (meter->lblMaxMSReadout.getText(), "-23.0");
    EXPECT_EQ (meter->btnSilenceGateIndicator.getValue(), 0.0f) << "a tone passes the gate";

    setFromHost (offsetId, levelValue (-23));
    EXPECT_EQ (valueOf (meter->shortTermReadout), "0.0");
    EXPECT_EQ (valueOf (meter->integratedReadout), "0.0");
    EXPECT_EQ (meter->lblMaxTPReadout.getText(), "0.0");
    setFromHost (offsetId, levelValue (0));

    // Under "LM Split1" (-23) the bar takes "LM Col1", above it "LM Col0": on screen too.
    const juce::Colour col0 = colourParameter (13);
    const juce::Colour col1 = colourParameter (14);
    play (4.0, sineSource (-30.0));
    ASSERT_TRUE (shows (meter->shortTermReadout, "-30.0"));
    ASSERT_TRUE (waitForFrames (meter->getOglComponent(), 4));
    const auto quiet = takeScreenshot ("meter-live-short-term-at-30");
    EXPECT_GT (barPixels (quiet, col1), 50);
    EXPECT_EQ (barPixels (quiet, col0), 0) << "no segment above the split is lit";
    play (4.0, sineSource (-20.0));
    ASSERT_TRUE (shows (meter->shortTermReadout, "-20.0"));
    ASSERT_TRUE (waitForFrames (meter->getOglComponent(), 4));
    const auto loud = takeScreenshot ("meter-live-short-term-at-20");
    EXPECT_GT (barPixels (loud, col0), 20);
    EXPECT_GT (barPixels (loud, col1), 50);
}

TEST_F (LiveMeterWindow, WhatFramesDrawInPartsIsWhatAFrameOfTheWholeWindowDraws)
{
    openMeter();
    auto& ogl = meter->getOglComponent();
    // Ticks by hand, each after a tenth of a second of the tone, in rounds of eight: the
    // readouts, bars, graphs and strip change in parts of the window, and a frame of the whole
    // window comes only after a second without one. A round that brought one goes again.
    meter->stopTimer();
    // Quiet: no frame asked for is still to come, and a tick far enough after the last frame
    // for what waits on it (the graph holds changes back for a column's time) asks for none.
    const auto quiet = [&]
    {
        return runUntil (
            [&]
            {
                if (ogl.isFrameWaiting())
                    return false;
                juce::MessageManager::getInstance()->runDispatchLoopUntil (150);
                const auto requests = ogl.getFrameRequestCount();
                meter->timerCallback();
                return !ogl.isFrameWaiting() && ogl.getFrameRequestCount() == requests;
            });
    };
    const auto tone = sineSource (-23.0);
    bool drawnInParts = false;
    for (int round = 0; round < 20 && !drawnInParts; ++round)
    {
        const auto whole = ogl.getWholeFrameCount();
        const auto frames = ogl.getFrameCount();
        for (int tick = 0; tick < 8; ++tick)
        {
            play (0.1, tone);
            meter->timerCallback();
            juce::MessageManager::getInstance()->runDispatchLoopUntil (40);
        }
        ASSERT_TRUE (quiet()) << "frames kept coming after the ticks";
        drawnInParts = ogl.getWholeFrameCount() == whole && ogl.getFrameCount() >= frames + 3;
    }
    ASSERT_TRUE (drawnInParts) << "the tone drew no frames in parts";
    const auto inParts = takeScreenshot ("meter-frames-in-parts");

    const auto whole = ogl.getWholeFrameCount();
    ogl.requestFrame();
    ASSERT_TRUE (runUntil ([&] { return ogl.getWholeFrameCount() > whole; }))
        << "no frame of the whole window";
    // Frames that draw nothing new, so that the whole one has reached the screen.
    for (int i = 0; i < 3; ++i)
    {
        const auto frames = ogl.getFrameCount();
        ogl.requestFrameOf ({});
        ASSERT_TRUE (runUntil ([&] { return ogl.getFrameCount() > frames; }));
    }
    const auto wholeShot = takeScreenshot ("meter-frames-whole");
    ASSERT_TRUE (inParts.isValid() && wholeShot.isValid());
    const auto area = meter->getScreenBounds();
    EXPECT_EQ (differingPixels (inParts, area, wholeShot, area.getPosition()), 0)
        << whereTheyDiffer (inParts, area, wholeShot, area.getPosition());
}

TEST_F (LiveMeterWindow, ReadoutThresholdsAndRelativeMaxima)
{
    openMeter();
    // A tone's short-term loudness follows its level dB for dB: -46.9 dBFS gives -46.9.
    play (4.0, sineSource (-46.9));
    ASSERT_TRUE (shows (meter->shortTermReadout, "-46.9"));
    // Just above the floor a level shows; below it, "-".
    play (4.0, sineSource (-69.9));
    ASSERT_TRUE (shows (meter->shortTermReadout, "-69.9"));
    play (4.0, sineSource (-70.1));
    ASSERT_TRUE (shows (meter->shortTermReadout, "-"));

    // A true peak of -1 dBTP reads 22.0 with the offset -23.
    play (1.0, sineSource (-1.0));
    setFromHost (offsetId, levelValue (-23));
    EXPECT_TRUE (waitFor ([&] { return meter->lblMaxTPReadout.getText() == "22.0"; }))
        << meter->lblMaxTPReadout.getText();
}

TEST_F (LiveMeterWindow, OverloadLightsForHalfASecondAndThePeakLabelUntilClicked)
{
    openMeter();
    const juce::Colour labelBlue (0, 116, 156);
    // A 0 dBFS sine passes the -1 dBTP clip level.
    play (1.0, sineSource (0.0));
    const auto seen = juce::Time::getCurrentTime();
    ASSERT_TRUE (waitFor ([&] { return meter->btnOverLight.getValue() == 1.0f; }));
    EXPECT_EQ (meter->lblPeak.getTextColour (1), juce::Colours::red);
    ASSERT_TRUE (waitFor ([&] { return meter->btnOverLight.getValue() == 0.0f; }));
    const auto off = juce::Time::getCurrentTime();
    EXPECT_GE ((off - seen).inMilliseconds(), 500) << "the light went off early";
    EXPECT_EQ (meter->lblPeak.getTextColour (1), juce::Colours::red) << "the label stays red";

    // The over points of the strip come from the true-peak series.
    ASSERT_TRUE (waitFor (
        [&]
        {
            for (const auto& column : meter->macroGraph.getColumns())
                if (column.over != 0)
                    return true;
            return false;
        }));

    // The loudness panel's strip gives the label no size of its own: its press as a click
    // makes it.
    meter->lblPeak.mouseDown (mouseEventFor (meter->lblPeak));
    meter->lblPeak.mouseUp (mouseEventFor (meter->lblPeak));
    ASSERT_TRUE (waitFor ([&] { return meter->lblPeak.getTextColour (1) == labelBlue; }));
    EXPECT_FALSE (processor->getEngine().isOverloaded());
    ticks (3);
    EXPECT_EQ (meter->lblPeak.getTextColour (1), labelBlue);
}

TEST_F (LiveMeterWindow, AnAlertTurnsItsReadoutOrangeAndAClickAcknowledgesIt)
{
    // Short-term loudness above -30 for a second raises the short-term maximum alert.
    processor->setParameterWithUndo (maxAlertActiveShortTermId, 1.0f, false, false, false);
    processor->setParameterWithUndo (maxAlertLevelShortTermId, levelValue (-30), false, false,
                                     false);
    processor->setParameterWithUndo (maxAlertPeriodShortTermId, 0.0f, false, false, false);
    openMeter();
    const juce::Colour orange (255, 128, 0);
    auto& readout = meter->shortTermReadout;
    play (3.0, sineSource (-20.0));
    ASSERT_TRUE (waitFor ([&] { return readout.getValuePart().getTextColour (1) == orange; }));
    EXPECT_EQ (meter->integratedReadout.getValuePart().getTextColour (1), juce::Colours::white);
    auto* record = processor->getAlert (Lum1770Processor::shortTermAlert);
    ASSERT_TRUE (record->maxAlert);

    ASSERT_TRUE (clickOn (meter->shortTermAlertReset));
    ASSERT_TRUE (
        waitFor ([&] { return readout.getValuePart().getTextColour (1) == juce::Colours::white; }));
    // The block handler or the tick serves the request: the record is cleared, and it stays
    // white until the alert rises again.
    ASSERT_TRUE (waitFor ([&] { return !record->maxAlert && record->maxSince == 0; }));
    ticks (3);
    EXPECT_EQ (readout.getValuePart().getTextColour (1), juce::Colours::white);
    play (3.0, sineSource (-20.0));
    EXPECT_TRUE (waitFor ([&] { return readout.getValuePart().getTextColour (1) == orange; }));
}

TEST_F (LiveMeterWindow, DialogueGatingShowsNotApplicableInTheTextFont)
{
    openMeter();
    play (4.0, sineSource (-23.0));
    ASSERT_TRUE (waitFor ([&] { return valueOf (meter->loudnessRangeReadout) == "0.0"; }))
        << valueOf (meter->loudnessRangeReadout);
    EXPECT_EQ (meter->loudnessRangeReadout.getValuePart().getFont(), &meter->bigNumFont);
    setFromHost (gatingModeId, dialogueGating);
    ASSERT_TRUE (waitFor ([&] { return valueOf (meter->loudnessRangeReadout) == "N/A"; }));
    EXPECT_EQ (meter->loudnessRangeReadout.getValuePart().getFont(), meter->readoutTextFont);
    setFromHost (gatingModeId, 0.001f);
    ASSERT_TRUE (waitFor ([&] { return valueOf (meter->loudnessRangeReadout) != "N/A"; }));
    EXPECT_EQ (meter->loudnessRangeReadout.getValuePart().getFont(), &meter->bigNumFont);
}

TEST_F (LiveMeterWindow, TheMarkerStaysOnAScaleWithoutHeight)
{
    openMeter();
    play (2.0, sineSource (-23.0));
    ticks (2);
    EXPECT_EQ (meter->sliderTriangle.getThumbColour(), juce::Colours::white);
    // The processor keeps the scale parameters a dB apart, but a meter given both ends at the
    // floor must not put the marker at a division by zero.
    for (auto* bar : {&meter->mlm, &meter->slm})
    {
        bar->setMinimum (-70.0f);
        bar->setMaximum (-70.0f);
    }
    ASSERT_EQ (meter->mlm.getMinimum(), meter->mlm.getMaximum());
    ticks (3);
    const float position = meter->sliderTriangle.getValue();
    EXPECT_TRUE (std::isfinite (position));
    EXPECT_EQ (position, 0.0f);
    EXPECT_EQ (meter->sliderTriangle.getThumbColour(), juce::Colour (128, 128, 128));
}

TEST_F (LiveMeterWindow, PanelButtonsActAsOneRadioGroupUnderRealClicks)
{
    openMeter();
    const auto panels = [&]
    {
        juce::String s;
        for (int id : {showLoudnessId, showTruePeakId, showBothId, showOptionsId})
            s << (processor->getParameterValue (id) != 0.0f ? "1" : "0");
        return s;
    };
    const auto click = [&] (OxJuceButton& button, const juce::String& expected)
    {
        EXPECT_TRUE (clickOn (button));
        EXPECT_TRUE (waitFor ([&] { return panels() == expected; }))
            << button.getName() << ": " << panels() << " instead of " << expected;
        ticks (2);
    };
    // Loudness stays on when clicked again.
    ASSERT_EQ (meter->m_btnShowLoudnessPanel.getValue(), 1.0f);
    ASSERT_TRUE (clickOn (meter->m_btnShowLoudnessPanel));
    ticks (3);
    EXPECT_EQ (meter->m_btnShowLoudnessPanel.getValue(), 1.0f);
    EXPECT_TRUE (isShown ("loudnessPanelGrid"));

    // Options, then options again: back to the loudness panel.
    click (meter->m_btnShowOptions, "0001");
    EXPECT_TRUE (isShown ("settingsGrid"));
    EXPECT_FALSE (isShown ("loudnessPanelGrid"));
    EXPECT_EQ (meter->m_btnShowLoudnessPanel.getValue(), 0.0f);
    EXPECT_EQ (meter->currentPanel, 4);
    click (meter->m_btnShowOptions, "1000");
    EXPECT_TRUE (isShown ("loudnessPanelGrid"));
    EXPECT_FALSE (isShown ("settingsGrid"));
    EXPECT_EQ (meter->m_btnShowLoudnessPanel.getValue(), 1.0f);
    EXPECT_EQ (meter->m_btnShowOptions.getValue(), 0.0f);

    // Side by side, then side by side again: the loudness panel returns.
    click (meter->m_btnShowLandTP, "0010");
    EXPECT_TRUE (meter->bothPanelsMode);
    click (meter->m_btnShowLandTP, "1000");
    EXPECT_FALSE (meter->bothPanelsMode);
    EXPECT_EQ (meter->currentPanel, 1);
    EXPECT_EQ (meter->previousPanel, 3);
}

TEST_F (LiveMeterWindow, TheTickDrainsOnlyTheLevelHoldersOfHiddenMeters)
{
    openMeter();
    // Without frames only the tick reads the holders.
    meter->getOglComponent().stopRenderThread();
    auto& engine = processor->getEngine();
    auto& momentary = engine.getMomentaryHolder();
    const auto keptAfterTicks = [&] (OxJuceObserverLevelMeter& holder)
    {
        holder.getLevelDb();
        holder.writePeak (0.5f);
        ticks (3);
        return holder.getPeak() == 0.5f;
    };
    EXPECT_TRUE (keptAfterTicks (momentary)) << "the loudness panel is shown";
    setFromHost (showBothId, 1.0f);
    setFromHost (showLoudnessId, 0.0f);
    EXPECT_TRUE (keptAfterTicks (momentary)) << "side by side shows the loudness meters too";
    setFromHost (showBothId, 0.0f);
    setFromHost (showOptionsId, 1.0f);
    EXPECT_FALSE (keptAfterTicks (momentary)) << "a hidden meter's peak goes";

    // Side by side with the stereo layout's six meters: the two it leaves out are drained, and
    // the short-term bar beside the one momentary bar ("M").
    ASSERT_TRUE (clickOn (meter->m_btnShowLandTP));
    ASSERT_TRUE (clickOn (meter->btnLmUnits));
    ticks (3);
    ASSERT_EQ (meter->getMeterConfiguration(), 2);
    EXPECT_TRUE (keptAfterTicks (momentary));
    EXPECT_TRUE (keptAfterTicks (engine.getAnalyser (0).getTruePeakHolder()));
    EXPECT_FALSE (keptAfterTicks (engine.getAnalyser (6).getTruePeakHolder()));
    EXPECT_FALSE (keptAfterTicks (engine.getShortTermHolder()));
}

TEST_F (LiveMeterWindow, ResetButtonsClearMetersAndIntegration)
{
    openMeter();
    play (4.0, sineSource (-23.0));
    ASSERT_TRUE (waitFor ([&] { return valueOf (meter->integratedReadout) != "-"; }));
    // The integration reset of the play strip starts the integration again.
    ASSERT_TRUE (clickOn (meter->m_btnIntReset));
    ASSERT_TRUE (shows (meter->integratedReadout, "-"))
        << valueOf (meter->integratedReadout) << " " << processor->getParameterValue (64);
    EXPECT_EQ (meter->lblMaxMSReadout.getText(), "-");

    // The maximum reset of the true-peak meters, on every prepared channel.
    play (2.0, sineSource (-10.0));
    ASSERT_TRUE (waitFor ([&] { return meter->lblMaxTPReadout.getText() == "-10.0"; }));
    meter->m_btnMaxTPReset.setValue (1.0f, true);
    EXPECT_EQ (meter->lblMaxTPReadout.getText(), "-");
    ticks (2);
    EXPECT_EQ (meter->lblMaxTPReadout.getText(), "-") << "the maximum itself was cleared";
}

TEST_F (LiveMeterWindow, HistoryMenusUnderRealClicksAndTheirChoices)
{
    openMeter();
    // "Time Code" (the first row) sets Int Play and opens the pre-roll column.
    processor->setParameterWithUndo (intPlayId, 0.0f, false, false, false);
    ASSERT_TRUE (chooseWithPointer (meter->ctlTimeMode, 0));
    EXPECT_EQ (meter->ctlTimeMode.getName(), "Time Code");
    EXPECT_EQ (processor->getParameterValue (intPlayId), 1.0f);
    EXPECT_TRUE (meter->ctlPreRoll.isVisible());
    EXPECT_GT (meter->hControlGrid.getColumnSize (4), 0);
    EXPECT_TRUE (meter->m_btnIntPlay.isDisabled());
    ASSERT_TRUE (waitFor ([&] { return processor->getTimeMode() == 2; }));

    // "PR:1.0 secs" (the second row) stores two half-seconds and reads "sec".
    ASSERT_TRUE (chooseWithPointer (meter->ctlPreRoll, 1));
    EXPECT_FLOAT_EQ (processor->getParameterValue (preRollId), 0.002f);
    EXPECT_EQ (meter->ctlPreRoll.getName(), "PR:1.0 sec");
    meter->menuItemChosen (&meter->ctlPreRoll, {}, 3);
    EXPECT_EQ (meter->ctlPreRoll.getName(), "PR:1.5 secs");

    ASSERT_TRUE (chooseWithPointer (meter->ctlTimeMode, 2));
    EXPECT_EQ (meter->ctlTimeMode.getName(), "System");
    EXPECT_FALSE (meter->ctlPreRoll.isVisible());
    EXPECT_EQ (meter->hControlGrid.getColumnSize (4), 0);
    EXPECT_FALSE (meter->m_btnIntPlay.isDisabled());

    // Spans under 7 minutes draw the "S" trace 3 pixels wide: (id, width).
    const std::pair<int, int> spans[] = {{3, 3}, {11, 3}, {12, 2}, {25, 2}};
    for (auto [id, width] : spans)
    {
        meter->menuItemChosen (&meter->ctlZoomLevel, {}, id);
        EXPECT_EQ (meter->historyGraph.getTimeSpan(), id);
        EXPECT_EQ (meter->historyGraph.getTraceLineWidth ("S"), width) << id;
    }
}

TEST_F (LiveMeterWindow, TheHistorySpanAndTimeModeOutliveTheWindow)
{
    openMeter();
    ASSERT_TRUE (chooseWithPointer (meter->ctlTimeMode, 2));
    ASSERT_EQ (meter->ctlTimeMode.getName(), "System");
    // A plug-in window takes the span by a drag over its menu: 35 pixels up, three steps on
    // from 30 seconds.
    auto& span = meter->ctlZoomLevel;
    const auto from = span.getScreenBounds().getCentre();
    ASSERT_TRUE (xdotool ({"mousemove", juce::String (from.x), juce::String (from.y)}));
    ASSERT_TRUE (xdotool ({"mousedown", "1"}));
    for (int dy : {10, 20, 35})
        ASSERT_TRUE (xdotool ({"mousemove", juce::String (from.x), juce::String (from.y - dy)}));
    ASSERT_TRUE (xdotool ({"mouseup", "1"}));
    ASSERT_TRUE (waitFor ([&] { return meter->historyGraph.getTimeSpan() == 8; }))
        << meter->historyGraph.getTimeSpan();
    EXPECT_EQ (span.getName(), "3 mins");

    closeMeter();
    openMeter();
    EXPECT_EQ (meter->historyGraph.getTimeSpan(), 8);
    EXPECT_EQ (meter->ctlZoomLevel.getName(), "3 mins");
    EXPECT_EQ (meter->historyGraph.getTimeMode(), 0);
    EXPECT_EQ (meter->ctlTimeMode.getName(), "System");
    EXPECT_EQ (meter->historyGraph.getTraceLineWidth ("S"), 3) << "a span under 7 minutes";
}

TEST_F (LiveMeterWindow, TheLoudnessMarkerIsDrawnWholeBesideTheLevel)
{
    openMeter();
    // "S|M" to "M": one bar with the marker beside it.
    ASSERT_TRUE (clickOn (meter->btnLmUnits));
    ticks (3);
    ASSERT_EQ (meter->getMeterConfiguration(), 2);
    ASSERT_TRUE (meter->sliderTriangle.isShowing());
    play (4.0, sineSource (-23.0));
    ASSERT_TRUE (
        waitFor ([&] { return meter->sliderTriangle.getThumbColour() == juce::Colours::white; }));
    ASSERT_TRUE (waitForFrames (meter->getOglComponent(), 4));
    const auto shot = takeScreenshot ("meter-loudness-marker");
    const auto area = boundsOf ("sliderTriangle") + meter->getScreenPosition();
    float brightest = 0.0f;
    int first = -1, last = -1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const float b = shot.getPixelAt (x, y).getBrightness();
            brightest = juce::jmax (brightest, b);
            if (b > 0.6f)
            {
                first = first < 0 ? y : first;
                last = y;
            }
        }
    EXPECT_GT (brightest, 0.9f) << "the white marker, not dimmed";
    // It points at the top of the bar's lit (blue) segments.
    const auto bar = boundsOf ("MLM") + meter->getScreenPosition();
    int lit = -1;
    for (int y = bar.getY(); y < bar.getBottom() && lit < 0; ++y)
    {
        const auto c = shot.getPixelAt (bar.getCentreX(), y);
        lit = c.getBlue() > c.getRed() + 40 ? y : -1;
    }
    ASSERT_GE (lit, 0);
    EXPECT_NEAR ((first + last) / 2, lit, 4) << "the marker beside the level";
}

TEST_F (LiveMeterWindow, TheTruePeakResetKeepsTheTemporaryPeak)
{
    openMeter();
    ASSERT_TRUE (clickOn (meter->m_btnShowTpPanel));
    ticks (3);
    constexpr int holdA = OxJuceDynamicDisplayLevelMeter::peakHoldA;
    constexpr int holdB = OxJuceDynamicDisplayLevelMeter::peakHoldB;
    auto& bar = *meter->truePeakMeters[0];
    // Both holds for ever, so that only a reset moves them: hold A by "Peak" (30) on.
    processor->setParameterWithUndo (30, 1.0f, false, false, false);
    ticks (2);
    ASSERT_EQ (bar.getHoldTime (holdA), -1.0f);
    bar.setHoldTime (holdB, -1.0f);
    play (1.0, sineSource (-10.0));
    ASSERT_TRUE (waitFor ([&] { return HoldReader::held (bar, holdB) > -10.5f; }));
    play (1.0, silence);
    ASSERT_TRUE (waitForFrames (meter->getOglComponent(), 4));
    // The blocks above ran faster than frames: the first frame read the tone's tail, so a little
    // more silence after it lets the level fall as it does with blocks in real time.
    play (0.1, silence);
    ASSERT_TRUE (waitForFrames (meter->getOglComponent(), 4));
    ASSERT_GT (HoldReader::held (bar, holdA), -10.5f);

    // Hold A takes the level again, which falls by the ballistics from the tone's.
    ASSERT_TRUE (clickOn (meter->m_btnMaxTPReset));
    ASSERT_TRUE (waitFor ([&] { return HoldReader::held (bar, holdA) < -30.0f; }))
        << HoldReader::held (bar, holdA);
    ASSERT_TRUE (waitForFrames (meter->getOglComponent(), 4));
    EXPECT_NEAR (HoldReader::held (bar, holdB), -10.0f, 0.5f) << "the temporary peak stays";
    EXPECT_EQ (meter->lblMaxTPReadout.getText(), "-");
}

TEST_F (LiveMeterWindow, LargeSizeModeGrowsTheWindow)
{
    openMeter ({0, 0});
    meter->m_selZoomLevel.setValue (0.001f, true);
    ticks (3);
    EXPECT_TRUE (meter->isLargeSizeMode());
    EXPECT_GE (meter->getWidth(), 1344);
    EXPECT_GE (meter->getHeight(), 761);
    meter->m_selZoomLevel.setValue (0.0f, true);
    ticks (3);
    EXPECT_FALSE (meter->isLargeSizeMode());
}

TEST_F (LiveMeterWindow, ALogFolderIsChosenOrRefusedAndThePreviousKept)
{
    openMeter();
    const auto temp = makeUniqueTempFolder ("meter-log-folder");
    const auto good = temp.getChildFile ("logs");
    auto chooser = std::make_unique<ImmediateChooser> (good);
    auto* seen = chooser.get();
    meter->setLogFolderChooser (std::move (chooser));
    meter->lblTextLogDestination.setValue (1.0f, true);
    EXPECT_EQ (processor->getLogFolder(), good.getFullPathName());
    EXPECT_EQ (meter->logFolder, good);
    EXPECT_TRUE (seen->refusals.isEmpty());

    // A folder that cannot be made is refused: the window says so and keeps the chosen one.
    seen->folder = juce::File ("/proc/no-logs-here");
    meter->lblTextLogDestination.setValue (0.0f, true);
    EXPECT_EQ (seen->starts[1], good.getFullPathName()) << "the dialog opens at the folder";
    ASSERT_EQ (seen->refusals.size(), 1);
    EXPECT_EQ (processor->getLogFolder(), good.getFullPathName());
    EXPECT_EQ (meter->logFolder, good);
    temp.deleteRecursively();
}

TEST_F (LiveMeterWindow, StoredHistoryLoadsIntoTheTimeCodeWindowAndIsThenCleared)
{
    // Another instance of the process saved its history.
    Lum1770Processor source (1);
    ProcessorDriver sourceDriver (source, 2);
    sourceDriver.prepare();
    sourceDriver.play (3.0, sineSource (-23.0));
    source.saveCurrentHistory();
    ASSERT_TRUE (Lum1770Processor::hasStoredHistory());

    openMeter();
    EXPECT_EQ (meter->hControlGrid.getComponent (10, 0), nullptr) << "not in System mode";
    meter->menuItemChosen (&meter->ctlTimeMode, {}, 2);
    ASSERT_TRUE (waitFor (
        [&]
        { return meter->hControlGrid.getComponent (10, 0) == &meter->m_btnLoadCurrentHistory; }));
    ASSERT_TRUE (clickOn (meter->m_btnLoadCurrentHistory));
    ASSERT_TRUE (waitFor ([] { return !Lum1770Processor::hasStoredHistory(); }));
    EXPECT_TRUE (processor->hasHistoryData());
    ASSERT_TRUE (waitFor ([&] { return meter->hControlGrid.getComponent (10, 0) == nullptr; }));
}

TEST_F (LiveMeterWindow, OptionsAndCreditsCarryTheProductEntries)
{
    openMeter();
    auto& overlay = meter->getMenu();
    overlay.setMenuVisible (true);
    overlay.setScreen (std::make_unique<OxJuceMenuScreenCreditsAndOptions>());
    auto texts = menuTexts();
    EXPECT_TRUE (texts.contains ("Global reset"));
    EXPECT_TRUE (texts.contains ("AudioSuite Analyze/Render btns"));
    EXPECT_FALSE (texts.contains ("Always On Top"));
    EXPECT_TRUE (texts.contains ("Dialog Detection by Dolby Laboratories"));

    // The details and back.
    auto* details = menuItem ("Click for details");
    ASSERT_NE (details, nullptr);
    ASSERT_TRUE (clickOn (*details));
    ASSERT_TRUE (waitFor ([&] { return menuTexts().contains ("Patents:"); }));
    ASSERT_TRUE (clickOn (*menuItem ("Return")));
    ASSERT_TRUE (waitFor ([&] { return menuTexts().contains ("Global reset"); }));

    // The standalone host offers "Always On Top" instead.
    processor->runningInStandaloneHost = true;
    overlay.setScreen (std::make_unique<OxJuceMenuScreenCreditsAndOptions>());
    texts = menuTexts();
    EXPECT_TRUE (texts.contains ("Always On Top"));
    EXPECT_FALSE (texts.contains ("AudioSuite Analyze/Render btns"));
}

TEST_F (LiveMeterWindow, TheDialogueWarningOpensOnceAcrossWindowsAndCanBeSilenced)
{
    processor->setParameterWithUndo (gatingModeId, dialogueGating, false, false, false);
    processor->setParameterWithUndo (timeModeId, 0.002f, false, false, false);
    processor->setParameterWithUndo (hideDialogWarningId, 0.0f, false, false, false);
    // A second instance meets the same conditions in the same process.
    Lum1770Processor other (1);
    ProcessorDriver otherDriver (other, 2);
    other.setParameterWithUndo (gatingModeId, dialogueGating, false, false, false);
    other.setParameterWithUndo (timeModeId, 0.002f, false, false, false);
    otherDriver.prepare();
    openMeter();
    play (1.0, sineSource (-23.0));
    ASSERT_TRUE (processor->getEngine().isDialogueGating());
    ASSERT_TRUE (waitFor ([&] { return meter->getMenu().isMenuVisible(); }));
    EXPECT_TRUE (menuTexts().contains ("Dialog Detection"));
    EXPECT_TRUE (Lum1770Editor::wasDialogueWarningShown());
    ASSERT_TRUE (waitForFrames (meter->getOglComponent(), 4));
    takeScreenshot ("meter-live-dialogue-warning");

    {
        std::unique_ptr<Lum1770Editor> second (new Lum1770Editor (other));
        TestWindow secondWindow (*second, {860, 20, second->getWidth(), second->getHeight()}, {});
        second->setVisible (true);
        ASSERT_TRUE (waitForFrames (second->getOglComponent(), 5));
        otherDriver.play (1.0, sineSource (-23.0));
        ticks (5);
        EXPECT_FALSE (second->getMenu().isMenuVisible()) << "opened twice in one process";
        second->getOglComponent().stopRenderThread();
    }

    auto* silence = menuItem ("Don't warn me again");
    ASSERT_NE (silence, nullptr);
    ASSERT_TRUE (clickOn (*silence));
    ASSERT_TRUE (waitFor ([&] { return !meter->getMenu().isMenuVisible(); }));
    EXPECT_EQ (processor->getParameterValue (hideDialogWarningId), 1.0f);
    EXPECT_EQ (processor->getParameterValue (9119), 0.0f) << "the refresh took it back";
}
} // namespace
