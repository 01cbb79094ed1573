#include "processor/ExportableProcessorBase.h"

namespace lumox
{

ExportableProcessorBase::ExportableProcessorBase (int wrapperType, const ProductIdentity& product)
    : OxJuceProcessorBase (wrapperType, product), preRollBuffer (2, 0),
      latestValue (new OxHistoryValue()), truePeakHistory (new OxHistoryData (historyEmptyValue)),
      momentaryHistory (new OxHistoryData (historyEmptyValue)),
      shortTermHistory (new OxHistoryData (historyEmptyValue)),
      minimumVarianceHistory (new OxHistoryData (historyEmptyValue)),
      maximumVarianceHistory (new OxHistoryData (historyEmptyValue)),
      invalidityTimeline (new RunLengthEncoding (false)),
      storedValueTimeline (new RunLengthEncoding (false)),
      dialogueTimeline (new RunLengthEncoding (false))
{
}

ExportableProcessorBase::~ExportableProcessorBase() = default;

OxHistoryData* ExportableProcessorBase::histories (int index) const
{
    OxHistoryData* const all[numHistories] = {truePeakHistory.get(), momentaryHistory.get(),
                                              shortTermHistory.get(), minimumVarianceHistory.get(),
                                              maximumVarianceHistory.get()};
    return index >= 0 && index < numHistories ? all[index] : nullptr;
}

PagedValueStore& ExportableProcessorBase::pagedStore (int index)
{
    PagedValueStore* const all[numPagedStores] = {&momentarySamples, &shortTermSamples,
                                                  &blockWeightedSums, &averageShortTerm,
                                                  &averageMomentary};
    return *all[juce::jlimit (0, numPagedStores - 1, index)];
}

void ExportableProcessorBase::completeStores()
{
    for (int i = 0; i < numHistories; ++i)
        histories (i)->setRange (historyMinimumDb, historyMaximumDb);
    for (int i = 0; i < numPagedStores; ++i)
    {
        auto& store = pagedStore (i);
        store.reindex (storeCapacity, &store == &blockWeightedSums ? 0.0f : historyEmptyValue);
    }
    for (int i = 0; i < numHistories; ++i)
        histories (i)->setRate (historyRate);
}

} // namespace lumox
