#pragma once

#include <memory>

namespace lumox
{

/**
    A fixed delay line: each sample comes out `delay` pushes after it went in. The buffer holds
    maximum delay + 1 samples and is allocated once, at construction.
*/
template <typename T> class CDelayFilter
{
public:
    /** Allocates the ring; the delay is the maximum when startFull, else 0. Not the audio
        thread. */
    CDelayFilter (int maximumDelay, bool startFull);
    virtual ~CDelayFilter() = default;

    /** Every entry := 0, write position 0. Owner's thread. */
    void clear();

    /** Every entry := value, write position 0. Owner's thread. */
    void fill (T value);

    /** Sets the delay, clamped to 0..maximum. Owner's thread. */
    void setDelay (int delay);

    int getDelay() const { return m_delay; }
    int getMaximumDelay() const { return m_maximumDelay; }

    /** Stores one sample and returns the one written `delay` pushes earlier. Audio thread. */
    T process (T x)
    {
        if (++m_writePos > m_maximumDelay)
            m_writePos = 0;
        m_buffer[m_writePos] = x;
        int readPos = m_writePos - m_delay;
        if (readPos < 0)
            readPos += m_maximumDelay + 1;
        return m_buffer[readPos];
    }

private:
    int m_maximumDelay;
    int m_delay;
    std::unique_ptr<T[]> m_buffer;
    int m_writePos = 0;
};

} // namespace lumox
