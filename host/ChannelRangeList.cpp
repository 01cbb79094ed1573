/*
 * Sorts ranges of input counts and finds the one a count falls into. rangesForFlags() supplies
 * ready-made lists, addChannelRange() puts one range in its place, and rangeDiffersFromStart()
 * compares two lookups by findChannelRange().
 */
#include "host/ChannelRangeList.h"

namespace lumox::host
{

std::vector<ChannelRangeList::Range> ChannelRangeList::rangesForFlags (bool flag1, bool flag2,
                                                                       bool flag4)
{
    // Rows 0 to 2 have no ranges, and with an empty list rangeDiffersFromStart() stays false.
    switch ((flag1 ? 1 : 0) + (flag2 ? 2 : 0) + (flag4 ? 4 : 0))
    {
    case 3:
    case 5:
        return {{-1, 2}, {3, -1}};
    case 4:
        return {{-1, 8}};
    case 6:
        return {{-1, 6}, {7, -1}};
    case 7:
        return {{-1, 2}, {3, 6}, {7, -1}};
    default:
        return {};
    }
}

bool ChannelRangeList::addChannelRange (int first, int last)
{
    if (first == -1 && last == -1)
        return false;
    auto next = m_ranges.begin();
    while (next != m_ranges.end() && next->last < first)
        ++next;
    if (next != m_ranges.end() && last >= next->first)
        return false;
    m_ranges.insert (next, Range{first, last});
    return true;
}

ChannelRangeList::Range ChannelRangeList::findChannelRange (int count) const
{
    // A range with an open upper end never matches here, since no count from 0 up is at most -1.
    // With {-1, 2}, {3, 6}, {7, -1}, a count of 6 stops at the second range, while 8 falls through
    // to the test of the last one.
    for (const auto& range : m_ranges)
        if ((range.first == -1 ? count >= 0 : range.first <= count) && count <= range.last)
            return range;
    if (m_ranges.empty())
        return {};
    if (m_ranges.front().first == -1 && m_ranges.front().last >= count)
        return m_ranges.front();
    if (m_ranges.back().last == -1 && count >= m_ranges.back().first)
        return m_ranges.back();
    return {};
}

bool ChannelRangeList::rangeDiffersFromStart (int count) const
{
    // Two counts that no range holds both give (-1, -1) and so count as equal.
    return size() > 1 && findChannelRange (m_startCount) != findChannelRange (count);
}

} // namespace lumox::host
