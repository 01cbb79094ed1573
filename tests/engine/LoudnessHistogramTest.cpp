/*
 * Checks a histogram that sorts loudness values from -100 to +20 dB into 120 bins of 1 dB, each
 * split into ten sub-bins holding a count and an energy. Mean loudness comes from the energies,
 * ranks and percentiles from the counts, so the tests compare the first with exact means and the
 * second with sub-bin edges. The saved form serves as a probe: two histograms are taken as equal
 * when their bytes are. Form writes such bytes directly, to load states that would take millions
 * of values to reach, and the offset helpers tie both uses to one layout.
 */
#include "engine/LoudnessHistogram.h"
#include "support/SavedFormBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using lumox::LoudnessHistogram;
using namespace lumox::testing;

namespace
{
// A header of 12 bytes and 120 bins of 92 bytes: 12 + 11040 = 11052.
constexpr size_t formSize = 11052;

// The header before the first bin holds the total count at 0, the total energy at 4 and the
// relative gate at 8.
size_t binOffset (int bin)
{
    return 12 + 92 * (size_t)bin;
}
// A bin starts with its lower edge, energy and count, 4 bytes each; ten sub-bin counts follow at
// 12 and ten sub-bin energies at 52. Sub-bin 3 of bin 60 has its count at 12 + 5520 + 12 + 12 =
// 5556.
size_t subCountOffset (int bin, int sub)
{
    return binOffset (bin) + 12 + 4 * (size_t)sub;
}
size_t subEnergyOffset (int bin, int sub)
{
    return binOffset (bin) + 52 + 4 * (size_t)sub;
}

float getFloat (const juce::MemoryBlock& block, size_t offset)
{
    // The float is read as its 32 bits and copied over, which avoids an access through a pointer
    // of the wrong type.
    const juce::uint32 bits = intAt (block, offset);
    float value;
    std::memcpy (&value, &bits, sizeof (value));
    return value;
}

/** A saved form written field by field at its offsets, with consistent sums. */
class Form
{
public:
    Form()
    {
        for (int i = 0; i < 120; ++i)
            putFloat (m_block, binOffset (i), (float)(i - 100));
        putFloat (m_block, 8, 8.0f);
    }

    // To be called once per sub-bin: a second call would replace the sub-bin's fields but add to
    // the bin's sums, and the form would no longer be consistent.
    void setSubBin (int bin, int sub, juce::uint32 count, float energy)
    {
        putInt (m_block, subCountOffset (bin, sub), count);
        putFloat (m_block, subEnergyOffset (bin, sub), energy);
        m_binCounts[bin] += count;
        m_binEnergies[bin] += energy;
    }

    // Fills the bin and total sums into a copy, so the form can be extended and taken again. The
    // energies are summed in double and rounded to float only when written.
    juce::MemoryBlock block() const
    {
        juce::MemoryBlock b (m_block);
        juce::int64 count = 0;
        double energy = 0.0;
        for (int i = 0; i < 120; ++i)
        {
            putFloat (b, binOffset (i) + 4, (float)m_binEnergies[i]);
            putInt (b, binOffset (i) + 8, (juce::uint32)m_binCounts[i]);
            count += m_binCounts[i];
            energy += m_binEnergies[i];
        }
        putInt (b, 0, (juce::uint32)count);
        putFloat (b, 4, (float)energy);
        return b;
    }

private:
    juce::MemoryBlock m_block{formSize, true};
    juce::int64 m_binCounts[120] = {};
    double m_binEnergies[120] = {};
};

/** One value in the middle of each of the 100 sub-bins from -40 to -30 dB. */
void addOnePerSubBin (LoudnessHistogram& h)
{
    // The middle of a sub-bin is 0.05 dB from either edge, so float rounding cannot push a value
    // into a neighbour. They fill bins 60 to 69.
    for (int k = 0; k < 100; ++k)
        h.addValue (-39.95f + 0.1f * (float)k);
}

void expectRange (const LoudnessHistogram& h, float low, float high)
{
    float lo = 0.0f, hi = 0.0f;
    EXPECT_NEAR (h.loudnessRange (&lo, &hi), high - low, 1e-4f);
    EXPECT_NEAR (lo, low, 1e-4f);
    EXPECT_NEAR (hi, high, 1e-4f);
}
} // namespace

