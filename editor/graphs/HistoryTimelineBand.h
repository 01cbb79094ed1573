#pragma once

#include "processor/stores/RunLengthEncoding.h"

#include <juce_graphics/juce_graphics.h>

namespace lumox
{

/**
    A band that marks the stretches where a timeline has one value (dialogue, invalid or
    uncounted stretches) across a history view. Set up on the message thread, drawn on the
    render thread under the view's widget lock; the timeline carries its own locks.
*/
struct HistoryTimelineBand
{
    RunLengthEncoding::Ptr timeline;
    juce::Colour colour;
    /** Converts the timeline's positions into seconds (0.01 for one position per 10 ms). */
    float secondsPerIndex = 0.01f;
    /** The value whose stretches are marked. */
    bool value = true;
    /** Drawn before the traces (else after them). */
    bool behindTraces = true;

    /** Calls visit (startSeconds, endSeconds) for each stretch with the band's value that meets
        [from, to], in ascending order, clipped to it. The stretch before the first change point
        starts at dataStart; the last one ends at dataEnd. Render thread. */
    template <typename Visitor>
    void forEachStretch (double from, double to, double dataStart, double dataEnd,
                         Visitor&& visit) const;
};

template <typename Visitor>
void HistoryTimelineBand::forEachStretch (double from, double to, double dataStart, double dataEnd,
                                          Visitor&& visit) const
{
    if (timeline == nullptr)
        return;
    const auto points = timeline->getChangePoints();
    const auto emit = [&] (bool stretchValue, double start, double end)
    {
        start = juce::jmax (start, from);
        end = juce::jmin (end, to);
        if (stretchValue == value && end > start)
            visit (start, end);
    };
    double start = dataStart;
    bool current = timeline->getDefaultValue();
    for (const auto& point : points)
    {
        const double at = (double)point.position * (double)secondsPerIndex;
        if (at > to)
            return emit (current, start, at);
        emit (current, start, at);
        start = at;
        current = point.value;
    }
    emit (current, start, dataEnd);
}

} // namespace lumox
