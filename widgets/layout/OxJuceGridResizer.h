#pragma once

#include "widgets/controls/OxJuceControlWithHelpers.h"
#include "widgets/layout/ResizerGlow.h"

namespace lumox
{

class OxJuceGridComponent;

/**
    A thin bar in a grid cell between two columns: dragging it moves the split between its
    neighbours (the columns columnsBefore to its left and columnsAfter to its right), each kept
    at its minimum, and the split is stored as the first neighbour's share of the two (0..1) in
    the bound parameter, so that applyRatio brings it back with the session.

    Before measuring, every flexible column's weight becomes its current pixel width, so that
    weights and pixels agree. Neighbours without width between them leave the weights and the
    ratio as they were.
    A drag is one gesture: the editor makes it one undo step.

    Input and settings: message thread; render: render thread.
*/
class OxJuceGridResizer : public OxJuceControlWithHelpers
{
public:
    static constexpr float initialRatio = 0.7f;

    /** Message thread. */
    explicit OxJuceGridResizer (const juce::String& name);

    /** Settings. Message thread. */
    void setGrid (OxJuceGridComponent* grid) { m_grid = grid; }
    /** Looks up the bar's own cell in the grid; false (and -1, -1) when it is in none. */
    bool findGridPosition();
    void setAdjacentOffsets (int before, int after);
    /** The bar splits columns: the pointer over it is the left-right resize cursor. */
    void setSplitColumns();
    void setColour (juce::Colour colour);
    void setMinimumSizes (int first, int second);

    /** Flexible weights := pixel widths (unless the neighbours have no pixels); then the
        neighbours' widths and their sum. Message thread. */
    void measureNeighbours();

    /** Stores the first neighbour's share in the bound parameter (with undo and host
        notification); nothing when the neighbours have no width. Message thread. */
    void storeRatio();

    /** Splits the neighbours' current total by the bound parameter's ratio (the last stored
        ratio when unbound). Message thread. */
    void applyRatio();

    /** The last ratio stored or applied, the measured widths and the bar's cell. Message
        thread. */
    float getRatio() const { return m_ratio; }
    int getFirstSize() const { return m_firstSize; }
    int getSecondSize() const { return m_secondSize; }
    int getColumn() const { return m_column; }
    int getRow() const { return m_row; }

    /** Hover lights the bar; a press begins the drag's gesture, a release ends it. Message
        thread. */
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** Moves the split by the pointer's movement since the last step (the bar moves with the
        split), then stores the ratio. Message thread. */
    void mouseDrag (const juce::MouseEvent& event) override;

    /** The bar in its colour at the alpha of its glow: 0 at rest, rising by 0.02 per 1/60 s to
        0.3 under the pointer and falling by 0.03 per 1/60 s. Render thread. */
    void render (int milliseconds) override;

    /** The glow the last frame drew. Any thread. */
    float getBrightness() const { return m_glow.getBrightness(); }

private:
    bool hasNeighbours() const;
    int firstColumn() const { return m_column - m_columnsBefore; }
    int secondColumn() const { return m_column + m_columnsAfter; }
    void setColumnWeightsToWidths();
    void measureSizes();
    /** Whether the measured neighbours have pixels to share. */
    bool hasSplit() const;

    OxJuceGridComponent* m_grid = nullptr;
    int m_column = -1;
    int m_row = -1;
    int m_minimumFirst = 0;
    int m_minimumSecond = 0;
    int m_columnsBefore = 1;
    int m_columnsAfter = 1;
    int m_firstSize = 0;
    int m_secondSize = 0;
    int m_sum = 0;
    juce::Point<int> m_dragStart;
    juce::Point<int> m_drag;
    juce::Colour m_colour;
    std::atomic<bool> m_hovered{false};
    ResizerGlow m_glow{0.02f, 0.03f, 0.3f};
    float m_ratio = initialRatio;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceGridResizer)
};

} // namespace lumox