TEST (LoudnessHistogram, EmptyHistogramReportsSilence)
{
    LoudnessHistogram h;
    EXPECT_EQ (h.ungatedLoudness(), -100.0f);
    EXPECT_EQ (h.gatedLoudness(), -100.0f);
    EXPECT_EQ (h.levelAtRank (1), -100.0f);
    EXPECT_EQ (h.countAbove (-100.0f), 0u);
    expectRange (h, -100.0f, -100.0f);
}

TEST (LoudnessHistogram, CountsAboveByWholeSubBins)
{
    LoudnessHistogram h;
    h.addValue (-23.0f);
    EXPECT_NEAR (h.ungatedLoudness(), -23.0f, 1e-4f);
    EXPECT_NEAR (h.gatedLoudness(), -23.0f, 1e-4f);

    // The level's whole sub-bin is counted: -22.95 shares the one from -23.0 to -22.9 and still
    // finds the value, -22.85 lies in the next. A level outside the covered range gives zero on
    // either side, even -100.5, which is below the value.
    const struct
    {
        float level;
        juce::uint32 count;
    } cases[] = {
        {-23.0f, 1},
        {-22.95f, 1},
        {-22.85f, 0},
        {-23.05f, 1},
        {-100.5f, 0},
        {20.0f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (h.countAbove (c.level), c.count) << c.level;
        EXPECT_NEAR (h.energyAbove (c.level), c.count * std::pow (10.0f, -2.3f), 1e-8f) << c.level;
    }
}

TEST (LoudnessHistogram, ClampsBinButKeepsEnergyOfOutOfRangeValues)
{
    LoudnessHistogram h;
    h.addValue (-150.0f);
    h.addValue (25.0f);
    // Only the position is clamped. The energy stays that of the true level, 10^-15 for -150 dB
    // and 10^2.5, about 316, for +25 dB.
    EXPECT_EQ (h.getSubBinCount (0, 0), 1u);
    EXPECT_NEAR (h.getSubBinEnergy (0, 0), 1e-15f, 1e-20f);
    EXPECT_EQ (h.getSubBinCount (119, 9), 1u);
    EXPECT_NEAR (h.getSubBinEnergy (119, 9), std::pow (10.0f, 2.5f), 1e-3f);
    EXPECT_EQ (h.getCount(), 2);
}

TEST (LoudnessHistogram, RelativeGateExcludesQuietValues)
{
    LoudnessHistogram h;
    h.addValue (-30.0f);
    for (int i = 0; i < 9; ++i)
        h.addValue (-20.0f);
    // The mean energy is (0.001 + 9 * 0.01) / 10 = 0.0091, or -20.41 dB. Without the value at -30
    // it is 0.01, or -20 dB.
    EXPECT_NEAR (h.ungatedLoudness(), -20.41f, 0.01f);
    EXPECT_NEAR (h.gatedLoudness(), -20.0f, 1e-4f);

    // The gate applies when the loudness is read, so values already added are judged anew. The
    // threshold is now near -120 dB, below the covered range, and has to let everything pass.
    h.setRelativeGate (100.0f);
    EXPECT_NEAR (h.gatedLoudness(), h.ungatedLoudness(), 1e-4f);
}

TEST (LoudnessHistogram, AGateAboveTheCoveredRangeKeepsTheTopSubBin)
{
    // Thirty values of a glitch at +60 among 200 at -20: both gates lie far above +20, and what
    // passes them are the values binned at the top, with the energies of their true levels.
    LoudnessHistogram h;
    h.setRelativeGate (10.0f);
    for (int i = 0; i < 200; ++i)
        h.addValue (-20.0f);
    for (int i = 0; i < 30; ++i)
        h.addValue (60.0f);
    // The mean energy is close to 30 * 10^6 / 230, about 130,000 or 51 dB, which puts the
    // threshold near +41 dB.
    EXPECT_GT (h.ungatedLoudness() - 10.0f, 20.0f);
    EXPECT_NEAR (h.gatedLoudness(), 60.0f, 1e-3f);
    float low = 0.0f, high = 0.0f;
    EXPECT_NEAR (h.loudnessRange (&low, &high), 0.0f, 1e-4f);
    // Percentiles are read from the sub-bins, so the range ends at 19.9, the lower edge of the top
    // one, while the gated loudness above still shows the true 60 dB.
    EXPECT_NEAR (low, 19.9f, 1e-4f);
}

TEST (LoudnessHistogram, ThirtyDaysOfValuesKeepTheExactMean)
{
    // Ten values a second for 30 days, each one of a thousand levels 0.01 dB apart; the mean is
    // taken in long double beside them. All values pass the gate, so gated and ungated loudness
    // are both that mean.
    constexpr int numValues = 10 * 86400 * 30;
    // Precision is what is at stake: 25.92 million values of -23 dB, 0.005 each, sum to about
    // 130,000. Floats are 0.0078 apart there, so a plain float sum would take each further 0.005
    // as 0.0078.
    constexpr int numLevels = 1000;
    const auto levelOf = [] (int k) { return -28.0f + 0.01f * (float)k; };
    struct Case
    {
        const char* name;
        int (*levelIndex) (int i);
    };
    // 7919 shares no factor with 1000, so the levels come in a scattered order and about equally
    // often. The product is unsigned because it passes the int range; its wrapping does no harm,
    // as the index really used is tallied.
    const Case cases[] = {
        {"steady -23", [] (int) { return 500; }},
        {"varying -28..-18", [] (int i) { return (int)(((unsigned)i * 7919u) % numLevels); }},
    };
    for (const auto& c : cases)
    {
        LoudnessHistogram h;
        h.setRelativeGate (10.0f);
        std::vector<long double> counts (numLevels, 0.0L);
        for (int i = 0; i < numValues; ++i)
        {
            const int k = c.levelIndex (i);
            h.addValue (levelOf (k));
            counts[(size_t)k] += 1.0L;
        }
        // One product per level instead of one addition per value keeps the reference free of the
        // rounding under test.
        long double energy = 0.0L;
        for (int k = 0; k < numLevels; ++k)
            energy += counts[(size_t)k] * std::pow (10.0L, (long double)levelOf (k) / 10.0L);
        const auto exact = (double)(10.0L * std::log10 (energy / numValues));
        EXPECT_NEAR (h.ungatedLoudness(), exact, 0.01) << c.name;
        EXPECT_NEAR (h.gatedLoudness(), exact, 0.01) << c.name;
    }
}

TEST (LoudnessHistogram, RangeSpansTenthToNinetyFifthPercentile)
{
    LoudnessHistogram h;
    addOnePerSubBin (h);
    // Of 100 values the 10th lies in the sub-bin starting at -39.1 and the 95th in the one
    // starting at -30.6: lower edges are reported, not the values themselves.
    expectRange (h, -39.1f, -30.6f);
    EXPECT_NEAR (h.loudnessRange (nullptr, nullptr), 8.5f, 1e-4f);
}

TEST (LoudnessHistogram, RangeOfThirtyMillionValuesDoesNotOverflow)
{
    // 100 sub-bins of 300,000 values: 95 * count passes the 32-bit range.
    Form form;
    for (int k = 0; k < 100; ++k)
    {
        // For k = 37 this is bin 63, sub-bin 7, at -36.25 dB, the same place addOnePerSubBin()
        // would fill.
        const float level = -39.95f + 0.1f * (float)k;
        form.setSubBin (60 + k / 10, k % 10, 300000, 300000.0f * std::pow (10.0f, level / 10.0f));
    }
    LoudnessHistogram h;
    juce::uint64 position = 0;
    ASSERT_TRUE (h.load (form.block(), position));
    ASSERT_EQ (h.getCount(), 30000000);
    expectRange (h, -39.1f, -30.6f);
}

TEST (LoudnessHistogram, CountStopsAtItsLimit)
{
    Form form;
    form.setSubBin (77, 0, (juce::uint32)std::numeric_limits<int>::max(), 1.0f);
    LoudnessHistogram h;
    juce::uint64 position = 0;
    ASSERT_TRUE (h.load (form.block(), position));
    // At the limit the value is dropped as a whole: neither the total nor bin 80, where -20
    // belongs, may change, or the sums would disagree.
    h.addValue (-20.0f);
    EXPECT_EQ (h.getCount(), std::numeric_limits<int>::max());
    EXPECT_EQ (h.getBinCount (80), 0u);
    expectRange (h, -23.0f, -23.0f);
}

TEST (LoudnessHistogram, RemoveRestoresEveryCounter)
{
    LoudnessHistogram h;
    h.addValue (-23.0f);
    h.addValue (-40.0f);
    const auto before = saved (h);

    // These cover a sub-bin already in use, twice, two empty ones and a value clamped into the
    // lowest.
    const float extra[] = {-23.0f, -22.95f, -60.0f, 10.0f, -150.0f};
    for (float v : extra)
        h.addValue (v);
    for (float v : extra)
        h.removeValue (v);

    const auto after = saved (h);
    for (int i = 0; i < 120; ++i)
        for (int j = 0; j < 10; ++j)
        {
            // Counts have to match exactly, energies only closely, because adding and then
            // subtracting a float need not give back the same bits.
            EXPECT_EQ (intAt (after, subCountOffset (i, j)), intAt (before, subCountOffset (i, j)));
            EXPECT_NEAR (getFloat (after, subEnergyOffset (i, j)),
                         getFloat (before, subEnergyOffset (i, j)), 1e-6f);
        }
    EXPECT_EQ (h.getCount(), 2);
    EXPECT_EQ (h.getBinCount (77), 1u);
    EXPECT_NEAR (h.getEnergy(), getFloat (before, 4), 1e-6f);
}

TEST (LoudnessHistogram, RemovingEverythingLeavesNoEnergy)
{
    // 10 dB outweighs -60 dB by 1e7, so float rounding would leave a rest in the sums.
    LoudnessHistogram h;
    h.addValue (10.0f);
    h.addValue (-60.0f);
    h.addValue (-60.05f);
    // The loudest goes first, so that whatever rounding it left would stay beside the small
    // energies.
    h.removeValue (10.0f);
    h.removeValue (-60.0f);
    h.removeValue (-60.05f);
    EXPECT_EQ (saved (h), saved (LoudnessHistogram()));
    EXPECT_EQ (h.ungatedLoudness(), -100.0f);
}

TEST (LoudnessHistogram, RemoveFromEmptySubBinChangesNothing)
{
    LoudnessHistogram h;
    h.addValue (-23.0f);
    const auto before = saved (h);
    h.removeValue (-23.5f); // same bin, other sub-bin
    h.removeValue (-40.0f);
    EXPECT_EQ (saved (h), before);

    LoudnessHistogram empty;
    empty.removeValue (-23.0f);
    EXPECT_EQ (saved (empty), saved (LoudnessHistogram()));
}

TEST (LoudnessHistogram, IgnoresNonFiniteValuesAndOverflowingEnergy)
{
    // 1000 dB is finite, but its energy of 10^100 is beyond float and becomes infinite.
    const float cases[] = {std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), 1000.0f};
    for (float v : cases)
    {
        LoudnessHistogram h;
        h.addValue (-23.0f);
        const auto before = saved (h);
        h.addValue (v);
        EXPECT_EQ (saved (h), before) << v;
        h.removeValue (v);
        EXPECT_EQ (saved (h), before) << v;
    }
}

