/*
 * Guards one histogram with a spin lock so that several threads can use it. The plain calls
 * forward to it under the lock, while save and load do their serialising on a local histogram and
 * lock just for the assignment between the two.
 */
#include "processor/stores/SharedValueHistogram.h"

namespace lumox
{

SharedValueHistogram::SharedValueHistogram (float minimum, float maximum)
    : m_histogram (minimum, maximum), m_minimum (minimum), m_maximum (maximum)
{
}

void SharedValueHistogram::reset()
{
    const juce::SpinLock::ScopedLockType lock (m_lock);
    m_histogram.reset();
}

void SharedValueHistogram::addValue (float value)
{
    const juce::SpinLock::ScopedLockType lock (m_lock);
    m_histogram.addValue (value);
}

void SharedValueHistogram::removeValue (float value)
{
    const juce::SpinLock::ScopedLockType lock (m_lock);
    m_histogram.removeValue (value);
}

float SharedValueHistogram::getLowestValue()
{
    const juce::SpinLock::ScopedLockType lock (m_lock);
    return m_histogram.getLowestValue();
}

float SharedValueHistogram::getHighestValue()
{
    const juce::SpinLock::ScopedLockType lock (m_lock);
    return m_histogram.getHighestValue();
}

juce::int64 SharedValueHistogram::getTotal() const
{
    const juce::SpinLock::ScopedLockType lock (m_lock);
    return m_histogram.getTotal();
}

void SharedValueHistogram::save (juce::MemoryBlock& block) const
{
    ValueHistogram copy (m_minimum, m_maximum);
    {
        const juce::SpinLock::ScopedLockType lock (m_lock);
        copy = m_histogram; // same bin count: no allocation
    }
    copy.save (block);
}

bool SharedValueHistogram::load (const juce::MemoryBlock& block, juce::uint64& position)
{
    ValueHistogram loaded (m_minimum, m_maximum);
    if (!loaded.load (block, position))
        return false;
    // A form that fails to load has already returned above, so the live histogram is replaced
    // whole or not at all. Values added while the form was being read are overwritten here.
    const juce::SpinLock::ScopedLockType lock (m_lock);
    m_histogram = loaded;
    return true;
}

} // namespace lumox
