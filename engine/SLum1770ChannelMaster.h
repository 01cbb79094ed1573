#pragma once

#include "engine/CDelayFilter.h"
#include "engine/CRunningAverage.h"
#include "engine/ChannelLoudnessAnalyser.h"
#include "engine/LoudnessHistogram.h"
#include "engine/OxJuceChannelUser.h"
#include "engine/OxJuceObserverLevelMeter.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>
#include <thread>

namespace lumox
{

/**
    The loudness engine: measures up to eight channels by ITU-R BS.1770.

    Per sample its analysers K-weight the input, sum energies and measure true peaks. Every block
    (10 ms) it forms the channel-weighted mean square and keeps the momentary loudness (the mean
    of the last 400 ms of block energies) and the short-term loudness (the mean of the block
    energies over a rectangular window of 1 to 60 s, 3 s by default). Every tenth block (100 ms)
    it feeds the gating histograms of integrated loudness and loudness range, with the -70 LUFS
    absolute gate, the relative gate of the gating mode, optional exclusion of leading and trailing
    silence and, in dialogue mode, the decisions of three dialogue detectors.

    Threads: `process` runs on the audio thread. Configuration and resets may come from any other
    thread: each waits until no block is being processed and holds the engine for a few short
    steps; a `process` call that arrives meanwhile waits for them rather than leave its buffer
    unmeasured, and holds off further configuration until it has run. Whatever allocates or takes
    long (new windows, priming the dialogue detectors, log lines) happens before or after the
    engine is held, never while. The audio thread never allocates or logs in here. Threads that
    must not wait at all (the audio thread between blocks) use the request operations, which
    `process` serves before its first sample. Readers of the windows wait out a configuration in
    progress and hold off new ones while they read (a configuration waits for them), never a
    block; other readers read single values without locks. A reader's read-and-reset of its slots
    can lose one update, which is accepted.
*/
class SLum1770ChannelMaster : public OxJuceChannelUser, public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<SLum1770ChannelMaster>;

    static constexpr int numChannels = 8;
    static constexpr int numReaders = 2;
    static constexpr int numDialogueRoles = 3;
    static constexpr int maxHeldRangeValues = 1000;
    static constexpr int dialogueDelayMs = 2548;
    /** The delay of the dialogue loudness in integration steps of 100 ms. */
    static constexpr int dialogueDelaySteps = dialogueDelayMs / 100;
    static constexpr float maxShortTermSeconds = 60.0f;

    /** Reader slots: the lowest and highest momentary and short-term values since the reader last
        reset each. */
    enum ReaderSlot
    {
        momentaryMaxSlot = 0,
        momentaryMinSlot = 1,
        shortTermMaxSlot = 2,
        shortTermMinSlot = 3,
    };

    /** Builds the analysers, level holders and histograms; ITU routing. Not the audio thread. */
    SLum1770ChannelMaster();
    ~SLum1770ChannelMaster() override;

    //==============================================================================
    // Configuration. Any thread; the audio thread only between blocks, and never `configure`,
    // which allocates.

    /** Configures for the sample rate: block length, momentary window, short-term window, default
        weights, dialogue detectors. A rate that gives a block shorter than one sample leaves the
        engine unconfigured, and `process` then does nothing. New windows and detectors are built
        before the engine is held. May throw std::bad_alloc, leaving the engine as it was. */
    void configure (float sampleRate, float momentarySeconds, float shortTermSeconds,
                    float blockMs);

    /** Sets the short-term window (1..60 s) and resets the measurement; nothing when unconfigured
        or unchanged. */
    void setShortTermWindow (float seconds);

    /** 1 "G8": relative gate 8; 2, 3 "G10": 10; 4 dialogue gating; anything else ungated. */
    void setGatingMode (int mode);

    /** Relative gating on with the gate in LU; a gate of exactly 100 turns it off. */
    void setRelativeGate (bool enabled, float gateLu);

    /** Stores the routing option (1 when outside 0..8) and sets each channel's weight from its
        role: L, R, C 1.0; LFE 0; Ls, Rs 1.41; the extra 7.1 pair the rear-surround weight. */
    void setChannelLayout (int routingOption);

    /** Rear-surround power weight := 10^(dB / 10), then the layout is applied again. */
    void setRearSurroundWeightDb (float db);

