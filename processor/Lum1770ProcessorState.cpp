// The meter processor's session state block: every measurement store in one binary block that
// travels with host sessions and, through a process-wide clipboard, between instances.

#include "processor/Lum1770Processor.h"

#include "engine/SavedForm.h"

namespace lumox
{

namespace
{
constexpr juce::int32 stateVersion = 11;
constexpr int numStateParts = 20; // parts 2 to 21 of the block
constexpr int blocksPerStep = 10;

juce::MemoryBlock& storedHistoryBlock()
{
    static juce::MemoryBlock block;
    return block;
}

/** The part of a range that the stores can hold: a timeline that ran past their capacity
    ("Time Code" beyond a day) keeps its session loadable. */
BlockRange insideStores (const BlockRange& range)
{
    constexpr juce::int64 lastSlot = ExportableProcessorBase::storeCapacity - 1;
    if (range.empty || range.last < 0 || range.first > lastSlot)
        return {};
    return {juce::jmax ((juce::int64)0, range.first), juce::jmin (lastSlot, range.last), false};
}

void appendRange (juce::MemoryBlock& block, const BlockRange& stored)
{
    const BlockRange range = insideStores (stored);
    juce::MemoryOutputStream out (block, true);
    const juce::uint8 empty = range.empty ? 1 : 0;
    appendBytes (out, &empty, 1);
    appendInt64 (out, range.first);
    appendInt64 (out, range.last);
}

bool readRange (const juce::MemoryBlock& block, juce::uint64& position, BlockRange& range)
{
    SavedFormReader reader (block, position);
    juce::uint8 empty = 0;
    BlockRange read;
    if (!reader.readBytes (&empty, 1) || empty > 1 || !reader.readInt64 (read.first) ||
        !reader.readInt64 (read.last))
        return false;
    // Only a range the processor saves itself: later steps count over it block by block and
    // add to its ends, which a crafted one would make overflow or run for ever.
    read.empty = empty != 0;
    if (read.empty)
        read = {};
    else if (read.first < 0 || read.first > read.last ||
             read.last >= ExportableProcessorBase::storeCapacity)
        return false;
    range = read;
    position = reader.getPosition();
    return true;
}
} // namespace

/** The stores of the block in their order, as loaders of either the live stores or scratch
    stores of the same kinds (to check a whole block before anything changes). */
class Lum1770Processor::StateParts
{
public:
    explicit StateParts (Lum1770Processor& processor) : m_p (processor)
    {
        m_scratchPaged.reindex (storeCapacity, historyEmptyValue);
    }

    bool load (int part, const juce::MemoryBlock& block, juce::uint64& position, bool live)
    {
        auto& p = m_p;
        switch (part)
        {
        case 0:
            return (live ? *p.dialogueTimeline : m_scratchTimeline).load (block, position);
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
            if (live)
                return p.histories (part - 1)->load (block, position);
            return m_scratchHistory.load (block, position) &&
                   isOwnForm (m_scratchHistory, *p.histories (part - 1));
        case 6:
            return (live ? *p.invalidityTimeline : m_scratchTimeline).load (block, position);
        case 7:
            return (live ? *p.storedValueTimeline : m_scratchTimeline).load (block, position);
        case 8:
        case 9:
        case 10:
        case 11:
        case 12:
            return paged (part - 8, block, position, live);
        case 13:
            return (live ? p.momentaryIntegratedStore : m_scratchLoudness).load (block, position);
        case 14:
            return (live ? p.shortTermIntegratedStore : m_scratchLoudness).load (block, position);
        case 15:
            return readRange (block, position, live ? p.processedBlocks : m_scratchRange);
        case 16:
            return readRange (block, position, live ? p.nonSilentBlocks : m_scratchRange);
        case 17:
            return (live ? p.shortTermMaxHistogram : m_scratchMaxima).load (block, position);
        case 18:
            return (live ? p.momentaryMaxHistogram : m_scratchMaxima).load (block, position);
        case 19:
            return (live ? p.truePeakMaxHistogram : m_scratchMaxima).load (block, position);
        default:
            return false;
        }
    }

private:
    /** A history saved by this processor has its rate and range: another rate would shift the
        graph's time axis (rate 0 would never record again), another range its values. */
    static bool isOwnForm (const OxHistoryData& loaded, const OxHistoryData& own)
    {
        return loaded.getRate() == own.getRate() && loaded.getMinimum() == own.getMinimum() &&
               loaded.getScale() == own.getScale();
    }

    bool paged (int index, const juce::MemoryBlock& block, juce::uint64& position, bool live)
    {
        auto& store = m_p.pagedStore (index);
        if (live)
            return store.load (block, position);
        // The scratch store takes the empty value of the store it stands for.
        if (m_scratchPaged.getEmptyValue() != store.getEmptyValue())
            m_scratchPaged.reindex (storeCapacity, store.getEmptyValue());
        return m_scratchPaged.load (block, position);
    }

