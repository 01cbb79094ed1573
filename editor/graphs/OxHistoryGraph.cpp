/*
 * Keeps the traces, axes, marks and time view of a history graph, and decides when a new frame is
 * worth drawing. Setters change this state under the widget lock. The store callbacks take no such
 * lock: they leave changed ranges and rebuild flags on the traces, which wantsFrame later checks
 * together with the scroll and the current time. It compares them with m_drawn, the view of the
 * last drawn frame, so movement smaller than a pixel causes no redraw.
 */
#include "editor/graphs/OxHistoryGraph.h"

#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxOglComponent.h"

#include <cmath>

namespace lumox
{

OxHistoryGraph::OxHistoryGraph (const juce::String& name) : OxJuceDynamicDisplay (name)
{
    m_bandColours.fill (juce::Colours::black);
}

OxHistoryGraph::~OxHistoryGraph()
{
    // Before the traces go: a callback running on the audio thread finishes first.
    m_observation.forgetAll();
}

//==============================================================================
HistoryTrace* OxHistoryGraph::findTrace (const juce::String& name) const
{
    // Takes no lock itself. Trace slots are filled in order by addTrace and not emptied there, so
    // a pointer found here remains usable when the caller locks afterwards.
    for (int i = 0; i < numTraces(); ++i)
        if (m_traces[(size_t)i]->name == name)
            return m_traces[(size_t)i].get();
    return nullptr;
}

// Applies a change to the named trace under the widget lock, so that several fields change
// together for whoever else holds it. An unknown name is ignored without notice.
template <typename Change>
void OxHistoryGraph::changeTrace (const juce::String& name, Change&& change)
{
    if (auto* trace = findTrace (name))
    {
        const juce::ScopedLock sl (getWidgetLock());
        change (*trace);
    }
}

void OxHistoryGraph::addTrace (const juce::String& name, OxHistoryData* lowerSource,
                               OxHistoryData* upperSource, bool leftAxis)
{
    auto* trace = findTrace (name);
    if (trace == nullptr)
    {
        const int n = numTraces();
        // With all slots taken the call has no effect, and later setters for this name find no
        // trace.
        if (n == maxTraces)
            return;
        auto added = std::make_unique<HistoryTrace> (name);
        trace = added.get();
        const juce::ScopedLock sl (getWidgetLock());
        // The slot is filled before the count is raised with release order, so that a thread that
        // acquires the new count also sees the finished trace. The callbacks walk the traces
        // without the lock and depend on this order.
        m_traces[(size_t)n] = std::move (added);
        m_numTraces.store (n + 1, std::memory_order_release);
    }
    replaceSources (*trace, lowerSource, upperSource);
    const juce::ScopedLock sl (getWidgetLock());
    // These defaults are applied to a trace that already existed as well, so adding a name again
    // discards its earlier look and needs the setters to be called anew.
    trace->leftAxis = leftAxis;
    trace->valueHolder = nullptr;
    trace->visible = true;
    trace->markAbove = false;
    trace->markBelow = false;
    trace->inReadout = true;
    trace->resetZones();
    trace->fillBand = false;
    trace->fillAlpha = 0.1f;
    trace->lineWidth = 2;
}

void OxHistoryGraph::addValueTrace (const juce::String& name, OxHistoryValue* valueHolder)
{
    addTrace (name, nullptr, nullptr, true);
    // This has to follow addTrace, which sets the value holder to null.
    changeTrace (name, [valueHolder] (HistoryTrace& t) { t.valueHolder = valueHolder; });
}

void OxHistoryGraph::replaceSources (HistoryTrace& trace, OxHistoryData* lower,
                                     OxHistoryData* upper)
{
    // New sources are observed before the old ones are given up, so that a store both use
    // stays observed throughout.
    const OxHistoryData::Ptr oldLower = trace.lowerSource;
    // Both old pointers are copied before setSources replaces them, because the forget calls at
    // the end still need them.
    const OxHistoryData::Ptr oldUpper = trace.upperSource;
    m_observation.observe (lower);
    m_observation.observe (upper);
    {
        const juce::ScopedLock sl (getWidgetLock());
        trace.setSources (lower, upper);
    }
    m_observation.forget (oldLower.get());
    m_observation.forget (oldUpper.get());
}

void OxHistoryGraph::setTraceZones (const juce::String& name, juce::Colour colour0, double level0,
                                    juce::Colour colour1, double level1, juce::Colour colour2,
                                    double level2, juce::Colour colour3, double level3,
                                    juce::Colour colour4)
{
    // Capturing by reference is enough here, since changeTrace runs the change before it returns.
    changeTrace (name,
                 [&] (HistoryTrace& t)
                 {
                     t.zoneColours = {colour0, colour1, colour2, colour3, colour4};
                     t.zoneLevels = {level0, level1, level2, level3};
                 });
}

void OxHistoryGraph::resetTraceZones (const juce::String& name)
{
    changeTrace (name, [] (HistoryTrace& t) { t.resetZones(); });
}

void OxHistoryGraph::setTraceVisible (const juce::String& name, bool visible)
{
    changeTrace (name, [visible] (HistoryTrace& t) { t.visible = visible; });
}

void OxHistoryGraph::setTraceInReadout (const juce::String& name, bool inReadout)
{
    changeTrace (name, [inReadout] (HistoryTrace& t) { t.inReadout = inReadout; });
}

void OxHistoryGraph::setTraceFill (const juce::String& name, bool fill, float alpha)
{
    changeTrace (name,
                 [=] (HistoryTrace& t)
                 {
                     t.fillBand = fill;
                     // An alpha outside 0 to 1 is limited, so 1.5 is stored as 1.
                     t.fillAlpha = juce::jlimit (0.0f, 1.0f, alpha);
                 });
}

void OxHistoryGraph::setTraceLineWidth (const juce::String& name, int width)
{
    changeTrace (name, [width] (HistoryTrace& t) { t.lineWidth = juce::jmax (1, width); });
}

int OxHistoryGraph::getTraceLineWidth (const juce::String& name) const
{
    const juce::ScopedLock sl (getWidgetLock());
    const auto* trace = findTrace (name);
    // 0 stands for an unknown name; it cannot be mistaken for a width that was set, as
    // setTraceLineWidth stores at least 1.
    return trace != nullptr ? trace->lineWidth : 0;
}

void OxHistoryGraph::setTraceMarkAbove (const juce::String& name, bool mark, double level)
{
    changeTrace (name,
                 [=] (HistoryTrace& t)
                 {
                     // The flag and its level are stored together, so a holder of the lock does
                     // not see a new level with an old flag. The level is stored even when the
                     // mark is switched off.
                     t.markAbove = mark;
                     t.markAboveLevel = level;
                 });
}

void OxHistoryGraph::setTraceMarkBelow (const juce::String& name, bool mark, double level)
{
    changeTrace (name,
                 [=] (HistoryTrace& t)
                 {
                     t.markBelow = mark;
                     t.markBelowLevel = level;
                 });
}

//==============================================================================
void OxHistoryGraph::setLevelRanges (double leftMin, double leftMax, double rightMin,
                                     double rightMax)
{
    const juce::ScopedLock sl (getWidgetLock());
    // Both axes change under one lock, so that left and right traces are not placed by a mixture
    // of old and new ranges.
    m_leftAxis = {leftMin, leftMax};
    m_rightAxis = {rightMin, rightMax};
}

void OxHistoryGraph::setLeftGridLevels (const juce::Array<double>& levels)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_leftGridLevels = levels;
}

