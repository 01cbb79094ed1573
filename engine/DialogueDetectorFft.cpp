/*
 * Sorts the input into bit-reversed order, then combines it in place with butterflies whose span
 * doubles from 2 up to size. Every size shares the one table that init() fills, so init() has to
 * run first.
 */
#include "engine/DialogueDetectorFft.h"

#include <cmath>
#include <utility>

namespace lumox
{

void DialogueDetectorFft::init()
{
    const double step = -2.0 * 3.14159265358979323846 / maxSize;
    for (int k = 0; k < maxSize / 2; ++k)
    {
        m_cos[k] = float (std::cos (step * k));
        m_sin[k] = float (std::sin (step * k));
    }
}

void DialogueDetectorFft::reorder (float* re, float* im, int size)
{
    // j counts beside i in bit-reversed order, carrying from the top bit down: for size 8, i = 1,
    // 2, 3 gives j = 4, 2, 6.
    for (int i = 1, j = 0; i < size; ++i)
    {
        int bit = size >> 1;
        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;
        j ^= bit;
        // Each pair is swapped once; a second swap would undo the first.
        if (i < j)
        {
            std::swap (re[i], re[j]);
            std::swap (im[i], im[j]);
        }
    }
}

void DialogueDetectorFft::transform (float* re, float* im, int size) const
{
    if (size < 2 || size > maxSize || (size & (size - 1)) != 0)
        return;

    reorder (re, im, size);
    for (int span = 2; span <= size; span <<= 1)
    {
        const int half = span / 2;
        // A span of 8 uses every 128th twiddle, so k * stride stays below 512.
        const int stride = maxSize / span;
        for (int start = 0; start < size; start += span)
        {
            for (int k = 0; k < half; ++k)
            {
                const float wr = m_cos[k * stride];
                const float wi = m_sin[k * stride];
                const int a = start + k;
                const int b = a + half;
                const float tr = re[b] * wr - im[b] * wi;
                const float ti = re[b] * wi + im[b] * wr;
                re[b] = re[a] - tr;
                im[b] = im[a] - ti;
                re[a] += tr;
                im[a] += ti;
            }
        }
    }
}

} // namespace lumox
