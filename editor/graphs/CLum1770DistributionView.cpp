/*
 * Counts short-term values per pixel row, smooths the counts and draws each row as a bar from the
 * right edge. Within a frame workOutBars fills the counts and smoothed values, barOf turns each
 * into a start column, and drawBars stores those columns for drawOutline and getBarStarts.
 * drawZones has to run before both drawing steps, since they take zone rows and fill colours from
 * it. wantsFrame repeats the calculation without drawing and compares digests to decide whether a
 * repaint would show anything new.
 */
#include "editor/graphs/CLum1770DistributionView.h"

#include "processor/ExportableProcessorBase.h"
#include "widgets/gl/OxOglComponent.h"
#include "widgets/gl/PictureDigest.h"

#include <cmath>

using namespace juce::gl;

namespace lumox
{

namespace
{
const juce::Colour guideColour = juce::Colours::white.withAlpha ((juce::uint8)50);
} // namespace

const CLum1770DistributionView::Kernel& CLum1770DistributionView::kernel()
{
    static const Kernel k = []
    {
        Kernel made{};
        double sum = 0.0;
        for (int i = 0; i < kernelTaps; ++i)
        {
            const double d = i - kernelRadius;
            made.taps[(size_t)i] = std::exp (-0.05 * d * d);
            sum += made.taps[(size_t)i];
        }
        for (auto& tap : made.taps)
            tap /= sum;
        // The centre tap is e^0 = 1 before the division, so 1 / sum (about 0.126) is the peak that
        // one lone value leaves after smoothing.
        made.leastMaximum = 1.0 / sum;
        return made;
    }();
    return k;
}

double CLum1770DistributionView::smoothRows (const juce::int32* counts, int rows, double* smoothed)
{
    const auto& k = kernel();
    // Starting above 0 keeps barOf's division valid when no row holds a value.
    double maximum = k.leastMaximum;
    for (int r = 0; r < rows; ++r)
    {
        double sum = 0.0;
        // The window is cut at the view's ends and the taps are not rescaled: for row 0, i runs
        // from 0 to 13 and uses taps 13 to 26.
        const int from = juce::jmax (0, r - kernelRadius);
        const int to = juce::jmin (rows - 1, r + kernelRadius);
        for (int i = from; i <= to; ++i)
            sum += counts[i] * k.taps[(size_t)(i - r + kernelRadius)];
        smoothed[r] = sum;
        maximum = juce::jmax (maximum, sum);
    }
    return maximum;
}

CLum1770DistributionView::CLum1770DistributionView (const juce::String& name)
    : CLum1770HistView (name)
{
}

const LoudnessHistogram* CLum1770DistributionView::findHistogram() const
{
    auto* processor = dynamic_cast<ExportableProcessorBase*> (getProcessor());
    return processor != nullptr ? &processor->shortTermIntegratedStore : nullptr;
}

void CLum1770DistributionView::render (int)
{
    const int width = getWidth();
    const int height = getHeight();
    // Cleared before the early return, so a frame that draws nothing also reports no bars and no
    // filled rows.
    m_drawnRows = 0;
    m_filledRows = {};
    const auto* histogram = findHistogram();
    if (width <= 0 || height <= 0 || getOwner() == nullptr || histogram == nullptr)
        return;
    // Read before the bars are worked out: a value added in between changes the count and makes
    // wantsFrame look again.
    m_checkedCount = histogram->getCount();
    drawZones (0.5f);
    const auto bars = workOutBars (*histogram);
    m_drawnPicture = barsPicture (bars);
    drawBars (bars);
    drawOutline (bars.rows);
    drawGuides();
    drawGrid();
}

bool CLum1770DistributionView::wantsFrame()
{
    const juce::ScopedLock sl (getWidgetLock());
    const auto* histogram = findHistogram();
    const int height = getHeight();
    if (histogram == nullptr || getWidth() <= 0 || height <= 0)
        return false;
    // The bars are worked out again only for values that neither the last frame nor the last
    // question counted.
    const int count = histogram->getCount();
    if (count == m_checkedCount)
        return false;
    m_checkedCount = count;
    // This overwrites the counts and smoothed values but not m_barStarts, so getBarStarts still
    // describes the last frame.
    return barsPicture (workOutBars (*histogram)) != m_drawnPicture;
}

CLum1770DistributionView::Bars
CLum1770DistributionView::workOutBars (const LoudnessHistogram& histogram)
{
    Bars bars;
    bars.rows = juce::jmin (getHeight(), maxRows);
    // Negative for an ordinary range: -60 to 0 over 300 pixels gives -0.2 per row. Dividing by the
    // full height keeps the scale right when maxRows cuts the rows.
    bars.step = (m_levelMin - m_levelMax) / (float)getHeight();
    countRows ([&histogram] (float level) { return histogram.countAbove (level); }, m_levelMax,
               bars.step, bars.rows, m_counts.data());
    bars.maximum = smoothRows (m_counts.data(), bars.rows, m_smoothed.data());
    histogram.loudnessRange (&bars.low, &bars.high);
    return bars;
}

CLum1770DistributionView::RowBar CLum1770DistributionView::barOf (const Bars& bars, int row) const
{
    const int width = getWidth();
    // The longest bar leaves one column free for the outline. At width 101, the maximum starts at
    // column 1, half of it at 51 and an empty row at 101.
    const double length = (width - 1) * m_smoothed[(size_t)row] / bars.maximum;
    const double level = (double)m_levelMax + row * (double)bars.step;
    // Both limits of the loudness range count as inside. The level tested is that of the row's
    // upper edge.
    return {(int)(width - length), !(level < bars.low || level > bars.high)};
}

juce::uint64 CLum1770DistributionView::barsPicture (const Bars& bars) const
{
    PictureDigest digest;
    digest.add (bars.rows);
    for (int r = 0; r < bars.rows; ++r)
    {
        const RowBar row = barOf (bars, r);
        digest.add (row.start).add (row.filled);
    }
    return digest.value();
}

void CLum1770DistributionView::drawBars (const Bars& bars)
{
    auto* owner = getOwner();
    const int width = getWidth();
    // Only colours change between glBegin and glEnd.
    owner->applyGlState();
    glBegin (GL_LINES);
    for (int r = 0; r < bars.rows; ++r)
    {
        const RowBar row = barOf (bars, r);
        // Stored for unfilled rows too, because drawOutline follows the starts of all rows.
        m_barStarts[(size_t)r] = row.start;
        if (!row.filled)
            continue;
        // A union with the empty range 0..0 would stretch back to row 0, so the first filled row
        // begins the range itself.
        m_filledRows = m_filledRows.isEmpty() ? juce::Range<int> (r, r + 1)
                                              : m_filledRows.getUnionWith ({r, r + 1});
        owner->getRequestedState().colour = m_zoneFillColours[(size_t)zoneOfRow (r)];
        owner->applyGlState();
        glVertex2f ((float)width, (float)r + 0.5f);
        glVertex2f ((float)row.start, (float)r + 0.5f);
    }
    glEnd();
    m_drawnRows = bars.rows;
}

void CLum1770DistributionView::drawOutline (int rows)
{
    auto* owner = getOwner();
    owner->applyGlState();
    glBegin (GL_LINE_STRIP);
    for (int r = 0; r < rows; ++r)
    {
        owner->getRequestedState().colour = m_zoneColours[(size_t)zoneOfRow (r)];
        owner->applyGlState();
        // Half a pixel left of the start is the centre of the column beside the bar. An empty row,
        // starting at the width, thus puts its outline in the last visible column.
        glVertex2f ((float)m_barStarts[(size_t)r] - 0.5f, (float)r + 0.5f);
    }
    glEnd();
}

void CLum1770DistributionView::drawGuides()
{
    // A width of 400 gives guides at columns 399, 300, 200, 100 and 0.
    const int width = getWidth();
    // The guide at the right edge is drawn in the view's last column.
    for (int k = 0; k <= 4; ++k)
        fillRect ({juce::jmin (width - 1, width - k * width / 4), 0, 1, getHeight()}, guideColour);
}

std::vector<int> CLum1770DistributionView::getBarStarts() const
{
    const juce::ScopedLock sl (getWidgetLock());
    // Entries past m_drawnRows may be left from an earlier, taller frame, so only the leading ones
    // are copied.
    return {m_barStarts.begin(), m_barStarts.begin() + m_drawnRows};
}

juce::Range<int> CLum1770DistributionView::getFilledRows() const
{
    const juce::ScopedLock sl (getWidgetLock());
    return m_filledRows;
}

} // namespace lumox