    /** Turns dialogue gating on or off; a change resets the measurement. */
    void setDialogueGating (bool on);

    /** Integration runs (the 100 ms steps happen) only while measuring. */
    void setMeasuring (bool measuring);

    /** Whether silence before the first sound is measured; while not measuring this also decides
        whether the engine awaits sound. */
    void setIncludeLeadingSilence (bool include);

    /** Whether silence at the end of the programme is measured. */
    void setIncludeTrailingSilence (bool include);

    /** True-peak clip level of every channel, dBTP. */
    void setTruePeakClipLevel (float dbtp);

    //==============================================================================
    // Resets. Any thread (the audio thread between blocks); the request forms never wait.

    /** Clears the integration: histograms, windows, held silence, dialogue detectors. */
    void resetMeasurement();

    /** Everything: windows, level holders, measurement, maxima, overload, analysers. */
    void resetAll();

    /** Resets the eight analysers. */
    void resetAnalysers();

    /** The processor's internal reset in one step: the measurement, both loudness maxima and the
        analysers. */
    void resetInternal();

    void resetMomentaryMax();
    void resetShortTermMax();

    /** Serves the requested resets now, as `process` does before its first sample: for a
        transport that stands, when no audio comes to serve them. Audio thread. */
    void serveRequestedResets();

    /** Asks the next `process` to reset the measurement first. Any thread; lock-free. */
    void requestResetMeasurement();

    /** Asks the next `process` to reset everything first. Any thread; lock-free. */
    void requestResetAll();

    /** Asks the next `process` to reset the measurement, both loudness maxima and the analysers
        first (the processor's internal reset). Any thread; lock-free. */
    void requestInternalReset();

    /** The energies a rebuild of the windows pushes, oldest first. */
    struct WindowHistory
    {
        const float* shortTerm = nullptr; ///< block energies for the short-term window
        int numShortTerm = 0;
        const float* momentary = nullptr; ///< block energies for the momentary window
        int numMomentary = 0;
        const float* momentaryMeans = nullptr; ///< momentary means over the short-term span
        int numMomentaryMeans = 0;
    };

    /** Refills the windows from stored history after a jump of the timeline: serves pending
        requests, pushes the short-term and momentary energies, replaces the window of momentary
        means, sets the block energy and, when asked, restores the dialogue detectors. Waits out
        a configuration in progress, as `process` does. Audio thread, between blocks. */
    void rebuildWindows (const WindowHistory& history, float blockEnergy,
                         bool restoreDialogueDetectors);

    //==============================================================================
    // Processing. Audio thread.

    /** Processes the first min(8, channels) channels of the buffer. */
    void processBuffer (juce::AudioSampleBuffer& buffer);

    /** Processes the leading non-null channel pointers among the first eight; waits out a
        configuration in progress, so no buffer goes unmeasured. Channels the previous buffer fed
        and this one does not read as silent from now on and start clean when fed again. */
    void process (const float* const* channels, int numSamples);

    //==============================================================================
    // Readers. Any thread.

    /** Momentary loudness (LUFS); updates the maximum and both readers' momentary slots. -100
        before configuration. */
    float getMomentaryLoudness();

    /** Short-term loudness (LUFS); updates the maximum and both readers' short-term slots. */
    float getShortTermLoudness();

    /** The lowest and highest momentary loudness over the short-term window; -100 without one. */
    void getShortTermWindowMinMax (float* min, float* max) const;

    /** Gated loudness when relative gating is on and dialogue gating off, else ungated. */
    float getIntegratedLoudness() const;

    /** Loudness range, LU. */
    float getLoudnessRange() const;

    /** Highest true peak of the eight channels since the previous call, in dB, at least -100;
        the meters' holders keep their peaks. Audio thread (the analysis step). */
    float getTruePeakLevel();

    /** Highest reader-0 true-peak register in dBTP (registers of at least 1e-4), -100 when none;
        clears the registers. */
    float takeTruePeakMaxDb();

    /** True when any channel clipped since the last poll; sets the sticky overload. */
    bool pollOverload();
    bool isOverloaded() const { return m_overload.load(); }
    void clearOverload() { m_overload = false; }

    /** Bit i set when channel i clipped since this reader last asked; clears those flags. */
    juce::uint32 takeClipMask (int reader);

    /** A reader slot's value, -100 when reset. */
    float getReaderSlot (ReaderSlot slot, int reader) const;

