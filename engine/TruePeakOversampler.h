#pragma once

#include "engine/CRecursiveFilter.h"

#include <cmath>

namespace lumox
{

/** One phase of the 4x true-peak interpolator: a 12-tap FIR (numerator order 12, b[12] = 0). */
template <typename T> class CRecursiveFilter_12_0 : public CRecursiveFilter<T>
{
public:
    CRecursiveFilter_12_0() : CRecursiveFilter<T> (12, 0) {}
};

/**
    The 4x oversampling true-peak estimator of ITU-R BS.1770 Annex 2: the 48-tap interpolation
    filter split into four 12-tap phases. Each input sample yields the largest absolute value of
    the four interpolated samples around it.

    Audio thread only; no allocation.
*/
struct TruePeakOversampler
{
    /** Builds the four phases loaded with the interpolation filter. Any thread. */
    TruePeakOversampler();

    /** Returns the largest absolute interpolated value for the next input sample. Audio thread. */
    float process (float sample)
    {
        float peak = 0.0f;
        for (auto& phase : m_phases)
        {
            const float v = std::fabs (phase.process (sample));
            peak = v > peak ? v : peak;
        }
        return peak;
    }

    /** Clears the history of every phase. Audio thread. */
    void resetHistory();

    /** The twelve coefficients of phase p (0..3) of the interpolation filter. */
    static const float* phaseCoefficients (int phase);

    CRecursiveFilter_12_0<float> m_phases[4];
};

} // namespace lumox
