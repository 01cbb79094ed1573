#pragma once

#include "editor/LogFolderChooser.h"
#include "editor/Lum1770LayoutMetrics.h"
#include "editor/MyEditorBase.h"
#include "widgets/gl/OxJuceOglFont.h"

namespace lumox
{

class Lum1770Processor;

/**
    The meter's window: the controls bound to the processor's parameters, built into the widgets
    of MyEditorBase in a fixed order, laid out in two size modes ("Regular" and "Large", or
    "Auto" by the window's size), with the history and distribution views and the loudness,
    true-peak, both and options panel modes, and refreshed from the processor's parameters on
    every window tick that follows a change.

    Threads: construction, destruction, layout and refresh run on the message thread. The
    constructor holds the editor lock exclusively from the start of the build until the first
    refresh is done, and the destructor waits for it, so a window tick never sees a half-built
    or half-destroyed window.
*/
class Lum1770Editor : public MyEditorBase
{
public:
    static constexpr int regularWidth = 800;
    static constexpr int regularHeight = 453;
    /** The colour triggers' pop-up frame. */
    static constexpr int popupX = 30, popupY = 30, popupWidth = 220, popupHeight = 320;
    /** The panel modes, as currentPanel and previousPanel count them. */
    static constexpr int loudnessPanelMode = 1;
    static constexpr int truePeakPanelMode = 2;
    static constexpr int bothPanelsPanelMode = 3;
    static constexpr int optionsPanelMode = 4;
    /** Pixels left and right of the true-peak panel's readout strip. */
    static constexpr int readoutStripMargin = 8;
    static constexpr int readoutStripGap = 16;
    /** Follows the preset name in the preset strip while the values differ from the preset. */
    static constexpr const char* modifiedMark = "*";
    /** Hold times of the true-peak meters' peak A: "Peak" on (for ever) and off. */
    static constexpr float foreverPeakHold = -1.0f;
    static constexpr float shortPeakHold = 0.1f;

    /** Builds the whole window for the processor. Message thread. */
    explicit Lum1770Editor (Lum1770Processor& processor);
    ~Lum1770Editor() override;

    //==============================================================================
    // Hooks of the editor base. Message thread.

    /** Fonts, pictures, start values and the stored window size. */
    void initialiseEditor() override;

    /** Builds every panel once, then lays the window out and refreshes it. */
    void buildLayout() override;

    /** Turns the processor's parameters into what no bound control shows by itself. */
    void updateProductGui() override;

    /** Places the grids and limits for the window's new size, stores the size in 9034 and
        9035, and follows the "Auto" size mode. */
    void resized() override;

    /** The span, time-mode and pre-roll menus. */
    void menuItemChosen (OxJuceMenuControl* control, const juce::String& text, int id) override;

    /** The base's parameter write, then what the control does beyond it: panels, resets,
        alert acknowledgement, marks, the log folder, size modes, scales and history. */
    void controlValueChanged (OxJuceControl* control) override;

    /** The window tick: readouts, lights, maxima and graphs from the engine and the stores,
        the pending resets, and the dialogue warning once per process. Runs under the editor
        lock. */
    void updateMeters() override;

    /** "Global reset", and "Always On Top" in the standalone host or the AudioSuite buttons
        setting elsewhere. */
    void addProductOptions (OxJuceMenu& menu) override;
    /** The dialogue-detection credit and its details screen. */
    void addProductCredits (OxJuceMenu& menu) override;

    /** Where the log-folder choice is made (the desktop's folder dialog unless replaced).
        Message thread. */
    void setLogFolderChooser (std::unique_ptr<LogFolderChooser> chooser);

    /** Whether the dialogue-and-timecode warning was opened in this process; rearming lets a
        new round of checks show it again. Message thread. */
    static bool wasDialogueWarningShown();
    static void rearmDialogueWarning();

    //==============================================================================
    // Layout. Message thread.

    /** The pixel size of a layout metric in the current size mode and views. */
    int getLayoutMetric (int id, int extra = 0);
    /** A metric 27 size: n pixels in the size mode. */
    int extra (int n) { return getLayoutMetric (Lum1770LayoutMetrics::extraId, n); }

