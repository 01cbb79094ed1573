#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace lumox
{

/**
    Counts values between a minimum and a maximum in 1201 equal bins and tells cheaply which are
    the lowest and the highest values still counted.

    Bin of a value v: trunc ((v - minimum) * 1200 / (maximum - minimum)), clamped to 0..1200;
    value of bin i: (maximum - minimum) * i / 1200 + minimum. The lowest and highest non-empty
    bins are cached and rescanned only after an extreme bin empties or a load.

    Takes no lock: the owner serialises every call. The bins are allocated once at construction.
*/
class ValueHistogram
{
public:
    static constexpr int numBins = 1201;
    /** Size in bytes of the saved form: a 24-byte header and one 32-bit counter per bin. */
    static constexpr size_t savedSize = 24 + 4 * numBins;

    /** Builds an empty histogram over minimum..maximum; minimum must lie below maximum, both
        finite. Owner's thread. */
    ValueHistogram (float minimum, float maximum);

    /** Empties every bin; the range stays. Owner's thread. */
    void reset();

    /** Counts one value; values outside the range count in the end bins. A NaN is ignored, and
        so is a value whose bin counter is full. Owner's thread. */
    void addValue (float value);

    /** Takes back one value; nothing changes when the value is NaN or its bin is empty.
        Owner's thread. */
    void removeValue (float value);

    /** Value of the lowest non-empty bin; the maximum when the histogram is empty.
        Owner's thread. */
    float getLowestValue();

    /** Value of the highest non-empty bin; the minimum when the histogram is empty.
        Owner's thread. */
    float getHighestValue();

    /** Number of values counted. Owner's thread. */
    juce::int64 getTotal() const { return m_total; }

    /** Appends the saved form (savedSize bytes, little-endian, version 1) to the block.
        Owner's thread. */
    void save (juce::MemoryBlock& block) const;

    /** Reads a saved form from the block at the position. The form is checked whole before
        anything changes: a form that is cut short, has another version or bin count, a minimum
        not below its maximum, a range that is not finite, or a total that is not the sum of its
        counters leaves the histogram and the position untouched and returns false. On success
        the position advances by savedSize and the next queries rescan. Owner's thread. */
    bool load (const juce::MemoryBlock& block, juce::uint64& position);

private:
    int binOf (float value) const;
    float valueOf (int bin) const;
    void markStale();

    float m_minimum;
    float m_maximum;
    std::vector<juce::uint32> m_bins;
    juce::int64 m_total = 0;
    bool m_lowestStale = true;
    int m_lowestBin = 0;
    bool m_highestStale = true;
    int m_highestBin = numBins;
};

} // namespace lumox
