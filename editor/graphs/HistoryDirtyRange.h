#pragma once

#include <juce_core/juce_core.h>

namespace lumox
{

/**
    The index range of a history store that changed since a view last took it: widened by the
    store's observer callback on the audio thread, taken whole by the view's frame. Both hold the
    spin lock for a few comparisons only, so neither waits behind the other's work.
*/
class HistoryDirtyRange
{
public:
    /** A half-open index range. */
    struct Range
    {
        juce::int64 first = 0;
        juce::int64 end = 0;

        bool isEmpty() const { return end <= first; }
        juce::int64 length() const { return isEmpty() ? 0 : end - first; }
    };

    /** Widens the range to cover [first, first + count); nothing for count <= 0. Any thread
        (the audio thread's observer callbacks). */
    void widen (juce::int64 first, juce::int64 count);

    /** The range, which becomes empty; an empty range when nothing changed. Render thread. */
    Range take();

    /** The range as it is, left as it is. Any thread. */
    Range peek() const;

private:
    mutable juce::SpinLock m_lock;
    bool m_set = false;
    Range m_range;
};

} // namespace lumox
