#pragma once

#include "engine/ValueHistogram.h"

namespace lumox
{

/**
    A value histogram that the audio thread fills while the message thread resets, reads, saves
    and loads it (the maximum readouts and their reset buttons, the session state).

    Every operation holds a spin lock only for work bounded by the 1201 bins; saving and loading
    copy through a scratch histogram so that no allocation happens under the lock. Any thread.
*/
class SharedValueHistogram
{
public:
    SharedValueHistogram (float minimum, float maximum);

    void reset();
    void addValue (float value);
    void removeValue (float value);
    float getLowestValue();
    float getHighestValue();
    juce::int64 getTotal() const;

    /** Appends the saved form of the histogram (see `ValueHistogram::save`). */
    void save (juce::MemoryBlock& block) const;

    /** Loads a saved form whole or changes nothing (see `ValueHistogram::load`). */
    bool load (const juce::MemoryBlock& block, juce::uint64& position);

private:
    ValueHistogram m_histogram;
    const float m_minimum;
    const float m_maximum;
    mutable juce::SpinLock m_lock;
};

} // namespace lumox
