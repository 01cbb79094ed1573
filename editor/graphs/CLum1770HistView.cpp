/*
 * Maps levels to pixel rows and paints the zone bands and grid lines that derived views build on.
 * rowOf does the mapping for both drawZones and drawGrid. drawZones also stores each zone's top
 * row and fill colour, which zoneOfRow and derived drawing code read later in the frame, so new
 * zones or a new range take effect there only after the next drawZones.
 */
#include "editor/graphs/CLum1770HistView.h"

#include "editor/graphs/ViewDrawing.h"
#include "processor/Lum1770OptionLists.h"
#include "processor/Lum1770ParameterTable.h"
#include "processor/base/OxJuceProcessorBase.h"
#include "widgets/gl/OxOglComponent.h"

#include <cmath>

using namespace juce::gl;

namespace lumox
{

namespace
{
constexpr int scaleParamId = 5;
/** The "Scale" item whose target is -24. */
constexpr int minus24ScaleItem = 2;
const juce::Colour gridColour = juce::Colours::white.withAlpha ((juce::uint8)50);
const juce::Colour zeroLineColour = juce::Colours::white.withAlpha ((juce::uint8)150);
/** Rows far outside the view are limited so that they still convert to int. */
constexpr double rowLimit = 1.0e6;
} // namespace

CLum1770HistView::CLum1770HistView (const juce::String& name) : OxJuceDynamicDisplay (name)
{
    m_zoneColours.fill (juce::Colours::transparentBlack);
    m_zoneFillColours.fill (juce::Colours::transparentBlack);
}

void CLum1770HistView::setLevelRange (float levelMin, float levelMax)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_levelMin = levelMin;
    m_levelMax = levelMax;
}

void CLum1770HistView::setZones (juce::Colour colour0, float level0, juce::Colour colour1,
                                 float level1, juce::Colour colour2, float level2,
                                 juce::Colour colour3, float level3, juce::Colour colour4)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_zoneColours = {colour0, colour1, colour2, colour3, colour4};
    // The levels may arrive in any order; drawZones sorts out overlaps before using them.
    m_zoneLevels = {level0, level1, level2, level3};
}

void CLum1770HistView::setLevelOffset (int offset)
{
    const juce::ScopedLock sl (getWidgetLock());
    m_levelOffset = offset;
}

int CLum1770HistView::rowOf (float level) const
{
    const double span = (double)m_levelMax - m_levelMin;
    const int height = getHeight();
    // The height is the row just below the view, so without a usable range drawGrid skips its
    // lines and drawZones fills no band.
    if (span == 0.0 || !std::isfinite (span) || !std::isfinite (level))
        return height;
    // With a range of -60 to 0 and a height of 300, level -15 gives (1 - 45 / 60) x 300 = row 75,
    // and -60 gives 300, one past the last row.
    const double row = (1.0 - ((double)level - m_levelMin) / span) * height;
    return (int)juce::jlimit (-rowLimit, rowLimit, row);
}

float CLum1770HistView::targetLevel() const
{
    auto* processor = getProcessor();
    if (processor == nullptr)
        return -23.0f;
    const int item = ParameterValue::choiceIndex (processor->getParameterValue (scaleParamId),
                                                  numMeterScales - 1);
    return item == minus24ScaleItem ? -24.0f : -23.0f;
}

void CLum1770HistView::drawZones (float alpha)
{
    // A level below its predecessor is raised to it, and the member keeps the result: -10, -20,
    // -5, 0 becomes -10, -10, -5, 0, which leaves the second zone without rows.
    for (size_t i = 1; i < m_zoneLevels.size(); ++i)
        m_zoneLevels[i] = juce::jmax (m_zoneLevels[i], m_zoneLevels[i - 1]);
    const int width = getWidth();
    const int height = getHeight();
    // Bands stack from the bottom up, each ending where the one before began.
    int previous = height;
    for (int i = 0; i < numZones; ++i)
    {
        // The last zone has no upper level of its own and reaches the top of the range.
        const float level = i == numZones - 1 ? m_levelMax : m_zoneLevels[(size_t)i];
        const int top = juce::jlimit (0, height, rowOf (level));
        const auto colour = m_zoneColours[(size_t)i];
        if (top < previous)
            fillRect ({0, top, width, previous - top}, colour.withMultipliedAlpha (0.1f));
        // Recorded even when the zone got no band, since zoneOfRow searches all entries.
        m_zoneRows[(size_t)i] = top;
        previous = top;
        m_zoneFillColours[(size_t)i] = colour.withMultipliedAlpha (alpha);
    }
}

void CLum1770HistView::drawGrid()
{
    static constexpr float levels[] = {120.0f, 70.0f,  54.0f,  45.0f,  36.0f,  27.0f,  18.0f,
                                       9.0f,   6.0f,   3.0f,   0.0f,   -3.0f,  -6.0f,  -9.0f,
                                       -18.0f, -23.0f, -27.0f, -36.0f, -45.0f, -54.0f, -70.0f};
    // The target, which depends on the scale.
    constexpr size_t targetEntry = 15;
    const float target = targetLevel();
    const int width = getWidth();
    const int height = getHeight();
    for (size_t i = 0; i < std::size (levels); ++i)
    {
        const float level = i == targetEntry ? target : levels[i];
        // The offset moves the line only; brightness below still follows the unshifted level, so
        // the 0 line stays bright wherever it lands.
        const int row = rowOf (level + (float)m_levelOffset);
        if (row >= 0 && row < height)
            fillRect ({0, row, width, 1}, level == 0.0f ? zeroLineColour : gridColour);
    }
}

int CLum1770HistView::zoneOfRow (int row) const
{
    // Top rows never increase with the index, so the first match is the lowest zone reaching this
    // row. With tops 240, 180, 120, 60 and 0, row 200 falls in zone 1.
    for (int i = 0; i < numZones; ++i)
        if (m_zoneRows[(size_t)i] <= row)
            return i;
    // Reached when every top lies below the row, as when the level range spans nothing.
    return numZones - 1;
}

void CLum1770HistView::fillRect (juce::Rectangle<int> r, juce::Colour colour)
{
    ViewDrawing::fillInside (*this, r, colour);
}

} // namespace lumox
