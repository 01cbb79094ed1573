#pragma once

// The measures of libebur128 on a test signal, fed in blocks as the engine is: integrated
// loudness, the loudness range of EBU Tech 3342 on its short-term loudness taken every 100 ms,
// the maxima of momentary and short-term loudness, and the true peak.
// libebur128's own loudness range takes a short-term value once a second; the engine takes one
// every 100 ms, and so does this reference.

#include "support/TestSignals.h"

#include <ebur128.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace lumox::testing
{

/** EBU Tech 3342: -70 LUFS absolute gate, -20 LU relative gate, 10th to 95th percentile. */
inline double tech3342Range (std::vector<double> shortTerm)
{
    shortTerm.erase (
        std::remove_if (shortTerm.begin(), shortTerm.end(), [] (double s) { return !(s > -70.0); }),
        shortTerm.end());
    if (shortTerm.empty())
        return 0.0;
    double energy = 0.0;
    for (double s : shortTerm)
        energy += std::pow (10.0, s / 10.0);
    const double gate = 10.0 * std::log10 (energy / (double)shortTerm.size()) - 20.0;
    shortTerm.erase (
        std::remove_if (shortTerm.begin(), shortTerm.end(), [gate] (double s) { return s < gate; }),
        shortTerm.end());
    std::sort (shortTerm.begin(), shortTerm.end());
    const auto at = [&] (double p)
    { return shortTerm[(size_t)std::lround ((double)(shortTerm.size() - 1) * p)]; };
    return at (0.95) - at (0.10);
}

struct Reference
{
    double integrated = 0, range = 0, maxMomentary = -100, maxShortTerm = -100, truePeakDb = -100;
};

inline Reference measureWithLibebur128 (const Signal& s, int blockSize)
{
    const int numChannels = s.numChannels();
    std::unique_ptr<ebur128_state, void (*) (ebur128_state*)> st (
        ebur128_init ((unsigned)numChannels, (unsigned long)s.sampleRate,
                      EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_M | EBUR128_MODE_S |
                          EBUR128_MODE_TRUE_PEAK),
        [] (ebur128_state* p) { ebur128_destroy (&p); });

    // The engine's ITU order: L, R, C, LFE (unweighted), Ls, Rs.
    const int roles[] = {EBUR128_LEFT,   EBUR128_RIGHT,         EBUR128_CENTER,
                         EBUR128_UNUSED, EBUR128_LEFT_SURROUND, EBUR128_RIGHT_SURROUND};
    for (int c = 0; c < numChannels && c < 6; ++c)
        ebur128_set_channel (st.get(), (unsigned)c, roles[c]);

    Reference ref;
    std::vector<double> shortTermSeries;
    std::vector<float> interleaved ((size_t)(blockSize * numChannels));
    for (int pos = 0; pos + blockSize <= s.numSamples(); pos += blockSize)
    {
        for (int i = 0; i < blockSize; ++i)
            for (int c = 0; c < numChannels; ++c)
                interleaved[(size_t)(i * numChannels + c)] =
                    s.channels[(size_t)c][(size_t)(pos + i)];
        ebur128_add_frames_float (st.get(), interleaved.data(), (size_t)blockSize);
        double m = 0, sh = 0;
        ebur128_loudness_momentary (st.get(), &m);
        ebur128_loudness_shortterm (st.get(), &sh);
        if (pos + blockSize >= (int)(s.sampleRate * 0.4))
            ref.maxMomentary = std::max (ref.maxMomentary, m);
        if (pos + blockSize >= (int)(s.sampleRate * 3.0))
        {
            ref.maxShortTerm = std::max (ref.maxShortTerm, sh);
            if (((pos + blockSize) / blockSize) % 10 == 0)
                shortTermSeries.push_back (sh);
        }
    }
    ebur128_loudness_global (st.get(), &ref.integrated);
    ref.range = tech3342Range (shortTermSeries);
    double peak = 0;
    for (int c = 0; c < numChannels; ++c)
    {
        double p = 0;
        ebur128_true_peak (st.get(), (unsigned)c, &p);
        peak = std::max (peak, p);
    }
    ref.truePeakDb = 20.0 * std::log10 (peak);
    return ref;
}

} // namespace lumox::testing
