/*
 * Converts between the history graph's view and the highlighted window on the strip, in both
 * directions. boundsFor turns a view into pixels, and moveTo turns a pixel back into a view end or
 * a return to following. Both are static and work on their arguments alone; the hover fade is the
 * state kept here, stepped by advance and read by getColour.
 */
#include "editor/graphs/MacroWindow.h"

#include "editor/graphs/HistoryTimeMapping.h"
#include "widgets/colours/OxJuceSharedConstants.h"

namespace lumox
{

namespace
{
const juce::Colour darkColour{(juce::uint8)85, (juce::uint8)85, (juce::uint8)85};
const juce::Colour& lightColour = colourLightGrey;
} // namespace

juce::Rectangle<int> MacroWindow::boundsFor (const OxHistoryGraph::DrawnView& view, int width,
                                             int height, bool following, double sourceRate)
{
    if (width <= 0 || height <= 0)
        return {};
    const auto mapping = HistoryTimeMapping::ofData (view.dataStart, view.dataEnd, width);
    int left = mapping.columnOf (view.viewStart);
    int right = mapping.columnOf (view.viewEnd);
    const double dataSpan = view.dataEnd - view.dataStart;
    const double snapDistance = dataSpan > 0.0 ? sourceRate * 10.0 / dataSpan : 0.0;
    if (following && width - right <= snapDistance)
        right = width;
    // The left edge stops at width - 1 so that left + 1 is still a valid lower limit for the right
    // edge.
    left = juce::jlimit (0, width - 1, left);
    right = juce::jlimit (left + 1, width, right);
    return {left, 0, right - left, height};
}

std::optional<MacroWindow::Move> MacroWindow::moveTo (int x, int width,
                                                      const OxHistoryGraph::DrawnView& view,
                                                      double span, bool snap)
{
    if (width <= 0)
        return std::nullopt;
    const double dataSpan = view.dataEnd - view.dataStart;
    double end = (double)x / width * dataSpan + view.dataStart + span / 2.0;
    const double low = end - span;
    if (low < view.dataStart)
        end = juce::jmin (view.dataStart + span, view.dataEnd);
    // On a strip 100 wide over data from 0 to 1000 with a span of 100, x = 98 gives the end 1030
    // and the start 930; a current time of 1000 then resumes following.
    if (snap && end >= view.dataEnd && view.currentTime >= low)
        return Move{true, end};
    return Move{false, juce::jmin (end, view.dataEnd)};
}

void MacroWindow::advance()
{
    m_alpha = hovered ? juce::jmin (1.0f, m_alpha + 0.1f) : juce::jmax (0.0f, m_alpha - 0.1f);
}

juce::Colour MacroWindow::getColour() const
{
    return darkColour.interpolatedWith (lightColour, m_alpha);
}

} // namespace lumox
