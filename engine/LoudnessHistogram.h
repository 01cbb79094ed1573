#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace lumox
{

class SavedFormReader;

/**
    A distribution of loudness values (dB, normally LUFS) for gated loudness and loudness range.

    120 bins of 1 dB cover -100 to +20 dB; each bin is split into ten sub-bins of 0.1 dB. Every
    bin and sub-bin keeps its count and the summed energy 10^(L/10) of its values. Values are
    binned after clamping to -100..19.99 dB, but their energy comes from the unclamped value.

    Energies are summed in double precision, so that years of values at 10 a second keep the
    exact mean; the saved form holds them as floats.

    Invariants: count = sum of bin counts = sum of sub-bin counts; energy is the sum of the bin
    energies within rounding; no counter or energy is ever negative.

    Every operation holds the histogram's own re-entrant lock, so the audio thread may add values
    while other threads query, save or load. Nothing allocates except save.
*/
class LoudnessHistogram
{
public:
    static constexpr int numBins = 120;
    static constexpr int numSubBins = 10;
    /** Size in bytes of the saved form. */
    static constexpr size_t savedSize = 11052;

    /** Builds an empty histogram with a relative gate of 8 LU. Any thread. */
    LoudnessHistogram();

    /** Empties every count and energy; the relative gate stays. Any thread. */
    void reset();

    /** Counts one value of the given level in dB. A NaN or infinite level, or one whose energy
        overflows a float, is ignored, as is any value once the count has reached its 32-bit
        limit. Audio thread. */
    void addValue (float level);

    /** Counts the value count times, in one step: a reader sees all of them or none. */
    void addValues (float level, juce::int64 count);

    /** Takes back one value of the given level, the inverse of addValue. Nothing changes when
        the level is not finite or its sub-bin is empty; energies never drop below 0 and become
        exactly 0 when their counter does. Audio thread. */
    void removeValue (float level);

    /** Number of values whose 0.1 dB sub-bin starts at or above the sub-bin of the level; 0 for
        a level below -100, at or above +20, or NaN. Any thread. */
    juce::uint32 countAbove (float level) const;

    /** Energy of the values that countAbove counts. Any thread. */
    double energyAbove (float level) const;

    /** Lower edge in dB of the sub-bin holding the rank-th value in ascending order (rank 1 is
        the lowest value). A rank of 0 or less gives the lower edge of the lowest non-empty bin;
        a rank above the count gives +20, or -100 when the histogram is empty. Any thread. */
    float levelAtRank (int rank) const;

    /** Mean loudness of all values, 10*log10 (energy / count); -100 when the histogram is empty
        or its energy is below 1e-10. Any thread. */
    float ungatedLoudness() const;

    /** Mean loudness of the values at or above the ungated loudness minus the relative gate;
        -100 when no value passes. A gate above the covered range keeps the values of the top
        sub-bin, which holds every value from +19.9 dB up. Any thread. */
    float gatedLoudness() const;

    /** Loudness range in LU: the distance between the 10th and the 95th percentile of the values
        at or above the ungated loudness minus 20 LU (a gate above the covered range keeps the top
        sub-bin, as for gatedLoudness). Stores the two levels through the pointers that are not
        null. Any thread. */
    float loudnessRange (float* low, float* high) const;

    /** Sets the relative gate in LU below the ungated loudness that gatedLoudness applies; 100
        or more means no relative gate. Any thread. */
    void setRelativeGate (float gate);

    /** The relative gate in LU. Any thread. */
    float getRelativeGate() const;

    /** Number of values held. Any thread. */
    int getCount() const;

    /** Summed energy of the values held. Any thread. */
    double getEnergy() const;

    /** Number of values in bin 0..119. Any thread. */
    juce::uint32 getBinCount (int bin) const;

    /** Number of values in sub-bin 0..9 of bin 0..119. Any thread. */
    juce::uint32 getSubBinCount (int bin, int subBin) const;

    /** Summed energy of the values in sub-bin 0..9 of bin 0..119. Any thread. */
    double getSubBinEnergy (int bin, int subBin) const;

    /** Appends the saved form (savedSize bytes, little-endian) to the block. Any thread. */
    void save (juce::MemoryBlock& block) const;

    /** Reads a saved form from the block at the position. The form is checked whole before
        anything changes: a form that is cut short, has a lower edge other than its bin's, a
        non-finite relative gate, a negative or non-finite energy, or counts that do not add up
        leaves the histogram and the position untouched and returns false. On success the
        position advances by savedSize. Any thread. */
    bool load (const juce::MemoryBlock& block, juce::uint64& position);

private:
    struct Bin
    {
        float lowerEdge = 0.0f;
        double energy = 0.0;
        juce::uint32 count = 0;
        std::array<juce::uint32, numSubBins> subCounts{};
        std::array<double, numSubBins> subEnergies{};
    };

    using Bins = std::array<Bin, numBins>;

    struct Sum
    {
        juce::uint64 count = 0;
        double energy = 0.0;
    };

    /** Counts and energies of the sub-bins at or above the level's sub-bin. */
    Sum sumAbove (float level) const;

    /** The values a gate keeps: those at or above its sub-bin, the top sub-bin for a gate above
        the covered range. */
    Sum passedBy (float gate) const;

    /** The energy, bin and sub-bin of a level, after clamping it into the covered range; false
        for a value that is not finite or whose energy overflows a float (the saved form). */
    static bool locate (float level, float& energy, int& bin, int& subBin);

    /** Reads one bin's fields; false when the form ends before them. */
    static bool readBin (SavedFormReader& reader, Bin& bin);
    static bool isValidBin (const Bin& bin, int index);

    int m_count = 0;
    double m_energy = 0.0;
    float m_relativeGate = 8.0f;
    Bins m_bins;
    juce::CriticalSection m_lock;
};

} // namespace lumox