void OxHistoryGraph::setGridLevelOffset (int offset)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_gridLevelOffset = offset;
}

void OxHistoryGraph::setLabelFont (OxJuceOglFont* font)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_labelFont = font;
    // The labels below may take other room: all of the window is drawn again.
    if (auto* owner = getOwner())
        owner->requestFrame();
}

void OxHistoryGraph::setLabelsShown (bool leftLevels, bool rightLevels, bool times)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_showLeftLabels = leftLevels;
    m_showRightLabels = rightLevels;
    m_showTimeLabels = times;
    // Time labels change the area that getDrawnArea reports below the graph, so the owner has to
    // draw more than the graph's own bounds again.
    if (auto* owner = getOwner())
        owner->requestFrame();
}

void OxHistoryGraph::setBackgroundBands (juce::Colour colour0, double level0, juce::Colour colour1,
                                         double level1, juce::Colour colour2, double level2,
                                         juce::Colour colour3, double level3, juce::Colour colour4)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_bandColours = {colour0, colour1, colour2, colour3, colour4};
    m_bandLevels = {level0, level1, level2, level3};
    m_bandsOn = true;
}

//==============================================================================
HistoryViewState::Targets OxHistoryGraph::followTargets() const
{
    // setTimeSpan and wantsFrame call this with the widget lock held. The newest time is an atomic
    // because historyDataChanged stores it without that lock.
    return {m_dataEnd, m_newestTime.load(), m_currentTime.load(), m_timeMode == 1};
}

