#pragma once

namespace lumox
{

/**
    Polyphase FIR resampler from 32, 44.1 or 48 kHz to 16 kHz, working one frame at a time.

    Each output is the sum of h[phase + k*up] * history[write - k]; after it the phase advances by
    `down` and, while it exceeds `up`, one input sample enters the history. A frame's input that
    is left over after its outputs is carried as a single pending sample (the rest is dropped), so
    every frame takes exactly its fixed number of input samples.

    The coefficients live outside the object (their count depends on the rate); the caller passes
    them on every call, which keeps this a plain value type that can sit in a byte-copied block.
    They are symmetric Blackman-windowed sincs (see design()), laid out by arrange() as one row
    per phase in the order of the history, so that every output is one contiguous dot product.
    The history is kept twice over, so the newest samples always lie side by side as well.
*/
class DialogueDetectorResampler
{
public:
    static constexpr int historySize = 256;
    static constexpr int outputRate = 16000;
    static constexpr int outputFrame = 1024;
    static constexpr int maxFrameInput = 3072; // the largest Setup::frameInput

    /** Fixed parameters of one supported input rate. */
    struct Setup
    {
        int inputRate;
        int up;
        int down;
        int taps;
        int frameInput; // input samples per frame of outputFrame outputs
        double cutoffHz;
    };

    /** The setup for an input rate, or nullptr when the rate is not supported. Any thread. */
    static const Setup* setupFor (int inputRate);

    /** Writes a symmetric low-pass of setup.taps taps: a sinc with the setup's cut-off at the
        rate inputRate * up, under a Blackman window over all taps, scaled to a DC gain of
        0.99 * up. Any thread; not meant for the audio thread (trigonometry on every tap). */
    static void design (const Setup& setup, float* coefficients);

    /** Number of floats of the table that arrange() writes for the setup. Any thread. */
    static int tableSize (const Setup& setup);

    /** Writes the setup.taps coefficients of design() as the table that process() reads: for
        each phase 0..up, the taps phase + k*up in reverse order, padded with zeros to the
        length of the longest phase rounded up to whole vectors. Any thread. */
    static void arrange (const Setup& setup, const float* coefficients, float* table);

    /** Clears history, phase and pending sample for the setup. Any thread. */
    void reset (const Setup& setup);

    /** Produces outputFrame samples into out from the count samples of in, using the table
        arranged for the setup given to reset(). Returns how many of in were consumed; the next
        one after them, if any, is held for the following frame. Audio thread. */
    int process (const float* table, const float* in, int count, float* out);

    /** True while a sample of the last frame is held for the next one. Any thread. */
    bool holdsPending() const { return m_hasPending != 0; }

private:
    void push (float x);

    float m_history[2 * historySize]; // entry i also at i + historySize
    int m_up;
    int m_down;
    int m_rowLength;
    int m_write;
    int m_phase;
    int m_hasPending;
    int m_primed;
    float m_pending;
};

} // namespace lumox
