/*
 * Filters, measures and sums up to eight channels in step, one channel per vector lane. A call
 * works through its samples in passes of at most 128 frames: the samples are interleaved behind
 * the 11 remembered inputs, then each frame gets its noise, a true-peak measurement and the two
 * weighting filters, and its square joins the energy. The same inlined body is compiled for two
 * instruction sets, and a pointer set at start-up picks one. Signal state comes from Lanes and
 * returns to it, so nothing of a channel stays here between calls.
 */
#include "engine/ChannelLoudnessKernel.h"

#include "engine/TruePeakOversampler.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstring>

namespace lumox
{

namespace
{
constexpr int numLanes = ChannelLoudnessKernel::numLanes;
constexpr int historyLength = ChannelLoudnessKernel::historyLength;
constexpr int numPhases = TruePeakOversampler::numPhases;
constexpr int numTaps = TruePeakOversampler::numTaps;
// Bounds the stack buffer whatever count is: 11 + 128 frames of eight floats are 4448 bytes.
constexpr int framesPerPass = 128;

using Lanes = ChannelLoudnessKernel::Lanes;
using FloatLanes = float __attribute__ ((vector_size (numLanes * sizeof (float))));
using BitLanes = uint32_t __attribute__ ((vector_size (numLanes * sizeof (uint32_t))));

// Vector values never cross a call: every helper is inlined into one of the two entry points.
#pragma GCC diagnostic ignored "-Wpsabi"
#define LUMOX_KERNEL_INLINE inline __attribute__ ((always_inline))

LUMOX_KERNEL_INLINE FloatLanes load (const float* p)
{
    FloatLanes v;
    std::memcpy (&v, p, sizeof (v));
    return v;
}

LUMOX_KERNEL_INLINE void store (float* p, FloatLanes v)
{
    std::memcpy (p, &v, sizeof (v));
}

LUMOX_KERNEL_INLINE FloatLanes asFloats (BitLanes bits)
{
    FloatLanes v;
    std::memcpy (&v, &bits, sizeof (v));
    return v;
}

LUMOX_KERNEL_INLINE BitLanes asBits (FloatLanes v)
{
    BitLanes bits;
    std::memcpy (&bits, &v, sizeof (bits));
    return bits;
}

/** a > b ? a : b per lane, as the scalar form writes it (a NaN in a leaves b). */
LUMOX_KERNEL_INLINE FloatLanes larger (FloatLanes a, FloatLanes b)
{
    // A vector comparison gives all ones or all zeros per lane, so the masks pick whole values
    // without a branch.
    const BitLanes takeA = (BitLanes)(a > b);
    return asFloats ((asBits (a) & takeA) | (asBits (b) & ~takeA));
}

LUMOX_KERNEL_INLINE FloatLanes magnitude (FloatLanes v)
{
    return asFloats (asBits (v) & 0x7FFFFFFFu);
}

/** One K-weighting stage: y = b0 x + b1 x1 + a1 y1 + b2 x2 + a2 y2, summed in that order. */
struct Stage
{
    FloatLanes b0, b1, b2, a1, a2, x1, x2, y1, y2;

    LUMOX_KERNEL_INLINE void load (const float (&c)[5][numLanes], const float (&s)[4][numLanes])
    {
        b0 = lumox::load (c[0]);
        b1 = lumox::load (c[1]);
        b2 = lumox::load (c[2]);
        a1 = lumox::load (c[3]);
        a2 = lumox::load (c[4]);
        x1 = lumox::load (s[0]);
        x2 = lumox::load (s[1]);
        y1 = lumox::load (s[2]);
        y2 = lumox::load (s[3]);
    }

    LUMOX_KERNEL_INLINE void save (float (&s)[4][numLanes]) const
    {
        store (s[0], x1);
        store (s[1], x2);
        store (s[2], y1);
        store (s[3], y2);
    }

