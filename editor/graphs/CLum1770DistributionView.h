#pragma once

#include "editor/graphs/CLum1770HistView.h"
#include "engine/LoudnessHistogram.h"

#include <array>
#include <vector>

namespace lumox
{

/**
    The distribution of the session's short-term loudness: for each pixel row (a level) a bar
    growing leftwards from the right edge whose length is the smoothed number of short-term
    values at that level, filled in the zone colours only inside the loudness range, the whole
    distribution outlined, over the zone bands, quarter guides and the level grid.

    Frames read the processor's shortTermIntegratedStore through the editor's processor; the
    histogram's own lock guards each query while the audio thread adds and takes back values.
    The per-row working arrays are fixed, so frames do not allocate for them.
*/
class CLum1770DistributionView : public CLum1770HistView
{
public:
    /** Rows the working arrays hold: every row of the tallest view the window's size limits
        allow (windows are at most 9999 pixels high). Taller views draw their top rows only. */
    static constexpr int maxRows = 10000;
    static constexpr int kernelRadius = 13;
    static constexpr int kernelTaps = 2 * kernelRadius + 1;

    /** The smoothing kernel, e^(-0.05 k^2) for k = -13..13 divided by the taps' sum, and the
        bars' least full length, 1 / that sum (one value alone fills a bar). Any thread. */
    struct Kernel
    {
        std::array<double, kernelTaps> taps;
        double leastMaximum;
    };
    static const Kernel& kernel();

    /** Values per row of a view from levelMax (row 0) falling by `step` per row: the
        difference of countAbove (the number of values at or above a level, as
        LoudnessHistogram::countAbove) at the row's two bounding levels, each bound between -100
        and +20 (else the previous count holds); never below 0, also when values were taken back
        between two queries. Any thread. */
    template <typename CountAbove>
    static void countRows (CountAbove&& countAbove, float levelMax, float step, int rows,
                           juce::int32* counts);

    /** The counts smoothed by the kernel (rows outside count 0); returns the largest smoothed
        value, at least the kernel's least maximum. Any thread. */
    static double smoothRows (const juce::int32* counts, int rows, double* smoothed);

    /** Message thread. */
    explicit CLum1770DistributionView (const juce::String& name);

    /** Zones, counts, filled bars inside the loudness range, the outline, the quarter guides
        and the grid. Render thread, under the widget lock. */
    void render (int milliseconds) override;

    /** The histogram's values since the last frame move a bar's start by a pixel or fill
        other rows. Message thread. */
    bool wantsFrame() override;

    /** What the last frame drew: the column where each row's bar starts (the width for an
        empty row), and the rows drawn filled (empty when none). Message thread. */
    std::vector<int> getBarStarts() const;
    juce::Range<int> getFilledRows() const;

private:
    const LoudnessHistogram* findHistogram() const;
    /** What the bars are drawn from: the rows, the level step a row, the largest smoothed
        value and the loudness range. */
    struct Bars
    {
        int rows = 0;
        float step = 0.0f;
        double maximum = 0.0;
        float low = 0.0f;
        float high = 0.0f;
    };
    /** Counts and smooths the rows into the working arrays. Under the widget lock, with a
        size. */
    Bars workOutBars (const LoudnessHistogram& histogram);
    /** A row's bar: the column where it starts, and whether it is filled (its level lies in
        the loudness range). */
    struct RowBar
    {
        int start = 0;
        bool filled = false;
    };
    RowBar barOf (const Bars& bars, int row) const;
    /** The bars' starts and filled rows as drawBars draws them, as one number. */
    juce::uint64 barsPicture (const Bars& bars) const;
    void drawBars (const Bars& bars);
    void drawOutline (int rows);
    void drawGuides();

    /** The histogram's queries answer only inside its bins. */
    static bool isCounted (double level) { return level >= -100.0 && level < 20.0; }

    std::array<juce::int32, maxRows> m_counts{};
    std::array<double, maxRows> m_smoothed{};
    std::array<int, maxRows> m_barStarts{};
    int m_drawnRows = 0;
    // Under the widget lock: the histogram's count when the last frame or question worked out
    // the bars, and the last frame's bars (barsPicture).
    int m_checkedCount = -1;
    juce::uint64 m_drawnPicture = 0;
    juce::Range<int> m_filledRows;
};

template <typename CountAbove>
void CLum1770DistributionView::countRows (CountAbove&& countAbove, float levelMax, float step,
                                          int rows, juce::int32* counts)
{
    double level = levelMax;
    juce::int64 previous = isCounted (level) ? (juce::int64)countAbove ((float)level) : 0;
    for (int r = 0; r < rows; ++r)
    {
        level += step;
        const juce::int64 current =
            isCounted (level) ? (juce::int64)countAbove ((float)level) : previous;
        // Replays take values back between two queries: a count never goes below 0.
        counts[r] = (juce::int32)juce::jlimit<juce::int64> (0, 0x7fffffff, current - previous);
        previous = current;
    }
}

} // namespace lumox
