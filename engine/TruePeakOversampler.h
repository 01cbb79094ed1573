#pragma once

namespace lumox
{

/**
    The 4x oversampling true-peak estimator of ITU-R BS.1770 Annex 2: the 48-tap interpolation
    filter split into four 12-tap phases, and the history of one channel's input. Each input sample
    yields the largest absolute value of the four interpolated samples around it; the analysers'
    kernel (ChannelLoudnessKernel) computes them for several channels side by side and keeps each
    channel's history here between calls.

    Owner's thread only; no allocation.
*/
struct TruePeakOversampler
{
    static constexpr int numPhases = 4;
    static constexpr int numTaps = 12;
    static constexpr int historyLength = numTaps - 1;

    /** Builds the oversampler with a cleared history. Any thread. */
    TruePeakOversampler();

    /** Clears the history. Owner's thread. */
    void resetHistory();

    /** The last historyLength inputs, oldest first. Owner's thread. */
    float* history() { return m_history; }
    const float* history() const { return m_history; }

    /** The twelve coefficients of phase p (0..3) of the interpolation filter; coefficient k
        weighs the input k samples back. */
    static const float* phaseCoefficients (int phase);

private:
    float m_history[historyLength];
};

} // namespace lumox
