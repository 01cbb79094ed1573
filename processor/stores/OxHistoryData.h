#pragma once

#include "processor/stores/HistoryChunkStore.h"
#include "processor/stores/HistoryObserverList.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace lumox
{

/**
    A measurement time series for a whole day: one value per index (100 per second for the
    processor's histories), stored as 16-bit codes between a minimum and a maximum in chunks of
    2048 codes that exist only where something was written.

    Codes: encode (v) = trunc ((v - minimum) * scale) clamped to 0..65535 (NaN gives 0), with
    scale = 65535 / (maximum - minimum); decode (c) = c * step + minimum with step =
    (maximum - minimum) / 65535, or 0 while no range is set (scale 0).

    The audio thread writes values; the render thread and the graphs' update thread read and
    resample; the message thread saves, loads, clears and copies. Observers are told of every
    change on the thread that made it; adding and removing them is safe while the audio thread
    notifies, and never makes it wait. The store is shared by counted references between the
    processor and the graphs.
*/
class OxHistoryData : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<OxHistoryData>;
    using Code = HistoryChunkStore::Code;

    /**
        Told of changes to a history store, on the thread of the change. Callbacks must be
        quick (a graph only records the dirty range); an observer may remove itself, or others,
        from inside a callback.
    */
    class Observer
    {
    public:
        virtual ~Observer() = default;
        /** Values in [first, first + count) were stored. Thread of the change (mostly audio). */
        virtual void historyDataChanged (OxHistoryData* data, juce::int64 first,
                                         juce::int64 count) = 0;
        /** The store is being destroyed; it must not be used afterwards. Thread that released
            the last reference. */
        virtual void historyDataDestroyed (OxHistoryData* data) = 0;
        /** The range changed (setRange or load). Thread of the change. */
        virtual void historyRangeChanged (OxHistoryData* data) = 0;
        /** The rate, and with it the capacity, changed; every value was dropped. Thread of the
            change. */
        virtual void historyRateChanged (OxHistoryData* data) = 0;
        /** The store was emptied. Thread of the change (audio thread for served resets). */
        virtual void historyDataCleared (OxHistoryData* data) = 0;
    };

    /** Resampling modes of copyFrom and resampleFrom. */
    enum ResampleMode
    {
        maximumMode = 2, /**< the largest code of each destination point's source span */
        minimumMode = 3  /**< the smallest code of each destination point's source span */
    };

    static constexpr juce::int32 savedVersion = 4;
    /** Bytes of the saved form without chunks. */
    static constexpr size_t savedHeaderSize = 24 + HistoryChunkStore::savedHeaderSize;
    /** Highest rate accepted, in points per second; enough for a one-second graph span on a
        very wide screen, and it bounds the index that a saved form can ask for. */
    static constexpr double maxRate = 20000.0;
    static constexpr double secondsPerDay = 86400.0;
    /** Observers a store can hold at once. */
    static constexpr int maxObservers = HistoryObserverList<Observer>::capacity;

    /** A store without rate or range whose unwritten positions read as `emptyValue` once a
        range is set. Any thread. */
    explicit OxHistoryData (float emptyValue);
    /** Tells every observer historyDataDestroyed, then drops every chunk. Thread that releases
        the last reference. */
    ~OxHistoryData() override;

    /** Sets the values of code 0 and code 65535; codes already stored keep their numbers and
        the empty code stays. Notifies historyRangeChanged. A range that is not finite or not
        increasing is ignored. Message thread. */
    void setRange (float minimum, float maximum);

    /** Sets the rate and the capacity, one day of points (trunc (rate * 86400)) rounded up to
        whole chunks, 8,640,512 at 100 per second; drops every value and keeps the empty code.
        Notifies historyRateChanged. Returns false, changing nothing, for a rate that is not
        finite or lies outside 0..maxRate. Message or render thread. */
    bool setRate (double pointsPerSecond);

    /** Drops every value; unwritten positions read as `value` from now on. Notifies
        historyDataCleared. Does not allocate. Any thread (audio thread for served resets). */
    void clear (float value);

    /** Stores encode (value) at the index and notifies historyDataChanged (index, 1); an index
        outside 0..capacity - 1 is ignored without notification. A write into a new chunk takes
        a spare chunk, see reserveSpareChunks. Audio thread. */
    void setValue (juce::int64 index, float value);

    /** The decoded value at the index; the empty value's decode where nothing was written or
        outside the capacity. Any thread. */
    float getValue (juce::int64 index) const;

    /** The stored code at the index, or the empty code. Any thread. */
    Code getCode (juce::int64 index) const;

    /** The lowest and highest code of an index range. */
    struct CodeExtremes
    {
        Code lowest;
        Code highest;
    };

    /** The lowest and highest stored code over [first, end), unwritten positions and those
        outside the capacity counting as the empty code; both the empty code for an empty range.
        Reads a chunk at a time, so a long range takes the store's lock once per 2048 codes.
        Any thread. */
    CodeExtremes getCodeExtremes (juce::int64 first, juce::int64 end) const;

    /** getValue (timeToIndex (seconds)). Any thread. */
    float getValueAtTime (double seconds) const;

    /** index / rate; 0 while the rate is 0. Any thread. */
    double indexToTime (juce::int64 index) const;

    /** trunc (rate * seconds + 0.5), limited to the 64-bit range; 0 while the rate is 0 or for
        NaN. Any thread. */
    juce::int64 timeToIndex (double seconds) const;

    /** The code that setValue stores for the value under the current range. Any thread. */
    Code encode (float value) const;

    /** The value of a code under the current range. Any thread. */
    float decode (Code code) const;

    /** Adds an observer once, after the others; observers are called the most recently added
        first. False for null or when maxObservers are already there. Message thread. */
    bool addObserver (Observer* observer);

    /** Removes an observer. Once this returns, the observer is never called again; it waits
        for a call running on another thread, never for one of its own. Message thread, or from
        inside a callback. */
    void removeObserver (Observer* observer);

    /** Becomes a copy of the source's whole written range at the given rate: takes the rate,
        the source's range and empty value, then resamples. Nothing happens when the source has
        no rate, is this store, or the rate is not accepted. Render or update thread. */
    void copyFrom (const OxHistoryData& source, double pointsPerSecond, int mode);

    /** As copyFrom, but resamples only the source's [first, first + count) (nothing for count
        <= 0), so that a view of a long history copies only what it shows. Render or update
        thread. */
    void copyFrom (const OxHistoryData& source, double pointsPerSecond, int mode, juce::int64 first,
                   juce::int64 count);

    /** Stores the source's codes of [first, first + count) at this store's rate: where this
        rate is lower, each destination point whose span meets the range takes the largest
        (maximumMode) or smallest (minimumMode) code of its span up to the source's written end;
        where it is higher, each source code fills its destination points; at equal rates codes
        are copied. Both stores must share one range. Then notifies historyDataChanged over the
        destination points. Nothing happens for count <= 0, another mode, a rate of 0 on either
        side, or the store itself as source. Render or update thread. */
    void resampleFrom (const OxHistoryData& source, juce::int64 first, juce::int64 count, int mode);

    /** Appends the saved form (little-endian): version 4, rate, empty value, minimum, scale,
        then the chunk store's form. Chunks holding only the empty code are dropped instead of
        saved. The audio thread may keep writing: the chunks are copied one at a time. Message
        thread. */
    void save (juce::MemoryBlock& block);

    /** Replaces the content with a saved form read at the position. The form is checked whole
        before anything changes: a version other than 4, a rate outside 0..maxRate, a value or
        scale that is not finite, a range whose step is not finite, a slot count other than the
        rate's capacity, or a malformed chunk part return false and leave the store and the
        position untouched. On success the position advances past the form and observers are
        told historyDataCleared, historyRateChanged, historyRangeChanged and
        historyDataChanged (first, last - first + 1, or 0 when nothing is written). Message
        thread. */
    bool load (const juce::MemoryBlock& block, juce::uint64& position);

    /** Refills the spare chunks that writes into new chunks take, and frees what clear
        dropped, so that setValue does not allocate. setRate, load and save call it; the owner
        calls it from time to time as well (its timer). Message thread. */
    void reserveSpareChunks();

    /** Points per second. Any thread. */
    double getRate() const { return m_rate.load(); }
    /** Value of unwritten positions. Any thread. */
    float getEmptyValue() const { return m_emptyValue.load(); }
    /** Code of unwritten positions. Any thread. */
    Code getEmptyCode() const { return m_store.getEmptyCode(); }
    /** Value of code 0. Any thread. */
    float getMinimum() const { return m_minimum.load(); }
    /** Codes per unit of value; 0 while no range is set. Any thread. */
    float getScale() const { return m_scale.load(); }
    /** Value per code. Any thread. */
    float getStep() const { return m_step.load(); }
    /** Number of points the store has room for. Any thread. */
    juce::int64 getCapacity() const { return m_store.getCapacity(); }
    /** Lowest index written; above getLastWritten when nothing is written. Any thread. */
    juce::int64 getFirstWritten() const { return m_store.getFirstWritten(); }
    /** Highest index written. Any thread. */
    juce::int64 getLastWritten() const { return m_store.getLastWritten(); }
    /** Chunks allocated for written ranges. Any thread. */
    int getNumChunks() const { return m_store.getNumChunks(); }
    /** Spare chunks ready for writes into new ranges. Any thread. */
    int getNumSpareChunks() const { return m_store.getNumSpareChunks(); }

private:
    /** Capacity of a day at the rate, in whole chunks. */
    static juce::int64 capacityForRate (double pointsPerSecond);
    static bool isAcceptedRate (double pointsPerSecond);
    /** Step of a range given by its minimum and scale, as setRange computes it; NaN when the
        scale gives no finite maximum. */
    static float stepForScale (float minimum, float scale);

    void applyRange (float minimum, float scale, float step);
    /** Drops every value; unwritten positions get the value and the code given. */
    void clearTo (float value, Code code);
    /** One resampling: the source range [begin, end) and both rates, taken once. */
    struct Resampling
    {
        juce::int64 begin;
        juce::int64 end;
        double sourceRate;
        double rate;
        int mode;
    };

    void reduceFrom (const OxHistoryData& source, const Resampling& r);
    void expandFrom (const OxHistoryData& source, const Resampling& r);
    /** Destination point whose source span holds the source index (this rate the lower). */
    static juce::int64 pointHolding (juce::int64 sourceIndex, const Resampling& r);
    /** trunc (rate * seconds + 0.5) limited to the 64-bit range; 0 for rate 0 or NaN. */
    static juce::int64 indexAtTime (double rate, double seconds);
    /** The index at fromRate moved to toRate: indexAtTime (toRate, index / fromRate). */
    static juce::int64 mapIndex (juce::int64 index, double fromRate, double toRate);
    void notifyChanged (juce::int64 first, juce::int64 count);

    std::atomic<double> m_rate{0.0};
    std::atomic<float> m_emptyValue;
    std::atomic<float> m_minimum{0.0f};
    std::atomic<float> m_scale{0.0f};
    std::atomic<float> m_step{0.0f};
    HistoryObserverList<Observer> m_observers;
    HistoryChunkStore m_store;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxHistoryData)
};

} // namespace lumox
