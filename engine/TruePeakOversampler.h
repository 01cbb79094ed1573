#pragma once

#include <cmath>

namespace lumox
{

/**
    The 4x oversampling true-peak estimator of ITU-R BS.1770 Annex 2: the 48-tap interpolation
    filter split into four 12-tap phases. Each input sample yields the largest absolute value of
    the four interpolated samples around it.

    The four phases share one history and are computed side by side, tap by tap, so the compiler
    can run them as one vector operation; each phase still sums its taps in order.

    Audio thread only; no allocation.
*/
struct TruePeakOversampler
{
    static constexpr int numPhases = 4;
    static constexpr int numTaps = 12;

    /** Builds the four phases loaded with the interpolation filter. Any thread. */
    TruePeakOversampler();

    /** Returns the largest absolute interpolated value for the next input sample. Audio thread. */
    float process (float sample)
    {
        if (--m_position < 0)
            m_position = numTaps - 1;
        // Written twice, so the newest twelve inputs always lie side by side.
        m_history[m_position] = sample;
        m_history[m_position + numTaps] = sample;
        const float* x = m_history + m_position;

        float y[numPhases];
        for (int p = 0; p < numPhases; ++p)
            y[p] = m_taps[0][p] * x[0];
        for (int k = 1; k < numTaps; ++k)
            for (int p = 0; p < numPhases; ++p)
                y[p] += m_taps[k][p] * x[k];

        float peak = 0.0f;
        for (float v : y)
        {
            v = std::fabs (v);
            peak = v > peak ? v : peak;
        }
        return peak;
    }

    /** Clears the history. Audio thread. */
    void resetHistory();

    /** The twelve coefficients of phase p (0..3) of the interpolation filter. */
    static const float* phaseCoefficients (int phase);

private:
    alignas (16) float m_taps[numTaps][numPhases]; // coefficient k of every phase
    float m_history[2 * numTaps];
    int m_position = 0;
};

} // namespace lumox
