#pragma once

#include "engine/CDelayFilter.h"
#include "engine/OxJuceChannelUser.h"
#include "processor/base/HostNotificationQueue.h"
#include "processor/base/OxJuceProfiler.h"
#include "processor/base/ParameterEditLedger.h"
#include "processor/base/ParameterRecord.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <bitset>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace lumox
{

/**
    The generic plug-in processor the meter is built from: a JUCE audio processor with its 50 ms
    timer and undo manager, the parameter records and sets, the bypass delay lines, the processing
    modes and offline passes, play-head time keeping, the profiler and the process log.

    Every change of the user or the host goes through `setParameterWithUndo`; the changes the
    program makes itself go through `setParameterFromProgram`, outside the undo history.
    Parameters are addressed by id: 0.. automatable, 9000.. global settings (kept in the settings
    store), 9100.. user-interface parameters; every other id reads and writes one shared spare
    record.
*/
class OxJuceProcessorBase : public juce::AudioProcessor,
                            public juce::Timer,
                            public juce::UndoManager,
                            public OxJuceChannelUser
{
public:
    static constexpr int maxAutomatable = 3000;
    static constexpr int maxGlobalSettings = 100;
    static constexpr int maxUiParameters = 100;
    static constexpr int firstGlobalSettingId = 9000;
    static constexpr int firstUiParameterId = 9100;
    static constexpr int noParameterId = 9999;
    static constexpr int numUserSets = 46;
    static constexpr int maxReadOnlySets = 46;
    static constexpr int numBypassLines = 8;
    static constexpr int maxBypassDelay = 16383;
    static constexpr int offlineChunkSamples = 1024;

    enum ProcessingMode
    {
        realTime = 100,
        analysisPass = 101,
        renderPass = 102,
    };

    /** Names the product in the process log's welcome line. */
    struct ProductIdentity
    {
        juce::String name;
        juce::String version;
    };

    /** wrapperType: 1 VST2, 2 AU, 3 RTAS, 4 AAX, 6 AudioSuite, 7 VST3. The first processor of the
        process opens the process log. Message thread. */
    OxJuceProcessorBase (int wrapperType, const ProductIdentity& product);

    /** The last processor of the process closes the process log. Message thread. */
    ~OxJuceProcessorBase() override;

    //==============================================================================
    // JUCE processor operations.

    /** Sends the parameters to the host, sets the rate, runs the timer work once; the processor
        timer's ticks wait for none of it and run none of their work meanwhile. Thread of the
        host's choosing. */
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override {}
    void reset() override {}

    /** Reads the play head and processes by processing mode. Audio thread. */
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    /** Delays every channel by the latency (passes audio unchanged at 0). Audio thread. */
    void processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

    bool silenceInProducesSilenceOut() const override { return false; }
    double getTailLengthSeconds() const override { return 0.0; }
    bool hasEditor() const override { return true; }

    JUCE_BEGIN_IGNORE_WARNINGS_GCC_LIKE ("-Wdeprecated-declarations")
    const juce::String getInputChannelName (int index) const override;
    const juce::String getOutputChannelName (int index) const override;
    bool isInputChannelStereoPair (int) const override { return true; }
    bool isOutputChannelStereoPair (int) const override { return true; }
    int getNumParameters() override { return m_automatableCount; }
    float getParameter (int index) override;
    juce::String getParameterLabel (int) const override { return {}; }
    int getParameterNumSteps (int) override { return 0x7fffffff; }
    void setParameter (int index, float value) override;
    bool isParameterAutomatable (int) const override { return true; }
    JUCE_END_IGNORE_WARNINGS_GCC_LIKE

    int getNumPrograms() override { return m_userSetCount; }
    int getCurrentProgram() override { return m_currentUserSet; }
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    /** Renames a user set (index 0..45; others rename set 0) under the set-name lock. Any
        thread. */
    void changeProgramName (int index, const juce::String& name) override;

    //==============================================================================
    // Per-parameter queries of the interface layers.

    virtual bool isParameterExposedToHost (int) { return true; }
    virtual bool isParameterLevelDb (int) { return false; }
    virtual bool isParameterExcludedFromPresets (int) { return true; }
    virtual bool isParameterDiscrete (int) { return false; }

    //==============================================================================
    // Operations the product may override.

    /** The larger of the input and output channel counts. */
    virtual int getNumChannels();
    virtual void initialise() {}
    virtual void shutdown() {}
    /** The private command set of the standalone host (see StandaloneWrapperProtocol): index
        must be the marker, value is the command. The 32-bit result is returned sign-extended.
        Message thread of the host. */
    virtual juce::pointer_sized_int
    vendorSpecificVST2 (juce::int32 index, juce::pointer_sized_int value, void* ptr, float opt);
    virtual void onHostRenderedFile (const juce::String&) {}
    /** Whether the last state block the host gave was taken; a product that takes every block
        answers true. Thread of the host's state calls. */
    virtual bool wasLastStateTaken() const { return true; }

    /** Keeps "FULLPATHNAME" of a "FILEDETAILS" element. */
    virtual void setFileDetails (juce::XmlElement element);
    virtual juce::String getParameterKey (int id) = 0;
    virtual void onParameterSetApplied() {}

    /** The product's reaction to a parameter value. Thread of the change. */
    virtual void parameterChanged (int id) = 0;
    virtual bool endSetProgram() { return false; }
    virtual int getParamMapVersion() { return 1; }
    virtual int getPersistentParamMapVersion() { return 1; }
    virtual void upgradeParamMap (int) {}
    virtual void upgradePersistentParamMap (int) {}

    /** The product's real-time block handler. Audio thread. */
    virtual void processAudioBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) = 0;
    virtual void setSampleRate (double, int) {}
    virtual int getLatency() { return getLatencySamples(); }
    virtual void renderPassStarting();
    virtual void analysisPassStarting();
    virtual void renderPassFinished() {}
    virtual void analysisPassFinished() {}
    virtual void processRenderPassBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    virtual void processAnalysisPassBlock (juce::AudioBuffer<float>& buffer,
                                           juce::MidiBuffer& midi);
    virtual void timerTick() {}

    virtual int getShowMenuParamId() = 0;
    virtual int getUndoParamId() = 0;
    virtual int getRedoParamId() = 0;
    virtual int getABParamId() = 0;
    virtual int getAtoBParamId() = 0;
    virtual int getPresetNextParamId() = 0;
    virtual int getPresetPrevParamId() = 0;
    virtual int getProfilingParamId() = 0;
    virtual int getRoutingParamId() = 0;
    virtual int getDefaultRoutingParamId() = 0;
    virtual int getDefaultRouting71ParamId() = 0;
    virtual int getFrameRateParamId() = 0;
    virtual int getDefaultFrameRateParamId() = 0;
    virtual int getParamMapVersionParamId() = 0;
    virtual int getPersistentParamMapVersionParamId() = 0;
    virtual int getExcludedParamId() { return noParameterId; }

    /** The routing option (row of the channel order table) for the current channel count; a
        stored value without meaning is replaced by the default and written back, outside the
        undo history. Thread of the caller (also the audio thread). */
    virtual int getChannelLayoutIndex();

    /** The timecode frame-rate code 0..12; a stored value without meaning is replaced, outside
        the undo history. Thread of the caller (also the audio thread). */
    virtual int getTimecodeFrameRateIndex();

    /** The play head's frame rate written back, outside the undo history. Audio thread. */
    virtual void setTimecodeFrameRateIndex (int code);

    /** What getChannelLayoutIndex and getTimecodeFrameRateIndex answer, without writing
        anything back; usesFallback := the stored value had no meaning. Any thread. */
    int resolveChannelLayoutIndex (bool& usesFallback);
    int resolveTimecodeFrameRateIndex (bool& usesFallback);
    virtual void addFactoryPresets() {}

    //==============================================================================
    // Non-virtual operations.

    const juce::String& getPluginFormatName() const { return m_pluginFormatName; }
    juce::String getPlatformFormatTag() const { return "WIN_" + m_pluginFormatName; }
    int getWrapperType() const { return m_wrapperType; }

    /** True when the host executable's name contains "Pro Tools" or "ProTools". */
    static bool isHostProTools();

    /** Whether the window follows Pro Tools' key conventions (Alt-click resets, Ctrl-drag is
        fine): the host executable is Pro Tools, or the plug-in runs in a format that only
        Avid's hosts load (RTAS, AAX, AudioSuite). Any thread. */
    bool isProToolsHost() const;

    /** The product's name and version, as given to the constructor. Any thread. */
    const ProductIdentity& getProductIdentity() const { return m_product; }

    /** Reads the host's position, playing state and frame rate. Audio thread. */
    void readPlayHead (const juce::AudioBuffer<float>* buffer);

    /** Places an offline chunk on the pass's own time base. Pass thread. */
    void setBlockTime (const juce::AudioBuffer<float>* buffer);

    double getHostTimeSeconds() const { return blockStartSeconds.load(); }

    /** An offline pass over a whole buffer, cut into chunks of at most 1024 samples with the
        timer work before each. Thread of the pass. */
    void processRenderPass (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void processAnalysisPass (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    /** Times itself and runs the product's timer work, unless a preparation or an offline
        chunk on another thread holds that work; then the tick does nothing. The work runs on one
        thread at a time. Message thread. */
    void timerCallback() override;

    //==============================================================================
    // Parameters.

    /** The record of id in its range; any other id gets the shared spare record. */
    ParameterRecord& getParameterRecord (int id);

    /** The current normalised value of id. Any thread. */
    float getParameterValue (int id) { return getParameterRecord (id).value; }

    /** Registers a global setting, reading its stored value (exactly 4 bytes) or the default;
        a stored value is clamped to 0..1 like every other (not a number: 0). Message thread. */
    void registerGlobalSetting (const juce::String& key, int id, float defaultValue);
    void registerUiParameter (const juce::String& key, int id, float defaultValue);

    /** Writes a global setting's value, clamped to 0..1, to the settings store. The setter calls
        it for every changed global setting once the undo lock is free, so that no thread waits
        on the disk for that lock. Thread of the change, never the audio thread. */
    virtual void storeGlobalSetting (int id, float value);

    /** The entry point of every change of the user and the host: clamps to 0..1, makes an undo
        step and tells the host when asked. Message thread, or the audio thread for VST3
        automation. */
    void setParameterWithUndo (int id, float value, bool notifyHost, bool force,
                               bool noSideGesture);

    /** A change the program makes itself (automation-log outputs, transport pulses, routing and
        frame-rate write-backs): applied at once with its reactions, never an undo step and
        never a host gesture. The host is told of an automatable, host-visible change at once on
        the message thread (once the undo lock or the timer's work is let go, when this thread
        holds either); from any other thread the value waits in a fixed-size queue that the
        processor timer empties in order (a full queue drops it, and an edit of the id made
        meanwhile overtakes it). With force, an unchanged value is applied and told again.
        Automatable and user-interface ids only: global settings are the user's. Any thread;
        allocates nothing and takes no lock. */
    void setParameterFromProgram (int id, float value, bool force);

    /** Tells the host, in their order, the program changes queued on other threads or during
        the timer's work, and a display change that waits. Message thread; on any other thread
        it does nothing. */
    void sendQueuedHostNotifications();

    /** A change the host is to learn from the parameter outputs of the next processed block:
        the VST3 road of changes reported off the host's own message thread. Any thread. */
    void queueOutputParameterChange (int id, float value);

    /** Takes the oldest such change that no later edit of its id has overtaken (those are
        dropped). Audio thread of the interface layer that reports them. */
    bool takeOutputParameterChange (HostNotificationQueue::Entry& change);

    /** The number of the newest edit so far (see ParameterEditLedger); a block notes it as it
        starts. Any thread. */
    std::uint64_t getEditClock() const { return m_edits.getClock(); }

    /** Host automation that came with a block: the setter as host automation, as the block's
        own edit. Nothing when id was edited off the blocks (by the user, by the host between
        blocks, by a state load or a preset) after the clock read since, the start of the
        previous block: the host may have queued this value before that edit. Audio thread. */
    void setParameterFromBlock (int id, float value, std::uint64_t since);

    /** A value the host set between blocks (a VST3 host sets it on the controller, and hands it
        to the component only with its next block, if any): applied now as host automation,
        unless the host's transport plays and its blocks still come. While it plays the blocks
        carry the host's values, and this one may be older than theirs. Automatable ids only.
        Host's message thread. */
    void takeHostValueOutsideBlock (int id, float value);

    /** Applies the changes of earlier blocks that waited for an edit on another thread, unless
        an edit has overtaken them since. Audio thread, at the start of a block. */
    void retryWaitingBlockEdits();

    /** Records the changes the blocks made as undo steps, but for those of an id edited off the
        blocks since (that edit is in the history already, and the late step would come after
        it). Message thread (the timer). */
    void recordBlockUndoSteps();

    /** Performs one change, numbered as an edit; called by the undo action. */
    void applyParameterValue (int id, float value, bool notifyHost);

    void beginParameterGesture (int id, bool noSideGesture);
    void endParameterGesture (int id);

    /** Built-in reactions to role parameters, then `parameterChanged`. */
    void processParameterChange (int id);

    /** Runs the reactions to the current value again: a refresh, no edit. */
    void refreshParameter (int id);
    void refreshAllParameters();

    /** True while this thread applies a change that no user or host made: a refresh from the
        current values, or a change of setParameterFromProgram, with all that follows from it.
        Any thread. */
    static bool isApplyingOwnChange();
    /** Notes the change marks a refresh of the window starts from. Message thread. */
    void beginParameterRefresh();

    /** Clears the change marks of every record (whole arrays) that the refresh begun with
        beginParameterRefresh saw; a mark made since stays for the next refresh. Without a begun
        refresh every mark is cleared. Message thread. */
    void clearParameterChangedFlags();
    void sendParametersToHost();

    void selectUserParameterSet (int index);
    void applyParameterSet (const ParameterSet& set);
    /** The factory set's values, and its name for the current program, as one undo step. */
    void loadReadOnlyParameterSet (int setIndex, int firstId, int endId);
    /** Renames the program as a step of the open undo transaction. */
    void renameProgramWithUndo (int program, const juce::String& name);
    void storeCurrentValues (ParameterSet& set);
    void addFactoryPreset (const FactoryPresetDefinition& definition, juce::uint32 category);
    /** Writes every automatable value as the default of new instances; false when a write
        failed (the settings store could not keep it). */
    bool saveCurrentAsDefault();
    bool loadDefaultFromSettings();

    ParameterSet& getUserSet (int index)
    {
        return m_userSets[juce::jlimit (0, numUserSets - 1, index)];
    }
    ParameterSet& getReadOnlySet (int index)
    {
        return m_readOnlySets[juce::jlimit (0, maxReadOnlySets - 1, index)];
    }
    ParameterSet& getAlternateSet() { return m_alternateSet; }

    /** A set's name read under the set-name lock, which every rename after construction holds:
        windows read the names every frame while the host renames its programs. Any thread. */
    juce::String getParameterSetName (const ParameterSet& set) const;
    int getReadOnlySetCount() const { return m_readOnlySetCount; }
    int getAutomatableCount() const { return m_automatableCount; }
    int getGlobalSettingCount() const { return m_globalSettingCount; }
    int getUiParameterCount() const { return m_uiParameterCount; }

    /** Undo-manager operations, serialised with every other use of it. Any thread. */
    void beginNewParameterTransaction();
    bool undoParameterChange();
    bool redoParameterChange();
    /** A restored session is no edit: nothing before it can be undone. */
    void clearParameterHistory();

    OxJuceProfiler& getProfiler() { return m_profiler; }

    //==============================================================================
    // State read by other parts.

    bool hostTransportRunning = false;

    /** The host's transport as the last play-head reading saw it. */
    enum PlayHeadState
    {
        playHeadUnknown = -1,
        playHeadStopped = 0,
        playHeadPlaying = 1,
    };
    std::atomic<int> playHeadState{playHeadUnknown};

    /** How long after its last block a transport that played counts as stopped: a host may
        stop calling the processor mid-play without telling it. */
    static constexpr juce::uint32 blocksEndAfterMs = 1000;
    juce::String sourceFilePath;
    int processingMode = realTime;
    bool runningInStandaloneHost = false;
    bool hostFullScreen = false;
    bool alwaysOnTop = false;
    bool paramMapVersionKnown = false;
    bool persistentParamMapVersionKnown = false;
    std::atomic<bool> guiNeedsUpdate{true};
    std::atomic<int> lastChangedParamId{noParameterId};
    double passStartSeconds = 0.0;
    /** The host time of the current block, the host's position and whether the host told its
        frame rate: written by the audio thread (or an offline pass), read by the CSV tick and
        the window on theirs. */
    std::atomic<double> blockStartSeconds{0.0};
    double nextBlockStartSeconds = 0.0;
    std::atomic<juce::int64> hostPositionSamples{0};
    int blockLengthSamples = 0;
    juce::int64 processedSamples = 0;
    std::atomic<bool> frameRateKnown{false};
    bool runningUnderAudioSuite = false;
    /** The speaker arrangement names the interface layer prepared the processor with. */
    juce::String inputSpeakerArrangement;
    juce::String outputSpeakerArrangement;

protected:
    void setParameterCounts (int automatable, int globalSettings, int uiParameters);

    /** The number of user sets reported to the host as programs (1..46). */
    void setUserSetCount (int count) { m_userSetCount = juce::jlimit (1, numUserSets, count); }
    int m_productSetCount = 0;

private:
    class UndoLockScope;
    class DeferredHostNotifications;
    class TimerWorkScope;

    /** A change or a gesture's begin the host is to hear of once the undo lock is let go. No
        initialisers: a batch of them is taken on the stack each time the lock is let go. */
    struct DeferredHostCall
    {
        enum Kind
        {
            valueChange,
            gestureBegin
        };
        Kind kind;
        int id;
        float value;
        std::uint64_t stamp; // the id's last edit when the change was made
    };

    enum class Range
    {
        automatable,
        global,
        ui,
        none
    };
    Range rangeOf (int id) const;
    void runOfflinePass (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, bool render);
    void takeFileDetails (const juce::XmlElement& element);
    void setEditorBounds (const juce::int32* size, bool fullScreen);
    void serviceTimersIfOnMessageThread();
    /** The timer's work; the caller holds the timer-work lock. */
    void runTimerWork();
    bool holdsTimerWork() const;
    void notifyHost (int id, float value);
    bool holdsUndoLock() const;
    /** Keeps a call for the host until the undo lock is let go; false when a full list could not
        keep a gesture's begin. The caller holds the lock. */
    bool deferHostCall (const DeferredHostCall& call);
    /** Tells the host of a kept call unless a later edit of its id has overtaken the change, or
        the gesture has ended meanwhile. */
    void sendDeferredHostCall (const DeferredHostCall& call);
    /** Tells the host of a gesture's begin, or keeps it while this thread holds the undo lock;
        the timer's work opens no side gesture. */
    void tellGestureBegin (int id);
    /** A side gesture the host cannot hear of is not opened: it hears of no end either. */
    void forgetSideGesture (int id);
    bool isGestureOpen (int id);
    /** Tells the host that the programs or their names changed, once no lock is held here. */
    void tellHostDisplayChanged();
    /** Notes a gesture's begin; answers whether the host is to hear of it. */
    bool takeGestureBegin (int id, bool noSideGesture);
    /** Whether this thread is applying a block's changes now. */
    bool isBlockEditingThread() const;
    /** A block's change, or one that it makes in turn: applied at once, never waiting, and
        noted for its undo step. Audio thread, holding the undo lock. */
    void applyBlockEdit (int id, float value, bool notifyHostOfChange, bool force);
    /** Performs the step as part of the undo history, or only applies it while the history is
        being undone or redone. The caller holds the undo lock. */
    void performUndoStep (std::unique_ptr<juce::UndoableAction> action);
    /** Performs one change (the body of applyParameterValue, also for the program's own). */
    void applyValue (int id, float value, bool notifyHost);
    bool isCurrentChange (const HostNotificationQueue::Entry& change) const;
    /** Writes a resolved choice over a stored value without meaning; returns the choice. */
    int keepResolvedChoice (int id, int option, bool usesFallback);
    void storeChangedGlobalSettings (const std::bitset<maxGlobalSettings>& changed);
    template <typename Function> void forEachChangeMark (Function&& fn);
    void openProcessLog (const ProductIdentity& product);

    int m_currentUserSet = 0;
    int m_userSetCount = numUserSets;
    int m_readOnlySetCount = 0;
    int m_automatableCount = 0;
    juce::CriticalSection m_gestureLock;
    mutable juce::CriticalSection m_setNameLock;
    juce::Array<int> m_pendingGestureIds;
    juce::Array<int> m_activeGestureIds;
    int m_globalSettingCount = 0;
    ParameterRecord m_globalRecords[maxGlobalSettings];
    int m_uiParameterCount = 0;
    ParameterRecord m_uiRecords[maxUiParameters];
    ParameterSet m_userSets[numUserSets];
    ParameterSet m_readOnlySets[maxReadOnlySets];
    ParameterSet m_alternateSet;
    ParameterRecord m_automatableRecords[maxAutomatable];
    ParameterRecord m_spareRecord;
    bool m_refreshBegun = false; // message thread
    std::unique_ptr<CDelayFilter<float>> m_bypassLines[numBypassLines];
    int m_appliedBypassDelay = 0;
    juce::CriticalSection m_undoLock;
    juce::CriticalSection m_timerWorkLock; // held by whichever thread runs the timer's work
    std::atomic<std::thread::id> m_timerWorkOwner{};
    int m_undoLockDepth = 0; // holds of the undo lock by its current owner
    std::bitset<maxGlobalSettings> m_unstoredGlobalSettings; // guarded by the undo lock
    HostNotificationQueue m_hostNotifications;
    HostNotificationQueue m_outputChanges;
    ParameterEditLedger m_edits;
    // The thread applying a block's changes, while it does (it holds the undo lock).
    std::atomic<std::thread::id> m_blockEditingThread{};
    std::atomic<std::thread::id> m_undoLockOwner{};
    // Changes the host hears of once the undo lock is let go, in their order; guarded by the
    // undo lock. Fixed in size on every thread, as the audio thread holds the lock too.
    static constexpr size_t deferredHostCallCapacity = 256;
    std::array<DeferredHostCall, deferredHostCallCapacity> m_deferredHostCalls{};
    size_t m_deferredHostCallCount = 0;
    std::atomic<bool> m_hostDisplayChangeWaiting{false};
    std::atomic<juce::uint32> m_lastPlayingBlockMs{
        0}; // when a block last told of a playing transport

    /** A block's change not applied for an edit that held the undo lock. Audio thread. */
    struct WaitingBlockEdit
    {
        float value = 0.0f;
        std::uint64_t since = 0;
        bool waiting = false;
    };
    std::array<WaitingBlockEdit, maxAutomatable> m_waitingBlockEdits{};

    /** A change a block made, to be recorded as an undo step on the message thread. */
    struct BlockUndoStep
    {
        int id = 0;
        float oldValue = 0.0f, newValue = 0.0f;
        std::uint64_t edit = 0; // the change's number in the edit ledger
    };
    static constexpr int blockUndoCapacity = 256;
    juce::AbstractFifo m_blockUndoFifo{blockUndoCapacity};
    std::array<BlockUndoStep, blockUndoCapacity> m_blockUndoSteps{};
    int m_wrapperType;
    juce::String m_pluginFormatName;
    const ProductIdentity m_product;
    OxJuceProfiler m_profiler;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceProcessorBase)
};

} // namespace lumox
