/*
 * Keeps a boolean timeline as a sorted list of change points and edits it in place. setAt is a
 * one-position setRange, which works out the at most two points the edited stretch needs and
 * splices them over the old ones. Lookups go through upperBound, a binary search. save, load and
 * reserveSpare do their larger allocations on a local vector and hold the locks just to copy or
 * swap the list.
 */
#include "processor/stores/RunLengthEncoding.h"

#include "engine/SavedForm.h"

#include <algorithm>
#include <limits>

namespace lumox
{

namespace
{
constexpr juce::int64 lowestPosition = std::numeric_limits<juce::int64>::min();
constexpr juce::int64 highestPosition = std::numeric_limits<juce::int64>::max();
} // namespace

RunLengthEncoding::RunLengthEncoding (bool defaultValue) : m_defaultValue (defaultValue)
{
    m_points.reserve (initialSpareCapacity);
}

RunLengthEncoding::~RunLengthEncoding() = default;

void RunLengthEncoding::setAt (juce::int64 position, bool value)
{
    setRange (position, position, value);
}

void RunLengthEncoding::setRange (juce::int64 from, juce::int64 to, bool value)
{
    if (from > to)
        return;

    const juce::ScopedLock readLock (m_readLock);
    const juce::ScopedLock writeLock (m_writeLock);

    // The canonical list for the new content differs from the old one only between `from` and
    // the position after the range: there it needs a point at `from` when the value before the
    // range differs, and one at to + 1 when the old value there differs from the new one.
    const bool hasEnd = to < highestPosition;
    // At the ends of the 64-bit range, from - 1 and to + 1 would overflow, so neither is computed
    // there. The default stands in for the value to the left, and a range reaching highestPosition
    // takes `value` as its own successor, so no closing point is added.
    const bool before = from == lowestPosition ? m_defaultValue : valueAtUnlocked (from - 1);
    const bool after = hasEnd ? valueAtUnlocked (to + 1) : value;

    // With points (10, true), (20, false) and default false, setting [15, 30] to true gives before
    // = true and after = false, so the one replacement is (31, false). It overwrites (20, false),
    // leaving (10, true), (31, false). Setting just 15 to false instead needs both points, (15,
    // false) and (16, true).
    ChangePoint replacement[2];
    size_t count = 0;
    if (value != before)
        replacement[count++] = {from, value};
    if (after != value)
        replacement[count++] = {to + 1, after};

    const auto first = std::lower_bound (m_points.begin(), m_points.end(), from,
                                         [] (const ChangePoint& point, juce::int64 p)
                                         { return point.position < p; });
    // A point exactly at to + 1 belongs to the replaced stretch, because `after` already carries
    // its value: it is either written again or dropped as redundant.
    const auto last = m_points.begin() + (std::ptrdiff_t)upperBound (hasEnd ? to + 1 : to);
    const size_t existing = (size_t)(last - first);

    if (existing == count && std::equal (first, last, replacement))
        return;

    // Points that have an old slot are overwritten in place, so only the difference in count
    // shifts the tail of the list. Nothing has reallocated up to here, hence the iterators still
    // hold.
    const auto kept = std::copy (replacement, replacement + std::min (existing, count), first);
    if (existing > count)
        m_points.erase (kept, last);
    else
        m_points.insert (kept, replacement + existing, replacement + count);
}

bool RunLengthEncoding::valueAt (juce::int64 position) const
{
    const juce::ScopedLock readLock (m_readLock);
    return valueAtUnlocked (position);
}

void RunLengthEncoding::clear()
{
    const juce::ScopedLock readLock (m_readLock);
    const juce::ScopedLock writeLock (m_writeLock);
    m_points.clear();
}

int RunLengthEncoding::getNumChangePoints() const
{
    const juce::ScopedLock readLock (m_readLock);
    return (int)m_points.size();
}

std::vector<RunLengthEncoding::ChangePoint> RunLengthEncoding::getChangePoints() const
{
    Points copy;
    copyPoints (copy);
    return copy;
}

void RunLengthEncoding::reserveSpare (size_t numPoints)
{
    Points larger;
    // With 100 points in a capacity of 256 and numPoints = 200, the 156 free slots are too few:
    // wanted is 300, room for 500 is reserved, and the next pass copies and swaps. The surplus
    // lets the list gain up to 200 points between the passes without another round.
    for (;;)
    {
        size_t wanted = 0;
        {
            const juce::ScopedLock readLock (m_readLock);
            const juce::ScopedLock writeLock (m_writeLock);
            if (m_points.capacity() - m_points.size() >= numPoints)
                return;
            wanted = m_points.size() + numPoints;
            if (larger.capacity() >= wanted)
            {
                larger.assign (m_points.begin(), m_points.end());
                m_points.swap (larger);
                break;
            }
        }
        // Allocate outside the locks; the list may have grown meanwhile, so check again.
        larger.reserve (wanted + numPoints);
    }
    // `larger` now holds the old storage and frees it here, outside the locks.
}

void RunLengthEncoding::save (juce::MemoryBlock& block) const
{
    Points points;
    copyPoints (points);

    juce::MemoryOutputStream out (block, true);
    appendInt32 (out, savedVersion);
    appendInt32 (out, (juce::int32)points.size());
    for (const auto& point : points)
    {
        const juce::uint8 value = point.value ? 1 : 0;
        appendInt64 (out, point.position);
        appendBytes (out, &value, 1);
    }
}

bool RunLengthEncoding::load (const juce::MemoryBlock& block, juce::uint64& position)
{
    SavedFormReader reader (block, position);
    Points points;
    if (!parse (reader, points))
        return false;
    // The form's first point may repeat this timeline's default. With default true, (5, true), (9,
    // false) shrinks to (9, false).
    normalise (points, m_defaultValue);

    {
        const juce::ScopedLock readLock (m_readLock);
        const juce::ScopedLock writeLock (m_writeLock);
        m_points.swap (points);
    }
    // `points` now holds the old list and frees it here, outside the locks.
    position = reader.getPosition();
    return true;
}

void RunLengthEncoding::copyPoints (Points& target) const
{
    for (;;)
    {
        size_t needed = 0;
        {
            const juce::ScopedLock readLock (m_readLock);
            needed = m_points.size();
            if (needed <= target.capacity())
            {
                target.assign (m_points.begin(), m_points.end());
                return;
            }
        }
        // A quarter plus 16 extra slots absorb points added while no lock is held: 100 points
        // reserve 141, so 41 more fit before another round.
        target.reserve (needed + needed / 4 + 16);
    }
}

size_t RunLengthEncoding::upperBound (juce::int64 position) const
{
    const auto it = std::upper_bound (m_points.begin(), m_points.end(), position,
                                      [] (juce::int64 p, const ChangePoint& point)
                                      { return p < point.position; });
    return (size_t)(it - m_points.begin());
}

bool RunLengthEncoding::valueAtUnlocked (juce::int64 position) const
{
    const size_t index = upperBound (position);
    // The point before the index is the last one at or before the position. With points at 10 and
    // 20, position 10 gives index 1 and the value set at 10, while position 9 gives index 0 and
    // the default.
    return index == 0 ? m_defaultValue : m_points[index - 1].value;
}

void RunLengthEncoding::normalise (Points& points, bool defaultValue)
{
    // `previous` follows the last point kept and is captured by reference, because remove_if may
    // copy its predicate and the copies must share this state.
    bool previous = defaultValue;
    const auto end = std::remove_if (points.begin(), points.end(),
                                     [&previous] (const ChangePoint& point)
                                     {
                                         if (point.value == previous)
                                             return true;
                                         previous = point.value;
                                         return false;
                                     });
    points.erase (end, points.end());
}

bool RunLengthEncoding::parse (SavedFormReader& reader, Points& points)
{
    juce::uint32 version = 0;
    juce::uint32 count = 0;
    if (!reader.readUint32 (version) || version != (juce::uint32)savedVersion)
        return false;
    if (!reader.readUint32 (count))
        return false;

    // The count is checked against the bytes present before anything is reserved, so a crafted
    // count cannot make the load allocate more than the block itself holds.
    if (reader.getNumBytesLeft() / savedPointSize < count)
        return false;

    // load swaps this vector into the object, so the spare slots reserved here become the room
    // setRange can grow into.
    points.reserve ((size_t)count + initialSpareCapacity);
    for (juce::uint32 i = 0; i < count; ++i)
    {
        ChangePoint point;
        juce::uint8 value = 0;
        if (!reader.readInt64 (point.position) || !reader.readBytes (&value, 1) || value > 1)
            return false;
        if (!points.empty() && point.position <= points.back().position)
            return false;
        point.value = value == 1;
        points.push_back (point);
    }
    return true;
}

} // namespace lumox
