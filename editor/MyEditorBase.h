/*
 * Holds the parts of the meter window in one object whose member order fixes their lifetime:
 * arrays of heap-made widgets first, then views, backgrounds and grids, then the remaining
 * widgets, then fonts and state flags. The plain members are built from their names before the
 * constructor body runs, and the arrays are filled inside it. The members are public, so the code
 * that builds the window can place widgets and set flags directly. The class itself lays nothing
 * out.
 */
#pragma once

#include "editor/graphs/CLum1770DistributionView.h"
#include "editor/graphs/OxHistoryGraph.h"
#include "editor/graphs/OxHistoryMacroGraph.h"
#include "widgets/OxJuceEditorBase.h"
#include "widgets/colours/OxJuceColourPickerTriggerButton.h"
#include "widgets/controls/OxJuceButton.h"
#include "widgets/controls/OxJuceDragControl.h"
#include "widgets/controls/OxJuceRadioButton.h"
#include "widgets/controls/OxJuceScalableButton.h"
#include "widgets/controls/OxJuceSelectorControl.h"
#include "widgets/controls/OxJuceSlider.h"
#include "widgets/controls/OxJuceTextEdit.h"
#include "widgets/controls/ResetListener.h"
#include "widgets/gl/OxJuceControlContainer.h"
#include "widgets/layout/OxJuceBorderBackround.h"
#include "widgets/layout/OxJuceGridResizer.h"
#include "widgets/layout/OxJuceOglGridComponent.h"
#include "widgets/layout/OxJuceResizingBandUser.h"
#include "widgets/layout/OxJuceSizeSwitch.h"
#include "widgets/menus/OxJuceMenuControl.h"
#include "widgets/meters/OxJuceGradient.h"
#include "widgets/meters/OxJuceLabel.h"
#include "widgets/meters/OxJuceLines.h"
#include "widgets/meters/OxJuceMultiGradient.h"
#include "widgets/meters/OxJuceOffsetLabel.h"
#include "widgets/meters/OxJuceReadout.h"
#include "widgets/meters/OxJuceScalableDynamicDisplayLevelMeter.h"
#include "widgets/presets/OxJucePresetBrowserTriggerButton.h"
#include "widgets/tabs/OxJuceTabbedComponent.h"

#include <array>
#include <memory>

namespace lumox
{

// A declaration is enough here, as the class holds only pointers to fonts.
class OxJuceOglFont;

/**
    The widgets of the meter window that are not bound to a parameter of their own: grids,
    backgrounds, graphs, readouts, labels, meters and menus, each with its component name (names
    are not unique). The meter window places them; widgets that no builder places exist with the
    window and are never shown. Construction and destruction: message thread.
*/
class MyEditorBase : public OxJuceEditorBase, public OxJuceMenuControl::Listener
{
public:
    static constexpr int numLogoLines = 3;
    static constexpr int numMeterChannels = 8;
    // Also the length that exportSwitchNames and exportCaptions must have; raising it alone would
    // read past their ends.
    static constexpr int numExportColumns = 12;
    // Also the number of entries in alertRowCaptions, which createOwnedWidgets indexes by row.
    static constexpr int numAlertRows = 4;
    static constexpr int numColourControls = 5;

    /** Message thread. */
    explicit MyEditorBase (OxJuceProcessorBase& processor);
    ~MyEditorBase() override;

    // The widgets made at construction come first: they outlive every grid that holds them.
    std::array<std::unique_ptr<OxJuceLabel>, numLogoLines> multilineLogo;
    // Slot i belongs with slot i of truePeakMeters: both are made in the same pass, one pair for
    // each meter channel.
    std::array<std::unique_ptr<OxJuceLabel>, numMeterChannels> btnChannelLabels;
    // A switch and its caption label share an index, from 0 for the system time to 11 for the
    // alert.
    std::array<std::unique_ptr<OxJuceRadioButton>, numExportColumns> btnExportColumns;
    std::array<std::unique_ptr<OxJuceLabel>, numExportColumns> lblExportColumns;
    // The three alert arrays run in parallel: index 2 holds the "Int" caption here and that row's
    // "Alert" and "Period" labels in the next two.
    std::array<std::unique_ptr<OxJuceOffsetLabel>, numAlertRows> lblAlertRows;
    std::array<std::unique_ptr<OxJuceOffsetLabel>, numAlertRows> lblAlertColumns;
    std::array<std::unique_ptr<OxJuceOffsetLabel>, numAlertRows> lblPeriodColumns;
    std::array<std::unique_ptr<OxJuceScalableDynamicDisplayLevelMeter>, numMeterChannels>
        truePeakMeters;
    std::array<std::unique_ptr<OxJuceColourPickerTriggerButton>, numColourControls> colourControls;

