/*
 * Builds the meter processor and answers the base class's questions about it. Construction fills
 * the parameter records and user sets, then initialise creates the alerts and the CSV writer and
 * loads stored settings, and the timer starts last. Name, text and unit queries pass an id or a
 * live parameter value to shared tables and recognition helpers instead of caching an answer. The
 * window factory is one pointer for the whole process and has to be installed before createEditor
 * can return a window.
 */
#include "processor/Lum1770Processor.h"

#include "processor/LoudnessParameterMapping.h"
#include "processor/LoudnessStandardRecognition.h"
#include "processor/Lum1770FactoryPresets.h"
#include "processor/Lum1770GlobalSettings.h"
#include "processor/Lum1770OptionLists.h"
#include "processor/Lum1770ParameterTable.h"
#include "processor/Lum1770ProductInfo.h"
#include "processor/base/StandaloneWrapperProtocol.h"

namespace lumox
{

namespace
{
constexpr int globalResetId = 9027;
constexpr int offsetId = 4;
constexpr int gatingModeId = 8;
constexpr int shortTermWindowId = 65;
constexpr juce::uint32 allCategories = 0xffffffffu;

// Reads the parameter on each call, so the unit name and the LK test follow a change of gating
// mode at once.
int gatingModeOf (OxJuceProcessorBase& p)
{
    return ParameterValue::choiceIndex (p.getParameterValue (gatingModeId), numGatingModes - 1);
}

bool hostIsProTools()
{
    // The host is asked on the first call only; the answer is then shared by every instance in the
    // process.
    static const bool proTools = OxJuceProcessorBase::isHostProTools();
    return proTools;
}
} // namespace

Lum1770Processor::Lum1770Processor (int wrapperType)
    : ExportableProcessorBase (wrapperType, {getProductName(), getVersionString()}),
      m_algorithm (new Algorithm (new SLum1770ChannelMaster()))
{
    setParameterCounts (numAutomatableParameters, numGlobalSettings, numUiParameters);
    for (int id = 0; id < numAutomatableParameters; ++id)
        getParameterRecord (id).value = parameterDefault (id);
    for (const auto& setting : globalSettingsTable())
        registerGlobalSetting (setting.key, setting.id, setting.defaultValue);
    for (const auto& parameter : uiParametersTable())
        registerUiParameter (parameter.key, parameter.id, parameter.defaultValue);

    addFactoryPresets();

    // Captures the current values as defaults before initialise loads the stored settings, so a
    // user's settings do not become the defaults recorded here.
    for (int id = 0; id < numAutomatableParameters; ++id)
    {
        auto& record = getParameterRecord (id);
        record.defaultValue = record.value;
        record.previous = record.value.load();
        record.inGesture = false;
    }
    // Starts after the product sets and numbers by slot: if m_productSetCount is 4, the first name
    // is "User05".
    for (int i = m_productSetCount; i < numUserSets; ++i)
    {
        auto& set = getUserSet (i);
        storeCurrentValues (set);
        set.name = "User" + juce::String (i + 1).paddedLeft ('0', 2);
        set.category = allCategories;
    }

    // A virtual call from a constructor runs this class's version, even if a further class were
    // derived from it.
    initialise();

    // Stored settings may have changed the live values since the sets were filled, so the current
    // set is taken again and the alternate set starts as its equal.
    auto& current = getUserSet (getCurrentProgram());
    storeCurrentValues (current);
    getAlternateSet().assign (current);

    refreshAllParameters();
    // Started last, at 20 ticks a second, so that no tick meets a half-built processor.
    startTimer (50);
}

Lum1770Processor::~Lum1770Processor()
{
    // The timer goes first, because its row work uses the CSV writer that is destroyed below.
    stopTimer();
    shutdown();
    m_csvWriter.reset();
    releaseLogSlot(); // a later instance may log to this file name again
}

void Lum1770Processor::initialise()
{
    try
    {
        playedSamples = 0;
        // The order must match AlertIndex, since getAlert and the acknowledge bits use the same
        // positions.
        const char* const alertNames[numAlerts] = {"Momentary Alert", "Short-Term Alert",
                                                   "Integrated Alert", "LRA Alert"};
        for (int i = 0; i < numAlerts; ++i)
            m_alerts[i] = std::make_unique<AlertRecord> (alertNames[i]);
        m_csvWriter = std::make_unique<CsvRowWriter> (*this);
        csvSampleCounter = 0;
        automationSampleCounter = 0;
        lastTransportPlaying = false;
        clearLogLocation();
        elapsedSamples = 0;
        resetRequested = false;
        // A non-zero value leaves a request for the next processPendingResets. On its own it
        // clears the alerts; the histories are emptied only when resetRequested is set too.
        globalResetRequested = getParameterValue (globalResetId) != 0.0f;

        m_algorithm->setOwner (this);
        loadDefaultFromSettings();
        setUserSetCount (1);
        DBG ("Launched from: "
             << juce::File::getSpecialLocation (juce::File::hostApplicationPath).getFullPathName());
        initLogFolder();
        completeStores();
        lastTimeMode = timeModeInvalid;
        // With -1, block 0 counts as the direct successor of the last block, while a first block
        // at any other index counts as a jump.
        lastBlockIndex = -1;
        // Until a host block size is known, the silence hold is 3 * 0, so one analysis block is
        // enough to start analysing; with 512 samples the hold would be 1536.
        hostBlockSize = 0;
        bufferSilent = true;
        // Stored and fresh loudness must differ by less than this to match: -23.00 against -23.05
        // matches, against -23.20 it does not.
        matchTolerance = 0.1f;
        // Allowed lateness in "System" mode, in analysis blocks: with 480-sample blocks, up to
        // 2400 samples late still continues the timeline.
        maxTimeJumpBlocks = 5;
        silentHoldFactor = 3;
        parameterSetModified = false;
        // Must stay the last step: processAudioBlock tests this flag before it touches anything
        // set up above.
        m_initialised = true;
    }
    catch (...)
    {
        // Start-up ends quietly; the processor stays uninitialised.
    }
}

void Lum1770Processor::shutdown()
{
    // Only stops the measuring: later host blocks pass through, while the alerts and the CSV
    // writer live on until destruction.
    m_initialised = false;
}

juce::pointer_sized_int Lum1770Processor::vendorSpecificVST2 (juce::int32 index,
                                                              juce::pointer_sized_int value,
                                                              void* ptr, float opt)
{
    namespace Protocol = StandaloneWrapperProtocol;
    // Both values must match before anything is logged, and the base handles the call either way,
    // so the log entry does not alter the result.
    if (index == Protocol::marker && value == Protocol::hostCmdHostIsStandalone)
        juce::Logger::writeToLog (
            "PROCESSOR_CLASS::vendorSpecificVST2 Host is ORVEX stand-alone wrapper");
    return ExportableProcessorBase::vendorSpecificVST2 (index, value, ptr, opt);
}

namespace
{
// A plain pointer without a lock, which is why it is set and read on the message thread only.
Lum1770Processor::EditorFactory editorFactory = nullptr;
constexpr int vst2WrapperType = 1;
} // namespace

juce::AudioProcessorEditor* Lum1770Processor::createEditor()
{
    // A new window has drawn nothing yet, so everything is flagged before it is built. The loops
    // run to the table limits, not to the counts given to setParameterCounts.
    guiNeedsUpdate = true;
    for (int id = 0; id < maxAutomatable; ++id)
        getParameterRecord (id).changed.set();
    for (int i = 0; i < maxGlobalSettings; ++i)
        getParameterRecord (firstGlobalSettingId + i).changed.set();
    for (int i = 0; i < maxUiParameters; ++i)
        getParameterRecord (firstUiParameterId + i).changed.set();
    if (editorFactory == nullptr)
        return nullptr;
    auto* editor = editorFactory (*this);
    if (editor != nullptr && getWrapperType() == vst2WrapperType)
        editor->setName ("Editor");
    return editor;
}

void Lum1770Processor::setEditorFactory (EditorFactory factory)
{
    editorFactory = factory;
}

//==============================================================================
const juce::String Lum1770Processor::getParameterName (int id)
{
    // Ids below firstGlobalSettingId belong to the automatable table; that id and those above it
    // go to the global one. Keys and texts split at the same point.
    return id < firstGlobalSettingId ? parameterName (id) : globalParameterName (id);
}

juce::String Lum1770Processor::getParameterKey (int id)
{
    return id < firstGlobalSettingId ? parameterKey (id) : globalParameterKey (id);
}

const juce::String Lum1770Processor::getParameterText (int id)
{
    // Only the routing and frame-rate texts show a resolved value; asking writes nothing back.
    ParameterTextContext context;
    // Required by both resolve calls but not read afterwards: the text shows the resolved value
    // whether or not it came from a fallback.
    bool usesFallback = false;
    if (id == getRoutingParamId() || id == getDefaultRoutingParamId() ||
        id == getDefaultRouting71ParamId())
        context.routingOption = resolveChannelLayoutIndex (usesFallback);
    if (id == getFrameRateParamId() || id == getDefaultFrameRateParamId())
        context.frameRateCode = resolveTimecodeFrameRateIndex (usesFallback);
    context.relativeUnitName = getRelativeUnitName();
    const float value = getParameterRecord (id).value;
    return id < firstGlobalSettingId ? parameterText (id, value, context)
                                     : globalParameterText (id, value, context);
}

int Lum1770Processor::getLoudnessStandardIndex()
{
    namespace recognition = LoudnessStandardRecognition;
    // An engine not yet prepared has no window; it takes the parameter's at preparation.
    const float engineWindow = getEngine().getShortTermSeconds();
    const float window = engineWindow > 0.0f
                             ? engineWindow
                             : (float)LoudnessParameterMapping::shortTermWindowSeconds (
                                   getParameterValue (shortTermWindowId));
    // The window is passed separately because the engine's value, once it has one, takes
    // precedence over the parameter that the lambda would read.
    const auto settings =
        recognition::readSettings ([this] (int id) { return getParameterValue (id); }, window);
    return recognition::loudnessStandardIndex (settings, getTotalNumInputChannels());
}

bool Lum1770Processor::usesLkUnits()
{
    return LoudnessStandardRecognition::usesLkUnits (gatingModeOf (*this));
}

juce::String Lum1770Processor::getRelativeUnitName()
{
    return LoudnessStandardRecognition::relativeUnitName (gatingModeOf (*this));
}

void Lum1770Processor::formatRelativeLevel (juce::String& out, float dB)
{
    // With an offset of -23, a level of -24 reads "-1.0".
    out = LoudnessStandardRecognition::formatRelativeLevel (
        dB, ParameterValue::levelDb (getParameterValue (offsetId)));
}

bool Lum1770Processor::isParameterAutomatable (int id) const
{
    // The answer depends on the host as well as the id, so the same parameter can differ between
    // Pro Tools and other hosts.
    return parameterIsAutomatable (id, hostIsProTools());
}

bool Lum1770Processor::isParameterExposedToHost (int id)
{
    return parameterIsExposedToHost (id);
}

bool Lum1770Processor::isParameterLevelDb (int id)
{
    return parameterIsLevelDb (id);
}

bool Lum1770Processor::isParameterExcludedFromPresets (int id)
{
    return parameterIsExcludedFromPresets (id);
}

void Lum1770Processor::addFactoryPresets()
{
    // Presets are added in table order, so reordering the table changes the order in which they
    // are registered.
    for (const auto& preset : factoryPresets())
        addFactoryPreset (preset.definition, preset.category);
}

//==============================================================================
int Lum1770Processor::getShowMenuParamId()
{
    // These getters tell the base which id plays each special role; the ids themselves are kept
    // together in ParameterRoleId.
    return ParameterRoleId::showMenu;
}
int Lum1770Processor::getUndoParamId()
{
    return ParameterRoleId::undo;
}
int Lum1770Processor::getRedoParamId()
{
    return ParameterRoleId::redo;
}
int Lum1770Processor::getABParamId()
{
    return ParameterRoleId::ab;
}
int Lum1770Processor::getAtoBParamId()
{
    return ParameterRoleId::aToB;
}
int Lum1770Processor::getPresetNextParamId()
{
    return ParameterRoleId::presetNext;
}
int Lum1770Processor::getPresetPrevParamId()
{
    return ParameterRoleId::presetPrev;
}
int Lum1770Processor::getProfilingParamId()
{
    return ParameterRoleId::profiling;
}
int Lum1770Processor::getRoutingParamId()
{
    // getParameterText compares against this id and the two default routing ids to decide when to
    // resolve the channel layout.
    return ParameterRoleId::routing;
}
int Lum1770Processor::getDefaultRoutingParamId()
{
    return ParameterRoleId::defaultRouting;
}
int Lum1770Processor::getDefaultRouting71ParamId()
{
    return ParameterRoleId::defaultRouting71;
}
int Lum1770Processor::getFrameRateParamId()
{
    // Together with the default frame-rate id, this selects the texts that show a resolved
    // timecode rate.
    return ParameterRoleId::frameRate;
}
int Lum1770Processor::getDefaultFrameRateParamId()
{
    return ParameterRoleId::defaultFrameRate;
}
int Lum1770Processor::getParamMapVersionParamId()
{
    return ParameterRoleId::paramMapVersion;
}
int Lum1770Processor::getPersistentParamMapVersionParamId()
{
    return ParameterRoleId::persistentParamMapVersion;
}

juce::AudioProcessor* createPluginFilter (int wrapperType)
{
    // Returns null when memory for the object itself cannot be had, so the caller has to test the
    // result; an exception thrown inside the constructor still propagates.
    return new (std::nothrow) Lum1770Processor (wrapperType);
}

} // namespace lumox
