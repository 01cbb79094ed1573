#include "engine/DialogueDetectorResampler.h"

#include <algorithm>
#include <cmath>
#include <iterator>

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

constexpr bool fitsTheBuffers()
{
    for (const auto& setup : setups)
        if (setup.frameInput > DialogueDetectorResampler::maxFrameInput ||
            (setup.taps + setup.up - 1) / setup.up > DialogueDetectorResampler::historySize)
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

void DialogueDetectorResampler::reset (const Setup& setup)
{
    std::fill (std::begin (m_history), std::end (m_history), 0.0f);
    m_up = setup.up;
    m_down = setup.down;
    m_taps = setup.taps;
    m_write = 0;
    m_phase = 0;
    m_hasPending = 0;
    m_primed = 0;
    m_pending = 0.0f;
}

int DialogueDetectorResampler::process (const float* coefficients, const float* in, int count,
                                        float* out)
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
        out[i] = filterAt (coefficients);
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

float DialogueDetectorResampler::filterAt (const float* coefficients) const
{
    float sum = 0.0f;
    int pos = m_write;
    for (int tap = m_phase; tap < m_taps; tap += m_up)
    {
        sum += coefficients[tap] * m_history[pos];
        pos = (pos - 1) & historyMask;
    }
    return sum;
}

void DialogueDetectorResampler::push (float x)
{
    m_write = (m_write + 1) & historyMask;
    m_history[m_write] = x;
}

} // namespace lumox