    /** Sets the size mode and re-runs every style operation. */
    void applySizeMode (bool large);
    bool isLargeSizeMode() const { return largeSizeMode; }

    /** Runs the relayout when one was requested. */
    void relayoutIfRequested();
    /** Asks the next tick for a relayout: the tick only updates the window when asked to. */
    void requestRelayout();

    /** 0 without a view, 1 with the distribution view alone, 2 with the history view. */
    int currentView();
    /** Records the window's width for the current view. */
    void storeViewWidth();
    int getViewWidth (int view) const { return viewWidths[(size_t)juce::jlimit (0, 2, view)]; }

    /** The meter configuration c (0 "M|S", 1 "S|M", 2 "M", 3 "S"); the cycle wraps after 3. */
    void applyZoomLevel (int configuration);
    void cycleZoomLevel() { applyZoomLevel ((meterConfiguration + 1) % 4); }
    int getMeterConfiguration() const { return meterConfiguration; }

    /** The panel mode the panel parameters 9113 to 9116 choose. */
    int chosenPanel();
    /** Shows the panel (or the side-by-side pair) of a panel mode and hides the others. */
    void showPanelMode (int panel);
    void showLoudnessPanel (bool show);
    void showTruePeakPanel (bool show);
    void showLoudnessAndTruePeakPanels (bool show);
    void showOptionsPanel (bool show);

    /** The meters the processor was prepared for: its channel count, at most eight. */
    int preparedMeterCount();

    //==============================================================================
    // True-peak panel and options panel. Message thread.

    /** Places the true-peak meters and their labels for the channel count, the engine's
        routing option and "Show LM and TP Meters" (the 5.1 or the 7.1 panel). */
    void buildTruePeakMeters();
    /** The meter that carries the dB scale text; -1 when none does. */
    int scaleTextMeter();

    /** The loudness or the true-peak group of the Meters page; nothing when show is false. */
    void showLoudnessSettings (bool show);
    void showTruePeakSettings (bool show);

    //==============================================================================
    // Controls bound to parameters (component name = member name).

