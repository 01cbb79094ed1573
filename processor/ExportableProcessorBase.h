#pragma once

#include "engine/LoudnessHistogram.h"
#include "processor/ExportableProcessor.h"
#include "processor/PreRollBuffer.h"
#include "processor/base/OxJuceProcessorBase.h"
#include "processor/stores/OxHistoryData.h"
#include "processor/stores/OxHistoryValue.h"
#include "processor/stores/PagedValueStore.h"
#include "processor/stores/RunLengthEncoding.h"
#include "processor/stores/SharedValueHistogram.h"

#include <atomic>
#include <cstdint>

namespace lumox
{

/** A range of analysis blocks; empty until the first block enters it. */
struct BlockRange
{
    juce::int64 first = 0;
    juce::int64 last = 0;
    bool empty = true;
};

/**
    The processed and non-silent block ranges as their writer last left them, for readers on
    other threads (a session save) that must see both whole: the writer never waits, a reader
    reads again while a write is under way. One writer at a time (the audio thread, or a reset
    or load that holds the analysis away from it).
*/
class PublishedBlockRanges
{
public:
    void publish (const BlockRange& processed, const BlockRange& nonSilent) noexcept;
    void read (BlockRange& processed, BlockRange& nonSilent) const noexcept;

private:
    struct Fields
    {
        std::atomic<juce::int64> first{0}, last{0};
        std::atomic<bool> empty{true};
    };

    std::atomic<std::uint32_t> m_sequence{0}; // odd while a write is under way
    Fields m_processed, m_nonSilent;
};

/**
    The processor layer that holds the measurement stores: the history series the editor draws,
    the timelines, the paged per-block values, the gating histograms and the maximum histograms.
    The analysis step writes them on the audio thread; the stores carry their own locks.

    The interface comes first among the bases so that its sub-object does not sit behind the
    processor base's large parameter tables.
*/
class ExportableProcessorBase : public ExportableProcessor<OxJuceProcessorBase>,
                                public OxJuceProcessorBase
{
public:
    static constexpr float historyEmptyValue = -100.0f;
    static constexpr float historyMinimumDb = -100.0f;
    static constexpr float historyMaximumDb = 40.0f;
    static constexpr double historyRate = 100.0;
    static constexpr juce::int64 storeCapacity = 8640512;

    /** Message thread. */
    ExportableProcessorBase (int wrapperType, const ProductIdentity& product);
    ~ExportableProcessorBase() override;

    /** Gives every store its range, rate and capacity (the run-time set-up). Message thread. */
    void completeStores();

    //==============================================================================
    // Block handler bookkeeping (audio thread, under the analysis lock).

    /** The processing states of the analysis step. */
    enum ProcessingState
    {
        stateReset = 0,
        statePreBuffer = 1,
        stateAnalyse = 2,
    };

    /** "Reset", "Pre-buffer", "Analyse"; "Unknown" for any other value. */
    static const char* processingStateName (int state);

    juce::int64 expectedTimeSamples = 0;
    juce::int64 lastSystemTimeMark = -1;
    BlockRange processedBlocks;
    BlockRange nonSilentBlocks;
    PublishedBlockRanges publishedBlockRanges; // the two above, for other threads
    PreRollBuffer preRollBuffer;
    juce::int64 bufferStartSample = 0;
    juce::int64 discontinuityBlock = 0;
    juce::int64 dialogueHoldLimit = 0;

    //==============================================================================
    // Measurement stores, indexed by block index (the dialogue and counted timelines by block
    // index / 10).

    OxHistoryValue::Ptr integratedValue;
    OxHistoryData::Ptr truePeakHistory;
    OxHistoryData::Ptr momentaryHistory;
    OxHistoryData::Ptr shortTermHistory;
    OxHistoryData::Ptr minVarianceHistory;
    OxHistoryData::Ptr maxVarianceHistory;
    RunLengthEncoding::Ptr invalidityTimeline;
    RunLengthEncoding::Ptr storedValueTimeline;
    RunLengthEncoding::Ptr dialogueTimeline;
    PagedValueStore momentarySamples;
    PagedValueStore shortTermSamples;
    PagedValueStore blockWeightedSums;
    PagedValueStore averageShortTermValues;
    PagedValueStore averageMomentaryValues;
    LoudnessHistogram momentaryIntegratedStore;
    LoudnessHistogram shortTermIntegratedStore;
    SharedValueHistogram momentaryMaxHistogram{-100.0f, 20.0f};
    SharedValueHistogram shortTermMaxHistogram{-100.0f, 20.0f};
    SharedValueHistogram truePeakMaxHistogram{-100.0f, 20.0f};

    /** Which tenth blocks have their momentary and short-term values in the integrated stores,
        so that a replay takes back exactly what was counted, whatever the gating mode was. */
    RunLengthEncoding::Ptr momentaryCountedTimeline;
    RunLengthEncoding::Ptr shortTermCountedTimeline;

    bool storedHistoryMatches = false;
    int processingState = stateReset;

    /** The five history series, in their order. */
    OxHistoryData* histories (int index) const;
    static constexpr int numHistories = 5;

    /** The five paged stores, in their order. */
    PagedValueStore& pagedStore (int index);
    static constexpr int numPagedStores = 5;
};

} // namespace lumox
