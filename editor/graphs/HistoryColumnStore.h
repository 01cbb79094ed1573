#pragma once

#include "editor/graphs/HistoryDirtyRange.h"
#include "processor/stores/OxHistoryData.h"

#include <atomic>

namespace lumox
{

/**
    One series of a history view resampled to one point per pixel column: an OxHistoryData at
    the column rate (pixels per second), filled from its source only by OxHistoryData::copyFrom
    and OxHistoryData::resampleFrom, in the largest (maximumMode) or smallest (minimumMode) code
    of each column.

    The columns are filled over a contiguous range of source indices that grows towards what the
    view shows, then, where the column rate is below the source rate (the store is then what the
    overview strip reads, see OxHistoryGraph::getDisplayStore), towards the source's whole written
    range. Above the source rate only the shown stretch and a few spans around it are held, so a
    one-second span never copies a whole day. Each frame grows the range in pieces while its
    Budget lasts; changes inside the range arrive as dirty ranges.

    The frame (render thread) owns the fill; getStore may run on any thread beside it.
*/
class HistoryColumnStore
{
public:
    /** How much fill work a frame does: pieces until the time runs out, at least one. */
    class Budget
    {
    public:
        /** Milliseconds from now. Render thread. */
        explicit Budget (double milliseconds);

        /** True when another piece may run. */
        bool take();

    private:
        double m_deadline;
        int m_pieces = 0;
    };

    using Range = HistoryDirtyRange::Range;

    /** Source indices resampled by one piece at least (more where a column spans more). */
    static constexpr juce::int64 pieceLength = juce::int64{1} << 16;
    /** Above the source rate, the held stretch is at most this many shown stretches long
        (shown stretches counted at least minHeldStretch source indices long). */
    static constexpr juce::int64 maxHeldStretches = 8;
    static constexpr juce::int64 minHeldStretch = 1024;

    /** mode: OxHistoryData::maximumMode or minimumMode. Any thread. */
    explicit HistoryColumnStore (int mode) : m_mode (mode) {}

    /** The column store; null before the first fill and after drop. Any thread. */
    OxHistoryData::Ptr getStore() const;

    /** Empties the column store and forgets it; the next prepare starts afresh. Render
        thread. */
    void drop();

    /** The first step of a frame: (re)starts the columns at the rate when they have another one,
        drops them when the source holds nothing, and resamples the dirty range where it lies in
        the filled range. `shown` is the source index range the frame draws. Render thread. */
    void prepare (const OxHistoryData& source, double columnRate, Range dirty, Range shown);

    /** Fills what the frame draws, then, below the source rate, the rest of the written range,
        while the budget lasts. Render thread. */
    void fillShown (const OxHistoryData& source, Budget& budget);
    void fillRest (const OxHistoryData& source, Budget& budget);

    /** True when the columns hold everything prepare asked for. Any thread. */
    bool isComplete() const { return m_complete.load(); }

    /** The source index range the columns hold. Render thread. */
    Range getFilledRange() const { return m_filled; }

private:
    static Range intersect (Range a, Range b);
    static Range writtenRange (const OxHistoryData& source);

    void restart (const OxHistoryData& source, double columnRate, juce::int64 at);
    void setStore (OxHistoryData::Ptr store);
    void applyDirty (const OxHistoryData& source, Range dirty);
    /** Grows the filled range towards the target, piece by piece. */
    void growTowards (const OxHistoryData& source, Range target, Budget& budget);
    juce::int64 pieceFor (const OxHistoryData& source) const;
    void updateComplete (const OxHistoryData& source);

    const int m_mode;
    mutable juce::SpinLock m_storeLock;
    OxHistoryData::Ptr m_store;
    Range m_filled;
    Range m_shown;
    bool m_reducing = false;
    std::atomic<bool> m_complete{true};

    JUCE_DECLARE_NON_COPYABLE (HistoryColumnStore)
};

} // namespace lumox
