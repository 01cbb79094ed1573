#pragma once

namespace lumox
{

/**
    In-place complex radix-2 FFT of up to 1024 points, output in natural order:
    X[k] = sum over n of x[n] * exp(-2 pi i n k / size).

    A plain value type with its twiddle table inside, so it can live in a caller-owned block that
    is copied byte for byte. Single precision; the twiddles are rounded from double.
*/
class DialogueDetectorFft
{
public:
    static constexpr int maxSize = 1024;

    /** Fills the twiddle table. Any thread; call once before the first transform. */
    void init();

    /** Transforms re[0..size) and im[0..size) in place. size must be a power of two from 2 to
        1024; any other size leaves the arrays untouched. Audio thread. */
    void transform (float* re, float* im, int size) const;

private:
    static void reorder (float* re, float* im, int size);

    float m_cos[maxSize / 2];
    float m_sin[maxSize / 2]; // sin(-2 pi k / maxSize)
};

} // namespace lumox