    OxJuceSelectorControl m_selZoomLevel{"m_selZoomLevel"};
    OxJuceScalableButton m_btnSegmentLM{"m_btnSegmentLM"};
    OxJuceScalableButton m_btnSegmentTP{"m_btnSegmentTP"};
    OxJuceDragControl m_dragTPClip{"m_dragTPClip"};
    OxJuceDragControl m_dragLmScaleUpper{"m_dragLmScaleUpper"};
    OxJuceDragControl m_dragLmScaleLower{"m_dragLmScaleLower"};
    OxJuceDragControl m_dragTpScaleUpper{"m_dragTpScaleUpper"};
    OxJuceDragControl m_dragTpScaleLower{"m_dragTpScaleLower"};
    OxJuceDragControl m_dragOptSplit1{"m_dragOptSplit1"};
    OxJuceDragControl m_dragOptSplit2{"m_dragOptSplit2"};
    OxJuceDragControl m_dragOptSplit3{"m_dragOptSplit3"};
    OxJuceDragControl m_dragOptSplit4{"m_dragOptSplit4"};
    OxJuceSelectorControl m_selOptMode{"m_selOptMode"};
    OxJuceDragControl m_dragRelativeScale{"m_dragRelativeScale"};
    OxJuceDragControl m_dragOptSegments{"m_dragOptSegments"};
    OxJuceSelectorControl m_selBallistics{"m_selBallistics"};
    OxJuceDragControl m_dragSWindowSecs{"m_dragSWindowSecs"};
    OxJuceButton m_btnLoudnessPeakHold{"m_btnLoudnessPeakHold"};
    OxJuceButton m_btnTruePeakPeakHold{"m_btnTruePeakPeakHold"};
    OxJuceButton m_btnTruePeakTempPeakHold{"m_btnTruePeakTempPeakHold"};
    OxJuceButton m_btnShowMReadout{"m_btnShowMReadout"};
    OxJuceSelectorControl m_selLMSwitch{"m_selLMSwitch"};
    OxJuceButton m_btnCsvOnOff{"m_btnCsvOnOff"};
    OxJuceButton m_btnAutoLogOnOff{"m_btnAutoLogOnOff"};
    OxJuceScalableButton m_btnSegmentMin{"m_btnSegmentMin"};
    OxJuceScalableButton m_btnSegmentMax{"m_btnSegmentMax"};
    OxJuceButton m_btnActiveMinMomentary{"m_btnActiveMinMomentary"};
    OxJuceButton m_btnActiveMinShortTerm{"m_btnActiveMinShortTerm"};
    OxJuceButton m_btnActiveMinIntegrated{"m_btnActiveMinIntegrated"};
    OxJuceButton m_btnActiveMinLRA{"m_btnActiveMinLRA"};
    OxJuceDragControl m_dragAlertMinMomentary{"m_dragAlertMinMomentary"};
    OxJuceDragControl m_dragAlertMinShortTerm{"m_dragAlertMinShortTerm"};
    OxJuceDragControl m_dragAlertMinIntegrated{"m_dragAlertMinIntegrated"};
    OxJuceDragControl m_dragAlertMinLRA{"m_dragAlertMinLRA"};
    OxJuceDragControl m_dragPeriodMinMomentary{"m_dragPeriodMinMomentary"};
    OxJuceDragControl m_dragPeriodMinShortTerm{"m_dragPeriodMinShortTerm"};
    OxJuceDragControl m_dragPeriodMinIntegrated{"m_dragPeriodMinIntegrated"};
    OxJuceDragControl m_dragPeriodMinLRA{"m_dragPeriodMinLRA"};
    OxJuceButton m_btnMaxTPReset{"m_btnMaxTPReset"};
    OxJuceButton m_btnMaxLMReset{"m_btnMaxLMReset"};
    OxJuceScalableButton m_btnIntAutoTransport{"m_btnIntAutoTransport"};
    OxJuceScalableButton m_btnIntReset{"m_btnIntReset"};
    OxJuceScalableButton m_btnIntPlay{"m_btnIntPlay"};
    OxJuceScalableButton m_btnIntPause{"m_btnIntPause"};
    OxJuceSelectorControl m_sel51Routing{"m_sel51Routing"};
    OxJuceSelectorControl m_sel71Routing{"m_sel71Routing"};
    OxJuceDragControl m_dragSRWeight{"m_dragSRWeight"};
    OxJuceScalableButton m_btnHistoryMark{"m_btnHistoryMark"};
    OxJuceScalableButton m_btnHistoryClear{"m_btnHistoryClear"};
    OxJuceScalableButton m_btnShowDistribution{"m_btnShowDistribution"};
    OxJuceScalableButton m_btnShowHistory{"m_btnShowHistory"};
    OxJuceScalableButton m_btnShowGraphInt{"m_btnShowGraphInt"};
    OxJuceScalableButton m_btnShowGraphTP{"m_btnShowGraphTP"};
    OxJuceScalableButton m_btnShowGraphM{"m_btnShowGraphM"};
    OxJuceScalableButton m_btnShowGraphS{"m_btnShowGraphS"};
    OxJuceScalableButton m_btnShowGraphV{"m_btnShowGraphV"};
    OxJuceScalableButton m_btnShowMacro{"m_btnShowMacro"};
    OxJuceScalableButton m_btnShowShowButtons{"m_btnShowShowButtons"};
    OxJuceScalableButton m_btnShowLoudnessPanel{"m_btnShowLoudnessPanel"};
    OxJuceScalableButton m_btnShowLandTP{"m_btnShowLandTP"};
    OxJuceScalableButton m_btnShowTpPanel{"m_btnShowTpPanel"};
    OxJuceScalableButton m_btnShowOptions{"m_btnShowOptions"};
    OxJuceButton m_btnTrackTime{"m_btnTrackTime"};
    OxJuceScalableButton m_btnSaveCurrentHistory{"m_btnSaveCurrentHistory"};
    OxJuceScalableButton m_btnLoadCurrentHistory{"m_btnLoadCurrentHistory"};

