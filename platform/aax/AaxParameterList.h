#pragma once

#include "platform/aax/AaxParameterInfo.h"

#include <atomic>
#include <deque>

namespace lumox::aax
{

/**
    The parameters an effect registered, each with its current value. Registration happens while
    the effect initialises (host's thread); values are then written by the host on its threads and
    read anywhere, without a lock.
*/
class AaxParameterList
{
public:
    /** Registers a parameter at its default value; answers its index. Host's thread, before
        processing. */
    int add (const AaxParameterInfo& info);

    int size() const { return (int)m_entries.size(); }

    /** The description of parameter index (0..size-1). Any thread. */
    const AaxParameterInfo& info (int index) const { return m_entries[(size_t)index].info; }

    /** The index of the parameter with that identifier, or -1. Any thread. */
    int indexOf (const std::string& identifier) const;

    /** Sets the value, limited to the parameter's range; false for an unknown index. Any
        thread. */
    bool setValue (int index, double value);

    /** The current value; 0 for an unknown index. Any thread. */
    double value (int index) const;

private:
    struct Entry
    {
        explicit Entry (const AaxParameterInfo& i) : info (i), current (i.defaultValue) {}
        AaxParameterInfo info;
        std::atomic<double> current;
    };

    bool isValid (int index) const { return index >= 0 && index < size(); }

    std::deque<Entry> m_entries;
};

} // namespace lumox::aax