TEST (LoudnessHistogram, SavedFormRoundTripsByteForByte)
{
    LoudnessHistogram h;
    h.setRelativeGate (10.0f);
    addOnePerSubBin (h);
    h.addValue (-150.0f);

    // The three leading bytes show that save() appends, and that load() starts at the given
    // position and moves it to the form's end.
    juce::MemoryBlock block ("xyz", 3);
    h.save (block);
    ASSERT_EQ (block.getSize(), 3 + formSize);
    juce::MemoryBlock form (static_cast<const char*> (block.getData()) + 3, formSize);
    EXPECT_EQ (intAt (form, 0), 101u);
    EXPECT_EQ (getFloat (form, 8), 10.0f);
    EXPECT_EQ (getFloat (form, binOffset (119)), 19.0f);
    EXPECT_EQ (intAt (form, binOffset (60) + 8), 10u);
    EXPECT_EQ (intAt (form, subCountOffset (0, 0)), 1u);

    LoudnessHistogram copy;
    juce::uint64 position = 3;
    ASSERT_TRUE (copy.load (block, position));
    EXPECT_EQ (position, 3 + formSize);
    EXPECT_EQ (saved (copy), form);
    EXPECT_EQ (copy.getRelativeGate(), 10.0f);
}

namespace
{
/** Loads a bad block into a histogram holding values and checks that nothing changed. */
void expectRejected (const juce::MemoryBlock& block, const std::string& what)
{
    LoudnessHistogram h;
    h.addValue (-23.0f);
    expectLoadRefused (h, block, 0, what);

    // Further use shows the histogram still works: -150 is counted but falls below the gate, and
    // removing 25 finds the top sub-bin empty.
    h.addValue (-150.0f);
    h.removeValue (25.0f);
    EXPECT_EQ (h.getCount(), 2) << what;
    EXPECT_NEAR (h.gatedLoudness(), -23.0f, 1e-3f) << what;
}

// The cases below rely on its counts: 100 in all, 10 in each of bins 60 to 69 and 1 in each of
// their sub-bins.
juce::MemoryBlock validForm()
{
    LoudnessHistogram h;
    addOnePerSubBin (h);
    return saved (h);
}
} // namespace

