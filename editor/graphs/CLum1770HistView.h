#pragma once

#include "widgets/meters/OxJuceDynamicDisplay.h"

#include <array>

namespace lumox
{

/**
    The base of the meter window's level distribution views: a vertical level range (levelMax at
    the top row, levelMin at the bottom), five colour zones between four ascending levels, faint
    zone bands and the level grid. Draws nothing of its own.

    Setters run on the message thread under the widget lock; frames read the settings under it
    and recompute the zone rows every frame, so changes show at the next frame.
*/
class CLum1770HistView : public OxJuceDynamicDisplay
{
public:
    static constexpr int numZones = 5;

    /** Level range 0..0 (nothing to show until the owner sets one), every zone level 0, zone
        colours transparent. Message thread. */
    explicit CLum1770HistView (const juce::String& name);

    /** The levels of the bottom and the top row. Message thread. */
    void setLevelRange (float levelMin, float levelMax);

    /** The zones' colours at full strength, colour0 below level0 … colour4 above level3.
        Message thread. */
    void setZones (juce::Colour colour0, float level0, juce::Colour colour1, float level1,
                   juce::Colour colour2, float level2, juce::Colour colour3, float level3,
                   juce::Colour colour4);

    /** Added to every grid level. Message thread. */
    void setLevelOffset (int offset);

    /** The row of a level: (1 - (v - levelMin) / (levelMax - levelMin)) x height, truncated; the
        height while the range spans nothing. Any thread holding the widget lock, or the render
        thread. */
    int rowOf (float level) const;

    /** The grid's target level: -24 when the processor's "Scale" is item 2, else -23. Any
        thread. */
    float targetLevel() const;

    /** Nothing. Render thread. */
    void render (int) override {}

protected:
    /** Makes the zone levels ascending, fills each zone's rows with its colour at a tenth of its
        alpha, and recomputes the zone rows and the fill colours (the zone colours times
        `alpha`). Render thread. */
    void drawZones (float alpha);

    /** 1-pixel lines at the grid levels (+ the offset) inside the view, the 0 level brighter.
        Render thread. */
    void drawGrid();

    /** The zone a row falls in: the first whose top row lies at or above it. Render thread,
        after drawZones. */
    int zoneOfRow (int row) const;

    /** A rectangle in a colour, clipped to the view. Render thread. */
    void fillRect (juce::Rectangle<int> r, juce::Colour colour);

    float m_levelMax = 0.0f;
    float m_levelMin = 0.0f;
    std::array<float, numZones - 1> m_zoneLevels{};
    std::array<juce::Colour, numZones> m_zoneColours;
    std::array<juce::Colour, numZones> m_zoneFillColours;
    int m_levelOffset = 0;
    /** The top row of each zone, from the last drawZones. */
    std::array<int, numZones> m_zoneRows{};
};

} // namespace lumox
