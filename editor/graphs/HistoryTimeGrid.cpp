/*
 * Lays columns out relative to an anchor and then merely shifts them, so a scrolling view needs no
 * new layout. layOut has to run first, since the anchor and the labels use the major step it
 * stored.
 */
#include "editor/graphs/HistoryTimeGrid.h"

#include "editor/graphs/HistoryTimeMapping.h"

#include <cmath>

namespace lumox
{

void HistoryTimeGrid::layOut (HistorySpans::GridSteps steps, double spanSeconds,
                              double pixelsPerSecond)
{
    if (steps.major == m_steps.major && steps.minor == m_steps.minor &&
        spanSeconds == m_spanSeconds && pixelsPerSecond == m_pixelsPerSecond)
        return;
    m_steps = steps;
    m_spanSeconds = spanSeconds;
    m_pixelsPerSecond = pixelsPerSecond;
    m_majorColumns.clear();
    m_minorColumns.clear();
    if (steps.minor <= 0 || steps.major < steps.minor)
        return;
    const int minorsPerMajor = steps.major / steps.minor;
    // The anchor lies up to two major steps before the view, hence the extra length. A 30 s span
    // with steps 5 and 1 gives k from 0 to 39, every fifth one major. Each column is rounded from
    // its own time, so rounding errors don't add up.
    for (int k = 0; (double)k * steps.minor < 2.0 * steps.major + spanSeconds; ++k)
    {
        const int column = (int)std::round ((double)k * steps.minor * pixelsPerSecond);
        (k % minorsPerMajor == 0 ? m_majorColumns : m_minorColumns).push_back (column);
    }
}

double HistoryTimeGrid::anchor (const View& view) const
{
    const double major = m_steps.major;
    if (major <= 0.0)
        return view.start;
    if (view.countsBack)
    {
        const auto back = (juce::int64) (view.now - view.start);
        // With now 100, start 67 and a major step of 10, back is 33, 43 / 10 gives 4, and the
        // anchor is 60.
        return view.now - (double)((back + m_steps.major) / m_steps.major) * major;
    }
    // A start of 67 with a step of 10 gives 50; floor keeps the anchor before the start for
    // negative times too.
    return (std::floor (view.start / major) - 1.0) * major;
}

std::vector<HistoryTimeGrid::Line> HistoryTimeGrid::lines (const View& view) const
{
    std::vector<Line> result;
    const int shift = HistoryTimeMapping{view.start, view.pixelsPerSecond}.columnOf (anchor (view));
    for (const auto* columns : {&m_minorColumns, &m_majorColumns})
        for (int column : *columns)
        {
            const int x = shift + column;
            if (x >= 0 && x < view.width)
                result.push_back ({x, columns == &m_majorColumns});
        }
    return result;
}

double HistoryTimeGrid::labelTime (int x, const View& view) const
{
    const double major = m_steps.major;
    if (major <= 0.0 || view.width <= 0)
        return view.start;
    // Integer division drops the fraction: x 100 of 400 in a 30 s span gives 7, not 7.5.
    const auto offset = (juce::int64)view.spanSeconds * x / view.width;
    const double t = (double)offset + view.start;
    const double half = (double)(m_steps.major / 2);
    if (view.countsBack)
        return view.now - std::floor ((view.now - t + half) / major) * major;
    return std::floor ((t + half) / major) * major;
}

} // namespace lumox