void OxHistoryGraph::setTimeSpan (int index)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_view.setTimeSpan (index, followTargets());
}

int OxHistoryGraph::getTimeSpan() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_view.getSpanIndex();
}

double OxHistoryGraph::getTimeSpanSeconds() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_view.getSpanSeconds();
}

void OxHistoryGraph::setTimeMode (int mode)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_timeMode = mode;
}

int OxHistoryGraph::getTimeMode() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_timeMode;
}

void OxHistoryGraph::setScrollMode (int mode)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_view.setScrollMode (mode);
}

int OxHistoryGraph::getScrollMode() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_view.getScrollMode();
}

void OxHistoryGraph::setManualPosition (double seconds, bool moveNow)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_view.setManualPosition (seconds, moveNow);
}

void OxHistoryGraph::setTimecodeOffset (int hours, int minutes, int seconds)
{
    const juce::ScopedLock sl (getWidgetLock());
    // The offset is kept in seconds: 1 hour, 2 minutes and 3 seconds become (60 + 2) x 60 + 3 =
    // 3723.
    m_timecodeOffset = (double)((hours * 60 + minutes) * 60 + seconds);
}

void OxHistoryGraph::setCurrentTimeColour (juce::Colour colour)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_currentTimeColour = colour;
}

juce::Colour OxHistoryGraph::getCurrentTimeColour() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_currentTimeColour;
}

//==============================================================================
void OxHistoryGraph::addMark (double seconds)
{
    const juce::ScopedLock sl (getWidgetLock());
    int at = 0;
    // Keeps the marks in ascending order, with an equal time placed after those already there: 5
    // added to 2, 5, 9 goes to index 2. Duplicates are kept.
    while (at < m_marks.size() && m_marks.getUnchecked (at) <= seconds)
        ++at;
    m_marks.insert (at, seconds);
}

void OxHistoryGraph::clearMarks()
{
    const juce::ScopedLock sl (getWidgetLock());
    m_marks.clear();
}

juce::Array<double> OxHistoryGraph::getMarks() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_marks;
}

void OxHistoryGraph::addTimelineBand (RunLengthEncoding* timeline, juce::Colour colour,
                                      float secondsPerIndex, bool value, bool behindTraces)
{
    // The band is built before the lock is taken, so the lock is held just for the append.
    HistoryTimelineBand band{timeline, colour, secondsPerIndex, value, behindTraces};
    const juce::ScopedLock sl (getWidgetLock());
    m_timelineBands.push_back (std::move (band));
}

//==============================================================================
OxHistoryData::Ptr OxHistoryGraph::getDisplayStore (OxHistoryData* store) const
{
    // Finds the first trace that observes the store and returns its column store when that has a
    // lower rate, which leaves the caller fewer values to read. In other cases the store itself is
    // returned, null included.
    for (int i = 0; i < numTraces(); ++i)
    {
        const auto& trace = *m_traces[(size_t)i];
        const HistoryColumnStore* columns = nullptr;
        // The observed pointers are atomics, so this comparison needs no widget lock.
        if (trace.observedLower.load() == store)
            columns = &trace.lowerColumns;
        else if (trace.observedUpper.load() == store)
            columns = &trace.upperColumns;
        // A null store would match a trace that has no source, so such a match is passed over.
        if (store == nullptr || columns == nullptr)
            continue;
        auto display = columns->getStore();
        if (display != nullptr && display->getRate() < store->getRate())
            return display;
        // The first matching trace decides; if its columns are missing or no coarser than the
        // store, the store itself is used.
        break;
    }
    return store;
}