    // From here on the widgets are plain members, constructed in order of declaration and
    // destroyed in reverse, after the destructor body has stopped the render thread.
    OxHistoryGraph historyGraph{"History graph"};
    OxHistoryMacroGraph macroGraph{"Macro graph"};
    CLum1770DistributionView distributionView{"Distribution"};
    OxJuceMultiGradient shadedBackground{"shadedBackground"};
    OxJuceGradient settingsGridBackground{"settingsGridBackground"};
    OxJuceGradient globalPanelBackground{"globalPanelBackground"};
    OxJuceGradient exportPanelBackground{"exportPanelBackground"};
    OxJuceGradient alertsPanelBackground{"alertsPanelBackground"};
    OxJuceGradient metersPanelBackground{"metersPanelBackground"};
    /** The settings tabs, their bar on top. */
    OxJuceTabbedComponent settingsTabs{"settingsTabs", 0};
    // The grids are declared before the labels, readouts and controls below, so they are destroyed
    // after those and before the arrays above. Moving a member across them changes that order.
    OxJuceOglGridComponent settingsGrid{"settingsGrid"};
    OxJuceOglGridComponent globalPanelGrid{"globalPanelGrid"};
    OxJuceOglGridComponent exportPanelGrid{"exportPanelGrid"};
    OxJuceOglGridComponent alertsPanelGrid{"alertsPanelGrid"};
    OxJuceOglGridComponent metersPanelGrid{"metersPanelGrid"};
    OxJuceOglGridComponent mainGrid{"mainGrid"};
    OxJuceOglGridComponent hControlGrid{"hControlGrid"};
    // The name string starts with a capital, unlike the member. juce::String compares
    // case-sensitively, so a search by name has to use the string as written here.
    OxJuceGridResizer dAndHGridResizer{"DAndHGridResizer"};
    OxJuceOglGridComponent loudnessPanelGrid{"loudnessPanelGrid"};
    OxJuceOglGridComponent playButtonGrid{"playButtonGrid"};
    OxJuceOglGridComponent truePeakPanelGrid{"truePeakPanelGrid"};
    OxJuceOglGridComponent tpReadoutGrid{"tpReadoutGrid"};
    OxJuceOglGridComponent lmTpToggleGrid{"LmTpToggleGrid"};
    OxJuceOglGridComponent minMaxToggleGrid{"MinMaxToggleGrid"};
    OxJuceOglGridComponent lmMSPeakReadoutGrid{"lmMSPeakReadoutGrid"};
    OxJuceOglGridComponent dAndHToggleGrid{"DandHToggleGrid"};
    OxJuceOglGridComponent loudnessTPToggleGrid{"loudnessTPToggleGrid"};
    OxJuceOglGridComponent hmsGrid{"hmsGrid"};
    OxJuceOglGridComponent silenceGrid{"silenceGrid"};
    OxJuceOglGridComponent lineAutoResetGrid{"lineAutoResetGrid"};
    OxJuceBorderBackround hmsBorder{"hmsBorder"};
    OxJuceSizeSwitch logoSwitch{"logoSwitch"};
    OxJuceLabel oneLineLogo{"oneLineLogo"};
    OxJuceButton imageLogo{"imageLogo"};
    OxJuceControlContainer multilineLogoGroup{"multilineLogoGroup"};
    OxJuceReadout shortTermReadout{"shortTermReadout"};
    OxJuceReadout momentaryReadout{"momentaryReadout"};
    OxJuceReadout integratedReadout{"integratedReadout"};
    OxJuceReadout loudnessRangeReadout{"loudnessRangeReadout"};
    OxJuceScalableButton presetsBackground{"m_presetsBackground"};
    OxJucePresetBrowserTriggerButton btnPresetBrowserTrigger{"btnPresetBrowserTrigger"};
    OxJuceTextEdit presetName{""};
    OxJuceOglGridComponent presetGrid{""};
    OxJuceLabel lblModeBadge{"lblModeBadge"};
    OxJuceLabel lblFirstMeter{"lblFirstMeter"};
    OxJuceLabel lblSecondMeter{"lblSecondMeter"};
    OxJuceLabel btnLmUnits{"btnLmUnits"};
    OxJuceLabel btnMorSMaxUnits{"btnMorSMaxUnits"};
    // Has the same name as lblPeakHold further down, so a search by name cannot tell the two
    // apart.
    OxJuceLabel lblPeak{"Peak"};
    OxJuceLabel lblDb{"dB"};
    OxJuceLabel lblTruePeak{"True-Peak"};
    OxJuceLabel btnRoutingLabel{"btnRoutingLabel"};
    OxJuceOffsetLabel btnRoutingLabelOffset{"btnRoutingLabelOffset"};
    OxJuceLabel lblSRWeight{"SR Weight"};
    OxJuceOffsetLabel lblMeter{"Meter"};
    OxJuceOffsetLabel lblSplits{"Splits"};
    OxJuceOffsetLabel lblMode{"Mode"};
    OxJuceOffsetLabel lblOffset{"Offset"};
    OxJuceOffsetLabel lblSegments{"Segments"};
    OxJuceOffsetLabel lblBallistics{"Ballistics"};
    OxJuceOffsetLabel lblSWindow{"S-Window"};
    OxJuceRadioButton btnSilenceGateIndicator{"btnSilenceGateIndicator"};
    OxJuceRadioButton btnOverLight{"btnOverLight"};
    OxJuceOffsetLabel lblZoomLevel{"Zoom Level"};
    OxJuceSelectorControl selTimeCodeSetting{"selTimeCodeSetting"};
    OxJuceOffsetLabel lblFrameRate{"Frame Rate"};
    OxJuceOffsetLabel lblTcOffset{"TC Offset"};
    OxJuceDragControl dragTimeCodeOffsetHours{"dragTimeCodeOffsetHours"};
    OxJuceDragControl dragTimeCodeOffsetMinutes{"dragTimeCodeOffsetMinutes"};
    OxJuceDragControl dragTimeCodeOffsetSeconds{"dragTimeCodeOffsetSeconds"};
    OxJuceTextEdit editTCHoursMinsSeparator{"editTCHoursMinsSeparator"};
    OxJuceTextEdit editTCMinsSecsSeparator{"editTCMinsSecsSeparator"};
    OxJuceOffsetLabel lblTpClip{"TP Clip"};
    OxJuceOffsetLabel lblScaleUpper{"Scale Upper"};
    OxJuceOffsetLabel lblScaleLower{"Scale Lower"};
    OxJuceOffsetLabel lblPeakHold{"Peak"};
    OxJuceOffsetLabel lblTempPeak{"Temp Peak"};
    OxJuceOffsetLabel lblShowM{"Show M"};
    OxJuceOffsetLabel lblBarMeter{"Bar Meter"};
    OxJuceOffsetLabel lblTextLog{"Text Log"};
    OxJuceDragControl dragLoggingFrequency{"dragLoggingFrequency"};
    OxJuceOffsetLabel lblLogFreq{"Log Freq"};
    OxJuceOffsetLabel lblAutoLog{"Auto Log"};
    OxJuceDragControl dragAutomationLogFrequency{"dragAutomationLogFrequency"};
    // Has the same name as lblLogFreq, though it is a separate label.
    OxJuceOffsetLabel lblAutoLogFreq{"Log Freq"};
    OxJuceButton logFileDir{"logFileDir"};
    OxJuceOffsetLabel lblTextLogDestination{"Text Log Destination"};
    OxJuceOffsetLabel lblAlerts{"Alerts"};
    // Whatever keeps a pointer to one of these listeners must drop it by the time the window is
    // destroyed. They are destroyed before the readouts above and after the meters and labels
    // below.
    ResetListener msReset{"msReset"};
    ResetListener tpReset{"tpReset"};
    ResetListener shortTermAlertReset{"shortTermAlertReset"};
    ResetListener momentaryAlertReset{"momentaryAlertReset"};
    ResetListener intAlertReset{"intAlertReset"};
    ResetListener lraAlertReset{"lraAlertReset"};
    OxJuceLabel lblMMaxNormal{"lblMMaxNormal"};
    OxJuceLabel lblTPMaxNormal{"lblTPMaxNormal"};
    OxJuceLabel lblMMaxSub{"lblMMaxSub"};
    OxJuceLabel lblTPMaxSub{"lblTPMaxSub"};
    // This meter and slm have the same type as those in truePeakMeters, but exist before the
    // constructor body runs and are never null.
    OxJuceScalableDynamicDisplayLevelMeter mlm{"MLM"};
    OxJuceScalableDynamicDisplayLevelMeter slm{"SLM"};
    OxJuceSlider sliderTriangle{"sliderTriangle"};
    OxJuceLabel lblMaxMSReadout{"lblMaxMSReadout"};
    OxJuceLabel lblMaxTPReadout{"lblMaxTPReadout"};
    // The window is an OxJuceMenuControl::Listener and so can receive what the menu controls
    // report, but this class neither registers with them nor overrides a callback.
    OxJuceMenuControl ctlZoomLevel{"ctlZoomLevel"};
    OxJuceMenuControl ctlTimeMode{"ctlTimeMode"};
    OxJuceMenuControl ctlPreRoll{"ctlPreRoll"};
    OxJuceResizingBandUser resizingBandUser{"resizingBandUser"};
    // A default constrainer sets almost no limit, so it has to be given the window's minimum and
    // maximum sizes. JUCE keeps only a pointer to a constrainer, which is why it must live as long
    // as its user.
    juce::ComponentBoundsConstrainer constrainer;
    OxJuceLines lineResetPlay{"lineResetPlay"};
    OxJuceLines linePlayPause{"linePlayPause"};
    OxJuceLines lineAutoReset{"lineAutoReset"};
    OxJuceLabel gateIndicator{"gateIndicator"};

