/*
 * Gathers loudness values in dB into bins 1 dB wide, each split into tenths, and answers gated
 * averages and percentile ranges without keeping the values themselves. locate() turns a level
 * into a bin, a sub-bin and an energy; addValues() and removeValue() then update sub-bin, bin and
 * grand total together, so the counts at all three tiers agree. The queries rest on sumAbove() and
 * levelAtRank(). Methods holding m_lock call others that take it again, which works because the
 * JUCE lock is re-entrant.
 */
#include "engine/LoudnessHistogram.h"

#include "engine/SavedForm.h"

#include <cmath>
#include <limits>
#include <memory>

namespace lumox
{

namespace
{
constexpr float lowestLevel = -100.0f;
constexpr float highestLevel = 20.0f;
// Levels from here up share the last sub-bin: 19.99 gives bin 119, tenth 9.
constexpr float highestBinnedLevel = 19.99f;
/** The middle of the top sub-bin: a gate clamped here keeps every value binned at the top. */
constexpr float highestGateLevel = 19.95f;
constexpr float ln10Over10 = 0.230258509299404568f;
// The energy of one value at -100; a total below it reads as lowestLevel and never reaches the
// logarithm.
constexpr double silentEnergy = 1.0e-10;

// 10^(level / 10) by way of exp: -20 gives 0.01.
float energyOf (float level)
{
    return std::exp (level * ln10Over10);
}

// The inverse of energyOf(). The mean must be above zero, which both callers check first.
float levelOf (double meanEnergy)
{
    return (float)(std::log (meanEnergy) / (double)ln10Over10);
}

bool isValidEnergy (double energy)
{
    return std::isfinite (energy) && energy >= 0.0;
}

/** One saved energy, a float, read into its double. */
bool readEnergy (SavedFormReader& reader, double& energy)
{
    float saved = 0.0f;
    if (!reader.readFloat (saved))
        return false;
    energy = saved;
    return true;
}

/** Takes one value's energy off a sum; an emptied sum is exactly 0 so rounding leaves no rest. */
double lessEnergy (double sum, float energy, juce::int64 remaining)
{
    return remaining == 0 ? 0.0 : juce::jmax (0.0, sum - (double)energy);
}

/** A summed energy as the saved form holds it; a float cannot hold more than its largest. */
float savedEnergy (double energy)
{
    return (float)juce::jmin (energy, (double)std::numeric_limits<float>::max());
}
} // namespace

LoudnessHistogram::LoudnessHistogram()
{
    for (int i = 0; i < numBins; ++i)
        m_bins[(size_t)i].lowerEdge = (float)(i - 100);
    reset();
}

// The bin edges and the relative gate survive a reset.
void LoudnessHistogram::reset()
{
    const juce::ScopedLock sl (m_lock);
    m_count = 0;
    m_energy = 0.0;
    for (auto& bin : m_bins)
    {
        bin.energy = 0.0;
        bin.count = 0;
        bin.subCounts.fill (0);
        bin.subEnergies.fill (0.0);
    }
}

// For -23.45 the bin is (int)76.55 = 76, whose lower edge is -24, and the sub-bin is (int)5.5 = 5.
// Returns false for a level that must not be counted.
bool LoudnessHistogram::locate (float level, float& energy, int& bin, int& subBin)
{
    energy = energyOf (level);
    // A large finite level can still overflow to an infinite energy, which no later removal could
    // take out of the sums.
    if (!std::isfinite (level) || !std::isfinite (energy))
        return false;
    // Only the position is clamped, not the energy: a level of 25 lands in the top sub-bin but
    // adds the energy of 25.
    const float c = juce::jlimit (lowestLevel, highestBinnedLevel, level);
    // Rounding near a bin edge can land one step outside; keep the indexes in range.
    bin = juce::jlimit (0, numBins - 1, (int)(c - lowestLevel));
    subBin = juce::jlimit (0, numSubBins - 1, (int)((c - (float)(bin - 100)) * 10.0f));
    return true;
}

void LoudnessHistogram::addValue (float level)
{
    addValues (level, 1);
}

void LoudnessHistogram::addValues (float level, juce::int64 count)
{
    float e = 0.0f;
    int i = 0, j = 0;
    if (count <= 0 || !locate (level, e, i, j))
        return;

    const juce::ScopedLock sl (m_lock);
    // The total stops at the largest int: with room for 3 more, a count of 10 adds 3. Since no bin
    // can exceed the total, the unsigned bin counts cannot wrap either.
    const auto added =
        (int)juce::jmin (count, (juce::int64)std::numeric_limits<int>::max() - m_count);
    const double energy = (double)added * (double)e;
    auto& bin = m_bins[(size_t)i];
    m_count += added;
    m_energy += energy;
    bin.count += (juce::uint32)added;
    bin.energy += energy;
    bin.subCounts[(size_t)j] += (juce::uint32)added;
    bin.subEnergies[(size_t)j] += energy;
}

// Takes back one value added earlier. The energy is worked out again from the level, so it has to
// be the same level that was added for the sums to match.
void LoudnessHistogram::removeValue (float level)
{
    float e = 0.0f;
    int i = 0, j = 0;
    if (!locate (level, e, i, j))
        return;

    const juce::ScopedLock sl (m_lock);
    auto& bin = m_bins[(size_t)i];
    // With nothing in this sub-bin the call changes nothing, which keeps the unsigned counts from
    // wrapping below zero.
    if (bin.subCounts[(size_t)j] == 0)
        return;
    m_count -= 1;
    bin.count -= 1;
    bin.subCounts[(size_t)j] -= 1;
    m_energy = lessEnergy (m_energy, e, m_count);
    bin.energy = lessEnergy (bin.energy, e, bin.count);
    bin.subEnergies[(size_t)j] =
        lessEnergy (bin.subEnergies[(size_t)j], e, bin.subCounts[(size_t)j]);
}

// Sums from the sub-bin that holds the level upwards, including that sub-bin whole: -23.45 starts
// at bin 76, tenth 5, and so takes in values from -23.5. A level outside -100 to 20 gives an empty
// sum.
LoudnessHistogram::Sum LoudnessHistogram::sumAbove (float level) const
{
    Sum sum;
    // Written as negations so that NaN counts as outside.
    if (!(level >= lowestLevel) || !(level < highestLevel))
        return sum;
    const int i = (int)(level - lowestLevel);
    // Just under 20 the float subtraction can round up to 120, one past the top bin.
    if (i >= numBins)
        return sum;
    const int j = juce::jmax (0, (int)((level - (float)(i - 100)) * 10.0f));

    const juce::ScopedLock sl (m_lock);
    const auto& first = m_bins[(size_t)i];
    for (int k = j; k < numSubBins; ++k)
    {
        sum.count += first.subCounts[(size_t)k];
        sum.energy += first.subEnergies[(size_t)k];
    }
    for (int k = i + 1; k < numBins; ++k)
    {
        sum.count += m_bins[(size_t)k].count;
        sum.energy += m_bins[(size_t)k].energy;
    }
    return sum;
}

// Clamping keeps a gate below -100 from giving the empty sum that sumAbove() returns out of range;
// it then passes every value.
LoudnessHistogram::Sum LoudnessHistogram::passedBy (float gate) const
{
    return sumAbove (juce::jlimit (lowestLevel, highestGateLevel, gate));
}

juce::uint32 LoudnessHistogram::countAbove (float level) const
{
    return (juce::uint32)sumAbove (level).count;
}

double LoudnessHistogram::energyAbove (float level) const
{
    return sumAbove (level).energy;
}

// Walks up from the quietest bin to the value with the given rank, counted from 1, and returns the
// lower edge of its sub-bin. With 2 values in the first filled bin, rank 3 is the first value of
// the next one.
float LoudnessHistogram::levelAtRank (int rank) const
{
    const juce::ScopedLock sl (m_lock);
    juce::int64 r = rank;
    for (const auto& bin : m_bins)
    {
        if (bin.count == 0)
            continue;
        // Whole bins are skipped by their count, so only one bin is searched by tenths.
        if (r > (juce::int64)bin.count)
        {
            r -= bin.count;
            continue;
        }
        for (int j = 0; j < numSubBins; ++j)
        {
            r -= bin.subCounts[(size_t)j];
            if (r < 1)
                return bin.lowerEdge + 0.1f * (float)j;
        }
        return bin.lowerEdge + 0.9f;
    }
    // A rank beyond the last value reads as the top of the scale, an empty histogram as the
    // bottom.
    return m_count > 0 ? highestLevel : lowestLevel;
}

float LoudnessHistogram::ungatedLoudness() const
{
    const juce::ScopedLock sl (m_lock);
    if (m_count <= 0 || m_energy < silentEnergy)
        return lowestLevel;
    return levelOf (m_energy / (double)m_count);
}

float LoudnessHistogram::gatedLoudness() const
{
    const juce::ScopedLock sl (m_lock);
    // The relative gate is a distance below the ungated loudness: -20 with a gate of 10 averages
    // the values from -30 up. The lock held here makes both passes see the same values.
    const Sum passed = passedBy (ungatedLoudness() - m_relativeGate);
    if (passed.count == 0 || !(passed.energy > 0.0))
        return lowestLevel;
    return levelOf (passed.energy / (double)passed.count);
}

// The spread between the 10th and 95th percentiles of the values passing a gate 20 below the
// ungated loudness. Of 200 values with 150 passing, below is 50, so the ranks are 50 + 15 = 65 and
// 50 + 142 = 192. An empty histogram gives -100 for both ends and a range of 0.
float LoudnessHistogram::loudnessRange (float* low, float* high) const
{
    const juce::ScopedLock sl (m_lock);
    // 64-bit: 95 * n passes the 32-bit range after a few weeks of values at 10 per second.
    const auto n = (juce::int64)passedBy (ungatedLoudness() - 20.0f).count;
    const juce::int64 below = (juce::int64)m_count - n;
    const float lowLevel = levelAtRank ((int)(below + 10 * n / 100));
    const float highLevel = levelAtRank ((int)(below + 95 * n / 100));
    if (low != nullptr)
        *low = lowLevel;
    if (high != nullptr)
        *high = highLevel;
    return highLevel - lowLevel;
}

void LoudnessHistogram::setRelativeGate (float gate)
{
    const juce::ScopedLock sl (m_lock);
    m_relativeGate = gate;
}

float LoudnessHistogram::getRelativeGate() const
{
    const juce::ScopedLock sl (m_lock);
    return m_relativeGate;
}

int LoudnessHistogram::getCount() const
{
    const juce::ScopedLock sl (m_lock);
    return m_count;
}

double LoudnessHistogram::getEnergy() const
{
    const juce::ScopedLock sl (m_lock);
    return m_energy;
}

juce::uint32 LoudnessHistogram::getBinCount (int bin) const
{
    jassert (bin >= 0 && bin < numBins);
    const juce::ScopedLock sl (m_lock);
    return m_bins[(size_t)bin].count;
}

juce::uint32 LoudnessHistogram::getSubBinCount (int bin, int subBin) const
{
    jassert (bin >= 0 && bin < numBins && subBin >= 0 && subBin < numSubBins);
    const juce::ScopedLock sl (m_lock);
    return m_bins[(size_t)bin].subCounts[(size_t)subBin];
}

double LoudnessHistogram::getSubBinEnergy (int bin, int subBin) const
{
    jassert (bin >= 0 && bin < numBins && subBin >= 0 && subBin < numSubBins);
    const juce::ScopedLock sl (m_lock);
    return m_bins[(size_t)bin].subEnergies[(size_t)subBin];
}

void LoudnessHistogram::save (juce::MemoryBlock& block) const
{
    // A copy taken under the lock, written outside it: growing the block may allocate, and the
    // audio thread adds values under that lock.
    int count = 0;
    double energy = 0.0;
    float relativeGate = 0.0f;
    auto bins = std::make_unique<Bins>();
    {
        const juce::ScopedLock sl (m_lock);
        count = m_count;
        energy = m_energy;
        relativeGate = m_relativeGate;
        *bins = m_bins;
    }
    // Appends to what the block already holds. The order of the fields from here on must match
    // load() and readBin().
    juce::MemoryOutputStream out (block, true);
    out.preallocate (block.getSize() + savedSize);
    appendInt32 (out, count);
    appendFloat (out, savedEnergy (energy));
    appendFloat (out, relativeGate);
    for (const auto& bin : *bins)
    {
        appendFloat (out, bin.lowerEdge);
        appendFloat (out, savedEnergy (bin.energy));
        appendUint32 (out, bin.count);
        for (auto c : bin.subCounts)
            appendUint32 (out, c);
        for (auto e : bin.subEnergies)
            appendFloat (out, savedEnergy (e));
    }
}

bool LoudnessHistogram::isValidBin (const Bin& bin, int index)
{
    // The edges are whole numbers, which a float holds exactly, so a plain comparison is enough.
    if (bin.lowerEdge != (float)(index - 100) || !isValidEnergy (bin.energy))
        return false;
    // 64 bits wide, so that large saved counts cannot wrap round to a matching sum.
    juce::uint64 sum = 0;
    for (int j = 0; j < numSubBins; ++j)
    {
        if (!isValidEnergy (bin.subEnergies[(size_t)j]))
            return false;
        sum += bin.subCounts[(size_t)j];
    }
    return sum == bin.count;
}

bool LoudnessHistogram::readBin (SavedFormReader& reader, Bin& bin)
{
    if (!(reader.readFloat (bin.lowerEdge) && readEnergy (reader, bin.energy) &&
          reader.readUint32 (bin.count)))
        return false;
    for (auto& c : bin.subCounts)
        if (!reader.readUint32 (c))
            return false;
    for (auto& e : bin.subEnergies)
        if (!readEnergy (reader, e))
            return false;
    return true;
}

// Reads everything into locals and checks it before touching the object, so a failed load leaves
// both the histogram and position as they were. On success position moves past the data read.
bool LoudnessHistogram::load (const juce::MemoryBlock& block, juce::uint64& position)
{
    SavedFormReader reader (block, position);
    juce::int32 count = 0;
    double energy = 0.0;
    float relativeGate = 0.0f;
    if (!(reader.readInt32 (count) && readEnergy (reader, energy) &&
          reader.readFloat (relativeGate)))
        return false;
    if (count < 0 || !isValidEnergy (energy) || !std::isfinite (relativeGate))
        return false;

    Bins bins;
    juce::int64 binSum = 0;
    for (int i = 0; i < numBins; ++i)
    {
        auto& bin = bins[(size_t)i];
        if (!readBin (reader, bin) || !isValidBin (bin, i))
            return false;
        binSum += bin.count;
    }
    // Later additions and removals rely on the total being the sum of the bins.
    if (binSum != count)
        return false;

    // Taken only for the copy, so reading and checking do not hold up other threads.
    const juce::ScopedLock sl (m_lock);
    m_count = count;
    m_energy = energy;
    m_relativeGate = relativeGate;
    m_bins = bins;
    position = reader.getPosition();
    return true;
}

} // namespace lumox
