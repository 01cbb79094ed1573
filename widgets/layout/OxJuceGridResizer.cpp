/*
 * Moves the split between two grid columns from a bar in a cell between them, and keeps it as a
 * ratio. findGridPosition must run once the bar is in the grid, and again when its cell changes,
 * because the neighbours are counted from the column it finds. A drag turns pointer steps into
 * column weights, lets the grid lay out, then measures the result and stores its ratio. applyRatio
 * goes the other way, from the parameter to the weights.
 */
#include "widgets/layout/OxJuceGridResizer.h"

#include "processor/base/OxJuceProcessorBase.h"
#include "widgets/gl/OxOglComponent.h"
#include "widgets/layout/OxJuceGridComponent.h"

using namespace juce::gl;

namespace lumox
{

namespace
{
/** Runs the changes with the grid's layout off, then lays out once, as it was before. */
template <typename Change> void withLayoutSuspended (OxJuceGridComponent& grid, Change&& change)
{
    // An enabled grid lays out on each size change, so the batch runs with layout off. A grid that
    // was already disabled stays so, and its new sizes wait for a later layout.
    const bool enabled = grid.isLayoutEnabled();
    grid.setLayoutEnabled (false);
    change();
    grid.setLayoutEnabled (enabled);
}
} // namespace

OxJuceGridResizer::OxJuceGridResizer (const juce::String& name) : OxJuceControlWithHelpers (name) {}

bool OxJuceGridResizer::findGridPosition()
{
    m_column = -1;
    m_row = -1;
    return m_grid != nullptr && m_grid->findComponent (this, m_column, m_row);
}

void OxJuceGridResizer::setAdjacentOffsets (int before, int after)
{
    m_columnsBefore = before;
    m_columnsAfter = after;
}

void OxJuceGridResizer::setSplitColumns()
{
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

void OxJuceGridResizer::setColour (juce::Colour colour)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_colour = colour;
}

void OxJuceGridResizer::setMinimumSizes (int first, int second)
{
    // Weights below 0 are refused by the grid: a negative minimum would let a drag stall.
    m_minimumFirst = juce::jmax (0, first);
    m_minimumSecond = juce::jmax (0, second);
}

// The measuring helpers use m_grid unchecked, so their callers ask here first. With the default
// offsets of 1, a bar in the first or last column lacks a neighbour.
bool OxJuceGridResizer::hasNeighbours() const
{
    return m_grid != nullptr && m_column >= 0 && firstColumn() >= 0 &&
           secondColumn() < m_grid->getNumColumns();
}

void OxJuceGridResizer::setColumnWeightsToWidths()
{
    withLayoutSuspended (*m_grid,
                         [this]
                         {
                             // A layout inside this loop would rewrite the widths still to be
                             // read. Weights 100 and 300 over 800 pixels give 200 and 600; laying
                             // out after the first became 200 would shrink the second to 480
                             // before it was copied.
                             for (int i = 0; i < m_grid->getNumColumns(); ++i)
                             {
                                 const auto* info = m_grid->getColumnInfo (i);
                                 if (!info->fixed && info->actual >= 0)
                                     m_grid->setColumnSize (i, info->actual, false);
                             }
                         });
}

void OxJuceGridResizer::measureSizes()
{
    m_firstSize = m_grid->getColumnSize (firstColumn());
    m_secondSize = m_grid->getColumnSize (secondColumn());
    m_sum = m_firstSize + m_secondSize;
}

bool OxJuceGridResizer::hasSplit() const
{
    // The sum alone is not enough: widths of -1 (no layout yet) and 200 add up to a positive 199.
    return m_sum > 0 && m_firstSize >= 0 && m_secondSize >= 0;
}

void OxJuceGridResizer::measureNeighbours()
{
    if (!hasNeighbours())
        return;
    measureSizes();
    // Neighbours without pixels (never laid out, or squeezed out) have no split to measure;
    // turning their weights into 0 pixels would keep them at 0 when the grid grows again.
    if (!hasSplit())
        return;
    setColumnWeightsToWidths();
    measureSizes();
}

void OxJuceGridResizer::storeRatio()
{
    // Without neighbours this returns early and leaves older sizes in place, hence both tests
    // after it.
    measureNeighbours();
    // 0 / 0 would reach the parameter as 0 and lose the stored split.
    if (!hasNeighbours() || !hasSplit())
        return;
    m_ratio = (float)m_firstSize / (float)m_sum;
    auto* processor = getProcessor();
    if (processor != nullptr && getParameterId() != unboundId)
        processor->setParameterWithUndo (getParameterId(), m_ratio, true, false, false);
}

void OxJuceGridResizer::applyRatio()
{
    if (!hasNeighbours())
        return;
    measureNeighbours();
    // The parameter is read before the split test, so m_ratio follows it even when the neighbours
    // have no pixels.
    auto* processor = getProcessor();
    if (processor != nullptr && getParameterId() != unboundId)
        m_ratio = processor->getParameterValue (getParameterId());
    if (!hasSplit())
        return;
    // Both products are cut to whole numbers: a sum of 401 at 0.75 gives 300 and 100. They serve
    // as weights, so the grid still shares out the space itself.
    const auto first = (int)((float)m_sum * m_ratio);
    const auto second = (int)((1.0f - m_ratio) * (float)m_sum);
    withLayoutSuspended (*m_grid,
                         [&]
                         {
                             m_grid->setColumnSize (firstColumn(), first, false);
                             m_grid->setColumnSize (secondColumn(), second, false);
                         });
}

void OxJuceGridResizer::mouseEnter (const juce::MouseEvent& event)
{
    OxJuceControlWithHelpers::mouseEnter (event);
    // Atomic because render reads it on the render thread.
    m_hovered = true;
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
}

void OxJuceGridResizer::mouseExit (const juce::MouseEvent& event)
{
    OxJuceControlWithHelpers::mouseExit (event);
    m_hovered = false;
}

void OxJuceGridResizer::mouseDown (const juce::MouseEvent& event)
{
    m_dragStart = event.getPosition();
    // Without its own gesture the drag's changes would join the undo step of whatever came
    // before it.
    beginGesture();
}

void OxJuceGridResizer::mouseUp (const juce::MouseEvent&)
{
    cancelGesture();
}

void OxJuceGridResizer::mouseDrag (const juce::MouseEvent& event)
{
    if (!hasNeighbours())
        return;
    // Positions are relative to the bar, which earlier layouts have already moved, so this is one
    // step, added to the current widths. Widths 300 and 100 with a step of 20 become weights 320
    // and 80, a ratio of 0.8.
    m_drag = event.getPosition() - m_dragStart;
    const int w1 = m_grid->getColumnSize (firstColumn());
    const int w2 = m_grid->getColumnSize (secondColumn());
    // Without pixels between them the neighbours have nothing to share; their weights stay.
    if (w1 < 0 || w2 < 0 || w1 + w2 <= 0)
        return;
    withLayoutSuspended (*m_grid,
                         [&]
                         {
                             m_grid->setColumnSize (
                                 firstColumn(), juce::jmax (w1 + m_drag.x, m_minimumFirst), false);
                             m_grid->setColumnSize (secondColumn(),
                                                    juce::jmax (w2 - m_drag.x, m_minimumSecond),
                                                    false);
                         });
    storeRatio();
}

void OxJuceGridResizer::render (int)
{
    auto* owner = getOwner();
    owner->getRequestedState().colour = m_colour.withAlpha (m_glow.step (m_hovered.load(), owner));
    owner->applyGlState();
    glRecti (0, 0, getWidth(), getHeight());
}

} // namespace lumox