TEST (LoudnessHistogram, LoadRejectsCutFormsWithoutChange)
{
    // The cuts fall inside and between header fields, right after the header, within a bin, before
    // the last bin and one byte short of the end.
    const size_t cuts[] = {0, 3, 4, 11, 12, binOffset (50) + 5, binOffset (119), formSize - 1};
    const auto form = validForm();
    for (size_t cut : cuts)
        expectRejected (juce::MemoryBlock (form.getData(), cut), "cut at " + std::to_string (cut));

    LoudnessHistogram h;
    // A start beyond the end needs its own check: in unsigned arithmetic, size minus position
    // would wrap to a huge remainder.
    juce::uint64 past = form.getSize() + 1;
    EXPECT_FALSE (h.load (form, past));
}

TEST (LoudnessHistogram, LoadRejectsInconsistentForms)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each case spoils a single field of a valid form; isFloat tells which of the two values is
    // written there.
    const struct
    {
        const char* what;
        size_t offset;
        bool isFloat;
        juce::uint32 intValue;
        float floatValue;
    } cases[] = {
        {"count one too many", 0, false, 101, 0},
        {"negative count", 0, false, (juce::uint32)-1, 0},
        {"bin count off its sub-bins", binOffset (60) + 8, false, 11, 0},
        {"sub-bin count off its bin", subCountOffset (65, 3), false, 2, 0},
        {"count only in an empty bin", binOffset (10) + 8, false, 1, 0},
        {"wrong lower edge", binOffset (30), true, 0, -69.5f},
        {"NaN energy", 4, true, 0, nan},
        {"negative energy", 4, true, 0, -1.0f},
        {"infinite bin energy", binOffset (61) + 4, true, 0, inf},
        {"negative sub-bin energy", subEnergyOffset (62, 0), true, 0, -1e-6f},
        {"NaN relative gate", 8, true, 0, nan},
    };
    for (const auto& c : cases)
    {
        auto block = validForm();
        if (c.isFloat)
            putFloat (block, c.offset, c.floatValue);
        else
            putInt (block, c.offset, c.intValue);
        expectRejected (block, c.what);
    }
}
