/*
 * Keeps one counter per bin, a running total and a lazily refreshed cache of the two extreme
 * non-empty bins. Adding and removing touch one counter and at most mark a cache stale; the scan
 * waits for the next query. The total equals the sum of the counters at all times, and `load`
 * relies on this to reject damaged forms.
 */
#include "engine/ValueHistogram.h"

#include "engine/SavedForm.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lumox
{

namespace
{
constexpr int formVersion = 1;
// Both the highest index and the number of steps across the range, so the maximum itself falls
// exactly on the last bin.
constexpr int lastBin = ValueHistogram::numBins - 1;
} // namespace

ValueHistogram::ValueHistogram (float minimum, float maximum)
    : m_minimum (minimum), m_maximum (maximum), m_bins ((size_t)numBins, 0)
{
    jassert (minimum < maximum && std::isfinite (maximum - minimum));
    reset();
}

// While a flag is set its cached bin means nothing: numBins is not even a valid index, and the
// query replaces it before use.
void ValueHistogram::markStale()
{
    m_lowestStale = true;
    m_lowestBin = 0;
    m_highestStale = true;
    m_highestBin = numBins;
}

void ValueHistogram::reset()
{
    std::fill (m_bins.begin(), m_bins.end(), 0u);
    m_total = 0;
    markStale();
}

// Over 0..120 the value 30.05 gives 300.5 and so bin 300, which `valueOf` turns back into 30: a
// value reads back as its bin's lower edge.
int ValueHistogram::binOf (float value) const
{
    // Clamped as a float so that huge, infinite or NaN quotients never reach the conversion.
    const float x = (value - m_minimum) * (float)lastBin / (m_maximum - m_minimum);
    // Written as a negation because a NaN fails every comparison and so ends here as well.
    if (!(x > 0.0f))
        return 0;
    if (x >= (float)lastBin)
        return lastBin;
    return (int)x;
}

float ValueHistogram::valueOf (int bin) const
{
    return (m_maximum - m_minimum) * (float)bin / (float)lastBin + m_minimum;
}

void ValueHistogram::addValue (float value)
{
    if (std::isnan (value))
        return;
    const int b = binOf (value);
    auto& counter = m_bins[(size_t)b];
    // Leaving before the total moves keeps it equal to the sum of the counters.
    if (counter == std::numeric_limits<juce::uint32>::max())
        return;
    // A stale cache is left alone, since the rescan will find this bin anyway.
    if (!m_lowestStale && b < m_lowestBin)
        m_lowestBin = b;
    if (!m_highestStale && b > m_highestBin)
        m_highestBin = b;
    counter += 1;
    m_total += 1;
}

void ValueHistogram::removeValue (float value)
{
    if (std::isnan (value))
        return;
    const int b = binOf (value);
    auto& counter = m_bins[(size_t)b];
    // Taking one from zero would wrap the unsigned counter to its maximum.
    if (counter == 0)
        return;
    counter -= 1;
    m_total -= 1;
    if (counter > 0)
        return;
    // Only emptying an extreme bin loses an extreme. With bins 5 and 9 filled, emptying 5 makes
    // the next query scan and find 9.
    if (b == m_lowestBin)
        m_lowestStale = true;
    if (b == m_highestBin)
        m_highestStale = true;
}

float ValueHistogram::getLowestValue()
{
    if (m_lowestStale)
    {
        const auto found =
            std::find_if (m_bins.begin(), m_bins.end(), [] (juce::uint32 c) { return c > 0; });
        // An empty histogram stays stale, so each query scans again until a value is counted.
        m_lowestStale = found == m_bins.end();
        m_lowestBin = m_lowestStale ? lastBin : (int)(found - m_bins.begin());
    }
    return valueOf (m_lowestBin);
}

float ValueHistogram::getHighestValue()
{
    if (m_highestStale)
    {
        const auto found =
            std::find_if (m_bins.rbegin(), m_bins.rend(), [] (juce::uint32 c) { return c > 0; });
        m_highestStale = found == m_bins.rend();
        // A reverse iterator at bin 1199 lies 1200 steps before rend, hence the minus one.
        m_highestBin = m_highestStale ? 0 : (int)(m_bins.rend() - found) - 1;
    }
    return valueOf (m_highestBin);
}

void ValueHistogram::save (juce::MemoryBlock& block) const
{
    juce::MemoryOutputStream out (block, true);
    appendInt32 (out, formVersion);
    appendFloat (out, m_minimum);
    appendFloat (out, m_maximum);
    appendInt32 (out, numBins);
    appendInt64 (out, m_total);
    for (auto c : m_bins)
        appendUint32 (out, c);
}

bool ValueHistogram::load (const juce::MemoryBlock& block, juce::uint64& position)
{
    SavedFormReader reader (block, position);
    juce::int32 version = 0;
    float minimum = 0.0f;
    float maximum = 0.0f;
    juce::int32 binCount = 0;
    juce::int64 total = 0;
    if (!(reader.readInt32 (version) && reader.readFloat (minimum) && reader.readFloat (maximum) &&
          reader.readInt32 (binCount) && reader.readInt64 (total)))
        return false;
    // A NaN bound fails the first comparison; two finite bounds too far apart overflow to infinity
    // and fail the second.
    const bool rangeValid = minimum < maximum && std::isfinite (maximum - minimum);
    if (version != formVersion || !rangeValid || binCount != numBins || total < 0)
        return false;

    // Check the counters on a copy of the reader before taking any, so that a failed load
    // changes nothing.
    SavedFormReader counters = reader;
    juce::int64 sum = 0;
    for (int i = 0; i < numBins; ++i)
    {
        juce::uint32 c = 0;
        if (!counters.readUint32 (c))
            return false;
        sum += c;
    }
    if (sum != total)
        return false;

    // The same bytes again, so these reads cannot fail.
    for (auto& c : m_bins)
        reader.readUint32 (c);
    // The saved range replaces the one given at construction, because the counters only have
    // meaning with it.
    m_minimum = minimum;
    m_maximum = maximum;
    m_total = total;
    markStale();
    position = reader.getPosition();
    return true;
}

} // namespace lumox
