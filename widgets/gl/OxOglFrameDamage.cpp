/*
 * Gathers changes under a mutex until a frame takes them all at once; an area added after that
 * belongs to the next take.
 */
#include "widgets/gl/OxOglFrameDamage.h"

#include <utility>

namespace lumox
{

void OxOglFrameDamage::addWhole()
{
    const std::lock_guard<std::mutex> lock (m_lock);
    m_damage.whole = true;
}

void OxOglFrameDamage::add (juce::Rectangle<int> area)
{
    if (area.isEmpty())
        return;
    const std::lock_guard<std::mutex> lock (m_lock);
    m_damage.areas.add (area);
}

OxOglFrameDamage::Taken OxOglFrameDamage::take()
{
    const std::lock_guard<std::mutex> lock (m_lock);
    // The replacement has whole false, unlike the initial value.
    return std::exchange (m_damage, {});
}

} // namespace lumox
