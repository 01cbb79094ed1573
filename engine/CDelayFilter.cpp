/*
 * Sets up, refills and retunes the delay ring that process runs on.
 */
#include "engine/CDelayFilter.h"

#include <algorithm>

namespace lumox
{

// A negative maximum counts as 0, leaving one slot; a maximum of 4 gives 5, so the oldest sample
// survives the newest write.
template <typename T>
CDelayFilter<T>::CDelayFilter (int maximumDelay, bool startFull)
    : m_maximumDelay (std::max (0, maximumDelay)), m_delay (startFull ? m_maximumDelay : 0),
      m_buffer (new T[(size_t)m_maximumDelay + 1])
{
    clear();
}

template <typename T> void CDelayFilter<T>::clear()
{
    fill (T (0));
}

template <typename T> void CDelayFilter<T>::fill (T value)
{
    std::fill (m_buffer.get(), m_buffer.get() + m_maximumDelay + 1, value);
    m_writePos = 0;
}

template <typename T> void CDelayFilter<T>::setDelay (int delay)
{
    m_delay = std::clamp (delay, 0, m_maximumDelay);
}

template class CDelayFilter<float>;

} // namespace lumox
