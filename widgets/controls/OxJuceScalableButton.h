#pragma once

#include "widgets/controls/OxJuceButton.h"

namespace lumox
{

/**
    A button whose image is drawn as a nine-slice: the corners keep their pixel size (the
    border width and height), the edges and the centre stretch, and each of the nine slices
    (numbered row by row from the top left) is tinted by its own colour per state. The
    highlight draws the same slices in the colours of states 2 and 3. No hover highlight by
    default.

    Setters run on the message thread under the widget lock; drawing on the render thread.
*/
class OxJuceScalableButton : public OxJuceButton
{
public:
    static constexpr int numSlices = 9;
    static constexpr const char* defaultImageName = "ResizableButton";

    /** Texture coordinates where the stretched part of the picture begins and ends. */
    struct TextureBorders
    {
        float left = 0.0f;
        float rightStart = 1.0f;
        float top = 0.0f;
        float bottomStart = 1.0f;
    };

    /** The two-frame "ResizableButton" picture with 4-px corners. Message thread. */
    explicit OxJuceScalableButton (const juce::String& name);

    /** The one-frame picture of that embedded PNG's base name, with corners of border px.
        Message thread. */
    OxJuceScalableButton (const juce::String& name, const juce::String& imageResourceName,
                          int border);

    /** The picture this button takes by default. */
    virtual juce::String getDefaultImageName() const { return defaultImageName; }

    /** Frames 0.. (at most 4) of the image cut into frameCount vertical frames become the
        state images; a border of 0 keeps the stored one. Nothing for an invalid image. Message
        thread. */
    void setNineSliceImage (const juce::Image& image, int borderWidth, int borderHeight,
                            int frameCount);

    /** Where the stretched part of the texture begins and ends, from the first state image's
        size; unchanged while there is no image. Message thread. */
    void updateTextureBorders();

    /** Tinting on and every slice of the state (or of all states) in that colour; no refresh.
        Message thread. */
    void setImageColour (juce::Colour colour, int state) override;

    /** Draw the text even when it does not fit. Message thread. */
    void setAllowTextOverflow (bool allow);

    /** The corner size and the texture borders. Any thread. */
    juce::Point<int> getBorderSize() const;
    TextureBorders getTextureBorders() const;

    /** Render thread. */
    void renderHighlight (bool first) override;
    void drawText (const juce::String& text, const juce::Colour* colour) override;
    void renderImage() override;

    /** The texture borders follow the size. Message thread. */
    void resized() override;

private:
    /** White slices, no hover highlight, then the picture. Message thread. */
    void initialise (const juce::Image& image, int border, int frameCount);

    /** The nine quads, each in the slice colour of the state with the alpha given (the
        colour's own when negative). Render thread. */
    void renderSlices (int state, float alpha);

    int m_borderWidth = 4;
    int m_borderHeight = 4;
    TextureBorders m_textureBorders;
    juce::Colour m_sliceColours[numStates][numSlices];
    bool m_allowTextOverflow = false;
};

} // namespace lumox
