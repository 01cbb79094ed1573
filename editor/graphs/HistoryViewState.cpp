/*
 * Moves the view by changing its end alone; the start follows from the span. The mouse and the
 * settings set a goal or jump, and follow, run once a frame, closes a tenth of the remaining way.
 */
#include "editor/graphs/HistoryViewState.h"

#include <cmath>

namespace lumox
{

void HistoryViewState::setView (double end)
{
    // A NaN let in here would stay, since each glide step blends the old end into the new one.
    if (std::isfinite (end))
        m_viewEnd = end;
}

void HistoryViewState::setTimeSpan (int index, const Targets& targets)
{
    if (!HistorySpans::isValidSpan (index) || index == m_spanIndex)
        return;
    const double oldSpan = getSpanSeconds();
    const double oldStart = getViewStart();
    double anchor = m_viewEnd - oldSpan / 2.0;
    if (m_scrollMode == followData)
        anchor = targets.dataEnd;
    else if (m_scrollMode == followNewest)
        anchor = targets.newestTime;
    else if (m_scrollMode == followCurrentTime)
        anchor = targets.currentTime;
    m_spanIndex = index;
    // For a view from 70 to 100 with its anchor at 85, a new span of 60 ends at 85 + 60 * 0.5 =
    // 115.
    setView (anchor + getSpanSeconds() * (1.0 - (anchor - oldStart) / oldSpan));
    // Otherwise the next follow would glide back towards the earlier goal.
    if (m_scrollMode == manualScroll)
        m_manualEnd = m_viewEnd;
}

void HistoryViewState::setManualPosition (double end, bool moveNow)
{
    // Must come first: entering the manual mode overwrites m_manualEnd.
    setScrollMode (manualScroll);
    if (std::isfinite (end))
        m_manualEnd = end;
    if (moveNow)
        setView (end);
}

void HistoryViewState::setScrollMode (int mode)
{
    if (mode < manualScroll || mode > followCurrentTime)
        return;
    if (mode == manualScroll && m_scrollMode != manualScroll)
        m_manualEnd = m_viewEnd;
    m_scrollMode = mode;
}

void HistoryViewState::follow (const Targets& targets)
{
    switch (m_scrollMode)
    {
    case manualScroll:
        // From 100 towards 200 the end goes to 110, then 119.
        setView (0.9 * m_viewEnd + 0.1 * m_manualEnd);
        return;
    case followData:
        followTarget (targets.dataEnd, targets.dataEnd);
        return;
    case followNewest:
        followTarget (targets.newestTime, targets.dataEnd);
        return;
    default:
        if (targets.elapsedMode)
            setView (targets.currentTime);
        else
            followTarget (targets.currentTime, targets.dataEnd);
        return;
    }
}

void HistoryViewState::followTarget (double target, double dataEnd)
{
    if (!std::isfinite (target))
        return;
    const double span = getSpanSeconds();
    const double margin = span / 8.0;
    const double start = getViewStart();
    if (target >= start + margin && target <= m_viewEnd - margin)
        return;
    // An early target lands an eighth of the span after the start. A late one gets its margin just
    // as far as the data or the present end reaches, so the view does not move backwards for it.
    const double newEnd = target < start + margin
                              ? target - margin + span
                              : juce::jmin (target + margin, juce::jmax (m_viewEnd, dataEnd));
    const double d = std::abs (m_viewEnd - newEnd);
    // With a 30 s span, more than 3000 s jumps and more than 0.3 s starts a glide. Smaller
    // distances keep the current state, so a running glide goes on until it is within two pixels.
    if (d > 100.0 * span)
        m_smoothing = false;
    else if (d > 0.01 * span)
        m_smoothing = true;
    const double pixelsPerSecond = getPixelsPerSecond();
    if (pixelsPerSecond > 0.0 && d < 2.0 / pixelsPerSecond)
        m_smoothing = false;
    setView (m_smoothing ? 0.9 * m_viewEnd + 0.1 * newEnd : newEnd);
}

void HistoryViewState::beginDrag()
{
    m_dragOriginEnd = m_viewEnd;
    setManualPosition (m_viewEnd, false);
}

void HistoryViewState::dragBy (int dx)
{
    const double pixelsPerSecond = getPixelsPerSecond();
    // dx counts from the press, not from the last move. At 10 pixels per second, 50 pixels right
    // end the view 5 s earlier.
    if (pixelsPerSecond > 0.0)
        setManualPosition (m_dragOriginEnd - dx / pixelsPerSecond, true);
}

} // namespace lumox
