#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace lumox
{

class SavedFormReader;

/**
    A boolean per 64-bit block position, stored as the positions where the value changes.

    From a change point's position (inclusive) up to the next change point the timeline has that
    point's value; before the first point it has the default value. The list is kept canonical
    (strictly increasing positions, neighbours differ, the first point differs from the default),
    so equal timelines have equal lists and equal saved forms. The list grows with the number of
    transitions, not with time.

    Changes come from the audio thread, reads from the message and render threads. Every
    operation holds the read lock; changes, clear and load also hold the write lock, taken after
    it. Operations of other threads hold the locks only for constant work or one plain copy of
    the list, never while they allocate, parse or serialise.
*/
class RunLengthEncoding : public juce::ReferenceCountedObject
{
public:
    using Ptr = juce::ReferenceCountedObjectPtr<RunLengthEncoding>;

    struct ChangePoint
    {
        juce::int64 position = 0;
        bool value = false;

        bool operator== (const ChangePoint& other) const
        {
            return position == other.position && value == other.value;
        }
        bool operator!= (const ChangePoint& other) const { return !(*this == other); }
    };

    static constexpr juce::int32 savedVersion = 1;
    /** Bytes of one point in the saved form. */
    static constexpr size_t savedPointSize = 9;
    /** Points the list can take before it has to grow; kept free after construction and load. */
    static constexpr size_t initialSpareCapacity = 256;

    /** An empty timeline whose every position has the default value. Any thread. */
    explicit RunLengthEncoding (bool defaultValue);
    ~RunLengthEncoding() override;

    /** Afterwards the value at the position is the given one; every other position keeps its
        value. Allocates only when the list outgrows its reserved storage. Audio thread. */
    void setAt (juce::int64 position, bool value);

    /** Afterwards every position of [from, to], both ends included, has the value; the others
        keep theirs. A range with from > to changes nothing. Audio thread. */
    void setRange (juce::int64 from, juce::int64 to, bool value);

    /** The value at the position. Any thread. */
    bool valueAt (juce::int64 position) const;

    /** Removes every change point and keeps the storage, so it does not free. Any thread. */
    void clear();

    /** The value of every position before the first change point. Any thread. */
    bool getDefaultValue() const { return m_defaultValue; }

    /** Number of change points. Any thread. */
    int getNumChangePoints() const;

    /** A copy of the change points in ascending order. Message or render thread. */
    std::vector<ChangePoint> getChangePoints() const;

    /** Makes sure at least numPoints more points fit without the audio thread allocating;
        the owner calls it from time to time. Message thread. */
    void reserveSpare (size_t numPoints);

    /** Appends the saved form: version 1, the point count, then per point its 64-bit position
        and a value byte, all little-endian. Any thread but the audio thread (hosts save on
        their own threads while they play). */
    void save (juce::MemoryBlock& block) const;

    /** Replaces the list with a saved form read at the position. The form must have version 1,
        a point count that the rest of the block holds, strictly increasing positions and value
        bytes of 0 or 1; anything else returns false and leaves the timeline and the position
        untouched. On success the list is normalised against this timeline's default and the
        position advances past the form. Any thread but the audio thread. */
    bool load (const juce::MemoryBlock& block, juce::uint64& position);

private:
    using Points = std::vector<ChangePoint>;

    /** Copies the list into the target, growing the target outside the locks. */
    void copyPoints (Points& target) const;
    /** Index of the first point with a position above the given one. */
    size_t upperBound (juce::int64 position) const;
    /** Value at the position from the list, without locking. */
    bool valueAtUnlocked (juce::int64 position) const;
    /** Drops points that repeat the value before them (the default for the first point). */
    static void normalise (Points& points, bool defaultValue);
    /** Reads a saved form whole into the points; false when it is cut short or broken. */
    static bool parse (SavedFormReader& reader, Points& points);

    const bool m_defaultValue;
    Points m_points;
    juce::CriticalSection m_writeLock;
    juce::CriticalSection m_readLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RunLengthEncoding)
};

} // namespace lumox
