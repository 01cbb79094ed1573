// The true-peak panel of the meter window: the readout strip beside the meters, the meters and
// their channel labels in the order of the engine's routing option (the 5.1 panel for up to six
// channels, the 7.1 panel for more), the gaps that group the channels, and the click area over
// the meters that resets their peaks.

#include "editor/Lum1770Editor.h"

#include "editor/Lum1770EditorColours.h"
#include "editor/Lum1770EditorParameterIds.h"

#include "editor/GridLayoutPause.h"

#include "engine/SLum1770ChannelMaster.h"
#include "processor/Lum1770OptionLists.h"
#include "processor/Lum1770Processor.h"
#include "widgets/gl/OxOglImages.h"
#include "widgets/gl/OxOglTree.h"

namespace lumox
{

using namespace Lum1770EditorColours;
using namespace Lum1770EditorIds;

namespace
{
constexpr int allStates = OxJuceButton::allStates;
constexpr int fill = OxJuceGridComponent::fillCell;
constexpr int centreBottom = 8;
constexpr int centreTop = 2;
constexpr int centred = 5;
constexpr int meters51 = 6;
// Three leading columns, then a meter and a gap column per channel: 3 + 2 * 6 = 15 here, and 3 + 2
// * 8 = 19 for the 7.1 panel.
constexpr int columns51 = 15;
constexpr int columns71 = 19;
// Row 0 keeps room for the macro strip, row 1 holds the meters, row 2 is a space and row 3 holds
// the channel labels.
constexpr int panelRows = 4;
constexpr int meterRow = 1;
constexpr int labelRow = 3;
// styleTruePeakReadoutStrip sizes rows 0 to 12, and the layout of the 5.1 or 7.1 panel sizes the
// remaining six, 13 to 18.
constexpr int stripRows = 19;
constexpr int weightRow = 10;
constexpr int logoRow = 14;

/** The column of meter i and of the gap right of it. */
constexpr int meterColumn (int i)
{
    // Meter 0 sits in column 3 with its gap in column 4; meter 7 sits in column 17 with its gap in
    // column 18.
    return 3 + 2 * i;
}
constexpr int gapColumn (int i)
{
    return 4 + 2 * i;
}

/** Channel names by routing option (5.1 options 0 to 2, 7.1 options 3 to 8). */
const char* const channelNames[9][8] = {
    {"L", "C", "R", "Ls", "Rs", "LFE", "", ""},     {"L", "R", "C", "LFE", "Ls", "Rs", "", ""},
    {"L", "R", "Ls", "Rs", "C", "LFE", "", ""},     {"L", "C", "R", "Ls", "Rs", "Lr", "Rr", "LFE"},
    {"L", "R", "C", "LFE", "Ls", "Rs", "Lr", "Rr"}, {"L", "C", "R", "Ls", "Rs", "Lb", "Rb", "LFE"},
    {"L", "R", "C", "LFE", "Ls", "Rs", "Lb", "Rb"}, {"L", "Lc", "C", "Rc", "R", "Ls", "Rs", "LFE"},
    {"L", "R", "C", "LFE", "Ls", "Rs", "Lc", "Rc"},
};

/** The weights of the gap columns 4, 6, 8, 10 and 12 of the 5.1 panel by routing option: the
    widest gap sits just left of the meter with the scale text. */
const int gapWeights51[3][5] = {{11, 11, 15, 5, 25}, {5, 17, 15, 25, 5}, {5, 17, 5, 15, 25}};

/** The meter with the scale text of the 7.1 options 3 to 8. */
const int scaleMeters71[6] = {3, 4, 3, 4, 5, 4};
} // namespace

//==============================================================================
bool Lum1770Editor::usesSevenOnePanel()
{
    // The channel count alone picks the panel, not the routing option: two channels still use the
    // 5.1 panel, and seven already use the 7.1 one.
    return getProcessor()->getNumChannels() > meters51;
}

void Lum1770Editor::buildTruePeakPanel()
{
    // While this flag is false, the routing panel switches its grid layout on at the end of its
    // build. Later rebuilds restore the state they found. The strip is built first, because the
    // panel layouts return at once without it.
    truePeakPanelBuilt = false;
    buildTruePeakReadoutStrip();
    buildTruePeakMeters();
    truePeakPanelBuilt = true;
}

void Lum1770Editor::buildTruePeakReadoutStrip()
{
    // Cleared until the strip is complete, so that layout51RoutingPanel and layout71RoutingPanel
    // do nothing with a half-built strip.
    tpReadoutStripBuilt = false;
    tpReadoutGrid.setEditor (this);
    tpReadoutGrid.setNumColumns (1);
    tpReadoutGrid.setNumRows (stripRows);
    tpReadoutGrid.setLayoutEnabled (false);
    lblTPMaxNormal.setText ("TP", allStates);
    lblTPMaxSub.setText ("MAX", allStates);
    lblTPMaxNormal.setTextColour (labelBlue, allStates);
    lblTPMaxNormal.setSubImage (loadImageResource ("MaxLabel_png"), labelFonts[1]);
    lblTPMaxNormal.setSubLabel (&lblTPMaxSub, readoutFonts[1], this);
    lblPeak.setText ("Peak", allStates);
    lblDb.setText ("dB", allStates);
    lblTruePeak.setText ("True-Peak", allStates);
    styleTruePeakReadoutStrip();
    lblPeak.addListener (this);
    lblMaxTPReadout.setTextColour (juce::Colours::white, allStates);
    placeMaxStripInTruePeakPanel (true);
    tpReadoutGrid.setLayoutEnabled (true);
    // The logo lines are children of one group, so the strip places a single component and
    // placeLogoLines stacks the lines inside it.
    for (auto& line : multilineLogo)
    {
        OxOglTree::addChild (multilineLogoGroup, *line);
        line->setEditor (this);
        line->setTextColour (lightGrey, allStates);
        line->addListener (this);
        line->bindToParameter (showMenuId, this);
    }
    // Each reset control becomes a child of the readout it belongs to, so it is placed relative to
    // that readout and not in a grid cell of its own.
    for (auto [readout, reset] :
         {std::pair{&lblMaxMSReadout, &msReset}, {&lblMaxTPReadout, &tpReset}})
    {
        OxOglTree::addChild (*readout, *reset);
        reset->setEditor (this);
        reset->addListener (this);
    }
    tpReadoutStripBuilt = true;
}

void Lum1770Editor::styleTruePeakReadoutStrip()
{
    {
        // The pause lasts to the end of the inner block, so the sizes, cell settings and fonts are
        // all changed while it is held.
        const GridLayoutPause pause (tpReadoutGrid);
        const int rows[] = {extra (6),
                            getLayoutMetric (34),
                            getLayoutMetric (35),
                            extra (24),
                            getLayoutMetric (36),
                            getLayoutMetric (37),
                            getLayoutMetric (38),
                            extra (15),
                            getLayoutMetric (39),
                            getLayoutMetric (40),
                            extra (32),
                            getLayoutMetric (41),
                            getLayoutMetric (42)};
        for (int r = 0; r < 13; ++r)
            tpReadoutGrid.setRowSize (r, rows[r], true);
        // A placeholder: the panel layouts give row 13 its real size. They must run after this
        // method, or the row would fall back to 0.
        tpReadoutGrid.setRowSize (13, 0, false);
        // Every cell is first set to fill, then the exceptions below override it. Reversing the
        // two steps would lose them.
        for (int r = 0; r < stripRows; ++r)
            tpReadoutGrid.setCellJustification (0, r, fill);
        for (int r : {0, 1, 4, 5, 9})
            tpReadoutGrid.setCellJustification (0, r, centreBottom);
        tpReadoutGrid.setCellJustification (0, logoRow, centreTop);
        tpReadoutGrid.setCellJustification (0, weightRow, centred);
        styleMaxLabel (lblTPMaxNormal, lblTPMaxSub, getLayoutMetric (19));
        for (auto* label : {&lblPeak, &lblDb, &lblTruePeak})
            label->setFont (labelFonts[0]);
        for (auto& line : multilineLogo)
            line->setFont (labelFonts[1]);
        lblSRWeight.setFont (labelFonts[0]);
        m_dragSRWeight.setFont (labelFonts[0]);
        m_dragSRWeight.setSize (getLayoutMetric (57), getLayoutMetric (41));
        // Row 14 places the logo at its own size, centred at the top.
        const int lineHeight = labelFonts[1] != nullptr ? labelFonts[1]->getHeight() : 0;
        // The group is exactly as high as its lines: three lines of a 12 pixel font make 36.
        // Without a font the height is 0.
        multilineLogoGroup.setSize (getLayoutMetric (57), numLogoLines * lineHeight);
        placeLogoLines();
    }
}

//==============================================================================
void Lum1770Editor::buildTruePeakMeters()
{
    truePeakPanelGrid.setColumnsCentred();
    auto& engine = meterProcessor().getEngine();
    for (int i = 0; i < numMeterChannels; ++i)
    {
        auto& meter = *truePeakMeters[(size_t)i];
        // Meter i reads the analyser with the same index whatever the routing option, so a change
        // of routing alters labels and gaps but not the measured channel. The pointer refers to an
        // object of the engine, and the meter does not own it.
        meter.source = &engine.getAnalyser (i).getTruePeakHolder();
        meter.setSegmentSize (0.5f);
        meter.setName ("True peak meter " + juce::String (i));
    }
    if (usesSevenOnePanel())
        build71RoutingPanel();
    else
        build51RoutingPanel();
    // followRouting compares this with the engine's option. If it were not stored, every refresh
    // with a changed option would rebuild the panel again.
    builtRoutingOption = engine.getRoutingOption();
    // Runs last, as the reset area is taken from the bounds the meters have after the layout.
    placeTruePeakMeters();
}

// Returns the index of the meter that carries the scale text, or -1 for none. The layouts widen
// the gap left of this meter, so a change here must be matched in gapWeights51 or in the fixed gap
// of the combined view.
int Lum1770Editor::scaleTextMeter()
{
    const bool both = on (showLoudnessAndTruePeakId);
    const int option = meterProcessor().getEngine().getRoutingOption();
    if (!usesSevenOnePanel())
        return both ? 3 : option == 0 || option == 2 ? 5 : option == 1 ? 4 : 3;
    if (both)
        return 4;
    // The table starts at option 3: option 7 reads entry 4 and gives meter 5. Other options return
    // -1, which callers must test before using it as an index.
    return option >= 3 && option <= 8 ? scaleMeters71[option - 3] : -1;
}

void Lum1770Editor::placeTruePeakChannels (int meters, bool bothPanels)
{
    const int option = meterProcessor().getEngine().getRoutingOption();
    // The names fit only when panel and option belong together, options 0 to 2 with six meters and
    // 3 to 8 with eight. The panel follows the channel count, so the two can disagree: six meters
    // with option 4 are not named, and the labels keep their text.
    const bool named = option >= 0 && option < 9 && (meters == meters51) == (option < 3);
    for (int i = 0; i < numMeterChannels; ++i)
    {
        auto& label = *btnChannelLabels[(size_t)i];
        auto& meter = *truePeakMeters[(size_t)i];
        if (i < meters)
        {
            truePeakPanelGrid.setComponent (meterColumn (i), labelRow, &label);
            truePeakPanelGrid.setComponent (meterColumn (i), meterRow, &meter);
            truePeakPanelGrid.setComponent (gapColumn (i), meterRow, nullptr);
        }
        // The loop runs over all meters, not just those of this panel, so that meters 6 and 7 are
        // hidden after a change from 7.1 to 5.1.
        meter.setVisible (i < meters);
        meter.setShowScaleText (false);
        label.setVisible (i < meters && !bothPanels);
        if (named && !bothPanels && i < meters)
            label.setText (channelNames[option][i], allStates);
    }
    // The scale text was switched off on each meter above, so at most one meter shows it, even
    // when the option has moved it.
    const int scaleMeter = scaleTextMeter();
    if (scaleMeter >= 0)
        truePeakMeters[(size_t)scaleMeter]->setShowScaleText (true);
}

void Lum1770Editor::setRoutingCaptions (const juce::String& text)
{
    btnRoutingLabel.setText (text, allStates);
    btnRoutingLabelOffset.setText (text, allStates);
}

void Lum1770Editor::build51RoutingPanel()
{
    const bool both = on (showLoudnessAndTruePeakId);
    // The earlier state is kept so that a rebuild inside a larger layout change does not switch
    // the layout back on too early.
    const bool wasEnabled = truePeakPanelGrid.isLayoutEnabled();
    truePeakPanelGrid.setLayoutEnabled (false);
    truePeakPanelGrid.setNumColumns (columns51);
    truePeakPanelGrid.setNumRows (panelRows);
    layout51RoutingPanel();
    placeTruePeakChannels (meters51, both);
    // A layout of fewer channels keeps the selector's options but shows nothing of them.
    const bool sixChannels = getProcessor()->getNumChannels() == meters51;
    m_sel51Routing.setFontColour (sixChannels ? panelTextGrey : juce::Colours::transparentBlack);
    // The second argument is the first routing option of the list: 0 here, and 3 for the 7.1
    // names, as in channelNames.
    m_sel51Routing.setOptions (routing51Names, 0);
    setRoutingCaptions (sixChannels ? "5.1 Routing" : "");
    m_dragSRWeight.setVisible (false);
    m_dragSRWeight.setFontColour (panelTextGrey);
    placeStripWeight (false);
    truePeakPanelGrid.setComponent (1, 0, &tpReadoutGrid);
    // placeTruePeakChannels has just hidden all labels for the combined view. The first one is
    // shown again as a common unit caption, so this must come after that call.
    if (both)
    {
        btnChannelLabels[0]->setVisible (true);
        btnChannelLabels[0]->setText ("dBTP", allStates);
    }
    // In the combined view the caption spans from the first meter to the last, columns 3 to 13,
    // which makes 11. Otherwise it covers its own meter alone.
    truePeakPanelGrid.setCellSpan (meterColumn (0), labelRow, both ? 11 : 1, 1);
    truePeakPanelGrid.setLayoutEnabled (wasEnabled || !truePeakPanelBuilt);
    truePeakPanelGrid.updateLayout (true);
}

void Lum1770Editor::build71RoutingPanel()
{
    const bool both = on (showLoudnessAndTruePeakId);
    const bool wasEnabled = truePeakPanelGrid.isLayoutEnabled();
    truePeakPanelGrid.setLayoutEnabled (false);
    truePeakPanelGrid.setNumColumns (columns71);
    truePeakPanelGrid.setNumRows (panelRows);
    // Takes back the 11 column span that the 5.1 panel may have left on the first label, which
    // would otherwise cover the labels to its right.
    truePeakPanelGrid.setCellSpan (meterColumn (0), labelRow, 1, 1);
    placeTruePeakChannels (numMeterChannels, both);
    layout71RoutingPanel();
    truePeakPanelGrid.setCellSpan (1, 0, 1, panelRows);
    truePeakPanelGrid.setComponent (1, 0, &tpReadoutGrid);
    // The weight and its caption belong to the strip, so both are placed and shown only while the
    // strip is.
    const bool strip = isReadoutStripShown();
    placeStripWeight (strip);
    lblSRWeight.setText ("SR Weight", allStates);
    lblSRWeight.setVisible (strip);
    m_dragSRWeight.setVisible (strip);
    m_sel71Routing.setFontColour (panelTextGrey);
    m_sel71Routing.setOptions (routing71Names, 3);
    setRoutingCaptions ("7.1 Routing");
    m_dragSRWeight.setFontColour (panelTextGrey);
    truePeakPanelGrid.setLayoutEnabled (wasEnabled || !truePeakPanelBuilt);
    truePeakPanelGrid.updateLayout (true);
}

void Lum1770Editor::placeStripWeight (bool shown)
{
    // The rear-surround weight and its caption sit above the routing caption; the logo keeps
    // its row and takes the next one as well where its row alone is too low for three lines.
    juce::Component* const weight = &m_dragSRWeight;
    juce::Component* const caption = &lblSRWeight;
    // An empty cell is set explicitly, so the weight and caption of an earlier 7.1 build leave the
    // grid when the 5.1 panel is built.
    tpReadoutGrid.setComponent (0, weightRow, shown ? weight : nullptr);
    tpReadoutGrid.setComponent (0, weightRow + 1, shown ? caption : nullptr);
    tpReadoutGrid.setComponent (0, logoRow, &multilineLogoGroup);
    tpReadoutGrid.setCellSpan (0, logoRow, 1, usesSevenOnePanel() ? 2 : 1);
}

//==============================================================================
void Lum1770Editor::layoutRoutingRows()
{
    // Row 0 gets a height only when both panels are shown together with the macro strip. In the
    // other cases it is 0 and the meters start at the top.
    const int macroRows = on (showMacroId) ? getLayoutMetric (58) + extra (5) : 0;
    truePeakPanelGrid.setRowSize (0, on (showLoudnessAndTruePeakId) ? macroRows : 0, true);
    // The one row with a relative size: it takes the height that the fixed rows leave over.
    truePeakPanelGrid.setRowSize (meterRow, 100, false);
    truePeakPanelGrid.setRowSize (2, getLayoutMetric (71), true);
    truePeakPanelGrid.setRowSize (labelRow, extra (11), true);
    truePeakPanelGrid.setCellSpan (0, 0, 1, 1);
    truePeakPanelGrid.setCellSpan (1, 0, 1, panelRows);
    for (auto& label : btnChannelLabels)
        label->setFont (labelFonts[1]);
    for (auto& meter : truePeakMeters)
        meter->setScaleFont (readoutFonts[2]);
    btnRoutingLabel.setFont (labelFonts[1]);
    btnRoutingLabelOffset.setFont (labelFonts[0]);
}

void Lum1770Editor::layout51RoutingPanel()
{
    // Without the strip its rows cannot be sized yet. buildTruePeakPanel builds the strip first,
    // so the layout then runs in full.
    if (!tpReadoutStripBuilt)
        return;
    const GridLayoutPause panelPause (truePeakPanelGrid);
    const GridLayoutPause stripPause (tpReadoutGrid);
    layoutRoutingRows();
    const int stripRowSizes[] = {extra (15), getLayoutMetric (43), extra (8),
                                 extra (1),  getLayoutMetric (44), getLayoutMetric (45)};
    for (int r = 0; r < 6; ++r)
        tpReadoutGrid.setRowSize (13 + r, stripRowSizes[r], true);
    const bool both = on (showLoudnessAndTruePeakId);
    const int option = meterProcessor().getEngine().getRoutingOption();
    for (int i = 0; i < meters51; ++i)
    {
        // Relative widths: a meter is three times as wide as a gap in the combined view, and 13 to
        // 10 in the single view before the option's own gap weights replace five of the six gaps.
        truePeakPanelGrid.setColumnSize (meterColumn (i), both ? 3 : 13, false);
        truePeakPanelGrid.setColumnSize (gapColumn (i), both ? 1 : 10, false);
    }
    // Column 8 is the gap right of meter 2. It gets a fixed width for the scale text of meter 3,
    // the one scaleTextMeter picks in the combined view.
    if (both)
        truePeakPanelGrid.setColumnSize (8, extra (20), true);
    else if (option >= 0 && option < 3)
        for (int g = 0; g < 5; ++g)
            truePeakPanelGrid.setColumnSize (gapColumn (g), gapWeights51[option][g], false);
}

void Lum1770Editor::layout71RoutingPanel()
{
    if (!tpReadoutStripBuilt)
        return;
    const GridLayoutPause panelPause (truePeakPanelGrid);
    const GridLayoutPause stripPause (tpReadoutGrid);
    layoutRoutingRows();
    // The flag tells a fixed size from a relative one. Row 16 is the relative one of these six and
    // takes up spare height in the strip.
    const std::pair<int, bool> stripRowSizes[] = {
        {extra (16), true},  {getLayoutMetric (41), true}, {getLayoutMetric (42), true},
        {extra (10), false}, {getLayoutMetric (44), true}, {getLayoutMetric (45), true}};
    for (int r = 0; r < 6; ++r)
        tpReadoutGrid.setRowSize (13 + r, stripRowSizes[r].first, stripRowSizes[r].second);
    for (int i = 0; i < numMeterChannels; ++i)
    {
        truePeakPanelGrid.setColumnSize (meterColumn (i), 11, false);
        truePeakPanelGrid.setColumnSize (gapColumn (i), 9, false);
    }
    const int scaleMeter = scaleTextMeter();
    // Meter 0 has no gap column of its own to the left, so it is left out along with -1. For
    // option 3 the scale meter is 3, and the gap in column 8 is widened.
    if (scaleMeter > 0)
        truePeakPanelGrid.setColumnSize (gapColumn (scaleMeter - 1), 19, true);
}

void Lum1770Editor::styleRoutingPanel()
{
    // The strip comes first, because it resets row 13, which the panel layout then sizes.
    styleTruePeakReadoutStrip();
    if (usesSevenOnePanel())
        layout71RoutingPanel();
    else
        layout51RoutingPanel();
}

//==============================================================================
void Lum1770Editor::placeTruePeakMeters()
{
    auto& ogl = getOglComponent();
    const auto& first = *truePeakMeters[0];
    const auto& last = *truePeakMeters[usesSevenOnePanel() ? 7 : 5];
    // A meter not yet placed in the grid has no parent to convert its bounds from, so the reset
    // area stays as it is.
    if (first.getParentComponent() == nullptr || last.getParentComponent() == nullptr)
        return;
    const auto from = ogl.getLocalArea (first.getParentComponent(), first.getBounds());
    const auto to = ogl.getLocalArea (last.getParentComponent(), last.getBounds());
    // One rectangle from the top left of the first meter to the bottom right of the last, so a
    // click in a gap between meters resets them too.
    m_btnMaxTPReset.setBounds (juce::Rectangle<int> (from.getTopLeft(), to.getBottomRight()));
    placeLogoLines();
}

void Lum1770Editor::placeLogoLines()
{
    // Must use the same font as the group's height in styleTruePeakReadoutStrip, or the lines
    // would not fit it. With a 12 pixel font the lines start at 0, 12 and 24.
    const int lineHeight = labelFonts[1] != nullptr ? labelFonts[1]->getHeight() : 0;
    for (int i = 0; i < numLogoLines; ++i)
        multilineLogo[(size_t)i]->setBounds (0, i * lineHeight, multilineLogoGroup.getWidth(),
                                             lineHeight);
}

void Lum1770Editor::resetTruePeakMeters()
{
    // Only meters with a prepared channel are reset. With none prepared, the stored maximum and
    // the readout are left alone as well.
    const int channels = preparedMeterCount();
    if (channels == 0)
        return;
    // The temporary peak (hold B) keeps its own short hold.
    for (int c = 0; c < channels; ++c)
        truePeakMeters[(size_t)c]->resetPeak (OxJuceDynamicDisplayLevelMeter::peakHoldA);
    meterProcessor().resetTruePeakMax();
    // Shows the reset at once, without waiting for showMaxima to write the readout on the next
    // tick.
    lblMaxTPReadout.setText ("-", allStates);
}

} // namespace lumox
