/*
 * Picks the frames of an interval by their end time, reduces them to figures in one pass of
 * sorting and counting, and turns those figures into a line of text.
 */
#include "FrameSummary.h"

#include <algorithm>
#include <cstdio>

namespace lumox::bench
{

FrameSummary FrameSummary::of (const std::vector<FrameTime>& frames, double fromMs, double toMs)
{
    FrameSummary s;
    std::vector<double> durations, ends;
    for (const auto& f : frames)
        if (f.end >= fromMs && f.end < toMs)
        {
            durations.push_back (f.end - f.start);
            ends.push_back (f.end);
        }
    s.frames = (int)durations.size();
    // Leaves every figure at zero and keeps the indexing below off an empty vector.
    if (s.frames == 0)
        return s;
    s.perSecond = 1000.0 * s.frames / (toMs - fromMs);
    std::sort (durations.begin(), durations.end());
    s.medianMs = durations[durations.size() / 2];
    // Of 20 sorted frames this takes index 19, the longest; of 100, index 95.
    s.p95Ms = durations[std::min (durations.size() - 1, durations.size() * 95 / 100)];
    s.maxMs = durations.back();
    std::sort (ends.begin(), ends.end());
    size_t first = 0;
    // A window slides over the sorted ends, exclusive at 1000 ms: ends 0, 500 and 1000 give 2.
    for (size_t last = 0; last < ends.size(); ++last)
    {
        while (ends[last] - ends[first] >= 1000.0)
            ++first;
        s.mostInOneSecond = std::max (s.mostInOneSecond, (int)(last - first + 1));
    }
    return s;
}

std::string FrameSummary::describe() const
{
    if (frames == 0)
        return "no frames";
    char text[200];
    std::snprintf (text, sizeof (text),
                   "fps %.1f (most in 1 s %d), frame ms median %.2f p95 %.2f max %.2f", perSecond,
                   mostInOneSecond, medianMs, p95Ms, maxMs);
    return text;
}

} // namespace lumox::bench
