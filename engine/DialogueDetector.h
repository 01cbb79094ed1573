#pragma once

#include <cstddef>

namespace lumox
{

/**
    Decides every 512 ms whether one channel of audio currently carries speech.

    The channel is resampled to 16 kHz and cut into frames of 1024 samples (64 ms). Per frame,
    envelopes of spectral slope, energy, variance, spectral flux and zero crossings are updated;
    every eighth frame seven features are computed from them and scored by a boosted set of 20
    decision stumps. The decision is the sign of the sum of the last four scores: -1 before the
    first decision (after 32 frames), then 1 (dialogue) or 0.

    The whole state is one caller-owned block of stateSize() bytes, aligned for float. It holds no
    pointers, so a byte copy taken from it and written back (or into another block of the same
    size) continues exactly where the original was. Nothing is allocated after init().

    Supported input rates are 32000, 44100 and 48000 Hz. For any other rate stateSize() is 0 and
    init() fails; process() on a block whose init() failed returns -1 and changes nothing,
    provided the block is null or holds at least 4 bytes.

    Resampling filters: symmetric sincs under a Blackman window spanning all taps, cut-off
    7172 Hz (32 kHz, 129 taps), 7399 Hz (44.1 kHz, 160 up / 441 down, 28225 taps at 7.056 MHz) and
    7448 Hz (48 kHz, 193 taps), scaled to a DC gain of 0.99 times the up factor. The cut-offs
    place the centre taps at 0.44377, 0.33220 and 0.30723.
*/
class DialogueDetector
{
public:
    static constexpr int errorUnsupportedRate = 1;
    static constexpr int errorUnusableBlock = 2;
    static constexpr int maxSamplesPerChunk = 19200;
    static constexpr int numFeatures = 7;

    /** Size in bytes of the state for an input rate; 0 when the rate is not supported.
        Any thread. */
    static std::size_t stateSize (int rate);

    /** Lays out and initialises the state in block (size bytes) for the rate, including the
        resampling filter. Returns 0, errorUnsupportedRate, or errorUnusableBlock when block is
        null, not aligned for float or smaller than stateSize(rate). On failure a block of at
        least 4 bytes is marked so that process() ignores it. Any thread but the audio thread (it
        allocates while it designs the filter), not concurrently with process() on the same
        block. May throw std::bad_alloc. */
    static int init (void* block, std::size_t size, int rate);

    /** Consumes count samples (any count: more than 19200 are taken in chunks) and returns the
        current decision: -1 before the first one, then 1 (dialogue) or 0. Returns -1 for a null
        block or one whose init() failed. Audio thread. */
    static int process (void* block, const float* samples, unsigned count);

    /** Feature index (0..6) as computed at the latest decision; 0 before the first, for other
        indexes and for an unusable block. Thread that calls process(), or any thread while
        process() is not running on the block. */
    static float feature (const void* block, int index);

    /** Classifier score of the latest decision; 0 before the first and for an unusable block.
        Same threads as feature(). */
    static float latestScore (const void* block);
};

} // namespace lumox
