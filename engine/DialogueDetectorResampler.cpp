#include "engine/DialogueDetectorResampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>

#include <juce_core/juce_core.h>

namespace lumox
{

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr int historyMask = DialogueDetectorResampler::historySize - 1;

// Cut-offs sit between 7.1 and 7.5 kHz, below the 8 kHz output Nyquist by about half the
// Blackman transition band of a 4 ms filter.
constexpr DialogueDetectorResampler::Setup setups[] = {
    {32000, 1, 2, 129, 2048, 7172.0},
    {44100, 160, 441, 28225, 2823, 7399.0},
    {48000, 1, 3, 193, 3072, 7448.0},
};

constexpr int vectorLength = 8;

/** Taps of the longest phase (phase 0), rounded up to whole vectors. */
constexpr int rowLengthOf (const DialogueDetectorResampler::Setup& setup)
{
    const int longest = (setup.taps + setup.up - 1) / setup.up;
    return (longest + vectorLength - 1) / vectorLength * vectorLength;
}

constexpr bool fitsTheBuffers()
{
    for (const auto& setup : setups)
        if (setup.frameInput > DialogueDetectorResampler::maxFrameInput ||
            rowLengthOf (setup) > DialogueDetectorResampler::historySize)
            return false;
    return true;
}
static_assert (fitsTheBuffers(), "every setup fits the frame and history buffers");

double windowedSinc (int n, int taps, double normalisedCutoff)
{
    const int last = taps - 1;
    const double x = n - 0.5 * last;
    const double sinc =
        x == 0.0 ? 2.0 * normalisedCutoff : std::sin (2.0 * pi * normalisedCutoff * x) / (pi * x);
    const double r = double (n) / last;
    const double blackman = 0.42 - 0.5 * std::cos (2.0 * pi * r) + 0.08 * std::cos (4.0 * pi * r);
    return sinc * blackman;
}

// The dot products run on vectors of eight; values never cross a call, every helper is inlined.
#pragma GCC diagnostic ignored "-Wpsabi"
using FloatVector = float __attribute__ ((vector_size (vectorLength * sizeof (float))));

/** Sum of row[i] * x[i] over length floats (a multiple of eight): eight partial sums, then
    those in a fixed order, so the result is the same on every instruction set. */
inline __attribute__ ((always_inline)) float dot (const float* row, const float* x, int length)
{
    FloatVector sum = {};
    for (int i = 0; i < length; i += vectorLength)
    {
        FloatVector r, v;
        std::memcpy (&r, row + i, sizeof (r));
        std::memcpy (&v, x + i, sizeof (v));
        sum += r * v;
    }
    return ((sum[0] + sum[4]) + (sum[2] + sum[6])) + ((sum[1] + sum[5]) + (sum[3] + sum[7]));
}

float dotBaseline (const float* row, const float* x, int length)
{
    return dot (row, x, length);
}

__attribute__ ((target ("avx2"))) float dotAvx2 (const float* row, const float* x, int length)
{
    return dot (row, x, length);
}

// Chosen before main, so the audio thread never meets a first-use guard.
const auto dotChosen = juce::SystemStats::hasAVX2() ? dotAvx2 : dotBaseline;
} // namespace

const DialogueDetectorResampler::Setup* DialogueDetectorResampler::setupFor (int inputRate)
{
    for (const auto& setup : setups)
        if (setup.inputRate == inputRate)
            return &setup;
    return nullptr;
}

void DialogueDetectorResampler::design (const Setup& setup, float* coefficients)
{
    const int taps = setup.taps;
    const double cutoff = setup.cutoffHz / (double (setup.inputRate) * setup.up);
    double sum = 0.0;
    for (int n = 0; n < taps; ++n)
        sum += windowedSinc (n, taps, cutoff);

    // Mirror the first half so the stored table is exactly symmetric.
    const double scale = 0.99 * setup.up / sum;
    for (int n = 0; n <= (taps - 1) / 2; ++n)
    {
        const float value = float (windowedSinc (n, taps, cutoff) * scale);
        coefficients[n] = value;
        coefficients[taps - 1 - n] = value;
    }
}

int DialogueDetectorResampler::tableSize (const Setup& setup)
{
    return (setup.up + 1) * rowLengthOf (setup);
}

void DialogueDetectorResampler::arrange (const Setup& setup, const float* coefficients,
                                         float* table)
{
    const int rowLength = rowLengthOf (setup);
    std::fill (table, table + tableSize (setup), 0.0f);
    for (int phase = 0; phase <= setup.up; ++phase)
    {
        float* row = table + phase * rowLength;
        for (int k = 0, tap = phase; tap < setup.taps; ++k, tap += setup.up)
            row[rowLength - 1 - k] = coefficients[tap];
    }
}

void DialogueDetectorResampler::reset (const Setup& setup)
{
    std::fill (std::begin (m_history), std::end (m_history), 0.0f);
    m_up = setup.up;
    m_down = setup.down;
    m_rowLength = rowLengthOf (setup);
    m_write = 0;
    m_phase = 0;
    m_hasPending = 0;
    m_primed = 0;
    m_pending = 0.0f;
}

int DialogueDetectorResampler::process (const float* table, const float* in, int count, float* out)
{
    int next = 0;
    const auto pushNext = [&]
    {
        if (m_hasPending != 0)
        {
            m_hasPending = 0;
            push (m_pending);
        }
        else if (next < count)
        {
            push (in[next++]);
        }
    };

    if (m_primed == 0)
    {
        pushNext();
        m_primed = 1;
    }
    for (int i = 0; i < outputFrame; ++i)
    {
        // The row's last entry weighs the newest sample, at m_write + historySize.
        const float* x = m_history + m_write + historySize + 1 - m_rowLength;
        out[i] = dotChosen (table + m_phase * m_rowLength, x, m_rowLength);
        m_phase += m_down;
        while (m_phase > m_up)
        {
            m_phase -= m_up;
            pushNext();
        }
    }
    if (next < count)
    {
        m_pending = in[next];
        m_hasPending = 1;
    }
    return next;
}

void DialogueDetectorResampler::push (float x)
{
    m_write = (m_write + 1) & historyMask;
    m_history[m_write] = x;
    m_history[m_write + historySize] = x;
}

} // namespace lumox
