#pragma once

#include <juce_core/juce_core.h>

namespace lumox
{

/**
    One pixel column of the overview strip: the stretch of source indices it summarises and
    the row codes of its lowest and highest value (0 the top row, 255 the bottom one; code c is
    drawn at c x height / 256), whether the over series rose above the threshold in it, and
    whether it waits to be computed. Plain data, copied whole between the update thread's
    buffers and the graph's.
*/
struct MacroColumn
{
    juce::int64 first = 0;
    /** Exclusive. */
    juce::int64 end = 0;
    juce::uint8 minRow = 0;
    juce::uint8 maxRow = 0;
    juce::uint8 over = 0;
    juce::uint8 dirty = 0;

    bool sameStretch (const MacroColumn& other) const
    {
        return first == other.first && end == other.end;
    }

    bool operator== (const MacroColumn& other) const
    {
        return sameStretch (other) && minRow == other.minRow && maxRow == other.maxRow &&
               over == other.over && dirty == other.dirty;
    }
    bool operator!= (const MacroColumn& other) const { return !(*this == other); }
};

} // namespace lumox
