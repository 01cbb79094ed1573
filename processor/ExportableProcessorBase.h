#pragma once

#include "engine/LoudnessHistogram.h"
#include "engine/ValueHistogram.h"
#include "processor/ExportableProcessor.h"
#include "processor/base/OxJuceProcessorBase.h"
#include "processor/stores/OxHistoryData.h"
#include "processor/stores/OxHistoryValue.h"
#include "processor/stores/PagedValueStore.h"
#include "processor/stores/RunLengthEncoding.h"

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
    juce::int64 nextExpectedBlockTime = 0;
    juce::int64 lastTimeMark = -1;
    BlockRange processedBlocks;
    BlockRange nonSilentBlocks;
    juce::AudioSampleBuffer preRollBuffer;
    juce::int64 bufferStartPosition = 0;
    juce::int64 discontinuityBlock = 0;
    juce::int64 dialogueLimitBlock = 0;

    OxHistoryValue::Ptr latestValue;
    OxHistoryData::Ptr truePeakHistory;
    OxHistoryData::Ptr momentaryHistory;
    OxHistoryData::Ptr shortTermHistory;
    OxHistoryData::Ptr minimumVarianceHistory;
    OxHistoryData::Ptr maximumVarianceHistory;
    RunLengthEncoding::Ptr invalidityTimeline;
    RunLengthEncoding::Ptr storedValueTimeline;
    RunLengthEncoding::Ptr dialogueTimeline;
    PagedValueStore momentarySamples;
    PagedValueStore shortTermSamples;
    PagedValueStore blockWeightedSums;
    PagedValueStore averageShortTerm;
    PagedValueStore averageMomentary;
    LoudnessHistogram momentaryHistogram;
    LoudnessHistogram shortTermHistogram;
    ValueHistogram momentaryMaximum{-100.0f, 20.0f};
    ValueHistogram shortTermMaximum{-100.0f, 20.0f};
    ValueHistogram truePeakMaximum{-100.0f, 20.0f};
    bool blockFlag = false;
    int analysisState = 0;

    /** The five history series, in their order. */
    OxHistoryData* histories (int index) const;
    static constexpr int numHistories = 5;

    /** The five paged stores, in their order. */
    PagedValueStore& pagedStore (int index);
    static constexpr int numPagedStores = 5;
};

} // namespace lumox
