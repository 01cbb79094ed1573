#pragma once

#include "processor/AlertRecord.h"
#include "processor/ExportableProcessorBase.h"
#include "processor/LoudnessAnalysisAlgo.h"

namespace lumox
{

/**
    The meter's processor: the loudness engine inside its adapter, the parameter table, the
    factory presets and the product's answers to the processor base.

    Created by an interface layer on the host's message thread; complete when the constructor
    returns (defaults, stored settings and default set applied, presets and user sets in place,
    timer running).
*/
class Lum1770Processor : public ExportableProcessorBase
{
public:
    using Algorithm = LoudnessAnalysisAlgo<OxJuceProcessorBase>;

    explicit Lum1770Processor (int wrapperType);
    ~Lum1770Processor() override;

    //==============================================================================
    const juce::String getName() const override { return "ORVEX Lumox2"; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }

    /** Marks every record changed for the new window. Message thread. */
    juce::AudioProcessorEditor* createEditor() override;

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    const juce::String getParameterName (int id) override;
    const juce::String getParameterText (int id) override;
    bool isParameterAutomatable (int id) const override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    bool isParameterExposedToHost (int id) override;
    bool isParameterLevelDb (int id) override;
    bool isParameterExcludedFromPresets (int id) override;

    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    void initialise() override;
    void shutdown() override;
    juce::String getParameterKey (int id) override;
    void parameterChanged (int id) override;

    /** A parameter set was applied: the set is unmodified again. */
    void onParameterSetApplied() override { parameterSetModified = false; }

    //==============================================================================
    // Alerts and maxima.

    enum AlertIndex
    {
        momentaryAlert = 0,
        shortTermAlert,
        integratedAlert,
        rangeAlert,
        numAlerts
    };

    /** The alert record of a measure; null before start-up. */
    AlertRecord* getAlert (int index) const;

    /** Checks the four measures (momentary, short-term, integrated in the meter's offset scale,
        range as it is) at the wall-clock time. Audio thread, under the analysis lock. */
    void updateAlerts (float momentary, float shortTerm, float integrated, float range,
                       juce::int64 nowMs);

    /** Clears every alert (a global reset). Audio thread, under the analysis lock. */
    void resetAlerts();

    /** The editor's maximum reset buttons. Message thread. */
    void resetShortTermMax();
    void resetMomentaryMax();
    void resetTruePeakMax();

    /** Copies pending alerts and the latest levels into the AUTO parameters once per interval
        of analysed audio. Audio thread, after an analysed host block. */
    void writeAutomationLog();

    /** Ids 3 to 65 belong to the parameter sets. */
    static bool isPresetParameter (int id) { return id >= 3 && id <= 65; }
    void processAudioBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    void addFactoryPresets() override;

    /** Configures the engine for the rate and re-applies every parameter. Thread of the host's
        prepare call. */
    void setSampleRate (double sampleRate, int blockSize) override;

    int getShowMenuParamId() override;
    int getUndoParamId() override;
    int getRedoParamId() override;
    int getABParamId() override;
    int getAtoBParamId() override;
    int getPresetNextParamId() override;
    int getPresetPrevParamId() override;
    int getProfilingParamId() override;
    int getRoutingParamId() override;
    int getDefaultRoutingParamId() override;
    int getDefaultRouting71ParamId() override;
    int getFrameRateParamId() override;
    int getDefaultFrameRateParamId() override;
    int getParamMapVersionParamId() override;
    int getPersistentParamMapVersionParamId() override;

    Algorithm& getAlgorithm() override { return *m_algorithm; }
    SLum1770ChannelMaster& getEngine() { return *m_algorithm->getEngine(); }
    bool isInitialised() const { return m_initialised; }
    juce::CriticalSection& getAnalysisLock() { return m_analysisLock; }

    //==============================================================================
    bool lastTransportPlaying = false;
    juce::int64 playedSamples = 0;
    juce::int64 automationSampleCounter = 0;
    juce::int64 csvSampleCounter = 0;
    juce::int64 elapsedSamples = 0;
    int hostBlockSize = 0;
    bool bufferSilent = true;
    juce::String logFolder;
    juce::String logFileName;
    std::atomic<bool> resetRequested{false};
    std::atomic<bool> globalResetRequested{false};
    bool parameterSetModified = false;

private:
    void reactToParameter (int id);
    void keepSplitsOrdered (int baseId, int changed);
    void keepScaleApart (int upperId, int lowerId, int changed);
    void applyAlertParameter (int id);

    std::unique_ptr<AlertRecord> m_alerts[numAlerts];
    Algorithm::Ptr m_algorithm;
    bool m_initialised = false;
    juce::CriticalSection m_analysisLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lum1770Processor)
};

/** The one processor factory of every interface layer; the caller owns the processor. */
juce::AudioProcessor* createPluginFilter (int wrapperType);

} // namespace lumox
