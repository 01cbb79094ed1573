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
