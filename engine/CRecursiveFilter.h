#pragma once

namespace lumox
{

/**
    A direct-form recursive filter of up to order 30 with single-precision coefficients.

    Every filter of the engine follows the one difference equation

        y = b0*x + b1*x1 + a1*y1 + b2*x2 + a2*y2 + ... (b and a interleaved by tap)

    where x<k> and y<k> are the input and output k samples back. The stored feedback coefficients
    are already normalised by a0 and negated, so the filter adds them. The rings hold 51 entries,
    one more than the highest order needs.

    Real-time safe: no allocation, no locking; the rings live inside the object.
*/
template <typename T> class CRecursiveFilter
{
public:
    static constexpr int maxOrder = 30;
    static constexpr int ringSize = 51;

    /** Builds a filter with the given numerator and feedback orders and clears everything.
        Any thread. */
    CRecursiveFilter (int numeratorOrder, int denominatorOrder);
    virtual ~CRecursiveFilter() = default;

    /** Sets every coefficient, both rings and the write position to 0. Owner's thread. */
    void clearAll();

    /** Stores numerator coefficient b[index]; index must lie in 0..30. Owner's thread. */
    void setB (int index, T value);

    /** Stores the (already negated, normalised) feedback coefficient a[index], index in 0..30.
        Owner's thread. */
    void setA (int index, T value);

    T getB (int index) const { return m_b[index]; }
    T getA (int index) const { return m_a[index]; }
    int getNumeratorOrder() const { return m_nb; }
    int getDenominatorOrder() const { return m_na; }

    /** Clears both rings and the write position; coefficients stay. Audio thread. */
    void resetHistory();

    /** Makes this a 12-tap FIR: numerator order 11, no feedback, b[0..11] := coefficients.
        Owner's thread. */
    void loadFir12 (const T* coefficients);

    /** Filters one sample by the difference equation and returns the output. Audio thread. */
    T process (T x)
    {
        T y = m_b[0] * x;
        const int taps = m_nb > m_na ? m_nb : m_na;
        for (int k = 1; k <= taps; ++k)
        {
            const int pos = ringIndex (k - 1);
            if (k <= m_nb)
                y += m_b[k] * m_in[pos];
            if (k <= m_na)
                y += m_a[k] * m_out[pos];
        }
        if (++m_writePos >= ringSize)
            m_writePos = 0;
        m_in[m_writePos] = x;
        m_out[m_writePos] = y;
        return y;
    }

private:
    /** Ring position of the entry `back` samples before the write position. */
    int ringIndex (int back) const
    {
        const int pos = m_writePos - back;
        return pos < 0 ? pos + ringSize : pos;
    }

    T m_in[ringSize];
    int m_nb;
    T m_b[maxOrder + 1];
    T m_out[ringSize];
    int m_na;
    T m_a[maxOrder + 1];
    int m_writePos;
};

} // namespace lumox
