#pragma once

#include "widgets/gl/OxJuceOglFontUser.h"

#include <array>

namespace lumox
{

/**
    The grid of palette cells that the colour picker draws and hit-tests: ten hue columns three
    apart (palette columns 0, 3, ... 27) and the grey column 35, in shades 0 to 15. Layout,
    hit-testing and drawing share one geometry: cells of equal size inside a margin, the grid
    centred when the width leaves a remainder larger than the margin, and an optional header
    strip that shortens the cells.

    The geometry changes on the message thread under the widget lock, which drawing holds on the
    render thread, so a frame never sees a half-done layout.
*/
class OxJuceColourGridFilter : public OxJuceOglFontUser
{
public:
    static constexpr int numColumns = 11;
    static constexpr int numRows = 16;
    static constexpr int headerHeight = 15;
    static constexpr int margin = 2;

    /** Message thread. */
    OxJuceColourGridFilter();

    /** Fits the cells into an area of that size; with resetHeader, the header strip (15 px)
        is kept free from then on. Message thread. */
    void layout (int width, int height, bool resetHeader);

    /** The palette index of the cell under the point, -1 outside the cells or before the
        first layout. Any thread. */
    int getIndexAt (juce::Point<int> point) const;

    /** The cell that marks a value: the first shown column at or after its palette column and
        the first shown row at or after its shade; (-1, -1) when either is not shown or the
        value is outside 0..1. Any thread. */
    juce::Point<int> getMarkedCell (float value) const;

    /** The area of a cell, the outlines' reference: the filled part lies 2 px in from its left
        and top edges. Any thread. */
    juce::Rectangle<int> getCellArea (int column, int row) const;

    /** The palette column shown in a grid column; grid row r shows shade r. Any thread. */
    static int paletteColumnOf (int column) { return columnMap[(size_t)column]; }

    /** Geometry of the last layout. Any thread. */
    int getCellWidth() const;
    int getCellHeight() const;
    int getExtraXOffset() const;
    int getHeaderHeight() const;

    /** The cells, grey outlines round the cell under the hover point and white ones round the
        cell marking the value. Render thread. */
    void render (juce::Point<int> hover, float value);

private:
    static constexpr std::array<int, numColumns> columnMap{0, 3, 6, 9, 12, 15, 18, 21, 24, 27, 35};

    /** The grid column and row under the point; (-1, -1) outside. Under the widget lock. */
    juce::Point<int> cellAt (juce::Point<int> point) const;
    void renderOutlines (juce::Point<int> cell, juce::Colour colour);

    int m_cellWidth = 0;
    int m_cellHeight = 0;
    int m_extraXOffset = 0;
    int m_headerHeight = 0;
};

} // namespace lumox
