#pragma once

#include "editor/graphs/HistorySpans.h"

namespace lumox
{

/**
    Where a history view looks: the shown stretch of the history timeline (seconds), its span,
    and how it moves on by itself (the scroll mode) or by the user. No locks of its own: every
    operation runs on the message thread (settings, mouse) or the render thread (the frame's
    follow step), under the graph's widget lock.
*/
class HistoryViewState
{
public:
    enum ScrollMode
    {
        manualScroll = 0,     ///< glides to the position the user chose
        followData = 1,       ///< keeps the latest written value in view
        followNewest = 2,     ///< keeps the newest reported value in view
        followCurrentTime = 3 ///< keeps the processor's current position in view
    };

    /** Times the follow step moves towards, by scroll mode. */
    struct Targets
    {
        double dataEnd = 0.0;
        double newestTime = 0.0;
        double currentTime = 0.0;
        /** "Elapsed" mode: following the current time jumps instead of gliding. */
        bool elapsedMode = false;
    };

    double getViewStart() const { return m_viewEnd - getSpanSeconds(); }
    double getViewEnd() const { return m_viewEnd; }
    int getSpanIndex() const { return m_spanIndex; }
    double getSpanSeconds() const { return HistorySpans::spanSeconds (m_spanIndex); }
    int getScrollMode() const { return m_scrollMode; }
    double getManualEnd() const { return m_manualEnd; }
    bool isSmoothing() const { return m_smoothing; }

    /** The view's width in pixels; pixels per second follow from it and the span. */
    void setWidth (int width) { m_width = width; }
    int getWidth() const { return m_width; }
    /** width / span; 0 while the width is 0. */
    double getPixelsPerSecond() const { return (double)m_width / getSpanSeconds(); }

    /** The view ends at `end` and starts one span earlier. */
    void setView (double end);

    /** Another span (ignored when invalid or unchanged), keeping the anchor of the scroll mode
        at the same relative place: the view centre (manual), the data end, the newest value or
        the current time. */
    void setTimeSpan (int index, const Targets& targets);

    /** Manual scrolling towards `end` (the glide starts from the view as it is); with
        moveNow the view jumps there. */
    void setManualPosition (double end, bool moveNow);

    /** 0..3 (others ignored); entering the manual mode glides nowhere. */
    void setScrollMode (int mode);

    /** One frame's move, by the scroll mode. */
    void follow (const Targets& targets);

    /** Mouse: a press remembers the view end; a drag by dx pixels (right is positive) moves the
        view by as many pixels the other way at once, in manual mode. */
    void beginDrag();
    void dragBy (int dx);

private:
    /** The follow step towards a target with a margin of an eighth of the span. */
    void followTarget (double target, double dataEnd);

    double m_viewEnd = HistorySpans::spanSeconds (HistorySpans::defaultSpanIndex);
    int m_spanIndex = HistorySpans::defaultSpanIndex;
    int m_scrollMode = followData;
    double m_manualEnd = 0.0;
    bool m_smoothing = false;
    double m_dragOriginEnd = 0.0;
    int m_width = 0;
};

} // namespace lumox
