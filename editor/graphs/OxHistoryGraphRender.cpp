/*
 * Draws one frame of the history graph, on the render thread and under the widget lock. A frame
 * first settles its state: rebuild flags, the data's range, the view's position, the column stores
 * and the time grid. It then freezes the times in m_drawn and turns levels into rows, and only
 * after that do the draw steps run, back to front. Those steps read the frozen times and the
 * per-pixel column stores rather than the sources, so traces, grid, marks and readout agree within
 * a frame. The helpers rely on render having checked the size and the owner, and on the layout
 * steps having run before them.
 */
#include "editor/graphs/OxHistoryGraph.h"

#include "widgets/colours/OxJuceSharedConstants.h"
#include "widgets/gl/OxJuceOglFont.h"
#include "widgets/gl/OxJuceOglFontUser.h"
#include "widgets/gl/OxOglComponent.h"

#include <algorithm>
#include <cmath>

using namespace juce::gl;

namespace lumox
{

namespace
{
const juce::Colour majorGridColour = juce::Colours::white.withAlpha ((juce::uint8)50);
const juce::Colour minorGridColour = juce::Colours::white.withAlpha ((juce::uint8)20);
const juce::Colour zeroLineColour = juce::Colours::white.withAlpha ((juce::uint8)150);
const juce::Colour levelLabelColour = juce::Colours::white;
const juce::Colour timeLabelColour{(juce::uint8)192, (juce::uint8)192, (juce::uint8)192};
const juce::Colour markerColour = juce::Colours::red;
const juce::Colour markColour = juce::Colours::red.withAlpha ((juce::uint8)128);
// Bound as a reference, so the colour is read when the readout is drawn and not while this
// translation unit's globals are initialised, when those of another unit may not be set yet.
const juce::Colour& readoutBoxColour = colourBackdrop;

/** Rows far outside the view are limited so that they still convert to int. */
constexpr double rowLimit = 1.0e6;

/** The store's point at a time, rounded to the nearest also before time zero (where the
    store's own timeToIndex truncates towards zero). */
juce::int64 pointAt (const OxHistoryData& store, double seconds)
{
    // Adding a half before floor rounds to the nearest point on both sides of zero: at 10 points
    // per second, -0.26 s is -2.6 and gives -3, where truncation would give -2. The limits lie
    // just inside the 64-bit range, so the conversion stays defined; a position that is not finite
    // becomes point 0.
    const double position = std::floor (seconds * store.getRate() + 0.5);
    return std::isfinite (position) ? (juce::int64)juce::jlimit (-9.0e18, 9.0e18, position) : 0;
}

juce::String levelLabelText (double level)
{
    // The conversion drops decimals towards zero, so -4.5 is labelled "-4". Only values above zero
    // get a plus sign.
    const int value = (int)level;
    return value > 0 ? "+" + juce::String (value) : juce::String (value);
}

/** The zone boundaries strictly between two levels, from `from` towards `to`, as fractions of
    the way. At most four. */
int crossings (const HistoryTrace& trace, double from, double to, std::array<double, 4>& at,
               std::array<int, 4>& boundary)
{
    int n = 0;
    const double lo = juce::jmin (from, to);
    const double hi = juce::jmax (from, to);
    for (int k = 0; k < HistoryTrace::numZones - 1; ++k)
    {
        // Both comparisons are strict, so a boundary equal to either end is no crossing. That also
        // keeps the division defined: a level can only lie strictly between the ends when they
        // differ.
        const double level = trace.zoneLevels[(size_t)k];
        if (level > lo && level < hi)
        {
            at[(size_t)n] = (level - from) / (to - from);
            boundary[(size_t)n++] = k;
        }
    }
    // Insertion sort by fraction, carrying the boundary indices along. Ascending boundaries come
    // out in reverse on a falling stretch: from -10 to -30 with boundaries -27 and -18, the loop
    // above finds 0.85 and then 0.4, and callers need 0.4 first because they walk the pieces from
    // start to end.
    for (int i = 1; i < n; ++i)
        for (int j = i; j > 0 && at[(size_t)j] < at[(size_t)j - 1]; --j)
        {
            std::swap (at[(size_t)j], at[(size_t)j - 1]);
            std::swap (boundary[(size_t)j], boundary[(size_t)j - 1]);
        }
    return n;
}
} // namespace

//==============================================================================
void OxHistoryGraph::render (int)
{
    // Returning here leaves the traces' rebuild flags set, so the first frame that has a size and
    // an owner still acts on them.
    const int width = getWidth();
    if (width <= 0 || getHeight() <= 0 || getOwner() == nullptr)
        return;
    m_view.setWidth (width);
    for (int i = 0; i < numTraces(); ++i)
    {
        auto& trace = *m_traces[(size_t)i];
        // The exchange reads and clears the flag in one step. A callback that sets it again during
        // this frame is therefore not lost but seen by the next one. The dropped columns are
        // prepared anew by updateColumns further down.
        if (trace.needsRebuild.exchange (false))
        {
            trace.lowerColumns.drop();
            trace.upperColumns.drop();
        }
    }
    updateDataRange();
    // The view moves before the columns are filled, so that they cover what this frame draws;
    // a step per 1/60 s, with frames following while it glides.
    const auto targets = followTargets();
    for (int step = getOwner()->getAnimationSteps(); step > 0; --step)
        m_view.follow (targets);
    // Gliding ends in ever smaller moves: below a thousandth of a pixel, frames need not hurry.
    HistoryViewState next = m_view;
    // One more step on a copy shows whether the view is still gliding, without moving the real
    // one. At 100 pixels per second, a step of 0.00002 s is 0.002 pixels and asks for another
    // frame; 0.000005 s is 0.0005 pixels and does not.
    next.follow (targets);
    if (std::abs (next.getViewEnd() - m_view.getViewEnd()) * m_view.getPixelsPerSecond() > 0.001)
        requestFrame();
    updateColumns();
    m_grid.layOut (HistorySpans::gridSteps (m_view.getSpanIndex()), m_view.getSpanSeconds(),
                   m_view.getPixelsPerSecond());
    // Taken once, after the view has moved. setCurrentTime may store a new time at any moment
    // without the lock, so the draw steps use this copy; otherwise the time labels and the
    // current-time line of one frame could disagree.
    m_drawn = {m_currentTime.load(), m_view.getViewStart(), m_view.getViewEnd(), m_dataStart,
               m_dataEnd};
    m_drawnAtMs = juce::Time::getMillisecondCounterHiRes();
    updateRows();

    // Later steps paint over earlier ones: traces lie over the bands meant to be behind them and
    // under the other bands, the grid and marks lie over all of those, and the readout is on top.
    drawBackground();
    drawTimelineBands (true);
    for (int i = 0; i < numTraces(); ++i)
        drawTrace (*m_traces[(size_t)i]);
    drawTimelineBands (false);
    drawLevelGrid();
    drawTimeGrid();
    drawMarksAndCurrentTime();
    drawReadout();
}

void OxHistoryGraph::updateDataRange()
{
    // The range is the union over all sources: 5 to 20 s and 8 to 30 s give 5 to 30 s. Sources
    // whose last index is below their first hold nothing and are skipped. The flag keeps the
    // initial zeros from counting as data, and without any data both ends are 0.
    double first = 0.0;
    double last = 0.0;
    bool any = false;
    for (int i = 0; i < numTraces(); ++i)
        for (auto* source :
             {m_traces[(size_t)i]->lowerSource.get(), m_traces[(size_t)i]->upperSource.get()})
        {
            if (source == nullptr || source->getLastWritten() < source->getFirstWritten())
                continue;
            const double start = source->indexToTime (source->getFirstWritten());
            const double end = source->indexToTime (source->getLastWritten());
            first = any ? juce::jmin (first, start) : start;
            last = any ? juce::jmax (last, end) : end;
            any = true;
        }
    m_dataStart = first;
    m_dataEnd = last;
}

HistoryColumnStore::Range OxHistoryGraph::shownRange (const OxHistoryData& source) const
{
    // A column or two beyond each side, so that the edge columns' spans are whole.
    const double pixelsPerSecond = m_view.getPixelsPerSecond();
    // The padding counts source points, not pixels. At 10 points and 4 pixels per second, a column
    // spans 2.5 points, so the pad is 3 + 2 = 5 points. The returned range can thus begin before
    // the source's first point.
    const auto pad = (juce::int64)std::ceil (source.getRate() / pixelsPerSecond) + 2;
    return {source.timeToIndex (m_view.getViewStart()) - pad,
            source.timeToIndex (m_view.getViewEnd()) + pad};
}

void OxHistoryGraph::updateColumns()
{
    const double rate = m_view.getPixelsPerSecond();
    // Three passes over all sources instead of one pass per source: every store is prepared first,
    // then the visible stretches are filled, then the rest. A long history in the first trace thus
    // cannot use up the time that later traces need for what is on screen.
    const auto forEachSource = [this] (auto&& step)
    {
        for (int i = 0; i < numTraces(); ++i)
        {
            auto& trace = *m_traces[(size_t)i];
            step (trace.lowerSource.get(), trace.lowerColumns, trace.lowerDirty);
            step (trace.upperSource.get(), trace.upperColumns, trace.upperDirty);
        }
    };
    forEachSource (
        [&] (OxHistoryData* source, HistoryColumnStore& columns, HistoryDirtyRange& dirty)
        {
            // The changes are taken once per source and frame, here, and handed to prepare; the
            // two fill passes ignore the dirty ranges. They are taken even when there is no
            // source.
            const auto changed = dirty.take();
            if (source == nullptr)
                columns.drop();
            else
                columns.prepare (*source, rate, changed, shownRange (*source));
        });
    // What this frame shows first, for every trace; then the rest of the long histories.
    HistoryColumnStore::Budget budget (fillMillisecondsPerFrame);
    // Both fill passes draw on the same budget, so time spent on the visible stretch is no longer
    // there for the rest.
    forEachSource (
        [&] (OxHistoryData* source, HistoryColumnStore& columns, HistoryDirtyRange&)
        {
            if (source != nullptr)
                columns.fillShown (*source, budget);
        });
    bool complete = true;
    forEachSource (
        [&] (OxHistoryData* source, HistoryColumnStore& columns, HistoryDirtyRange&)
        {
            if (source != nullptr)
                columns.fillRest (*source, budget);
            // fillRest comes before this test and outside it, so one incomplete store does not
            // keep later ones from being filled. The result is collected in a local and published
            // once, so that other threads never see a value from halfway through the loop.
            complete = complete && columns.isComplete();
        });
    m_columnsComplete = complete;
}

void OxHistoryGraph::updateRows()
{
    // Zone and band rows are worked out once per frame and shared by the draw steps, so a fill and
    // a line change colour at the same row. They depend on the height and the axes, hence the new
    // calculation in each frame.
    for (int i = 0; i < numTraces(); ++i)
    {
        auto& trace = *m_traces[(size_t)i];
        for (size_t k = 0; k < trace.zoneRows.size(); ++k)
            trace.zoneRows[k] = rowOnAxis (trace.zoneLevels[k], axisOf (trace.leftAxis));
    }
    // The bands move with the left grid lines, which get the same offset in drawLevelGrid: with an
    // offset of 2, a band level of -18 lies at the row of -16. Bands on the right axis are not
    // shifted.
    const int offset = m_bandsOnLeftAxis ? m_gridLevelOffset : 0;
    for (size_t k = 0; k < m_bandRows.size(); ++k)
        m_bandRows[k] = rowOnAxis (m_bandLevels[k] + offset, axisOf (m_bandsOnLeftAxis));
}

// Rows count downwards from 0 at the axis maximum. With an axis from -45 to -9 and a height of
// 360, level -27 gives (1 - 18 / 36) x 360 = 180, -9 gives 0 and -45 gives 360, one past the last
// row. Levels off the axis are not clamped to the graph (-5 gives -40), so callers can tell that a
// value is outside and must clamp or skip it themselves.
int OxHistoryGraph::rowOnAxis (double level, const Axis& axis) const
{
    const double span = axis.max - axis.min;
    const int height = getHeight();
    if (span == 0.0 || !std::isfinite (span) || !std::isfinite (level))
        return height;
    const double row = (1.0 - (level - axis.min) / span) * height;
    return (int)juce::jlimit (-rowLimit, rowLimit, row);
}

HistoryTimeGrid::View OxHistoryGraph::gridView() const
{
    return {m_drawn.viewStart, m_view.getSpanSeconds(), m_view.getPixelsPerSecond(),
            getWidth(),        m_drawn.currentTime,     m_timeMode == 1};
}

HistoryTimeText::Context OxHistoryGraph::timeTextContext() const
{
    return {m_timeMode, m_grid.getSteps().major, m_drawn.currentTime, m_timecodeOffset};
}

OxJuceOglFont* OxHistoryGraph::labelFont() const
{
    // The result can still be null, when neither a label font nor an owner's font is there, so
    // callers test it before measuring text.
    if (m_labelFont != nullptr)
        return m_labelFont;
    auto* owner = getOwner();
    return owner != nullptr ? owner->getTextFont (defaultLabelFontSize) : nullptr;
}

//==============================================================================
void OxHistoryGraph::fillRect (juce::Rectangle<int> r, juce::Colour colour)
{
    // The colour has to be requested before the test, which asks about the requested state.
    // glRecti forms a primitive of its own and is not allowed between glBegin and glEnd; batches
    // use fillQuad instead.
    auto* owner = getOwner();
    owner->getRequestedState().colour = colour;
    if (owner->requestedDrawsNothing())
        return;
    owner->applyGlState();
    glRecti (r.getX(), r.getY(), r.getRight(), r.getBottom());
}

void OxHistoryGraph::drawText (juce::Rectangle<int> area, const juce::String& text,
                               int justification, juce::Colour colour)
{
    auto* font = labelFont();
    if (font == nullptr || text.isEmpty())
        return;
    getOwner()->getRequestedState().colour = colour;
    font->drawText (area, text, justification, {});
}

void OxHistoryGraph::drawBackground()
{
    const int width = getWidth();
    const int height = getHeight();
    if (!m_bandsOn)
    {
        fillRect ({0, 0, width, height}, juce::Colours::black);
        return;
    }
    // Bands are stacked from the bottom up, each one's top row being the next one's bottom.
    // Clamping handles boundaries outside the graph: with a height of 360 and a first boundary at
    // row 400, band 0 shrinks to nothing and is skipped, and band 1 starts at the bottom edge.
    for (int k = 0; k < HistoryTrace::numZones; ++k)
    {
        const int top = k == HistoryTrace::numZones - 1 ? 0 : m_bandRows[(size_t)k];
        const int bottom = k == 0 ? height : m_bandRows[(size_t)k - 1];
        const int y0 = juce::jlimit (0, height, top);
        const int y1 = juce::jlimit (0, height, bottom);
        if (y1 > y0)
            fillRect ({0, y0, width, y1 - y0}, m_bandColours[(size_t)k]);
    }
}

void OxHistoryGraph::drawTimelineBands (bool behindTraces)
{
    const auto mapping =
        HistoryTimeMapping::ofView (m_drawn.viewStart, m_view.getSpanSeconds(), getWidth());
    for (const auto& band : m_timelineBands)
    {
        if (band.behindTraces != behindTraces)
            continue;
        band.forEachStretch (m_drawn.viewStart, m_drawn.viewEnd, m_drawn.dataStart, m_drawn.dataEnd,
                             [&] (double start, double end)
                             {
                                 const int x0 = mapping.columnOf (start);
                                 // At least one column wide, so that a stretch shorter than a
                                 // pixel still shows: if start and end both fall in column 42,
                                 // column 42 is filled.
                                 const int x1 = juce::jmax (x0 + 1, mapping.columnOf (end));
                                 fillRect ({x0, 0, x1 - x0, getHeight()}, band.colour);
                             });
    }
}

//==============================================================================
void OxHistoryGraph::readColumns (const HistoryColumnStore& columns,
                                  std::vector<float>& values) const
{
    // An empty vector means that the trace has no such store, and the draw steps rely on that.
    // Cleared first, because the vector still holds the previous trace's columns.
    values.clear();
    const auto store = columns.getStore();
    if (store == nullptr)
        return;
    const int width = getWidth();
    values.resize ((size_t)width);
    // Only the first column is rounded; the others count on from it, one store point per pixel.
    // Rounding each column's time separately could repeat or skip a point. At 10 pixels per second
    // and a view start of 3.26 s, the first point is 33 and column 5 reads point 38.
    const juce::int64 first = pointAt (*store, m_drawn.viewStart);
    for (int x = 0; x < width; ++x)
        values[(size_t)x] = store->getValue (first + x);
}

void OxHistoryGraph::drawTrace (HistoryTrace& trace)
{
    // The two value vectors are scratch space shared by all traces, so everything drawn from them
    // must be done before the next trace is read. They are read for hidden traces too, since
    // markers are drawn regardless of visibility.
    readColumns (trace.lowerColumns, m_lowerValues);
    readColumns (trace.upperColumns, m_upperValues);
    if (trace.visible)
    {
        if (trace.fillBand)
            drawFill (trace);
        // Set after the fill, so that the lines lie on top of it, and put back to 1 so that the
        // trace's width does not carry over to later lines.
        setLineWidth ((float)trace.lineWidth);
        drawLine (trace, m_upperValues);
        drawLine (trace, m_lowerValues);
        setLineWidth (1.0f);
        if (trace.valueHolder != nullptr)
            drawValueBar (trace);
    }
    drawMarkers (trace);
}

void OxHistoryGraph::drawFill (const HistoryTrace& trace)
{
    if (m_upperValues.empty())
        return;
    auto* owner = getOwner();
    const Axis axis = axisOf (trace.leftAxis);
    const int height = getHeight();
    std::array<double, 4> at{};
    std::array<int, 4> boundary{};
    const auto colourOf = [&] (double level)
    {
        const auto c = trace.zoneColours[(size_t)trace.zoneOf (level)];
        return c.withMultipliedAlpha (trace.fillAlpha);
    };
    // Between glBegin and glEnd, OpenGL accepts vertex data and colours but not other state
    // changes. The remaining state is therefore applied before the batch opens, and the quads
    // inside it change only the colour.
    owner->getRequestedState().colour = colourOf (axis.min);
    owner->applyGlState();
    glBegin (GL_QUADS);
    m_fillRects.begin();
    for (size_t x = 0; x < m_upperValues.size(); ++x)
    {
        const double hi = m_upperValues[x];
        const double lo =
            m_lowerValues.empty() ? juce::jmin (axis.min, axis.max) : m_lowerValues[x];
        // Written as a negation so that a NaN on either side skips the column as well, along with
        // columns where both levels are equal.
        if (!(hi > lo))
            continue;
        // From the lower level up, one rectangle per zone crossed.
        const int n = crossings (trace, lo, hi, at, boundary);
        // With lo -30, hi -15 and boundaries -27 and -18, the column becomes three rectangles: -30
        // to -27, -27 to -18 and -18 to -15. Each starts at the row where the one below ended, so
        // there is neither a gap nor an overlap, which would show as a darker or brighter seam in
        // a translucent fill.
        int bottom = m_lowerValues.empty() ? height : rowOnAxis (lo, axis);
        double from = lo;
        for (int i = 0; i <= n; ++i)
        {
            const bool last = i == n;
            const double to = last ? hi : trace.zoneLevels[(size_t)boundary[(size_t)i]];
            const int top =
                last ? rowOnAxis (hi, axis) : trace.zoneRows[(size_t)boundary[(size_t)i]];
            const int y0 = juce::jlimit (0, height, top);
            const int y1 = juce::jlimit (0, height, bottom);
            // The zone is looked up at the middle of the piece (-28.5, -22.5 and -16.5 in the
            // example above), which avoids asking for the zone of a level that lies exactly on a
            // boundary.
            m_fillRects.add ((int)x, y0, y1, colourOf ((from + to) / 2.0));
            bottom = top;
            from = to;
        }
    }
    // Must come before glEnd: rectangles the merger hands on go through fillQuad and add vertices
    // to the open batch.
    m_fillRects.end();
    glEnd();
}

void OxHistoryGraph::fillQuad (juce::Rectangle<int> r, juce::Colour colour)
{
    auto* owner = getOwner();
    owner->getRequestedState().colour = colour;
    owner->applyGlState();
    glVertex2i (r.getX(), r.getY());
    glVertex2i (r.getRight(), r.getY());
    glVertex2i (r.getRight(), r.getBottom());
    glVertex2i (r.getX(), r.getBottom());
}

void OxHistoryGraph::drawLine (const HistoryTrace& trace, const std::vector<float>& values)
{
    const int width = (int)values.size();
    if (width < 2)
        return;
    auto* owner = getOwner();
    const Axis axis = axisOf (trace.leftAxis);
    const float height = (float)getHeight();
    const auto mapping =
        HistoryTimeMapping::ofView (m_drawn.viewStart, m_view.getSpanSeconds(), width);
    // The line starts at time zero when the view begins earlier: with a view start of -2 s at 10
    // pixels per second, it starts at column 20. If zero lies beyond the right edge, the limit
    // yields the last column and the loop below draws nothing.
    const int firstColumn =
        juce::jlimit (0, width - 1, mapping.columnOf (juce::jmax (m_drawn.viewStart, 0.0)));
    // The half moves vertices to pixel centres. Rows are clamped to the graph, so a value off the
    // axis runs along the edge instead of being drawn outside the component.
    const auto vertex = [height] (double x, int row)
    { glVertex2f ((float)x + 0.5f, juce::jlimit (0.0f, height, (float)row + 0.5f)); };
    std::array<double, 4> at{};
    std::array<int, 4> boundary{};
    owner->getRequestedState().colour =
        trace.zoneColours[(size_t)trace.zoneOf (values[(size_t)firstColumn])];
    owner->applyGlState();
    glBegin (GL_LINES);
    for (int x = firstColumn; x + 1 < width; ++x)
    {
        const double v0 = values[(size_t)x];
        const double v1 = values[(size_t)x + 1];
        // Each pair of neighbouring columns is split where it crosses a zone boundary. From -20 to
        // -10 with a boundary at -18, the crossing is at 0.2: the first piece covers a fifth of
        // the column in the zone of -19, the second the rest in the zone of -14. Pieces share
        // their end points, so the line stays connected.
        const int n = crossings (trace, v0, v1, at, boundary);
        double fromAt = 0.0;
        double fromLevel = v0;
        int fromRow = rowOnAxis (v0, axis);
        for (int i = 0; i <= n; ++i)
        {
            const bool last = i == n;
            const double toAt = last ? 1.0 : at[(size_t)i];
            const double toLevel = last ? v1 : trace.zoneLevels[(size_t)boundary[(size_t)i]];
            const int toRow =
                last ? rowOnAxis (v1, axis) : trace.zoneRows[(size_t)boundary[(size_t)i]];
            owner->getRequestedState().colour =
                trace.zoneColours[(size_t)trace.zoneOf ((fromLevel + toLevel) / 2.0)];
            owner->applyGlState();
            vertex (x + fromAt, fromRow);
            vertex (x + toAt, toRow);
            fromAt = toAt;
            fromLevel = toLevel;
            fromRow = toRow;
        }
    }
    glEnd();
}

void OxHistoryGraph::drawValueBar (const HistoryTrace& trace)
{
    const double value = trace.valueHolder->getValue();
    const int row = rowOnAxis (value, axisOf (trace.leftAxis));
    // Centres the bar on the value's row: a width of 3 at row 100 covers rows 99 to 101. A bar
    // that is only partly outside is still drawn.
    const int top = row - trace.lineWidth / 2;
    if (top + trace.lineWidth <= 0 || top >= getHeight())
        return;
    fillRect ({0, top, getWidth(), trace.lineWidth},
              trace.zoneColours[(size_t)trace.zoneOf (value)]);
}

void OxHistoryGraph::drawMarkers (const HistoryTrace& trace)
{
    if (trace.markAbove)
        drawMarkerRow (trace, trace.upperColumns, m_upperValues, trace.markAboveLevel, true);
    if (trace.markBelow)
        drawMarkerRow (trace, trace.lowerColumns, m_lowerValues, trace.markBelowLevel, false);
}

void OxHistoryGraph::drawMarkerRow (const HistoryTrace& trace, const HistoryColumnStore& columns,
                                    const std::vector<float>& values, double level, bool above)
{
    const auto store = columns.getStore();
    if (values.empty() || store == nullptr)
        return;
    // Columns without values read as the empty value, which marks nothing.
    const float empty = store->getEmptyValue();
    auto* owner = getOwner();
    const float row = (float)rowOnAxis (level, axisOf (trace.leftAxis)) + 0.5f;
    // OpenGL does not accept a new point size between glBegin and glEnd, so it is set before the
    // batch and put back after it.
    setPointSize (2.0f);
    owner->getRequestedState().colour = markerColour;
    owner->applyGlState();
    glBegin (GL_POINTS);
    for (size_t x = 0; x < values.size(); ++x)
        if (values[x] != empty && (above ? values[x] > level : values[x] < level))
            glVertex2f ((float)x + 0.5f, row);
    glEnd();
    setPointSize (1.0f);
}

//==============================================================================
void OxHistoryGraph::drawLevelGrid()
{
    const int width = getWidth();
    const int height = getHeight();
    for (double level : m_leftGridLevels)
    {
        // A level at the axis maximum falls on row 0 and gets a line; one at the minimum falls on
        // the row just below the graph and gets none. The zero line is recognised by the level
        // without the offset, so it keeps its colour when the grid is shifted.
        const int row = rowOnAxis (level + m_gridLevelOffset, m_leftAxis);
        if (row >= 0 && row < height)
            fillRect ({0, row, width, 1}, level == 0.0 ? zeroLineColour : majorGridColour);
    }
    if (m_showLeftLabels)
        drawLevelLabels (m_leftGridLevels, true, 0, m_gridLevelOffset);
    if (m_showRightLabels)
        drawLevelLabels (m_rightGridLevels, false, width - rightLabelInset, 0);
}

void OxHistoryGraph::drawLevelLabels (const juce::Array<double>& levels, bool leftAxis, int x,
                                      int offset)
{
    auto* font = labelFont();
    if (font == nullptr)
        return;
    const int fontHeight = font->getHeight();
    for (double level : levels)
    {
        // The text is centred on the level's row and left out unless it fits inside the graph.
        // With a font height of 12, a level at row 4 would start at -2 and gets no label.
        const int top = rowOnAxis (level + offset, axisOf (leftAxis)) - fontHeight / 2;
        if (top >= 0 && top < getHeight() - fontHeight)
            drawText ({x, top, labelBoxWidth, fontHeight}, levelLabelText (level),
                      OxJuceOglFontUser::right, levelLabelColour);
    }
}

void OxHistoryGraph::drawTimeGrid()
{
    const auto view = gridView();
    // Lines and labels are kept as members because the getters hand them out until the next frame.
    // The labels are cleared even when they are not shown, so no stale ones remain.
    m_gridLines = m_grid.lines (view);
    m_timeLabels.clear();
    for (const auto& line : m_gridLines)
        fillRect ({line.x, 0, 1, getHeight()}, line.major ? majorGridColour : minorGridColour);
    if (!m_showTimeLabels)
        return;
    auto* font = labelFont();
    const int fontHeight = font != nullptr ? font->getHeight() : 0;
    const auto context = timeTextContext();
    for (const auto& line : m_gridLines)
    {
        if (!line.major)
            continue;
        const auto text = HistoryTimeText::format (m_grid.labelTime (line.x, view), context);
        m_timeLabels.push_back ({line.x, text});
        // The box ends at its line and lies below the graph: a line at column 100 has its label in
        // columns 64 to 99. Without a font the text is still recorded above, and drawText draws
        // nothing.
        drawText ({line.x - labelBoxWidth, getHeight() + timeLabelGap, labelBoxWidth, fontHeight},
                  text, OxJuceOglFontUser::right, timeLabelColour);
    }
}

void OxHistoryGraph::drawMarksAndCurrentTime()
{
    const int width = getWidth();
    const auto mapping =
        HistoryTimeMapping::ofView (m_drawn.viewStart, m_view.getSpanSeconds(), width);
    for (double mark : m_marks)
        if (mark >= m_drawn.viewStart && mark <= m_drawn.viewEnd)
            fillRect ({mapping.columnOf (mark), 0, 1, getHeight()}, markColour);
    if (m_currentTimeColour.getAlpha() == 0)
        return;
    const int x = mapping.columnOf (m_drawn.currentTime);
    // No line is drawn in the last nine columns: at a width of 400, column 390 is the last that
    // shows it.
    if (x >= 0 && x <= width - 10)
        fillRect ({x, 0, 1, getHeight()}, m_currentTimeColour);
}

//==============================================================================
void OxHistoryGraph::drawReadout()
{
    // Emptied first, so that each early return below leaves the bounds saying that no box is
    // shown.
    m_readoutBounds = {};
    if (!m_readout.isVisible())
        return;
    m_readout.advanceFade (getOwner()->getAnimationSteps());
    auto* font = labelFont();
    if (font == nullptr)
        return;
    const juce::Point<int> mouse = m_readout.getMouse();
    const int width = getWidth();
    const int height = getHeight();
    // The time under the mouse by proportion: with 60 s across 600 pixels, column 150 is 15 s
    // after the view start.
    const double t = m_drawn.viewStart + m_view.getSpanSeconds() * mouse.x / width;

    struct Line
    {
        juce::String label;
        juce::String value;
    };
    std::vector<Line> lines{{"Time:", HistoryTimeText::format (t, timeTextContext())}};
    struct Marker
    {
        juce::Colour colour;
        int row;
    };
    std::vector<Marker> markers;
    for (int i = 0; i < numTraces(); ++i)
    {
        const auto& trace = *m_traces[(size_t)i];
        if (!trace.inReadout)
            continue;
        const auto lower = trace.lowerColumns.getStore();
        const auto upper = trace.upperColumns.getStore();
        const auto add = [&] (const OxHistoryData& columns, const char* suffix)
        {
            // Read from the column store, not the source, so the number is the extreme value of
            // the drawn column. The suffixes tell the two apart only when the trace has both
            // stores. A hidden trace is still listed but gets no marker.
            const double value = columns.getValue (pointAt (columns, t));
            lines.push_back ({trace.name + suffix + ":", juce::String (value, 1)});
            if (trace.visible)
                markers.push_back ({trace.zoneColours[(size_t)trace.zoneOf (value)],
                                    rowOnAxis (value, axisOf (trace.leftAxis))});
        };
        const bool both = lower != nullptr && upper != nullptr;
        if (lower != nullptr)
            add (*lower, both ? " min" : "");
        if (upper != nullptr)
            add (*upper, both ? " max" : "");
    }

    int labelWidth = 0;
    int valueWidth = 0;
    for (const auto& line : lines)
    {
        labelWidth = juce::jmax (labelWidth, font->getStringWidth (line.label));
        valueWidth = juce::jmax (valueWidth, font->getStringWidth (line.value));
    }
    const int fontHeight = font->getHeight();
    // Labels and values are measured separately, so the widest of each fit side by side with a
    // space between. The extra pixels are margins: with a font height of 11, three lines need 13 x
    // 3 + 2 = 41 rows, the texts starting at 2, 15 and 28.
    const juce::Point<int> box{labelWidth + font->getStringWidth (" ") + valueWidth + 4,
                               (fontHeight + 2) * (int)lines.size() + 2};
    const auto at = m_readout.place (box, {width, height}, getOwner()->getAnimationSteps());
    if (m_readout.isMoving())
        requestFrame();
    m_readoutBounds = {at.x, at.y, box.x, box.y};

    const float opacity = m_readout.getOpacity();
    // Markers come before the box, so where they meet the box covers them and its text stays
    // readable.
    for (const auto& marker : markers)
        drawReadoutMarker (marker.colour.withMultipliedAlpha (opacity), mouse.x, marker.row);
    fillRect (m_readoutBounds, readoutBoxColour.withMultipliedAlpha (opacity));
    const auto textColour = juce::Colours::white.withMultipliedAlpha (opacity);
    int y = at.y + 2;
    for (const auto& line : lines)
    {
        const juce::Rectangle<int> row{at.x + 2, y, box.x - 4, fontHeight};
        drawText (row, line.label, OxJuceOglFontUser::left, textColour);
        drawText (row, line.value, OxJuceOglFontUser::right, textColour);
        y += fontHeight + 2;
    }
}

void OxHistoryGraph::drawReadoutMarker (juce::Colour colour, int x, int row)
{
    auto* owner = getOwner();
    const int height = getHeight();
    owner->getRequestedState().colour = colour;
    // A value exactly at the axis minimum has the row just below the graph and so counts as
    // outside: it gets the arrow at the bottom edge, not a point.
    if (row >= 0 && row < height)
    {
        setPointSize (5.0f);
        owner->applyGlState();
        glBegin (GL_POINTS);
        glVertex2f ((float)x + 0.5f, (float)row + 0.5f);
        glEnd();
        setPointSize (1.0f);
        return;
    }
    // Outside the range: a small arrow at the edge, pointing the way to the value.
    const float tip = row < 0 ? 0.0f : (float)height;
    const float base = row < 0 ? 6.0f : (float)height - 6.0f;
    owner->applyGlState();
    glBegin (GL_TRIANGLES);
    glVertex2f ((float)x + 0.5f, tip);
    glVertex2f ((float)x - 3.5f, base);
    glVertex2f ((float)x + 4.5f, base);
    glEnd();
}

} // namespace lumox
