// The meter window's panel modes as a user meets them with real clicks: a window reopened on the
// panel its session chose, a panel switch there and back that leaves the same picture, the
// side-by-side pair inside the default window, a refresh that changes no view moving no meter,
// and every panel in every view and size mode drawn with its cells apart and inside the window.

#include "Lum1770EditorWindow.h"

using namespace lumox;
using namespace lumox::testing;

namespace
{
constexpr int graphOpacityId = 38;
constexpr int meterConfigurationId = 88;
constexpr int showHistoryId = 9025;
constexpr int showDistributionId = 9026;
constexpr int windowWidthId = 9034;
constexpr int windowHeightId = 9035;
constexpr int sizeModeId = 9118;

using PanelButton = OxJuceScalableButton Lum1770Editor::*;

struct PanelWindow : Lum1770EditorWindow
{
    /** "1" or "0" for the buttons Loudness, side by side, True-Peak and Options. */
    juce::String litButtons()
    {
        juce::String lit;
        for (auto* b : {&meter->m_btnShowLoudnessPanel, &meter->m_btnShowLandTP,
                        &meter->m_btnShowTpPanel, &meter->m_btnShowOptions})
            lit << (b->getValue() != 0.0f ? "1" : "0");
        return lit;
    }

    /** The panels on screen: L loudness, T true peak, O options. */
    juce::String shownPanels()
    {
        juce::String shown;
        const std::pair<const char*, const char*> panels[] = {
            {"loudnessPanelGrid", "L"}, {"truePeakPanelGrid", "T"}, {"settingsGrid", "O"}};
        for (auto [name, letter] : panels)
            if (isShown (name))
                shown << letter;
        return shown;
    }

    void press (PanelButton button)
    {
        ASSERT_TRUE (clickOn (meter.get()->*button));
        ticks (4);
    }

    /** The window's panel side on screen: from the left edge of the panels to the window's
        right edge, the panel buttons included. */
    juce::Image shootPanels (const juce::String& name, juce::Rectangle<int>& area)
    {
        movePointerAway();
        EXPECT_TRUE (waitForFrames (meter->getOglComponent(), 4));
        const auto shot = takeScreenshot (name);
        int left = meter->getWidth();
        for (const char* panel : {"loudnessPanelGrid", "truePeakPanelGrid", "settingsGrid"})
            if (isShown (panel))
                left = juce::jmin (left, boundsOf (panel).getX());
        area = meter->getLocalBounds().withLeft (left) + meter->getScreenPosition();
        return shot;
    }

    /** Each panel in each view of a size mode, reached with real clicks: its grids keep their
        cells apart and inside the window, and a screenshot of it to look at. */
    void expectEveryPanelApart (bool large)
    {
        // (history view, distribution view)
        const std::pair<bool, bool> views[] = {
            {true, true}, {true, false}, {false, true}, {false, false}};
        const std::pair<PanelButton, const char*> panels[] = {
            {&Lum1770Editor::m_btnShowLoudnessPanel, "loudness"},
            {&Lum1770Editor::m_btnShowTpPanel, "true-peak"},
            {&Lum1770Editor::m_btnShowLandTP, "side-by-side"},
            {&Lum1770Editor::m_btnShowOptions, "options"}};
        for (auto [history, distribution] : views)
        {
            const juce::String layout =
                juce::String (large ? "large" : "regular") + (history ? "-history" : "") +
                (distribution ? "-distribution" : "") + (history || distribution ? "" : "-no-view");
            SCOPED_TRACE (layout);
            // The window as the session stored it: the narrowest the layout allows.
            const float scale = large ? 1.68f : 1.0f;
            const int width = (int)((history ? 800 : distribution ? 450 : 374) * scale);
            for (auto [id, value] : {std::pair{sizeModeId, large ? 0.001f : 0.0f},
                                     {showHistoryId, history ? 1.0f : 0.0f},
                                     {showDistributionId, distribution ? 1.0f : 0.0f},
                                     {windowWidthId, (float)width / 9999.0f},
                                     {windowHeightId, (float)(int)(453 * scale) / 9999.0f}})
                processor->setParameterWithUndo (id, value, false, false, false);
            openMeterWithChannels (6, {0, 0});
            ASSERT_EQ (meter->isLargeSizeMode(), large);
            for (auto [button, name] : panels)
            {
                SCOPED_TRACE (name);
                press (button);
                meterWindow->setSize (meter->getWidth(), meter->getHeight());
                movePointerAway();
                expectPanelsApart();
                ASSERT_TRUE (waitForFrames (meter->getOglComponent(), 4));
                EXPECT_TRUE (takeScreenshot ("meter-" + layout + "-" + name).isValid());
            }
            closeMeter();
        }
    }