    Lum1770Processor& m_p;
    RunLengthEncoding m_scratchTimeline{false};
    OxHistoryData m_scratchHistory{historyEmptyValue};
    PagedValueStore m_scratchPaged;
    LoudnessHistogram m_scratchLoudness;
    BlockRange m_scratchRange;
    SharedValueHistogram m_scratchMaxima{-100.0f, 20.0f};
};

void Lum1770Processor::getStateInformation (juce::MemoryBlock& dest)
{
    {
        juce::MemoryOutputStream out (dest, true);
        appendInt32 (out, stateVersion);
    }
    dialogueTimeline->save (dest);
    for (int i = 0; i < numHistories; ++i)
        histories (i)->save (dest);
    invalidityTimeline->save (dest);
    storedValueTimeline->save (dest);
    for (int i = 0; i < numPagedStores; ++i)
        pagedStore (i).save (dest);
    momentaryIntegratedStore.save (dest);
    shortTermIntegratedStore.save (dest);
    // One copy of both ranges: the audio thread widens them meanwhile.
    BlockRange processed, nonSilent;
    publishedBlockRanges.read (processed, nonSilent);
    appendRange (dest, processed);
    appendRange (dest, nonSilent);
    shortTermMaxHistogram.save (dest);
    momentaryMaxHistogram.save (dest);
    truePeakMaxHistogram.save (dest);
}

void Lum1770Processor::setStateInformation (const void* data, int sizeInBytes)
{
    m_lastStateTaken = loadState (data, sizeInBytes);
}

bool Lum1770Processor::loadState (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 4)
        return false;
    const juce::MemoryBlock block (data, (size_t)sizeInBytes);
    SavedFormReader header (block, 0);
    juce::int32 version = 0;
    if (!header.readInt32 (version) || version != stateVersion)
        return false; // another version: ignored

    bool applying = false;
    try
    {
        // Everything is checked on scratch stores first, so a damaged block changes nothing.
        StateParts parts (*this);
        juce::uint64 starts[numStateParts];
        juce::uint64 position = header.getPosition();
        for (int part = 0; part < numStateParts; ++part)
        {
            starts[part] = position;
            if (!parts.load (part, block, position, false))
            {
                juce::Logger::writeToLog ("Session state not loaded: part " +
                                          juce::String (part + 2) + " of the block is damaged");
                return false;
            }
        }
        // Taken whole while no block is analysed (blocks meanwhile pass through unmeasured).
        const juce::ScopedLock lock (m_analysisLock);
        applying = true;
        for (int part = 0; part < numStateParts; ++part)
        {
            position = starts[part];
            if (!parts.load (part, block, position, true))
                return abandonLoad ("part " + juce::String (part + 2) + " could not be applied");
        }
        rebuildCountedTimelines();
        publishedBlockRanges.publish (processedBlocks, nonSilentBlocks);
        // The session is the measurement now, also across a preparation before its next audio.
        newRunPending = false;
        sessionJustLoaded = true;
    }
    catch (const std::bad_alloc&)
    {
        if (applying)
            return abandonLoad ("out of memory");
        juce::Logger::writeToLog ("Session state not loaded: out of memory");
        return false;
    }
    return true;
}

bool Lum1770Processor::abandonLoad (const juce::String& reason)
{
    // Stores may already hold part of the new session: start afresh rather than mix the two.
    juce::Logger::writeToLog ("Session state not loaded: " + reason);
    globalResetRequested = true;
    resetRequested = true;
    return false;
}

void Lum1770Processor::rebuildCountedTimelines()
{
    // A loaded session does not say which values its integrated stores counted; take them as
    // the counting rules of the current gating would have.
    momentaryCountedTimeline->clear();
    shortTermCountedTimeline->clear();
    if (processedBlocks.empty)
        return;
    const bool dialogue = getEngine().isDialogueGating();
    const bool gated = getEngine().isGatingOn();
    // The load keeps the range inside the stores, so none of this can overflow.
    const juce::int64 first = processedBlocks.first;
    const juce::int64 last = processedBlocks.last;
    const int warmUp = shortTermWarmUpBlocks();
    const bool spans = last - first + 1 >= warmUp;
    // Every tenth block from the first processed one on, that one included; block 0 never counts.
    const juce::int64 firstStep = juce::jmax ((juce::int64)1, first) + blocksPerStep - 1;
    for (juce::int64 b = firstStep - firstStep % blocksPerStep; b <= last; b += blocksPerStep)
    {
        const juce::int64 step = b / blocksPerStep;
        if (!storedValueTimeline->valueAt (b) || (dialogue && !dialogueTimeline->valueAt (step)))
            continue;
        if (dialogue || !gated || averageMomentaryValues.get (b) > -70.0f)
            momentaryCountedTimeline->setAt (step, true);
        if (spans && b > first + warmUp)
            shortTermCountedTimeline->setAt (step, true);
    }
}

//==============================================================================
void Lum1770Processor::saveCurrentHistory()
{
    auto& block = storedHistoryBlock();
    block.reset();
    getStateInformation (block);
}

bool Lum1770Processor::loadCurrentHistory()
{
    const auto& block = storedHistoryBlock();
    return loadState (block.getData(), (int)block.getSize());
}

void Lum1770Processor::clearStoredHistory()
{
    storedHistoryBlock().reset();
}

bool Lum1770Processor::hasStoredHistory()
{
    return !storedHistoryBlock().isEmpty();
}

bool Lum1770Processor::hasHistoryData()
{
    for (int i = 0; i < numHistories; ++i)
        if (histories (i)->getLastWritten() >= histories (i)->getFirstWritten())
            return true;
    return invalidityTimeline->getNumChangePoints() >= 2;
}

} // namespace lumox
