/*
 * Turns a frequency, quality and gain into the five coefficients of a second-order filter. design
 * stores the inputs, derives the angle terms both shapes share, then lets the type pick the
 * formulas. The results go through setB and setA into the base class, whose process uses them.
 */
#include "engine/CRecursiveFilterBiquad.h"

#include <cmath>

namespace lumox
{

template <typename T>
CRecursiveFilterBiquad<T>::CRecursiveFilterBiquad (int filterType)
    : CRecursiveFilter<T> (2, 2), m_type (filterType)
{
}

template <typename T>
void CRecursiveFilterBiquad<T>::design (T frequency, T q, T sampleRate, T gain)
{
    m_frequency = frequency;
    m_q = q;
    m_sampleRate = sampleRate;
    m_gain = gain;

    const T twoPi = T (6.2831855f);
    // The angle per sample: 1000 Hz at 48000 Hz gives about 0.131. Sample rate and q are divisors
    // here and must not be 0.
    m_w0 = twoPi * frequency / sampleRate;
    m_cosW0 = std::cos (m_w0);
    m_alpha = std::sin (m_w0) / (T (2) * q);

    if (m_type == typeHighShelf)
        designHighShelf();
    else if (m_type == typeHighPass)
        designHighPass();
}

// With a gain of 1, b0 becomes 1 and the stored a1 and a2 equal -b1 and -b2, so the signal passes
// unchanged.
template <typename T> void CRecursiveFilterBiquad<T>::designHighShelf()
{
    const T a = m_gain;
    const T c = m_cosW0;
    const T twoSqrtAAlpha = T (2) * std::sqrt (a) * m_alpha;
    const T a0 = (a + 1) - (a - 1) * c + twoSqrtAAlpha;

    this->setB (0, a * ((a + 1) + (a - 1) * c + twoSqrtAAlpha) / a0);
    this->setB (1, T (-2) * a * ((a - 1) + (a + 1) * c) / a0);
    this->setB (2, a * ((a + 1) + (a - 1) * c - twoSqrtAAlpha) / a0);
    this->setA (1, T (-2) * ((a - 1) - (a + 1) * c) / a0);
    this->setA (2, -((a + 1) - (a - 1) * c - twoSqrtAAlpha) / a0);
}

template <typename T> void CRecursiveFilterBiquad<T>::designHighPass()
{
    const T c = m_cosW0;
    const T onePlusAlpha = T (1) + m_alpha;

    // The three numerator values sum to 0, which is why a constant input fades to nothing.
    this->setB (0, (T (1) + c) / T (2) / onePlusAlpha);
    this->setB (1, -(T (1) + c) / onePlusAlpha);
    this->setB (2, (T (1) + c) / T (2) / onePlusAlpha);
    this->setA (1, T (2) * c / onePlusAlpha);
    this->setA (2, -(T (1) - m_alpha) / onePlusAlpha);
}

template class CRecursiveFilterBiquad<float>;

} // namespace lumox
