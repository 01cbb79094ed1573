/*
 * Stores parameters in registration order, so an index is the position add gave. The deque builds
 * entries in place and does not relocate them as it grows, which their atomic values require.
 */
#include "platform/aax/AaxParameterList.h"

#include <algorithm>
#include <cmath>

namespace lumox::aax
{

int AaxParameterList::add (const AaxParameterInfo& info)
{
    m_entries.emplace_back (info);
    return size() - 1;
}

int AaxParameterList::indexOf (const std::string& identifier) const
{
    for (int i = 0; i < size(); ++i)
        if (m_entries[(size_t)i].info.identifier == identifier)
            return i;
    return -1;
}

bool AaxParameterList::setValue (int index, double value)
{
    if (!isValid (index))
        return false;
    auto& entry = m_entries[(size_t)index];
    // NaN compares false with both limits, so std::clamp would let it through.
    if (std::isnan (value))
        value = entry.info.minimum;
    entry.current = std::clamp (value, entry.info.minimum, entry.info.maximum);
    return true;
}

double AaxParameterList::value (int index) const
{
    return isValid (index) ? m_entries[(size_t)index].current.load() : 0.0;
}

} // namespace lumox::aax
