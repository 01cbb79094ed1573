#pragma once

#include "processor/AlertRecord.h"
#include "processor/CsvRowWriter.h"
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

    /** Marks every record changed for the new window and builds it with the installed window
        factory (none installed: no window). A VST2 window is named "Editor". Message thread. */
    juce::AudioProcessorEditor* createEditor() override;

    /** Builds the meter window of a processor. */
    using EditorFactory = juce::AudioProcessorEditor* (*)(Lum1770Processor&);

    /** Installs the window factory of the process (the window lives in a library above the
        processor's). Message thread, before the first window. */
    static void setEditorFactory (EditorFactory factory);

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    const juce::String getParameterName (int id) override;
    const juce::String getParameterText (int id) override;
    bool isParameterAutomatable (int id) const override;
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    bool isParameterExposedToHost (int id) override;
    bool isParameterLevelDb (int id) override;
    bool isParameterExcludedFromPresets (int id) override;

    //==============================================================================
    // Loudness-standard recognition and relative units, for the window and the texts.

    /** The `loudnessStandardNames` position the current settings amount to: "7.1 Game Audio"
        with more than six input channels, otherwise the match of mode, offset, scale, true-peak
        clip and the engine's short-term window ("S Window" before preparation). Message
        thread. */
    int getLoudnessStandardIndex();

    /** True when the gating mode shows relative levels in LK ("Ungated", "G10 LK", "Dial LK").
        Any thread. */
    bool usesLkUnits();

    /** "LK" or "LU" by the gating mode. Any thread. */
    juce::String getRelativeUnitName();

    /** out := dB minus the current offset, with one decimal ("-1.0"). Any thread. */
    void formatRelativeLevel (juce::String& out, float dB);

    //==============================================================================
    // The session state block.

    /** Appends the session block (version 11, then every store). Any thread but the audio
        thread. */
    void getStateInformation (juce::MemoryBlock& dest) override;

    /** Loads a session block; see loadState. */
    void setStateInformation (const void* data, int sizeInBytes) override;
    /** Whether the last setStateInformation loaded its block. */
    bool wasLastStateTaken() const override { return m_lastStateTaken; }

    /** Loads a session block whole or not at all: every part is checked before any store
        changes. Another version is ignored; a damaged block is reported in the process log.
        Returns true when loaded. Any thread but the audio thread. */
    bool loadState (const void* data, int sizeInBytes);

    /** The process-wide session clipboard between instances. Message thread. */
    void saveCurrentHistory();
    /** True when the stored block was loaded. */
    bool loadCurrentHistory();
    static void clearStoredHistory();
    static bool hasStoredHistory();

    /** True when any history holds a written value or the invalidity timeline changes. */
    bool hasHistoryData();

    /** Notes the standalone host in the process log, then the base's command set. */
    juce::pointer_sized_int vendorSpecificVST2 (juce::int32 index, juce::pointer_sized_int value,
                                                void* ptr, float opt) override;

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

    /** Asks the block handler to acknowledge one alert (its times and flags cleared), so that
        the record is never written from two threads at once. Any thread. */
    void requestAlertAcknowledge (int index);
    bool isAlertAcknowledgePending (int index) const;

    /** The editor's maximum reset buttons. Message thread. */
    void resetShortTermMax();
    void resetMomentaryMax();
    void resetTruePeakMax();

    /** Copies pending alerts and the latest levels into the AUTO parameters once per interval
        of analysed audio, as program changes (outside the undo history; the host is told).
        Audio thread, after an analysed host block. */
    void writeAutomationLog();

    /** Ids 3 to 65 belong to the parameter sets. */
    static bool isPresetParameter (int id) { return id >= 3 && id <= 65; }
    void addFactoryPresets() override;

    //==============================================================================
    // The block handler and the analysis step.

    /** Cuts a host block into analysis blocks placed on the history timeline. Audio passes
        through untouched. Audio thread (or the thread of an offline pass). */
    void processAudioBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Analyses one block of the pre-roll buffer and writes its results into every store.
        Audio thread, under the analysis lock. */
    void processAnalysisBlock (juce::int64 blockIndex, int offset, int blockLength, int channels);

    /** Serves a pending reset request under the analysis lock. onAudioThread selects the engine's
        request forms, served before its next block. Audio thread or message thread. */
    void processPendingResets (bool onAudioThread = false);

    /** Empties every store and returns to the Reset state. Under the analysis lock. */
    void resetHistory();

    /** Changes the processing state and names the change in the debugger output. */
    void setProcessingState (int state);

    /** "Time Code" mode: refills the engine's windows from stored history before the block.
        Audio thread, under the analysis lock. */
    void restoreEngineFromHistory (juce::int64 blockIndex);

    /** Whether the fresh energies match the stored ones (always outside "Time Code" or where
        nothing is stored). Audio thread. */
    bool compareWithStoredHistory (juce::int64 blockIndex, float blockEnergy,
                                   float momentaryEnergy);

    //==============================================================================
    // Start-up, passes, time modes and the transport.

    /** Configures the engine for the rate and sizes the pre-roll buffer; a rate the engine
        cannot use leaves the processor passing audio through. Thread of the host's prepare. */
    void setSampleRate (double sampleRate, int blockSize) override;

    /** Offline passes. Thread of the pass. */
    void renderPassStarting() override;
    void renderPassFinished() override;
    void analysisPassStarting() override { renderPassStarting(); }
    void analysisPassFinished() override { renderPassFinished(); }

    /** The timer work: transport following and spare room for the stores. Message thread, or
        the thread of an offline pass between chunks. */
    void timerTick() override;

    enum TimeMode
    {
        timeModeSystem = 0,
        timeModeElapsed = 1,
        timeModeTimeCode = 2,
        timeModeInvalid = 3,
    };

    /** "System", "Elapsed", "Time Code". */
    static const char* timeModeName (int mode);

    /** The history time mode of parameter 78. Any thread. */
    int getTimeMode();

    /** Writes parameter 78 when the mode differs. Thread of the caller. */
    void requestTimeModeSwitch (int mode);

    /** A changed time mode starts a new, empty history. Audio thread, under the analysis lock. */
    void checkTimeModeChange();

    /** The local wall-clock time of day in milliseconds ("System" mode). Any thread. */
    virtual juce::int64 getTimeOfDayMs();

    /** The timeline position of the current block under the time mode, in samples. */
    juce::int64 getCurrentTimeSamples();
    double getElapsedSeconds();

    /** The host's playing flag as seen at the last real-time block; fallback when the host gave
        no position (and in offline passes). Any thread. */
    bool isTransportPlaying (bool fallback);

    /** Integration follows the transport: "Integrating Auto Transport" on, not the standalone
        host. */
    bool followsHostTransport();

    /** Pulses "Int Reset" and sets "Int Play" at a transport start, clears "Int Play" at a stop
        (when following), as program changes, and remembers the state. Audio thread or message
        thread. */
    void followHostTransport();

    /** The timecode offset of parameters 9007 to 9009 in seconds. Any thread. */
    int getTimecodeOffsetSeconds() override;
    int getTimecodeFrameRate() override { return getTimecodeFrameRateIndex(); }

    //==============================================================================
    // The CSV loudness log. Message thread.

    /** The standalone host's played time, otherwise the host's block time. */
    double getCurrentTimeSeconds() override;
    juce::String getLogFileName() override;
    void createLogFileName() override;
    juce::String getLogFolder() override;
    bool setLogFolder (const juce::String& path) override;
    juce::String getLogFilePath() override;

    /** The default documents folder, or the folder chosen earlier (start-up). */
    void initLogFolder();

    bool getMomentaryAlertState() override { return isAlertRaised (momentaryAlert); }
    bool getShortTermAlertState() override { return isAlertRaised (shortTermAlert); }
    bool getIntegratedAlertState() override { return isAlertRaised (integratedAlert); }
    bool getRangeAlertState() override { return isAlertRaised (rangeAlert); }

    /** The analysed samples since the previous take, which starts the count again. Any
        thread (the timer's row work). */
    juce::int64 takeCsvSampleCount() { return csvSampleCounter.exchange (0); }

    /** The row writer; null before start-up. */
    CsvRowWriter* getCsvWriter() const { return m_csvWriter.get(); }

    bool isSevenOneLayout() { return getNumChannels() > 6; }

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
    std::atomic<bool> lastTransportPlaying{false};
    /** Counted by the audio thread, read by the CSV tick and the window: atomic, so that no
        thread sees half of a 64-bit value. */
    std::atomic<juce::int64> playedSamples{0};
    juce::int64 automationSampleCounter = 0;
    /** Analysed samples since the row work last took them: the audio thread adds, the timer
        takes (takeCsvSampleCount), each in one atomic step, so no count is lost. */
    std::atomic<juce::int64> csvSampleCounter{0};
    std::atomic<juce::int64> elapsedSamples{0};
    juce::int64 lastBlockIndex = -1;
    int lastTimeMode = timeModeInvalid;
    int hostBlockSize = 0;
    int maxTimeJumpBlocks = 5;
    int silentHoldFactor = 3;
    float matchTolerance = 0.1f;
    bool bufferSilent = true;
    /** Where the CSV rows go: written on the message thread, read also by an offline pass's
        timer work, always under the location lock. */
    juce::String logFolder;
    juce::String logFileName;
    bool logFolderSet = false;
    bool logFileNameSet = false;
    int logSlot = -1;
    std::atomic<bool> resetRequested{false};
    std::atomic<bool> globalResetRequested{false};
    /** One bit per alert waiting to be acknowledged. */
    std::atomic<juce::uint32> alertAcknowledgeRequests{0};
    std::atomic<bool> parameterSetModified{false}; // set by a change on any thread

    /** Analysed audio in milliseconds: the clock of the alert periods, so that they hold in
        offline passes that run faster than real time and across a change of the sample rate. */
    double alertClockMs = 0.0;

    /** After a preparation, the next analysed audio starts a new measurement; not in "Time
        Code", where the stored history belongs to the host's timeline, and not over a session
        loaded since the last analysed audio. */
    std::atomic<bool> newRunPending{false};
    std::atomic<bool> sessionJustLoaded{false};