// Tells whether anything visible has changed since the last frame. Unfinished columns and pending
// rebuilds ask for a frame at once; everything that merely moves with time has to pass the pacing
// test first. The tests that follow run from new values through the scroll to the line of the
// current time, and the first that applies ends the search.
bool OxHistoryGraph::wantsFrame()
{
    const juce::ScopedLock sl (getWidgetLock());
    if (!m_columnsComplete.load())
        return true;
    for (int i = 0; i < numTraces(); ++i)
        if (m_traces[(size_t)i]->needsRebuild.load())
            return true;
    // What time moves (new values, the scroll, the current time's line) shows once per
    // column's time at most, so that the three come in one frame; at long spans, where a column
    // takes seconds, at least every slowestMoveMs.
    const double pixelsPerSecond = m_view.getPixelsPerSecond();
    // At 40 pixels per second a column takes 25 ms, so 10 ms after a frame nothing further is
    // tested unless slowestMoveMs is shorter still. A scale of zero gives 0 ms and therefore no
    // pacing.
    const double columnMs = pixelsPerSecond > 0.0 ? 1000.0 / pixelsPerSecond : 0.0;
    const double sinceFrameMs = juce::Time::getMillisecondCounterHiRes() - m_drawnAtMs;
    if (sinceFrameMs < juce::jmin (columnMs, slowestMoveMs))
        return false;
    // This can be false here, when slowestMoveMs ended the wait before a whole column's time went
    // by. changedInView then holds back values that fall into the last drawn column.
    const bool columnPassed = sinceFrameMs >= columnMs;
    for (int i = 0; i < numTraces(); ++i)
    {
        const auto& trace = *m_traces[(size_t)i];
        if (changedInView (trace.lowerSource.get(), trace.lowerDirty, columnPassed) ||
            changedInView (trace.upperSource.get(), trace.upperDirty, columnPassed))
            return true;
    }
    // Rounding down, not towards zero, keeps pixels equally wide on both sides of time zero.
    const auto pixel = [pixelsPerSecond] (double seconds)
    { return std::floor (seconds * pixelsPerSecond); };
    // The scroll is tried on a copy, so that asking for a frame does not move the real view.
    HistoryViewState next = m_view;
    next.follow (followTargets());
    if (pixel (next.getViewEnd()) != pixel (m_drawn.viewEnd))
        return true;
    const double now = m_currentTime.load();
    // The line counts as shown if it lies in the drawn view now or did in the last frame. Without
    // the second case, a line that has just left the view would stay on screen.
    const bool timeShown =
        (now >= m_drawn.viewStart && now <= m_drawn.viewEnd) ||
        (m_drawn.currentTime >= m_drawn.viewStart && m_drawn.currentTime <= m_drawn.viewEnd);
    // A fully transparent line causes no frames. Positions are taken from the view's start, so the
    // comparison is between columns on the screen.
    return m_currentTimeColour.getAlpha() != 0 && timeShown &&
           pixel (now - m_drawn.viewStart) != pixel (m_drawn.currentTime - m_drawn.viewStart);
}

juce::Rectangle<int> OxHistoryGraph::getDrawnArea() const
{
    const juce::ScopedLock sl (getWidgetLock());
    const auto* font = labelFont();
    // Room below is reserved only when the time labels are on and there is a font to measure.
    const int below = m_showTimeLabels && font != nullptr ? timeLabelGap + font->getHeight() : 0;
    // Wide trace lines and the value bar reach past the top, right and bottom edges by up to a
    // line's width.
    int reach = 0;
    for (int i = 0; i < numTraces(); ++i)
        reach = juce::jmax (reach, m_traces[(size_t)i]->lineWidth);
    return getLocalBounds()
        .withLeft (-labelBoxWidth)
        .withTop (-reach)
        .withRight (getWidth() + reach)
        .withBottom (getHeight() + juce::jmax (below, reach));
}

bool OxHistoryGraph::changedInView (const OxHistoryData* source, const HistoryDirtyRange& dirty,
                                    bool columnPassed) const
{
    const auto changed = dirty.peek();
    if (source == nullptr || changed.isEmpty())
        return false;
    // The lower limit keeps the column's duration finite when the view has no width yet.
    const double pixelsPerSecond = juce::jmax (1.0e-9, m_view.getPixelsPerSecond());
    const double column = 1.0 / pixelsPerSecond;
    // The range's end is exclusive, so the last changed value is at end - 1.
    const double first = source->indexToTime (changed.first);
    const double last = source->indexToTime (changed.end - 1);
    // One column of margin on each side keeps changes at the very edge of the view. A view
    // scrolled back into old data is not redrawn for values arriving beyond it.
    if (first > m_drawn.viewEnd + column || last < m_drawn.viewStart - column)
        return false;
    // Values added within the column where the drawn data ended show with the next column, at
    // most a pixel late, or a column's time after the last frame when no next column comes (the
    // audio stopped); any other change shows now.
    if (columnPassed)
        return true;
    const auto columnOf = [pixelsPerSecond] (double seconds)
    { return std::floor (seconds * pixelsPerSecond); };
    const double lastColumn = columnOf (m_drawn.dataEnd);
    // At 40 pixels per second with drawn data ending at 10 s, the last column is 400. Values from
    // 10.005 to 10.020 s fall into it and wait, while one at 10.030 s falls into column 401 and
    // shows now.
    return columnOf (first) != lastColumn || columnOf (last) != lastColumn;
}

