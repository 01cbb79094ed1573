#pragma once

#include "editor/graphs/HistoryDirtyRange.h"
#include "editor/graphs/MacroColumn.h"
#include "processor/stores/OxHistoryData.h"

#include <functional>
#include <vector>

namespace lumox
{

/**
    The column work of the overview strip's update thread, without the thread: laying out the
    columns over a source's written values, computing their rows and over flags, marking the
    columns that changed values fall into, and one update pass that copies unchanged columns and
    computes the others while its time lasts. Stateless; the update thread calls it on its own
    buffers.
*/
class MacroColumnBuilder
{
public:
    /** What a pass reads: the series summarised per column, the series tested against the
        threshold (may be null), the level range of the rows and the threshold. */
    struct Sources
    {
        OxHistoryData::Ptr source;
        OxHistoryData::Ptr overSource;
        float valueMin = -100.0f;
        float valueRange = 200.0f;
        float threshold = -1.0f;
    };

    /** Number of written values of the store (0 when nothing is written). Any thread. */
    static juce::int64 writtenCount (const OxHistoryData& store);

    /** Column c of `width` over `count` values from `first`: [first + c x count / width,
        first + (c + 1) x count / width) in 64-bit arithmetic, widened to one index when empty;
        marked dirty, rows zero. Any thread. */
    static MacroColumn layOut (juce::int64 first, juce::int64 count, int width, int c);

    /** 255 - (value - valueMin) x 255 / valueRange, limited to 0..255 and truncated; 255 (the
        bottom) for a range that is not positive or values that are not numbers. Any thread. */
    static juce::uint8 rowCode (float value, float valueMin, float valueRange);

    /** Rows and over flag of the column's stretch; the column is clean afterwards. The lowest
        value starts from the range's top and the highest from its bottom, so values outside the
        range are limited to it. Update thread (any thread). */
    static void compute (const Sources& sources, MacroColumn& column);

    /** Marks dirty the columns that hold indices of the changed range: from the column found
        by the columns' proportional layout, clamped to the columns and stepped back over those that
        still hold indices at or after the range's first index, while their stretches begin
        before its end. Any thread. */
    static void markDirty (std::vector<MacroColumn>& columns, HistoryDirtyRange::Range changed);

    /** `width` columns over the source's written values, every one computed; zero columns when
        the source holds nothing. Update thread (any thread). */
    static void rebuild (const Sources& sources, int width, std::vector<MacroColumn>& columns);

    /** One pass: `width` columns laid out afresh; each takes the values of the previous column
        at its place when that one covered the same stretch and was clean, else it is computed
        while `mayGoOn` allows (asked before each computation, never again once it said no).
        Columns left uncomputed keep the previous values at their place (zero where there are
        none) and stay dirty, so a later pass computes them. Returns true when any column was
        computed (for a source without values: when the zero columns differ from the previous
        ones). Update thread (any thread). */
    static bool update (const Sources& sources, int width, const std::vector<MacroColumn>& previous,
                        std::vector<MacroColumn>& columns, const std::function<bool()>& mayGoOn);
};

} // namespace lumox