private:
    class StateParts;

    bool isAlertRaised (int index) const;
    /** Whether the folder can take the rows: made when missing, checked for every row, so that a
        folder that could not be written is tried again; a failure is reported once until the
        folder can be written again or another is chosen. */
    bool ensureLogFolder (const juce::String& folder);
    void setLogLocationFolder (const juce::String& folder);
    void clearLogLocation();
    void releaseLogSlot();
    void writeCsvRow();
    void reportEngineWarnings();
    void rebuildCountedTimelines();
    bool abandonLoad (const juce::String& reason);
    void placeSystemTime (juce::int64& t, int numSamples, int blockLength);
    bool placeTimeCodeBlock (juce::int64 t, int numSamples, int blockLength, int& skip);
    void analyseBufferedBlocks (juce::int64 t, int numSamples, int channels, bool discontinuity);
    void withdrawCountedValues (juce::int64 b, bool addShortTerm);
    void countDialogueDecision (juce::int64 b);
    void countIntegratedValues (juce::int64 b, float momentary, float shortTerm, bool addShortTerm);
    void countEarlyShortTermValues (juce::int64 b);
    void markMismatch (juce::int64 b, int window, int preRollBlocks);
    void addMaxima (juce::int64 b);
    void removeMaxima (juce::int64 b);
    void reserveStoreSpares();
    int shortTermWindowBlocks() const;
    /** Short-term values count once this many blocks have been processed since the first one:
        3 s, or the short-term window when it is longer (until then it still holds the zeros of
        its reset). */
    int shortTermWarmUpBlocks() const;
    int momentaryWindowBlocks() const;

    void reactToParameter (int id);
    void keepSplitsOrdered (int baseId, int changed);
    void keepScaleApart (int upperId, int lowerId, int changed);
    void applyAlertParameter (int id);

    std::unique_ptr<AlertRecord> m_alerts[numAlerts];
    std::unique_ptr<CsvRowWriter> m_csvWriter;
    juce::SpinLock m_logLocationLock;
    std::atomic<bool> m_logFolderFailureReported{false};
    Algorithm::Ptr m_algorithm;
    bool m_initialised = false;
    std::atomic<bool> m_lastStateTaken{true};
    juce::CriticalSection m_analysisLock;

    // "System" mode: the wall clock and length of the previous host block.
    juce::int64 m_lastSystemWallSamples = 0;
    int m_lastSystemBlockSamples = 0;

    // Scratch for rebuilding the engine's windows; sized at preparation.
    std::vector<float> m_shortTermScratch;
    std::vector<float> m_momentaryScratch;
    std::vector<float> m_meansScratch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lum1770Processor)
};

/** The one processor factory of every interface layer; the caller owns the processor. */
juce::AudioProcessor* createPluginFilter (int wrapperType);

} // namespace lumox