    //==============================================================================
    // Fields the window's size mode and builders set.

    /** Always false: the marks of the regular scales are used. */
    bool leqmScale = false;
    // Null until the constructor body asks the OpenGL component for the fonts; this class does not
    // delete them. All three slots start with getTextFont (10).
    std::array<OxJuceOglFont*, 3> readoutFonts{};
    // Slots 0, 1 and 2 start with getTextFont of 11, 12 and 14.
    std::array<OxJuceOglFont*, 3> labelFonts{};
    // A copy of the pointer in slot 2 of labelFonts; assigning that slot later does not change
    // this one.
    OxJuceOglFont* readoutTextFont = nullptr;
    // A default juce::File has an empty path, so code that writes a log must first check that a
    // folder was assigned.
    juce::File logFolder;

    /** The decoded pictures: slider triangle, the three history buttons, each regular and
        large. */
    std::array<juce::Image, 8> images;

    // The built flags start false because construction makes the widgets but places none of them.
    bool mainLayoutBuilt = false;
    bool loudnessPanelBuilt = false;
    bool truePeakPanelBuilt = false;
    bool maxReadoutStripBuilt = false;
    bool tpReadoutStripBuilt = false;
    // The starting state is the loudness panel alone. The three flags are independent, so code
    // that shows or hides a panel has to keep bothPanelsShown in agreement.
    bool loudnessPanelShown = true;
    bool truePeakPanelShown = false;
    bool bothPanelsShown = false;
    bool optionsPanelShown = false;
    // Separate from the large field of Lum1770LayoutMetrics: both start false, and setting one
    // does not reach the other.
    bool largeSizeMode = false;
    bool bothPanelsMode = false;
    // Starts true, so the first code to test it sees a change before anything has been switched.
    bool viewChanged = true;
    // Starts true, unlike the built flags above, so it does not show by itself that a builder has
    // run.
    bool settingsBuilt = true;

private:
    // Meant for the constructor, once: a second call would replace every pointer and destroy
    // widgets that a grid may hold by then.
    void createOwnedWidgets();

    // The unique_ptr members already rule out copying; the macro adds JUCE's debug-build report of
    // instances still alive at exit.
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MyEditorBase)
};

} // namespace lumox
