#pragma once

#include "editor/graphs/HistorySpans.h"

#include <vector>

namespace lumox
{

/**
    The time grid of a history view: major and minor line columns laid out once per span and
    width over two major periods plus the span, shifted each frame to the anchor, and the times
    of the major lines' labels. "Elapsed" anchors the grid on the current time so that lines and
    labels count back from now. Render thread (the graph's frames, under its widget lock); any
    thread for a grid of its own.
*/
class HistoryTimeGrid
{
public:
    /** What the grid of one frame depends on. */
    struct View
    {
        double start = 0.0;
        double spanSeconds = 1.0;
        double pixelsPerSecond = 0.0;
        int width = 0;
        /** The current time, and whether the grid counts back from it ("Elapsed"). */
        double now = 0.0;
        bool countsBack = false;
    };

    /** One line: its column in the view and whether it is a major line. */
    struct Line
    {
        int x;
        bool major;
    };

    /** Lays the columns out again when the steps, span or pixels per second differ from the
        last layout. */
    void layOut (HistorySpans::GridSteps steps, double spanSeconds, double pixelsPerSecond);

    /** Column offsets within two major periods plus the span. */
    const std::vector<int>& getMajorColumns() const { return m_majorColumns; }
    const std::vector<int>& getMinorColumns() const { return m_minorColumns; }

    /** The time the laid-out columns start from. */
    double anchor (const View& view) const;

    /** The lines inside the view's width, minor lines first. */
    std::vector<Line> lines (const View& view) const;

    /** The time of the label of the major line at column x: the time at x in whole seconds,
        rounded to the nearest major step (counted back from now in "Elapsed"). */
    double labelTime (int x, const View& view) const;

    HistorySpans::GridSteps getSteps() const { return m_steps; }

private:
    HistorySpans::GridSteps m_steps{0, 0};
    double m_spanSeconds = 0.0;
    double m_pixelsPerSecond = -1.0;
    std::vector<int> m_majorColumns;
    std::vector<int> m_minorColumns;
};

} // namespace lumox
