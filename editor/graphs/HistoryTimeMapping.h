#pragma once

#include <juce_core/juce_core.h>

#include <cmath>

namespace lumox
{

/** Times of the history timeline (seconds) to pixel columns of a view and back: x(t) =
    (t - origin) x pixels per second, truncated. Any thread. */
struct HistoryTimeMapping
{
    double origin = 0.0;
    double pixelsPerSecond = 0.0;

    /** A view of `spanSeconds` from `start` over `width` pixels. */
    static HistoryTimeMapping ofView (double start, double spanSeconds, int width)
    {
        return {start, spanSeconds > 0.0 ? (double)width / spanSeconds : 0.0};
    }

    /** The written data [dataStart, dataEnd] squeezed into `width` pixels; every time maps to
        column 0 while the data spans no time. */
    static HistoryTimeMapping ofData (double dataStart, double dataEnd, int width)
    {
        const double span = dataEnd - dataStart;
        return {dataStart, span > 0.0 && std::isfinite (span) ? (double)width / span : 0.0};
    }

    int columnOf (double t) const
    {
        const double x = (t - origin) * pixelsPerSecond;
        return std::isfinite (x) ? (int)juce::jlimit (-1.0e9, 1.0e9, x) : 0;
    }

    double timeAt (double x) const
    {
        return pixelsPerSecond > 0.0 ? origin + x / pixelsPerSecond : origin;
    }
};

} // namespace lumox