    //==============================================================================
    juce::Time overLightTime;
    OxJuceOglFont bigNumFont;
    OxJuceOglFont bigNumFont40;
    bool sliderShowsShortTerm = true;
    int currentPanel = 0;
    int previousPanel = 0;

private:
    struct ControlSetup;

    Lum1770Processor& meterProcessor();
    float parameter (int id);
    bool on (int id) { return parameter (id) != 0.0f; }
    int choice (int id);
    void setParameter (int id, float value);

    // Construction.
    void setUpControls();
    void setUpControl (OxJuceControl& control, const ControlSetup& setup);
    void decodeImages();
    void applyStoredWindowSize();

    // Builders and style operations of the main panels.
    void buildMainLayout();
    void buildHistoryControls();
    void buildPanelTabs();
    void buildViewToggles();
    void buildLoudnessPanel();
    void buildMaxReadoutStrip();
    void buildPlayStrip();
    void styleMainGrid();
    void styleMainGridColumns();
    void styleHistoryControls();
    void styleLoudnessTpToggles();
    void styleViewToggles();
    void styleLogo();
    void styleLogoSwitch();
    void styleMaxReadoutStrip();
    /** A maximum readout's caption with its "MAX" picture or text, for the size mode. */
    void styleMaxLabel (OxJuceLabel& label, OxJuceLabel& sub, int width);
    void stylePlayStrip();
    void styleToggleButton (OxJuceButton& button, bool highlighted);
    void styleViewToggle (OxJuceButton& button, const juce::String& text, bool wide);
    void styleReadouts();
    void placeLevelMeters();
    void placeMeterCells();
    /** Places the meter (and, when tall, its caption above it) in a column of the loudness
        panel; a column already laid out so is left untouched, so that a refresh that changes
        nothing moves no component and asks for no frame. Message thread. */
    void placeMeterColumn (int column, juce::Component* meter, juce::Component* caption, bool tall);
    /** True when the column already holds that layout, both shown. Message thread. */
    bool meterColumnPlaced (int column, juce::Component* meter, juce::Component* caption,
                            bool tall) const;
    void placeSliderTriangle();
    void addTimelineBands();
    void addHistoryTraces();
    void styleHistoryMenu (OxJuceMenuControl& menu);
    void fillSpanMenu();
    void fillTimeModeMenu();
    void fillPreRollMenu();

    // True-peak panel.
    void buildTruePeakPanel();
    void buildTruePeakReadoutStrip();
    void styleTruePeakReadoutStrip();
    void build51RoutingPanel();
    void build71RoutingPanel();
    void placeTruePeakChannels (int meters, bool bothPanels);
    void setRoutingCaptions (const juce::String& text);
    /** The rear-surround weight with its caption (7.1) or nothing, and the logo, in the readout
        strip. */
    void placeStripWeight (bool shown);
    void layout51RoutingPanel();
    void layout71RoutingPanel();
    void layoutRoutingRows();
    void styleRoutingPanel();
    void placeTruePeakMeters();
    void placeLogoLines();
    void resetTruePeakMeters();
    bool usesSevenOnePanel();

    // Options panel.
    void buildSettingsTabs();
    void styleSettingsTabs();
    void buildPresetBrowserStrip();
    void setPresetButtonImages();
    void buildGlobalTab();
    void buildExportTab();
    void buildAlertsTab();
    void buildMetersTab();
    void styleGlobalTab();
    void styleExportTab();
    void styleAlertsTab();
    void styleMetersTab();
    void styleSettingsPage (OxJuceGridComponent& page, int rows);
    void placeSetting (OxJuceGridComponent& page, int column, int row, juce::Component* control,
                       OxJuceLabel* caption, const juce::String& text);
    void styleOnOffButton (OxJuceButton& button);
    void beginSettingsPage (OxJuceOglGridComponent& page, OxJuceGradient& background);
    void buildSegmentSwitch (OxJuceOglGridComponent& grid, OxJuceButton& left,
                             const juce::String& leftText, OxJuceButton& right,
                             const juce::String& rightText);
    void placeTruePeakRouting();

