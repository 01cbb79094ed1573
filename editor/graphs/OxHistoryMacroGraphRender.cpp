/*
 * Draws the strip in layers, from the black ground up to the current-time line, and decides
 * whether another frame is worth drawing. Each frame first copies the columns it needs under the
 * column lock and then draws from the copy, so publishing never waits for drawing. Times are
 * turned into columns by the same mapping of the data range onto the strip's width, which keeps
 * the layers aligned. The frame stores the picture number of its view, and wantsFrame computes it
 * again from the current view to find a visible change.
 */
#include "editor/graphs/OxHistoryMacroGraph.h"

#include "editor/graphs/HistoryTimeMapping.h"
#include "editor/graphs/OxHistoryGraph.h"
#include "editor/graphs/ViewDrawing.h"
#include "widgets/colours/OxJuceSharedConstants.h"
#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/PictureDigest.h"

#include <cmath>

using namespace juce::gl;

namespace lumox
{

namespace
{
const juce::Colour& lineColour = colourGrey;
const juce::Colour& windowLineColour = colourLightGrey;
const juce::Colour overColour = juce::Colours::red;
} // namespace

void OxHistoryMacroGraph::render (int)
{
    const int width = getWidth();
    const int height = getHeight();
    if (width <= 0 || height <= 0 || getOwner() == nullptr)
        return;
    fillRect ({0, 0, width, height}, juce::Colours::black);
    // Comes before the early return, so that the new column version counts as taken even when
    // there is nothing to draw; otherwise wantsFrame would go on asking for frames.
    const auto input = takeFrameInput();
    const auto* history = m_historyGraph.load();
    if (history == nullptr || input.source == nullptr)
    {
        // Without this the mouse could still hover over or grab a window that is no longer drawn.
        m_window.bounds = {};
        return;
    }
    const auto view = history->getDrawnView();
    // Computed from the same view that is drawn below, so the stored number describes this very
    // frame.
    m_drawnPicture = viewPicture (*history, view, input.source->getRate());
    m_window.advance();
    m_window.bounds = MacroWindow::boundsFor (
        view, width, height, history->getScrollMode() != HistoryViewState::manualScroll,
        input.source->getRate());
    fillRect (m_window.bounds, m_window.getColour());
    // A line needs two values and one column per pixel. After a resize from 400 to 500 it is left
    // out until 500 columns are published.
    if (MacroColumnBuilder::writtenCount (*input.source) >= 2 &&
        (int)m_frameColumns.size() == width)
        drawLine (m_window.bounds);
    drawTimelineBands (view);
    drawMarks (*history, view);
    drawOverPoints (input);
    drawCurrentTime (view);
}

bool OxHistoryMacroGraph::wantsFrame()
{
    const juce::ScopedLock sl (getWidgetLock());
    double rate = 0.0;
    {
        // New columns wait for the history graph's next frame, which they then join, but not
        // longer than its slowest step.
        const juce::SpinLock::ScopedLockType lock (m_columnLock);
        // The time runs from the last frame's copy, whatever caused that frame, so columns
        // published soon after a frame wait for the rest of the interval.
        if (m_version != m_frameVersion &&
            juce::Time::getMillisecondCounterHiRes() - m_frameTakenAtMs >=
                OxHistoryGraph::slowestMoveMs)
            return true;
        if (m_source == nullptr)
            return false;
        // Read while the lock protects the source pointer; the picture below then needs only the
        // number.
        rate = m_source->getRate();
    }
    // The alpha rests at 1 while hovered and at 0 otherwise; any other value means the fade is
    // still under way.
    if (m_window.getAlpha() != (m_window.hovered ? 1.0f : 0.0f))
        return true;
    const auto* history = m_historyGraph.load();
    // Before the first complete frame the stored picture is empty, which differs from every
    // number, so a frame is requested.
    return history != nullptr &&
           viewPicture (*history, history->getDrawnView(), rate) != m_drawnPicture;
}

juce::uint64 OxHistoryMacroGraph::viewPicture (const OxHistoryGraph& history,
                                               const OxHistoryGraph::DrawnView& view,
                                               double sourceRate) const
{
    const int width = getWidth();
    const auto mapping = HistoryTimeMapping::ofData (view.dataStart, view.dataEnd, width);
    const auto window = MacroWindow::boundsFor (
        view, width, getHeight(), history.getScrollMode() != HistoryViewState::manualScroll,
        sourceRate);
    PictureDigest digest;
    // Columns are added instead of times, so a time that moves within its pixel column leaves the
    // number unchanged and costs no frame.
    digest.add (window.getX()).add (window.getWidth()).add (mapping.columnOf (view.currentTime));
    for (double mark : history.getMarks())
        digest.add (mapping.columnOf (mark));
    for (const auto& band : m_timelineBands)
        band.forEachStretch (view.dataStart, view.dataEnd, view.dataStart, view.dataEnd,
                             [&] (double start, double end) {
                                 digest.add (mapping.columnOf (start)).add (mapping.columnOf (end));
                             });
    return digest.value();
}

OxHistoryMacroGraph::FrameInput OxHistoryMacroGraph::takeFrameInput()
{
    const juce::SpinLock::ScopedLockType lock (m_columnLock);
    // Copied only when the version moved, so frames that merely scroll reuse their columns. A drop
    // also moves it and empties the copy.
    if (m_version != m_frameVersion)
    {
        m_frameColumns.assign (m_columns.begin(), m_columns.begin() + m_columnCount);
        m_frameVersion = m_version;
    }
    m_frameTakenAtMs = juce::Time::getMillisecondCounterHiRes();
    // The returned pointer keeps the source alive for the rest of the frame, after the lock is
    // released.
    return {m_source, m_thresholdMin, m_thresholdRange, m_threshold};
}

void OxHistoryMacroGraph::fillRect (juce::Rectangle<int> r, juce::Colour colour)
{
    ViewDrawing::fillInside (*this, r, colour);
}

void OxHistoryMacroGraph::drawLine (const juce::Rectangle<int>& window)
{
    auto* owner = getOwner();
    const int width = (int)m_frameColumns.size();
    const int height = getHeight();
    // Through the middle of the code's row, so that the line is one pixel wide.
    const auto y = [height] (juce::uint8 code) { return (float)(code * height / 256) + 0.5f; };
    // Only colours change between glBegin and glEnd.
    owner->applyGlState();
    glBegin (GL_LINES);
    // Each step joins a column to its right neighbour, hence one segment fewer than columns; the
    // left column decides the colour.
    for (int x = 0; x + 1 < width; ++x)
    {
        const bool inside = x >= window.getX() && x < window.getRight();
        owner->getRequestedState().colour = inside ? windowLineColour : lineColour;
        owner->applyGlState();
        glVertex2f ((float)x + 0.5f, y (m_frameColumns[(size_t)x].maxRow));
        glVertex2f ((float)x + 1.5f, y (m_frameColumns[(size_t)x + 1].maxRow));
    }
    glEnd();
}

void OxHistoryMacroGraph::drawTimelineBands (const OxHistoryGraph::DrawnView& view)
{
    const auto mapping = HistoryTimeMapping::ofData (view.dataStart, view.dataEnd, getWidth());
    for (const auto& band : m_timelineBands)
        band.forEachStretch (view.dataStart, view.dataEnd, view.dataStart, view.dataEnd,
                             [&] (double start, double end)
                             {
                                 const int x0 = mapping.columnOf (start);
                                 // A stretch that starts and ends in column 40 still gets the
                                 // width 1, so short ones remain visible.
                                 const int x1 = juce::jmax (x0 + 1, mapping.columnOf (end));
                                 fillRect ({x0, 0, x1 - x0, getHeight()}, band.colour);
                             });
}

void OxHistoryMacroGraph::drawMarks (const OxHistoryGraph& history,
                                     const OxHistoryGraph::DrawnView& view)
{
    const auto mapping = HistoryTimeMapping::ofData (view.dataStart, view.dataEnd, getWidth());
    for (double mark : history.getMarks())
    {
        const int x = mapping.columnOf (mark);
        // Marks outside the data range are skipped, not moved to the edge.
        if (x >= 0 && x < getWidth())
            fillRect ({x, 0, 1, getHeight()}, m_markColour);
    }
}

void OxHistoryMacroGraph::drawOverPoints (const FrameInput& input)
{
    const int height = getHeight();
    // The copy may still have the former width after a resize, so the smaller count bounds both
    // the reads and the drawing.
    const int count = juce::jmin ((int)m_frameColumns.size(), getWidth());
    // The threshold's row, kept inside the strip so that the points stay in sight.
    int row = height - 1;
    if (input.thresholdRange > 0.0f)
    {
        // Higher levels lie nearer the top: with height 50, minimum -100, range 200 and threshold
        // 50 this is (1 - 0.75) * 50 = 12.5, hence row 12.
        const double at =
            (1.0 - ((double)input.threshold - input.thresholdMin) / input.thresholdRange) * height;
        // A NaN or infinite result must not reach the cast to int; the points then stay on the
        // bottom row, as they do for a range that is not positive.
        if (std::isfinite (at))
            row = (int)juce::jlimit (0.0, (double)height - 1.0, at);
    }
    auto* owner = getOwner();
    setPointSize (1.0f);
    owner->getRequestedState().colour = overColour;
    owner->applyGlState();
    glBegin (GL_POINTS);
    for (int x = 0; x < count; ++x)
        if (m_frameColumns[(size_t)x].over != 0)
            glVertex2f ((float)x + 0.5f, (float)row + 0.5f);
    glEnd();
}

void OxHistoryMacroGraph::drawCurrentTime (const OxHistoryGraph::DrawnView& view)
{
    if (m_currentTimeColour.getAlpha() == 0)
        return;
    const int width = getWidth();
    const auto mapping = HistoryTimeMapping::ofData (view.dataStart, view.dataEnd, width);
    const int x = mapping.columnOf (view.currentTime);
    // The line is left out in the last nine columns: at width 400 it is drawn up to column 390.
    if (x >= 0 && x <= width - 10)
        fillRect ({x, 0, 1, getHeight()}, m_currentTimeColour);
}

} // namespace lumox
