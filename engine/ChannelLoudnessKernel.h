#pragma once

#include <cstdint>

namespace lumox
{

/**
    The per-sample work of the loudness analysers for up to eight channels at once, one channel
    per lane of a vector: the denormal noise, the four true-peak phases with the largest absolute
    value over the call, both K-weighting stages and the block energy.

    Each lane computes exactly what ChannelLoudnessAnalyser's difference equations give for its
    channel, term by term in the same order and without fused multiply-adds, so the results do not
    depend on the lanes or on the instruction set. The instruction set is chosen once at start-up:
    AVX2 where the processor has it, else the compiler's baseline.

    Audio thread; no allocation, no locking.
*/
class ChannelLoudnessKernel
{
public:
    static constexpr int numLanes = 8;
    static constexpr int historyLength = 11; // true-peak inputs kept between calls

    /** Everything the kernel reads and writes, by lane. The caller loads the lanes of its
        channels, runs the kernel and stores them back. */
    struct alignas (32) Lanes
    {
        float shelf[5][numLanes];               // stage 1: b0, b1, b2, a1, a2
        float highPass[5][numLanes];            // stage 2: b0, b1, b2, a1, a2
        float shelfState[4][numLanes];          // x1, x2, y1, y2
        float highPassState[4][numLanes];       // x1, x2, y1, y2
        float history[historyLength][numLanes]; // noisy inputs, oldest first
        float energy[numLanes];                 // running sum of squared K-weighted samples
        uint32_t noise[numLanes];               // noise generator state
        float peak[numLanes];                   // out: largest true peak of the call, 0 or more
    };

    /** Runs count samples of channels[0..numChannels-1] (numChannels at most numLanes) through
        the lanes of the same index; lanes from numChannels on compute on silence and are left
        for the caller to ignore. Audio thread. */
    static void run (Lanes& lanes, const float* const* channels, int numChannels, int count);
};

} // namespace lumox