OxHistoryGraph::DrawnView OxHistoryGraph::getDrawnView() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_drawn;
}

std::vector<OxHistoryGraph::TimeLabel> OxHistoryGraph::getTimeLabels() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_timeLabels;
}

std::vector<HistoryTimeGrid::Line> OxHistoryGraph::getGridLines() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_gridLines;
}

juce::Rectangle<int> OxHistoryGraph::getReadoutBounds() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_readoutBounds;
}

double OxHistoryGraph::getPixelsPerSecond() const
{
    const juce::ScopedLock sl (getWidgetLock());
    // Uses the component's present width, which may be newer than the width last given to m_view.
    return (double)getWidth() / m_view.getSpanSeconds();
}

int OxHistoryGraph::rowOf (double level, bool leftAxis) const
{
    const juce::ScopedLock sl (getWidgetLock());
    return rowOnAxis (level, axisOf (leftAxis));
}

//==============================================================================
void OxHistoryGraph::mouseEnter (const juce::MouseEvent& e)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_readout.mouseEntered (e.getPosition());
}

void OxHistoryGraph::mouseMove (const juce::MouseEvent& e)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_readout.mouseMoved (e.getPosition());
}

void OxHistoryGraph::mouseExit (const juce::MouseEvent&)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_readout.mouseLeft();
}

void OxHistoryGraph::mouseDown (const juce::MouseEvent&)
{
    const juce::ScopedLock sl (getWidgetLock());
    // The view needs the present width before the drag begins, because dragBy is given a distance
    // in pixels.
    m_view.setWidth (getWidth());
    m_view.beginDrag();
}

void OxHistoryGraph::mouseDrag (const juce::MouseEvent& e)
{
    const juce::ScopedLock sl (getWidgetLock());
    // Set on the first movement and not on the press, so a plain click does not put the readout
    // into its dragging state.
    m_readout.setDragging (true);
    // The distance is counted from where the button went down, not from the previous event, so
    // dragBy depends on the beginDrag made in mouseDown.
    m_view.dragBy (e.getDistanceFromDragStartX());
}

void OxHistoryGraph::mouseUp (const juce::MouseEvent&)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_readout.setDragging (false);
}

//==============================================================================
void OxHistoryGraph::historyDataChanged (OxHistoryData* data, juce::int64 first, juce::int64 count)
{
    // first + count is one past the last changed value, so the stored time is where that value
    // ends. This can run on the audio thread, which is why it stores an atomic and does not wait
    // for the widget lock.
    m_newestTime.store (data->indexToTime (first + count));
    for (int i = 0; i < numTraces(); ++i)
        if (auto* dirty = m_traces[(size_t)i]->dirtyRangeOf (data))
        {
            dirty->widen (first, count);
            return;
        }
}

void OxHistoryGraph::historyRateChanged (OxHistoryData* data)
{
    // At another rate the same indices stand for other times, so a changed range cannot describe
    // the update and the trace's columns have to be built anew.
    markRebuild (data);
}

void OxHistoryGraph::historyDataCleared (OxHistoryData* data)
{
    // After clearing, columns made from the former values no longer match the store, so they are
    // rebuilt as a whole too.
    markRebuild (data);
}

void OxHistoryGraph::markRebuild (const OxHistoryData* data)
{
    // Goes through all traces without stopping at a match, since several may draw the same store.
    // wantsFrame sees the flag before its pacing test, so the rebuild does not wait for a column's
    // time.
    for (int i = 0; i < numTraces(); ++i)
        if (m_traces[(size_t)i]->draws (data))
            m_traces[(size_t)i]->needsRebuild = true;
}

} // namespace lumox