    /** Every grid of the shown panels keeps its cells apart and inside the window. */
    void expectPanelsApart()
    {
        for (OxJuceOglGridComponent* grid :
             {&meter->mainGrid, &meter->loudnessPanelGrid, &meter->lmMSPeakReadoutGrid,
              &meter->playButtonGrid, &meter->truePeakPanelGrid, &meter->tpReadoutGrid,
              &meter->loudnessTPToggleGrid, &meter->hControlGrid, &meter->dAndHToggleGrid,
              &meter->settingsGrid, &meter->metersPanelGrid})
            if (grid->isShowing())
                expectCellsApart (*grid);
    }
};

TEST_F (PanelWindow, AWindowReopensOnThePanelItsSessionChose)
{
    struct Case
    {
        const char* panel;
        PanelButton button;
        const char* lit;
        const char* shown;
    };
    const Case cases[] = {{"true-peak", &Lum1770Editor::m_btnShowTpPanel, "0010", "T"},
                          {"side-by-side", &Lum1770Editor::m_btnShowLandTP, "0100", "LT"},
                          {"options", &Lum1770Editor::m_btnShowOptions, "0001", "O"},
                          {"loudness", &Lum1770Editor::m_btnShowLoudnessPanel, "1000", "L"}};
    openMeterWithChannels (2);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.panel);
        press (c.button);
        ASSERT_EQ (shownPanels(), c.shown);
        juce::Rectangle<int> area;
        const auto before =
            shootPanels (juce::String ("meter-panel-before-close-") + c.panel, area);
        closeMeter();
        openMeterWithChannels (2);
        EXPECT_EQ (litButtons(), c.lit);
        EXPECT_EQ (shownPanels(), c.shown);
        juce::Rectangle<int> reopenedArea;
        const auto after =
            shootPanels (juce::String ("meter-panel-reopened-") + c.panel, reopenedArea);
        ASSERT_EQ (reopenedArea.getWidth(), area.getWidth());
        EXPECT_EQ (differingPixels (before, area, after, reopenedArea.getPosition()), 0)
            << "the same picture";
    }
}

TEST_F (PanelWindow, APanelSwitchThereAndBackGivesTheSamePicture)
{
    openMeterWithChannels (2);
    // (away, back): each pair of panels there and back, from the panel the window opens on.
    const std::pair<PanelButton, PanelButton> switches[] = {
        {&Lum1770Editor::m_btnShowTpPanel, &Lum1770Editor::m_btnShowLoudnessPanel},
        {&Lum1770Editor::m_btnShowLandTP, &Lum1770Editor::m_btnShowLoudnessPanel},
        {&Lum1770Editor::m_btnShowOptions, &Lum1770Editor::m_btnShowLoudnessPanel},
        {&Lum1770Editor::m_btnShowLandTP, &Lum1770Editor::m_btnShowTpPanel},
        {&Lum1770Editor::m_btnShowLoudnessPanel, &Lum1770Editor::m_btnShowTpPanel}};
    for (auto [away, back] : switches)
    {
        SCOPED_TRACE ((meter.get()->*away).getName() + " and back to " +
                      (meter.get()->*back).getName());
        press (back);
        juce::Rectangle<int> area;
        const auto before = shootPanels ("meter-panel-switch-before", area);
        press (away);
        press (back);
        juce::Rectangle<int> backArea;
        const auto after = shootPanels ("meter-panel-switch-back", backArea);
        ASSERT_EQ (backArea.getWidth(), area.getWidth());
        EXPECT_EQ (differingPixels (before, area, after, backArea.getPosition()), 0);
    }
    // The loudness panel's strip shows its unit and overload captions from the start.
    press (&Lum1770Editor::m_btnShowLoudnessPanel);
    for (OxJuceLabel* caption : {&meter->btnMorSMaxUnits, &meter->lblPeak})
    {
        EXPECT_TRUE (caption->isShowing()) << caption->getText();
        EXPECT_TRUE (boundsOf ("lmMSPeakReadoutGrid").contains (areaOf (*caption)))
            << caption->getText();
        EXPECT_GT (caption->getWidth(), 0) << caption->getText();
    }
}

