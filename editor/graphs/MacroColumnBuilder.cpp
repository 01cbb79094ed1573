/*
 * Reduces a long series of stored values to one pair of row codes and one threshold flag per pixel
 * column. Both rebuild and update take each column's stretch from layOut and fill it through
 * compute; rebuild does so for the whole strip at once, update only where the previous pass cannot
 * be reused. Between passes, markDirty flags the columns touched by new values, and the next
 * update recomputes them. No state is kept here, so the caller owns the column vectors and hands
 * the last result back as the previous one. The main source is dereferenced unchecked and must not
 * be null.
 */
#include "editor/graphs/MacroColumnBuilder.h"

#include <cmath>

namespace lumox
{

juce::int64 MacroColumnBuilder::writtenCount (const OxHistoryData& store)
{
    const juce::int64 first = store.getFirstWritten();
    const juce::int64 last = store.getLastWritten();
    return last < first ? 0 : last - first + 1;
}

MacroColumn MacroColumnBuilder::layOut (juce::int64 first, juce::int64 count, int width, int c)
{
    MacroColumn column;
    if (width <= 0)
        return column;
    // A day of values times a wide strip does not fit in 32 bits.
    column.first = first + (juce::int64)c * count / width;
    // Each end is the formula's start of the next column, so the stretches join without gaps: 10
    // values over 4 columns give [0, 2), [2, 5), [5, 7) and [7, 10). With fewer values than
    // columns, neighbours repeat an index: 2 values over 4 columns start at 0, 0, 1, 1.
    column.end = juce::jmax (column.first + 1, first + (juce::int64) (c + 1) * count / width);
    column.dirty = 1;
    return column;
}

juce::uint8 MacroColumnBuilder::rowCode (float value, float valueMin, float valueRange)
{
    // Written as a negated comparison so that a range that is not a number fails it too.
    if (!(valueRange > 0.0f) || std::isnan (value))
        return 255;
    // With a minimum of -100 and a range of 200, the value 0 gives 255 - 100 x 255 / 200 = 127.5,
    // cut to 127.
    const double code = 255.0 - ((double)value - valueMin) * 255.0 / valueRange;
    // Infinite operands can still give a result that is not a number; jlimit would let it through
    // and its conversion to an integer is undefined.
    if (std::isnan (code))
        return 255;
    return (juce::uint8)juce::jlimit (0.0, 255.0, code);
}

void MacroColumnBuilder::compute (const Sources& sources, MacroColumn& column)
{
    const auto& source = *sources.source;
    const auto codes = source.getCodeExtremes (column.first, column.end);
    const float top = sources.valueMin + sources.valueRange;
    const float lowest = juce::jmin (top, source.decode (codes.lowest));
    const float highest = juce::jmax (sources.valueMin, source.decode (codes.highest));
    column.minRow = rowCode (lowest, sources.valueMin, sources.valueRange);
    column.maxRow = rowCode (highest, sources.valueMin, sources.valueRange);
    column.over = 0;
    if (const auto* over = sources.overSource.get())
        column.over = over->decode (over->getCodeExtremes (column.first, column.end).highest) >
                              sources.threshold
                          ? 1
                          : 0;
    column.dirty = 0;
}

void MacroColumnBuilder::markDirty (std::vector<MacroColumn>& columns,
                                    HistoryDirtyRange::Range changed)
{
    const int count = (int)columns.size();
    if (count == 0 || changed.isEmpty())
        return;
    const juce::int64 first0 = columns.front().first;
    const juce::int64 firstN = columns.back().first;
    // The proportional guess, limited to the columns: values appended after the last
    // column's start fall into the last column, never past it.
    int i = 0;
    // This case also takes a single column, where firstN equals first0, so the division below
    // cannot be by zero.
    if (changed.first >= firstN)
        i = count - 1;
    else if (changed.first > first0)
        i = (int)juce::jlimit<juce::int64> (0, count - 1,
                                            (changed.first - first0) * count / (firstN - first0));
    // The guess can land too far right. With columns starting at 0, 2, 5 and 7, a change at 4
    // gives 4 x 4 / 7 = 2, yet index 4 lies in column 1, whose end 5 is past it.
    while (i > 0 && columns[(size_t)i - 1].end > changed.first)
        --i;
    for (; i < count && columns[(size_t)i].first < changed.end; ++i)
        columns[(size_t)i].dirty = 1;
}

void MacroColumnBuilder::rebuild (const Sources& sources, int width,
                                  std::vector<MacroColumn>& columns)
{
    columns.assign ((size_t)juce::jmax (0, width), MacroColumn{});
    const juce::int64 count = writtenCount (*sources.source);
    if (count == 0)
        return;
    const juce::int64 first = sources.source->getFirstWritten();
    for (int c = 0; c < width; ++c)
    {
        auto& column = columns[(size_t)c];
        column = layOut (first, count, width, c);
        compute (sources, column);
    }
}

bool MacroColumnBuilder::update (const Sources& sources, int width,
                                 const std::vector<MacroColumn>& previous,
                                 std::vector<MacroColumn>& columns,
                                 const std::function<bool()>& mayGoOn)
{
    const juce::int64 count = writtenCount (*sources.source);
    if (count == 0)
    {
        // Nothing to lay out: zero columns, new only when the previous ones were not.
        columns.assign ((size_t)juce::jmax (0, width), MacroColumn{});
        return columns != previous;
    }
    const juce::int64 first = sources.source->getFirstWritten();
    columns.resize ((size_t)juce::jmax (0, width));
    bool computed = false;
    bool goingOn = true;
    for (int c = 0; c < width; ++c)
    {
        auto& column = columns[(size_t)c];
        column = layOut (first, count, width, c);
        const MacroColumn* old = (size_t)c < previous.size() ? &previous[(size_t)c] : nullptr;
        if (old != nullptr && old->sameStretch (column) && old->dirty == 0)
        {
            column = *old;
            continue;
        }
        // The loop runs on after a refusal, because later columns may still be copied from clean
        // previous ones.
        goingOn = goingOn && mayGoOn();
        if (!goingOn)
        {
            if (old != nullptr)
            {
                // The old rows may belong to a slightly different stretch, but they give the strip
                // something to draw until the column is computed.
                column.minRow = old->minRow;
                column.maxRow = old->maxRow;
                column.over = old->over;
            }
            continue;
        }
        compute (sources, column);
        computed = true;
    }
    return computed;
}

} // namespace lumox
