/*
 * Creates and sets up the measurement stores and passes the block ranges between threads. The
 * constructor only allocates the reference-counted stores; completeStores() then gives the
 * histories and paged stores their range, capacity and rate, reaching them through the index
 * accessors histories() and pagedStore(). PublishedBlockRanges is a sequence lock: publish() makes
 * its counter odd, stores both ranges and makes it even again, and read() repeats until it has
 * copied them under one unchanged even count.
 */
#include "processor/ExportableProcessorBase.h"

namespace lumox
{

ExportableProcessorBase::ExportableProcessorBase (int wrapperType, const ProductIdentity& product)
    : OxJuceProcessorBase (wrapperType, product), integratedValue (new OxHistoryValue()),
      truePeakHistory (new OxHistoryData (historyEmptyValue)),
      momentaryHistory (new OxHistoryData (historyEmptyValue)),
      shortTermHistory (new OxHistoryData (historyEmptyValue)),
      minVarianceHistory (new OxHistoryData (historyEmptyValue)),
      maxVarianceHistory (new OxHistoryData (historyEmptyValue)),
      invalidityTimeline (new RunLengthEncoding (false)),
      storedValueTimeline (new RunLengthEncoding (false)),
      dialogueTimeline (new RunLengthEncoding (false)),
      momentaryCountedTimeline (new RunLengthEncoding (false)),
      shortTermCountedTimeline (new RunLengthEncoding (false))
{
    preRollBuffer.prepare (2, 0);
}

ExportableProcessorBase::~ExportableProcessorBase() = default;

const char* ExportableProcessorBase::processingStateName (int state)
{
    switch (state)
    {
    case stateReset:
        return "Reset";
    case statePreBuffer:
        return "Pre-buffer";
    case stateAnalyse:
        return "Analyse";
    default:
        return "Unknown";
    }
}

// The array order defines the index. The pointer is borrowed from the member that holds the
// series, and an index outside 0 to 4 gives null.
OxHistoryData* ExportableProcessorBase::histories (int index) const
{
    OxHistoryData* const all[numHistories] = {truePeakHistory.get(), momentaryHistory.get(),
                                              shortTermHistory.get(), minVarianceHistory.get(),
                                              maxVarianceHistory.get()};
    return index >= 0 && index < numHistories ? all[index] : nullptr;
}

PagedValueStore& ExportableProcessorBase::pagedStore (int index)
{
    PagedValueStore* const all[numPagedStores] = {&momentarySamples, &shortTermSamples,
                                                  &blockWeightedSums, &averageShortTermValues,
                                                  &averageMomentaryValues};
    // A reference cannot be null, so a bad index is clamped instead: -1 gives momentarySamples and
    // 9 gives averageMomentaryValues.
    return *all[juce::jlimit (0, numPagedStores - 1, index)];
}

void PublishedBlockRanges::publish (const BlockRange& processed,
                                    const BlockRange& nonSilent) noexcept
{
    // The count turns odd before any field changes. The release fence after it ensures that a
    // reader who sees a new field value also finds the count changed. A second simultaneous writer
    // could make it even in mid-write.
    m_sequence.fetch_add (1, std::memory_order_relaxed);
    std::atomic_thread_fence (std::memory_order_release);
    for (auto [fields, range] :
         {std::pair (&m_processed, &processed), std::pair (&m_nonSilent, &nonSilent)})
    {
        fields->first.store (range->first, std::memory_order_relaxed);
        fields->last.store (range->last, std::memory_order_relaxed);
        fields->empty.store (range->empty, std::memory_order_relaxed);
    }
    // Back to even; the release order makes the fields visible to a reader that loads this count.
    m_sequence.fetch_add (1, std::memory_order_release);
}

void PublishedBlockRanges::read (BlockRange& processed, BlockRange& nonSilent) const noexcept
{
    for (;;)
    {
        const auto before = m_sequence.load (std::memory_order_acquire);
        // An odd count means a write is under way, so the reader spins without blocking the
        // writer.
        if ((before & 1) != 0)
            continue;
        for (auto [fields, range] :
             {std::pair (&m_processed, &processed), std::pair (&m_nonSilent, &nonSilent)})
        {
            range->first = fields->first.load (std::memory_order_relaxed);
            range->last = fields->last.load (std::memory_order_relaxed);
            range->empty = fields->empty.load (std::memory_order_relaxed);
        }
        // Keeps the field loads ahead of the second look at the count. A reader that started at 4
        // and now finds 5 or 6 may hold a mix of old and new fields, and copies again.
        std::atomic_thread_fence (std::memory_order_acquire);
        if (m_sequence.load (std::memory_order_relaxed) == before)
            return;
    }
}

void ExportableProcessorBase::completeStores()
{
    for (int i = 0; i < numHistories; ++i)
        histories (i)->setRange (historyMinimumDb, historyMaximumDb);
    for (int i = 0; i < numPagedStores; ++i)
    {
        auto& store = pagedStore (i);
        // The weighted sums are given 0 where the other four stores get -100; comparing addresses
        // picks that store out whatever its index.
        store.reindex (storeCapacity, &store == &blockWeightedSums ? 0.0f : historyEmptyValue);
    }
    for (int i = 0; i < numHistories; ++i)
        histories (i)->setRate (historyRate);
}

} // namespace lumox