    LUMOX_KERNEL_INLINE FloatLanes process (FloatLanes x)
    {
        const FloatLanes y = b0 * x + b1 * x1 + a1 * y1 + b2 * x2 + a2 * y2;
        // The older value moves first; the other order would put the newest sample into both
        // places.
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

/** The true peak of the newest frame: frames[-k] is the frame k samples back. */
LUMOX_KERNEL_INLINE FloatLanes truePeakAt (const FloatLanes (&taps)[numTaps][numPhases],
                                           const float (*frame)[numLanes])
{
    // Each phase is one interpolated position of the oversampled signal, summed over numTaps
    // inputs. Near the start of a pass frame[-k] reaches into the history, which is why the
    // history lies directly before the frames.
    FloatLanes y[numPhases];
    const FloatLanes x0 = load (frame[0]);
    for (int p = 0; p < numPhases; ++p)
        y[p] = taps[0][p] * x0;
    for (int k = 1; k < numTaps; ++k)
    {
        const FloatLanes xk = load (frame[-k]);
        for (int p = 0; p < numPhases; ++p)
            y[p] += taps[k][p] * xk;
    }
    FloatLanes peak = {};
    // A phase that is not a number is passed over, since the comparison in larger is then false.
    for (const FloatLanes v : y)
        peak = larger (magnitude (v), peak);
    return peak;
}

/** Copies count samples of each channel into the frames, lane by lane. */
LUMOX_KERNEL_INLINE void gather (float (*frames)[numLanes], const float* const* channels,
                                 int numChannels, int offset, int count)
{
    for (int c = 0; c < numChannels; ++c)
    {
        const float* x = channels[c] + offset;
        for (int i = 0; i < count; ++i)
            frames[i][c] = x[i];
    }
}

LUMOX_KERNEL_INLINE void runLanes (Lanes& lanes, const float* const* channels, int numChannels,
                                   int count)
{
    FloatLanes taps[numTaps][numPhases];
    for (int p = 0; p < numPhases; ++p)
    {
        const float* h = TruePeakOversampler::phaseCoefficients (p);
        // Adding a scalar to a zero vector copies it to all lanes, here once per call instead of
        // once per frame.
        for (int k = 0; k < numTaps; ++k)
            taps[k][p] = FloatLanes{} + h[k];
    }

    Stage shelf, highPass;
    shelf.load (lanes.shelf, lanes.shelfState);
    highPass.load (lanes.highPass, lanes.highPassState);
    FloatLanes energy = load (lanes.energy);
    // Starts at zero on each call, so the peak handed back covers this call alone.
    FloatLanes running = {};
    BitLanes noise;
    std::memcpy (&noise, lanes.noise, sizeof (noise));

    // The history, then the frames of one pass. Lanes without a channel start silent and are
    // never read back.
    alignas (32) float frames[historyLength + framesPerPass][numLanes] = {};
    std::memcpy (frames, lanes.history, sizeof (lanes.history));

    for (int offset = 0; offset < count; offset += framesPerPass)
    {
        const int passFrames = std::min (framesPerPass, count - offset);
        float (*frame)[numLanes] = frames + historyLength;
        gather (frame, channels, numChannels, offset, passFrames);
        for (int i = 0; i < passFrames; ++i, ++frame)
        {
            // The product wraps modulo 2^32. The masks then keep the sign and seven mantissa bits
            // and fix the exponent, so the noise has a size from 2^-67 to just under 2^-66 and
            // either sign: state 859 steps to 0x3F436C08, which gives about 1.03e-20.
            noise = noise * 1234567u + 890123u;
            const FloatLanes v = load (*frame) + asFloats ((noise & 0x9E7F0000u) | 0x1E000000u);
            // The noisy sample is written back so that later frames and the next call filter the
            // same value.
            store (*frame, v);
            running = larger (truePeakAt (taps, frame), running);
            const FloatLanes w = highPass.process (shelf.process (v));
            energy += w * w;
        }
        // The last 11 inputs move to the front as history for the next pass. The areas overlap
        // when a pass has fewer than 11 frames, hence memmove.
        std::memmove (frames, frames + passFrames, sizeof (lanes.history));
    }

    std::memcpy (lanes.history, frames, sizeof (lanes.history));
    shelf.save (lanes.shelfState);
    highPass.save (lanes.highPassState);
    store (lanes.energy, energy);
    store (lanes.peak, running);
    std::memcpy (lanes.noise, &noise, sizeof (noise));
}

void runBaseline (Lanes& lanes, const float* const* channels, int numChannels, int count)
{
    runLanes (lanes, channels, numChannels, count);
}

// Naming avx2 alone does not enable fused multiply-adds, which would round differently from the
// baseline.
__attribute__ ((target ("avx2"))) void runAvx2 (Lanes& lanes, const float* const* channels,
                                                int numChannels, int count)
{
    runLanes (lanes, channels, numChannels, count);
}

// Chosen before main, so the audio thread never meets a first-use guard.
const auto runChosen = juce::SystemStats::hasAVX2() ? runAvx2 : runBaseline;
} // namespace

void ChannelLoudnessKernel::run (Lanes& lanes, const float* const* channels, int numChannels,
                                 int count)
{
    runChosen (lanes, channels, numChannels, count);
}

} // namespace lumox
