#pragma once

#include "engine/CRecursiveFilter.h"

namespace lumox
{

/**
    A second-order section whose coefficients are designed from the cookbook formulas for any
    sample rate, in single precision. The filter type decides the design: 2 is a high shelf, 4 a
    high-pass; any other type stores the design fields and leaves the coefficients alone.
*/
template <typename T> class CRecursiveFilterBiquad : public CRecursiveFilter<T>
{
public:
    static constexpr int typeHighShelf = 2;
    static constexpr int typeHighPass = 4;

    explicit CRecursiveFilterBiquad (int filterType);

    /** Designs the coefficients for frequency f (Hz), quality Q, sample rate fs (Hz) and linear
        shelf amplitude A. Owner's thread, never while the filter runs. */
    void design (T frequency, T q, T sampleRate, T gain);

    int getFilterType() const { return m_type; }
    T getFrequency() const { return m_frequency; }
    T getSampleRate() const { return m_sampleRate; }

private:
    void designHighShelf();
    void designHighPass();

    T m_q = T (0);
    T m_w0 = T (0);
    T m_cosW0 = T (0);
    T m_alpha = T (0);
    T m_gain = T (1);
    int m_type;
    T m_frequency = T (0);
    T m_sampleRate = T (0);
};

/** The first K-weighting stage: a high shelf. */
template <typename T> class CRecursiveFilterBiquadHighShelf : public CRecursiveFilterBiquad<T>
{
public:
    CRecursiveFilterBiquadHighShelf()
        : CRecursiveFilterBiquad<T> (CRecursiveFilterBiquad<T>::typeHighShelf)
    {
    }
};

/** The second K-weighting stage: a high-pass. */
template <typename T> class CRecursiveFilterBiquadHighPass : public CRecursiveFilterBiquad<T>
{
public:
    CRecursiveFilterBiquadHighPass()
        : CRecursiveFilterBiquad<T> (CRecursiveFilterBiquad<T>::typeHighPass)
    {
    }
};

} // namespace lumox