    /** Returns a reader slot and resets it to -100. */
    float takeReaderSlot (ReaderSlot slot, int reader);

    float getMomentaryMax() const { return m_momentaryMax.load(); }
    float getShortTermMax() const { return m_shortTermMax.load(); }

    /** The value last pushed into the momentary window; -1000 unconfigured. */
    double getLastBlockEnergy() const;

    /** The value last pushed into the short-term window; -1000 unconfigured. */
    double getLastMomentaryEnergy() const;

    /** Pushes a block energy into the momentary window, to rebuild it from stored history.
        Audio thread, between blocks (see rebuildWindows). */
    void pushMomentaryValue (float energy);

    /** Pushes a block energy into the short-term window, to rebuild it from stored history. */
    void pushShortTermValue (float energy);

    float getBlockEnergy() const { return m_blockEnergy.load(); }
    void setBlockEnergy (float energy) { m_blockEnergy = energy; }
    float getBlockMs() const { return m_blockMs; }
    /** Samples per block; 0 while unconfigured. */
    int getBlockLength() const { return m_blockLength; }
    float getSampleRate() const { return m_sampleRate; }
    float getMomentarySeconds() const { return m_momentarySeconds; }
    float getShortTermSeconds() const { return m_shortTermSeconds; }
    bool isSilent() const { return m_silent.load(); }
    bool isMomentaryGated() const { return m_momentaryGated.load(); }
    bool isGatingOn() const { return m_gatingOn.load(); }
    bool isMeasuring() const { return m_measuring.load(); }
    bool isDialogueGating() const { return m_dialogueGating.load(); }
    bool getDialogueDecision (int role) const { return m_decisions[role].load(); }
    int getRoutingOption() const { return m_routingOption; }
    juce::int64 getBlocksMeasured() const { return m_blocksMeasured; }
    float getRelativeGate() const { return m_integratedHistogram.getRelativeGate(); }
    int getDialogueDelayMs() const { return dialogueDelayMs; }

    /** True at exactly 32, 44.1 or 48 kHz. */
    bool isDialogueRateSupported() const;

    ChannelLoudnessAnalyser& getAnalyser (int channel) { return m_analysers[channel]; }
    OxJuceObserverLevelMeter& getMomentaryHolder() { return m_momentaryHolder; }
    OxJuceObserverLevelMeter& getShortTermHolder() { return m_shortTermHolder; }
    LoudnessHistogram& getIntegratedHistogram() { return m_integratedHistogram; }
    LoudnessHistogram& getRangeHistogram() { return m_rangeHistogram; }

    /** True once when the held short-term buffer of trailing-silence exclusion overflowed; the
        caller logs it (the audio thread never writes the log). Message thread. */
    bool consumeRangeBufferFilledWarning() { return m_rangeBufferFilled.exchange (false); }

    /** Restores the dialogue detectors from their snapshots (when in use) and refills the delay
        lines; used when the windows are rebuilt from stored history. */
    void resetDialogueDetectors();

private:
    friend struct EngineLongRunAccess; // tests reach days of measurement without days of audio

    class ScopedConfiguration;
    class ScopedBlock;
    class ScopedRead;
    struct DialogueDetectorSlot;
    struct Preparation;

    // Measurement steps, audio thread (or under a configuration claim).
    void serveRequests();
    void sumBlockEnergies (int numCounted);
    void pushMomentaryWindow (float energy);
    void processFullBlock (int numCounted);
    void addIntegratedValue (bool include, float momentary);
    void storeRangeValue (float momentary, float shortTerm);
    void flushHeldRangeValues();
    void applyWeights();
    void doResetMeasurement();
    void doResetAll();
    void doResetInternal();

    // Configuration: what is built before the engine is held, and its installation while held.
    Preparation prepare (float sampleRate, int blockLength, int momentaryLength,
                         int shortTermCapacity) const;
    void installWindows (Preparation& prepared, int momentaryLength);