TEST_F (PanelWindow, ARefreshThatChangesNoViewLeavesTheMetersWhereTheyAre)
{
    // Moving a component in or out of the tree asks the framework for a frame of its own, which
    // then waits for the frame clock: a refresh must move only what changed.
    struct ChildChanges : juce::ComponentListener
    {
        void componentChildrenChanged (juce::Component&) override { ++count; }
        int count = 0;
    };
    openMeterWithChannels (2);
    auto* grid = findComponent (*meter, "loudnessPanelGrid");
    ASSERT_NE (grid, nullptr);
    ChildChanges changes;
    grid->addComponentListener (&changes);
    const auto momentary = boundsOf ("MLM");
    const auto shortTerm = boundsOf ("SLM");
    ASSERT_NE (momentary.getX(), shortTerm.getX());

    setFromHost (graphOpacityId, 0.5f);
    EXPECT_EQ (changes.count, 0) << "the meters were taken out and put back";
    EXPECT_EQ (boundsOf ("MLM"), momentary);
    EXPECT_EQ (boundsOf ("SLM"), shortTerm);
    EXPECT_TRUE (isShown ("MLM") && isShown ("SLM"));

    // A change of the meter order still moves them.
    // 0 puts the momentary meter first, 0.001 the short-term one.
    setFromHost (meterConfigurationId,
                 processor->getParameterValue (meterConfigurationId) == 0.0f ? 0.001f : 0.0f);
    EXPECT_GT (changes.count, 0);
    EXPECT_EQ (boundsOf ("SLM").getX() < boundsOf ("MLM").getX(),
               momentary.getX() < shortTerm.getX())
        << "the meters swapped places";
    EXPECT_TRUE (isShown ("MLM") && isShown ("SLM"));
    grid->removeComponentListener (&changes);
}

TEST_F (PanelWindow, SideBySideFitsTheDefaultWindowWithItsMargins)
{
    openMeterWithChannels (2);
    const auto history = boundsOf ("History graph");
    press (&Lum1770Editor::m_btnShowLandTP);
    ASSERT_EQ (shownPanels(), "LT");
    EXPECT_EQ (meter->getWidth(), 800);
    const auto loudness = boundsOf ("loudnessPanelGrid");
    const auto truePeak = boundsOf ("truePeakPanelGrid");
    // The 50 pixels of meters and the readout strip (8 + 64 + 16).
    constexpr int panelWidth = 50 + 88;
    EXPECT_EQ (truePeak.getRight(), 800 - 15) << "the right margin";
    EXPECT_EQ (truePeak.getWidth(), panelWidth);
    EXPECT_EQ (loudness.getRight(), truePeak.getX());
    EXPECT_EQ (loudness.getWidth(), 250);
    // The views give up the true-peak column's room and no more: at least their minimums.
    EXPECT_EQ (boundsOf ("History graph").getRight(), history.getRight() - panelWidth);
    EXPECT_GE (boundsOf ("History graph").getWidth(), 159);
    EXPECT_GE (boundsOf ("Distribution view").getWidth(), 92);
    // Six meters apart in their 50 pixels, one caption under them, the readout strip beside.
    const auto meters = truePeak.withTrimmedLeft (88);
    std::vector<juce::Rectangle<int>> bars;
    for (int i = 0; i < 6; ++i)
    {
        bars.push_back (boundsOf ("True peak meter " + juce::String (i)));
        EXPECT_TRUE (meters.contains (bars.back())) << i;
        EXPECT_GT (bars.back().getWidth(), 0) << i;
        if (i > 0)
        {
            EXPECT_GE (bars[(size_t)i].getX(), bars[(size_t)i - 1].getRight()) << i;
        }
    }
    EXPECT_TRUE (meters.contains (boundsOf ("btnChannelLabels0")));
    EXPECT_TRUE (isShown ("tpReadoutGrid"));
    EXPECT_TRUE (truePeak.withWidth (88).contains (boundsOf ("tpReadoutGrid")));
    expectPanelsApart();
    shoot ("meter-regular-side-by-side");
}

TEST_F (PanelWindow, EveryPanelInEveryViewOfTheRegularSizeKeepsItsCellsApart)
{
    expectEveryPanelApart (false);
}

TEST_F (PanelWindow, EveryPanelInEveryViewOfTheLargeSizeKeepsItsCellsApart)
{
    expectEveryPanelApart (true);
}
} // namespace
