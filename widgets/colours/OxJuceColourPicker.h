#pragma once

#include "widgets/colours/OxJuceColourGridFilter.h"
#include "widgets/colours/OxJuceColourParamUser.h"
#include "widgets/controls/OxJuceButton.h"

namespace lumox
{

/**
    The palette grid of a colour parameter: a click on a cell sets the parameter to that cell's
    palette index / 1000 as one gesture (begun by the press, ended by the release), the cell
    under the pointer gets grey outlines and the cell of the current value white ones.

    The palette is 36 columns of 17 shades: columns 0 to 34 step 10 degrees round the hue circle
    from blue (through green at 12 and red at 24), shade 7 being the full colour, shades 0 to 6
    lighter tints and 8 to 16 darker tones; column 35 is a grey ramp from near white to near
    black.

    Everything runs on the message thread except render; the grid is laid out whenever the
    picker's size changes.
*/
class OxJuceColourPicker : public OxJuceButton, public OxJuceColourParamUser
{
public:
    static constexpr int paletteColumns = 36;
    static constexpr int paletteShades = 17;

    /** Message thread. */
    explicit OxJuceColourPicker (const juce::String& name);

    /** The opaque colour of a palette column (0..35) and shade (0..16); others are kept within
        the palette. Any thread. */
    static juce::Colour getPaletteColour (int column, int shade);

    /** The value of the cell under a local point (its palette index / 1000); -1 outside the
        cells. Message thread. */
    float getValueAt (juce::Point<int> point) const;

    /** Lays the grid out again, from now on with the header strip kept free. Message thread. */
    void setLayoutNeeded();

    /** Whether the local bounds are filled dark grey behind the cells (on at first). Message
        thread. */
    void setFillBackground (bool fill);

    OxJuceColourGridFilter& getGridFilter() { return m_gridFilter; }

    /** The grid filter gets the editor too. Message thread. */
    void setEditor (OxJuceEditorBase* editor) override;

    /** The grid follows the new size. Message thread. */
    void resized() override;

    /** The dark-grey background (when on), then the grid with the hover point and the value.
        Render thread. */
    void render (int milliseconds) override;

    /** The hover point follows the pointer; leaving clears it. Message thread. */
    void mouseMove (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    /** Unless disabled, begins the gesture and, over a cell, sets its value with notification;
        the release ends the gesture. Message thread. */
    void mouseDown (const juce::MouseEvent& event) override;

private:
    void layOut();
    void setHover (juce::Point<int> hover);

    juce::Point<int> m_hover{-10, -10};
    OxJuceColourGridFilter m_gridFilter;
    bool m_layoutNeeded = false;
    bool m_fillBackground = true;
};

} // namespace lumox