    // Dialogue gating.
    static bool isDialogueRate (float sampleRate);
    bool detectorsPrimedFor (float sampleRate) const;
    static std::unique_ptr<DialogueDetectorSlot[]> primeDialogueDetectors (float sampleRate);
    void installDialogueDetectors (Preparation& prepared);
    /** Turns dialogue gating on or off while the engine is held; true when the detectors were
        put to use unprimed, which the caller logs once the engine is free. */
    bool applyDialogueGating (bool on);
    static void logUnprimedDetectors();
    /** Puts the detectors to use from their snapshots; false when they were never primed. */
    bool ensureDialogueDetectorsRestored();
    void feedDialogueDetectors (const float* const* channels, int numCounted, int numSamples);
    void dialogueStep (int numCounted, bool& include, float& loudness);
    void pushRoleEnergy (int channel, float weightedEnergy);

    float readLoudness (const CRunningAverage& window, std::atomic<float>& maximum,
                        ReaderSlot maxSlot, ReaderSlot minSlot);
    static void updateMax (std::atomic<float>& slot, float value);
    static void updateMin (std::atomic<float>& slot, float value);

    enum EngineState
    {
        idle = 0,
        processing = 1,
        configuring = 2,
    };
    enum Request : juce::uint32
    {
        requestMeasurementReset = 1u << 0,
        requestFullReset = 1u << 1,
        requestInternalResetBit = 1u << 2,
    };

    std::atomic<int> m_state{idle};
    std::atomic<bool> m_blockWaiting{false};
    std::atomic<std::thread::id> m_claimOwner{};
    mutable std::atomic<int> m_readers{0}; // readers of the windows on other threads
    int m_claimDepth = 0;
    std::atomic<juce::uint32> m_requests{0};

    ChannelLoudnessAnalyser m_analysers[numChannels];
    int m_channelCapacity = numChannels;
    int m_numFed = 0; // channels the last buffer fed; audio thread
    std::atomic<float> m_sampleRate{0.0f};
    std::atomic<float> m_detectorRate{0.0f};
    std::atomic<float> m_blockMs{0.0f};
    std::atomic<int> m_blockLength{0};
    std::atomic<float> m_blockEnergy{0.0f};
    std::atomic<float> m_momentarySeconds{-1.0f};
    std::unique_ptr<CRunningAverage> m_momentaryAverage;
    std::atomic<float> m_shortTermSeconds{-1.0f};
    std::unique_ptr<CRunningAverage> m_shortTermAverage;
    std::unique_ptr<CRunningAverage> m_shortTermMomentaryMeans;
    std::atomic<bool> m_silent{false};
    std::atomic<bool> m_momentaryGated{false};
    std::atomic<bool> m_gatingOn{false};
    std::atomic<float> m_momentaryMax{-100.0f};
    std::atomic<float> m_shortTermMax{-100.0f};
    std::atomic<float> m_readerSlots[4][numReaders];
    std::atomic<bool> m_overload{false};
    OxJuceObserverLevelMeter m_momentaryHolder;
    OxJuceObserverLevelMeter m_shortTermHolder;
    float m_rearSurroundWeight = 1.41f;
    std::atomic<bool> m_measuring{false};
    LoudnessHistogram m_integratedHistogram;
    int m_integratedStepCounter = 0;
    LoudnessHistogram m_rangeHistogram;
    int m_rangeStepCounter = 0;
    std::atomic<juce::int64> m_blocksMeasured{0}; // 2^31 blocks are only 248 days
    int m_momentaryBlocksHeld = 0; // blocks of audio in the momentary window since its reset
    bool m_includeLeadingSilence = false;
    bool m_awaitingSound = true;
    bool m_includeTrailingSilence = false;
    juce::int64 m_heldSilentSteps = 0;
    int m_heldRangeCount = 0;
    float m_heldRangeValues[maxHeldRangeValues];
    juce::int64 m_heldRangeSilentSteps = 0;
    std::atomic<int> m_routingOption{1};
    std::atomic<bool> m_rangeBufferFilled{false};

    // Dialogue gating.
    std::unique_ptr<DialogueDetectorSlot[]> m_detectors;
    std::unique_ptr<CDelayFilter<float>> m_delayLines[numDialogueRoles];
    bool m_detectorsInUse = false;
    int m_delayFillSteps = 0; // steps the delay lines still answer with their fill
    std::atomic<bool> m_dialogueGating{false};
    std::atomic<bool> m_decisions[numDialogueRoles];
    std::unique_ptr<float[]> m_sumBuffer;
    int m_sumBufferCapacity = 0;
    std::unique_ptr<CRunningAverage> m_roleAverages[numDialogueRoles];

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SLum1770ChannelMaster)
};

} // namespace lumox