    // Layout, views and panels.
    void relayout();
    void layoutViewColumns();
    void fitWindowWidthToView();
    void setResizeLimits();
    void layoutGraphArea();
    void followAutoSizeMode();
    void layoutMomentaryReadoutRow();
    void updateViewSelection();
    void updateViewButtons();
    void sizeToggleRows();
    void placeMaxStripInLoudnessPanel();
    /** The readout strip's rows, with the maximum strip's rows or (beside the loudness panel,
        which holds them) without. */
    void placeMaxStripInTruePeakPanel (bool withMaximumStrip);
    /** Whether the true-peak panel shows its readout strip: alone, and beside the loudness
        panel when the history view gives the window its room. */
    bool isReadoutStripShown();
    bool isFullScreen();

    // Refresh on processor changes.
    void applyLoudnessZones();
    void applyScaleMarks();
    void applyTruePeakMeters();
    /** The true-peak meters' peak A hold and peak B by "Peak" (30) and "Temp Peak" (31). */
    void applyTruePeakHolds();
    void updateModeBadge();
    void updateUnitLabels();
    void updateGateText();
    void updateUnitsParameter();
    void rebind (OxJuceControl* const* controls, int count, int firstId);
    void updateSplitBindings();
    void updateAlertBindings();
    /** The true-peak panel is built again when the routing differs from the one it shows. */
    void followRouting();
    /** The Meters page shows the group "Meter Controls" (9110) chooses. */
    void updateMetersPageGroup();
    void setColourPopupFrames();
    void updateLogoTexts();
    void updateTimeModes();
    void updateFrameRateSelector();
    void updateStandaloneControls();
    void applyLoudnessScale();
    void applyTruePeakScale();
    void setHistoryRange();
    void storeGraphRange();
    void updateHistoryTraces();
    void updateGraphTraces();
    void updatePresetName();
    void updatePopups();
    void updateTimecodeOffset();

    // The window tick.
    void showLevel (OxJuceReadout& readout, float level);
    void showRelativeMaximum (OxJuceLabel& label, float level);
    void showLoudnessRange();
    void placeLoudnessMarker();
    void showAlertColours();
    void showMaxima();
    void showLights();
    void showLogFolder();
    void drainHiddenMeters();
    void updateHistoryTick();
    void placeHistoryButton (int timeMode);
    void openDialogueWarningOnce (int timeMode);

    // Control handling.
    /** What the true-peak panel and the settings pages add to a control's parameter write. */
    bool handleOptionsControl (OxJuceControl* control);
    void renamePresetFromField();
    bool handlePanelButton (OxJuceControl* control, float value);
    void pressPanelButton (int panel);
    void releasePanelButton (OxJuceControl* control);
    bool handleReset (OxJuceControl* control);
    bool handleMeterControl (OxJuceControl* control, float value);
    bool handleHistoryControl (OxJuceControl* control, float value);
    bool handleWindowControl (OxJuceControl* control, float value);
    void acknowledgeAlert (int alert);
    void chooseLogFolder();
    void logFolderChosen (const juce::File& folder);
    void selectScalePreset();
    void applySizeModeChoice (int index);
    void markHistory();
    void clearHistoryMarks();
    void refresh();
    float truePeakClipDb();
    int decibels (int id);
    juce::Colour zoneColour (int id);

    Lum1770LayoutMetrics metrics();

    bool relayoutRequested = true;
    int meterConfiguration = 1;
    int storedView = 0;
    std::array<int, 3> viewWidths{374, 450, 800};
    int layoutCounts[2] = {6, 4};
    /** The engine's routing option the true-peak panel was built for. */
    int builtRoutingOption = -1;
    std::unique_ptr<LogFolderChooser> logFolderChooser;
    // The engine's levels as this tick read them.
    float shortTermLevel = -100.0f;
    float momentaryLevel = -100.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lum1770Editor)
};

} // namespace lumox
