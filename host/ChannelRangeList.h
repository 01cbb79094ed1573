#pragma once

#include <vector>

namespace lumox::host
{

/**
    The ranges of enabled-input counts that one plug-in copy serves, in order, and the count the
    program started with. A count that falls into another range than the start count's calls
    for the other copy, so the program restarts with it.
*/
class ChannelRangeList
{
public:
    /** An inclusive range of counts; -1 as first means from 0, -1 as last means no upper end.
        (-1, -1) is no range. */
    struct Range
    {
        int first = -1, last = -1;

        bool operator== (const Range& other) const
        {
            return first == other.first && last == other.last;
        }
        bool operator!= (const Range& other) const { return !operator== (other); }
    };

    /** The ranges a window offers for its three range flags (row flag1 + 2 flag2 + 4 flag4).
        Any thread. */
    static std::vector<Range> rangesForFlags (bool flag1, bool flag2, bool flag4);

    /** Inserts the range before the first one that ends at or after its first count; refuses
        (-1, -1) and a range that overlaps that one. Message thread. */
    bool addChannelRange (int first, int last);

    /** The enabled-input count the program started with. Message thread. */
    void setStartInputCount (int count) { m_startCount = count; }
    int getStartInputCount() const { return m_startCount; }

    /** The range that holds the count; an open end takes the counts beyond the listed ones;
        (-1, -1) when none does. Message thread. */
    Range findChannelRange (int count) const;

    /** Whether the count lies in another range than the start count; false with fewer than two
        ranges. Message thread. */
    bool rangeDiffersFromStart (int count) const;

    int size() const { return (int)m_ranges.size(); }

private:
    std::vector<Range> m_ranges;
    int m_startCount = 0;
};

} // namespace lumox::host
