/*
 * Fills the window's pointer arrays and font slots at construction and stops the render thread at
 * destruction. The plain members already exist when the constructor body runs, while the arrays
 * stay null until createOwnedWidgets has filled them. Widgets are only made here, not added to a
 * grid.
 */
#include "editor/MyEditorBase.h"

#include "widgets/gl/OxOglComponent.h"

namespace lumox
{

namespace
{
// Shares its index with exportCaptions: index 5 pairs btnExpILoudness with "Int". Both need
// numExportColumns entries, because the loop reads that many whatever their length.
const char* const exportSwitchNames[] = {
    "btnExpSystemTime",    "btnExpTimeCode",    "btnExpTransportTime", "btnExpSLoudnessMin",
    "btnExpSLoudnessMax",  "btnExpILoudness",   "btnExpMLoudnessMin",  "btnExpMLoudnessMax",
    "btnExpLoudnessRange", "btnExpTruePeakMax", "btnExpTruePeakClip",  "btnExpAlert"};
const char* const exportCaptions[] = {"Sys Time", "TC",     "Transport", "S Min",
                                      "S Max",    "Int",    "M Min",     "M Max",
                                      "LRA",      "TP Max", "TP Clip",   "Alert"};
const char* const alertRowCaptions[] = {"M", "S", "Int", "LRA"};
} // namespace

MyEditorBase::MyEditorBase (OxJuceProcessorBase& processor) : OxJuceEditorBase (processor)
{
    createOwnedWidgets();
    auto& ogl = getOglComponent();
    readoutFonts = {ogl.getTextFont (10), ogl.getTextFont (10), ogl.getTextFont (10)};
    labelFonts = {ogl.getTextFont (11), ogl.getTextFont (12), ogl.getTextFont (14)};
    readoutTextFont = labelFonts[2];
}

// This body runs before the members are destroyed, so the render thread is stopped while the
// widgets still exist.
MyEditorBase::~MyEditorBase()
{
    getOglComponent().stopRenderThread();
}

void MyEditorBase::createOwnedWidgets()
{
    for (int i = 0; i < numLogoLines; ++i)
        multilineLogo[(size_t)i] =
            std::make_unique<OxJuceLabel> ("MultilineLogo" + juce::String (i));
    for (int i = 0; i < numMeterChannels; ++i)
    {
        btnChannelLabels[(size_t)i] =
            std::make_unique<OxJuceLabel> ("btnChannelLabels" + juce::String (i));
        // The meters all get the same name, so only the index tells the channels apart.
        truePeakMeters[(size_t)i] =
            std::make_unique<OxJuceScalableDynamicDisplayLevelMeter> ("Scalable level meter");
    }
    for (int i = 0; i < numExportColumns; ++i)
    {
        btnExportColumns[(size_t)i] = std::make_unique<OxJuceRadioButton> (exportSwitchNames[i]);
        lblExportColumns[(size_t)i] = std::make_unique<OxJuceLabel> (exportCaptions[i]);
    }
    for (int i = 0; i < numColourControls; ++i)
        colourControls[(size_t)i] = std::make_unique<OxJuceColourPickerTriggerButton> (
            "Colour control " + juce::String (i));
    for (int i = 0; i < numAlertRows; ++i)
    {
        lblAlertRows[(size_t)i] = std::make_unique<OxJuceOffsetLabel> (alertRowCaptions[i]);
        // Each row repeats the names "Alert" and "Period"; the row is known by its index.
        lblAlertColumns[(size_t)i] = std::make_unique<OxJuceOffsetLabel> ("Alert");
        lblPeriodColumns[(size_t)i] = std::make_unique<OxJuceOffsetLabel> ("Period");
    }
}

} // namespace lumox
