/*
 * Constructs the meter window and wires its controls to the processor. Under the exclusive editor
 * lock the constructor sets the start state and stored size, sets up the controls, builds the
 * layout, turns rendering on and refreshes, in that order. Control set-up is driven by tables that
 * pair a control with a ControlSetup, and one shared routine turns each pair into picture,
 * binding, child, listener and size. Parameters are read and written through the processor by
 * number.
 */
#include "editor/Lum1770Editor.h"

#include "editor/Lum1770EditorParameterIds.h"

#include "editor/Lum1770TextConverters.h"
#include "processor/Lum1770Processor.h"
#include "resources/BitmapFontMetrics.h"
#include "widgets/gl/OxOglImages.h"
#include "widgets/gl/ScopedRenderLock.h"

namespace lumox
{

using namespace Lum1770EditorIds;

namespace
{
constexpr int unbound = OxJuceControl::unboundId;
// The size parameters hold a fraction of this many pixels: 0.08 stands for 799.92, which rounds to
// 800.
constexpr float windowSizeScale = 9999.0f;

// The pictures of the window, regular then large: slider triangle, track time, save, load.
const char* const imageNames[] = {"SliderTriangle_S_png",   "SliderTriangle_L_png",
                                  "HistoryTrackTime_S_png", "HistoryTrackTime_L_png",
                                  "HistorySave_S_png",      "HistorySave_L_png",
                                  "HistoryLoad_S_png",      "HistoryLoad_L_png"};
} // namespace

/** How one control is bound and drawn when the window is built. */
struct Lum1770Editor::ControlSetup
{
    // A control left unbound still gets the window as its listener, so its presses can be handled
    // without a parameter.
    int parameterId = unbound;
    // Ignored unless the control is an OxJuceScalableButton; null leaves the button without a
    // picture from the table.
    const char* nineSlice = nullptr; ///< the nine-slice picture of a scalable button
    bool inverted = false;
    // Takes effect on buttons alone; setUpControl skips it for selectors and drags.
    bool momentary = false;
    /** Shown only once the options pages place it. */
    bool hidden = false;
    /** A drag control's reading of typed text. */
    OxJuceDragControl::ConvertStringToParam converter = nullptr;
    /** The narrow provisional size of the scale drags. */
    bool narrow = false;
};

Lum1770Editor::Lum1770Editor (Lum1770Processor& processor) : MyEditorBase (processor)
{
    const ScopedRenderLock lock (getEditorLock(), RenderLock::exclusive,
                                 ScopedRenderLock::waitUntilAcquired);
    // Virtual calls made during construction stop at this class, so the hooks run here are
    // Lum1770Editor's own and not those of a class derived from it.
    initialiseEditor();
    setUpControls();
    buildLayout();
    // Comes after the controls and layout exist, and still under the lock.
    getOglComponent().setRenderingEnabled (true);
    updateGui();
}

Lum1770Editor::~Lum1770Editor()
{
    // Done before the lock is taken: if the render thread were waiting for the lock while this
    // thread held it and waited for the thread to end, neither could go on.
    getOglComponent().stopRenderThread();
    // No tick may be running while the members go.
    const ScopedRenderLock lock (getEditorLock(), RenderLock::exclusive,
                                 ScopedRenderLock::waitUntilAcquired);
}

Lum1770Processor& Lum1770Editor::meterProcessor()
{
    // The unchecked cast rests on the constructor, which accepts nothing but a Lum1770Processor to
    // hand to the base.
    return static_cast<Lum1770Processor&> (*getProcessor());
}

float Lum1770Editor::parameter (int id)
{
    return getProcessor()->getParameterValue (id);
}

int Lum1770Editor::choice (int id)
{
    return OxJuceControl::choiceIndexOf (parameter (id));
}

void Lum1770Editor::setParameter (int id, float value)
{
    getProcessor()->setParameterWithUndo (id, value, true, false, false);
}

//==============================================================================
void Lum1770Editor::initialiseEditor()
{
    setVisible (false);
    auto& ogl = getOglComponent();
    bigNumFont.loadFont ("FONT_LumoxBigNums_png", &bitmapFontBigNums, &ogl);
    bigNumFont40.loadFont ("FONT_LumoxBigNums40_png", &bitmapFontBigNums40, &ogl);
    distributionView.setName ("Distribution view");
    // A default Time is zero milliseconds, in 1970, so the field starts far before the present.
    overLightTime = juce::Time();
    relayoutRequested = true;
    layoutCounts[0] = 6;
    layoutCounts[1] = 4;
    sliderShowsShortTerm = true;
    // Starts at "S|M"; one cycleZoomLevel from here asks for 2, "M".
    meterConfiguration = 1;
    mainLayoutBuilt = loudnessPanelBuilt = truePeakPanelBuilt = false;
    maxReadoutStripBuilt = tpReadoutStripBuilt = false;
    loudnessPanelShown = true;
    truePeakPanelShown = bothPanelsShown = optionsPanelShown = false;
    largeSizeMode = bothPanelsMode = false;
    viewChanged = true;
    settingsBuilt = true;
    decodeImages();
    storedView = currentView();
    // Indexed by view, as getViewWidth reads it: 374 without a view, 450 for the distribution view
    // alone, 800 with the history view.
    viewWidths = {374, 450, 800};
    // Kept last because setBounds can call resized() at once, which then finds the flags, view and
    // widths above already set.
    applyStoredWindowSize();
}

void Lum1770Editor::decodeImages()
{
    // The bound is the size of images, so that array must not be longer than imageNames. Both
    // share one index: 4 is the regular save picture and 5 the large one.
    for (size_t i = 0; i < images.size(); ++i)
        images[i] = loadImageResource (imageNames[i]);
}

void Lum1770Editor::applyStoredWindowSize()
{
    // Rounds first and clamps afterwards, so a fraction below 0 gives 0 and one above 1 gives
    // 9999. A stored 0 is accepted and gives a size of 0.
    const auto size = [this] (int id)
    { return juce::jlimit (0, 9999, juce::roundToInt (parameter (id) * windowSizeScale)); };
    setBounds (0, 0, size (windowWidthId), size (windowHeightId));
}

// Children are added in table order. Two controls may share a parameter, as the play and pause
// buttons share intPlayId and the two routing selectors share 0, so a change to that parameter
// concerns both.
void Lum1770Editor::setUpControls()
{
    const auto scalable = [] (int id, const char* slice, bool inverted = false,
                              bool momentary = false) {
        // The values are matched to ControlSetup's fields by position, here and in the other
        // helpers and table entries. Reordering or inserting a field there means changing them
        // all.
        return ControlSetup{id, slice, inverted, momentary};
    };
    // Neither bound nor hidden: used for the two maximum reset buttons.
    const ControlSetup plain{};
    const auto hidden = [] (int id, const char* slice = nullptr) {
        return ControlSetup{id, slice, false, false, true};
    };
    const auto bound = [] (int id) { return ControlSetup{id, nullptr, false, false}; };
    // Drags start hidden. Leaving out the converter also turns typed entry off, so m_dragTPClip
    // can be dragged but not typed into.
    const auto drag = [] (int id, OxJuceDragControl::ConvertStringToParam converter = nullptr,
                          bool narrow = false)
    { return ControlSetup{id, nullptr, false, false, true, converter, narrow}; };
    const auto level = &Lum1770TextConverters::scaleDbFromText;
    const char* left = "ButtonLeftVSmall_png";
    const char* right = "ButtonRightVSmall_png";
    const char* crisp = "ButtonLeftVSmallCrisp_png";
    const char* vsmall = "ButtonVSmall_png";

    // Each half of a two-part switch shows and writes its own half of the parameter: the left
    // half is on while the parameter is 0.
    const std::pair<OxJuceControl*, ControlSetup> controls[] = {
        {&m_selZoomLevel, hidden (9118)},
        {&m_btnSegmentLM, ControlSetup{9110, left, true, false, true}},
        {&m_btnSegmentTP, hidden (9110, right)},
        {&m_dragTPClip, drag (6)},
        {&m_dragLmScaleUpper, drag (34, level, true)},
        {&m_dragLmScaleLower, drag (35, level, true)},
        {&m_dragTpScaleUpper, drag (36, level, true)},
        {&m_dragTpScaleLower, drag (37, level, true)},
        {&m_dragOptSplit1, drag (9, level)},
        {&m_dragOptSplit2, drag (10, level)},
        {&m_dragOptSplit3, drag (11, level)},
        {&m_dragOptSplit4, drag (12, level)},
        {&m_selOptMode, hidden (8)},
        {&m_dragRelativeScale, drag (4, level)},
        {&m_dragOptSegments, drag (9004)},
        {&m_selBallistics, hidden (3)},
        {&m_dragSWindowSecs, drag (65)},
        {&m_btnLoudnessPeakHold, hidden (29)},
        {&m_btnTruePeakPeakHold, hidden (30)},
        {&m_btnTruePeakTempPeakHold, hidden (31)},
        {&m_btnShowMReadout, hidden (33)},
        {&m_selLMSwitch, hidden (88)},
        {&m_btnCsvOnOff, hidden (9005)},
        {&m_btnAutoLogOnOff, hidden (9028)},
        {&m_btnSegmentMin, ControlSetup{9111, left, true, false, true}},
        {&m_btnSegmentMax, hidden (9111, right)},
        {&m_btnActiveMinMomentary, hidden (39)},
        {&m_btnActiveMinShortTerm, hidden (40)},
        {&m_btnActiveMinIntegrated, hidden (41)},
        {&m_btnActiveMinLRA, hidden (42)},
        {&m_dragAlertMinMomentary, drag (47)},
        {&m_dragAlertMinShortTerm, drag (48)},
        {&m_dragAlertMinIntegrated, drag (49)},
        {&m_dragAlertMinLRA, drag (50)},
        {&m_dragPeriodMinMomentary, drag (55)},
        {&m_dragPeriodMinShortTerm, drag (56)},
        {&m_dragPeriodMinIntegrated, drag (57)},
        {&m_dragPeriodMinLRA, drag (58)},
        {&m_btnMaxTPReset, plain},
        {&m_btnMaxLMReset, plain},
        {&m_btnIntAutoTransport, scalable (9030, vsmall)},
        {&m_btnIntReset, scalable (64, vsmall)},
        {&m_btnIntPlay, scalable (intPlayId, vsmall)},
        {&m_btnIntPause, scalable (intPlayId, vsmall)},
        {&m_sel51Routing, hidden (0)},
        {&m_sel71Routing, hidden (0)},
        {&m_dragSRWeight, drag (9031)},
        {&m_btnHistoryMark, scalable (unbound, left, false, true)},
        {&m_btnHistoryClear, scalable (unbound, right, false, true)},
        {&m_btnShowDistribution, scalable (9026, crisp)},
        {&m_btnShowHistory, scalable (9025, crisp)},
        {&m_btnShowGraphInt, scalable (81, crisp)},
        {&m_btnShowGraphTP, scalable (82, crisp)},
        {&m_btnShowGraphM, scalable (83, crisp)},
        {&m_btnShowGraphS, scalable (84, crisp)},
        {&m_btnShowGraphV, scalable (85, crisp)},
        {&m_btnShowMacro, scalable (86, crisp)},
        {&m_btnShowShowButtons, scalable (87, crisp)},
        {&m_btnShowLoudnessPanel, scalable (unbound, vsmall)},
        {&m_btnShowLandTP, scalable (unbound, "ButtonXSmall_png")},
        {&m_btnShowTpPanel, scalable (unbound, vsmall)},
        {&m_btnShowOptions, scalable (unbound, vsmall)},
        {&m_btnTrackTime, bound (9117)},
        {&m_btnSaveCurrentHistory, scalable (unbound, vsmall, false, true)},
        {&m_btnLoadCurrentHistory, ControlSetup{unbound, vsmall, false, true, true}},
    };
    for (const auto& [control, setup] : controls)
        setUpControl (*control, setup);
    // The settings pages' own controls, with the readings of typed text they take.
    const std::pair<OxJuceControl*, ControlSetup> settings[] = {
        {&selTimeCodeSetting, hidden (1)},
        {&dragTimeCodeOffsetHours, drag (9007, &Lum1770TextConverters::hoursFromText)},
        {&dragTimeCodeOffsetMinutes, drag (9008, &Lum1770TextConverters::minutesFromText)},
        {&dragTimeCodeOffsetSeconds, drag (9009, &Lum1770TextConverters::minutesFromText)},
        {&dragLoggingFrequency, drag (9006, &Lum1770TextConverters::logFrequencyFromText)},
        {&dragAutomationLogFrequency, drag (9029)}};
    // Seconds use the same text reading as minutes, while the automation log frequency has none
    // and so takes no typed text.
    for (const auto& [control, setup] : settings)
        setUpControl (*control, setup);
    // These bypass setUpControl, so they get no binding, listener or provisional size here.
    for (auto& trigger : colourControls)
        addOglChildHidden (*trigger);
    for (auto* selector : {&m_selZoomLevel, &m_selLMSwitch, &m_sel51Routing, &m_sel71Routing})
        selector->setAdditiveBlending();
    m_selZoomLevel.setOptions ({"Regular", "Large", "Auto"}, 0);
    // The texts follow the meter configuration numbers, 0 to 3, so their order must stay in step
    // with applyZoomLevel.
    m_selLMSwitch.setOptions ({"M|S", "S|M", "M", "S"}, 0);
}

// Casts find out what kind of control it is, and settings that do not fit the kind are skipped.
// That lets one table mix buttons, selectors and drags.
void Lum1770Editor::setUpControl (OxJuceControl& control, const ControlSetup& setup)
{
    auto* button = dynamic_cast<OxJuceButton*> (&control);
    if (auto* scalable = dynamic_cast<OxJuceScalableButton*> (&control);
        scalable != nullptr && setup.nineSlice != nullptr)
        scalable->setNineSliceImage (loadImageResource (setup.nineSlice), 4, 4, 1);
    if (button != nullptr && setup.momentary)
        button->setMomentary (true);
    control.setInverted (setup.inverted);
    control.bindToParameter (setup.parameterId, this);
    if (setup.hidden)
        addOglChildHidden (control);
    else
        addOglChild (control);
    // Registered for unbound controls too, since panel, mark and history buttons have no parameter
    // of their own to carry the press.
    control.addListener (this);
    // A provisional size for every kind; drags replace it below with 56 by 15, or 28 by 15 when
    // narrow.
    control.setSize (60, 24);
    auto* dragControl = dynamic_cast<OxJuceDragControl*> (&control);
    // Everything after this point applies to drag controls alone, so settings meant for all kinds
    // belong above it.
    if (dragControl == nullptr)
        return;
    dragControl->setSize (setup.narrow ? 28 : 56, 15);
    dragControl->setFrameCount (1);
    dragControl->setContinuous (true);
    dragControl->setTextMode (true);
    dragControl->setConvertStringToParam (setup.converter);
    // A value can be typed wherever the window knows how to read it.
    dragControl->setTypedEntry (setup.converter != nullptr);
}

int Lum1770Editor::preparedMeterCount()
{
    // Limits the count to the meters available: with eight, 6 channels give 6 and 10 give 8. The
    // result can be 0, so callers must cope with having no meters.
    return juce::jlimit (0, numMeterChannels, getProcessor()->getNumChannels());
}

} // namespace lumox
