#pragma once

#include <juce_graphics/juce_graphics.h>

#include <functional>
#include <vector>

namespace lumox
{

/**
    Joins the one-pixel-wide rectangles of a column-by-column fill into wider ones: a rectangle
    that repeats the rows and colour of one in the column before extends it. The rectangles of a
    fill never overlap, so the joined ones cover the same pixels in the same colours with far
    fewer, wider primitives, which the software renderer draws much faster.

    Columns come in increasing order, each column's rectangles in any order. Render thread.
*/
class ColumnRectMerger
{
public:
    using Emit = std::function<void (juce::Rectangle<int> rect, juce::Colour colour)>;

    /** Rectangles go to emit as they are finished. */
    explicit ColumnRectMerger (Emit emit);

    /** Starts a new fill. */
    void begin();

    /** Rows top to bottom (exclusive) of column x in that colour; nothing when empty. */
    void add (int x, int top, int bottom, juce::Colour colour);

    /** Emits the rectangles still open; the merger is then empty. */
    void end();

private:
    struct Run
    {
        int x0, x1, top, bottom;
        juce::Colour colour;
        bool taken; // continued by the next column
    };

    void moveTo (int x);
    void emitUntaken (const std::vector<Run>& runs) const;

    const Emit m_emit;
    std::vector<Run> m_open;
    std::vector<Run> m_next;
    int m_column = 0;
};

} // namespace lumox
