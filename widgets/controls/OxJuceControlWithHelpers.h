#pragma once

#include "widgets/colours/OxJuceSharedConstants.h"
#include "widgets/controls/OxJuceControl.h"
#include "widgets/gl/OxJuceOglFontUser.h"
#include "widgets/gl/OxOglComponentTexture.h"

#include <atomic>

namespace lumox
{

/**
    The control most visible widgets are built from: four state images (0 off, 1 on, 2 and 3
    the highlight images) with the textures made from them, a hover highlight that fades in and
    out by its own steps, one per 1/60 s (0.1 each by default: ten steps), a fill colour, an
    optional border and text through the font mix-in.

    Setters run on the message thread and hold the widget lock around their changes; the
    drawing operations (renderHighlight, renderBorder, drawText, bindTexture) run on the render
    thread inside render, which holds that lock.
*/
class OxJuceControlWithHelpers : public OxJuceControl, public OxJuceOglFontUser
{
public:
    static constexpr int numStates = 4;
    static constexpr float initialFadeStep = 0.1f;

    /** Message thread. */
    explicit OxJuceControlWithHelpers (const juce::String& name);

    /** The image of a state 0..3 (others are ignored), then refreshAppearance. Message
        thread. */
    virtual void setImage (const juce::Image& image, int state);

    /** The top and bottom halves of the image become the images of states 0 and 1. Message
        thread. */
    void setFilmstripImage (const juce::Image& image);

    /** The colour subclasses paint behind their content. Message thread. */
    virtual void setFillColour (juce::Colour colour);
    juce::Colour getFillColour() const;

    /** One step of the hover fade, then highlight texture 1 (first) or 2 over the highlight
        area at the level's opacity, when that texture has an image. Render thread. */
    virtual void renderHighlight (bool first);

    /** The main texture takes the state's image, or state 0's when the state has none. Message
        thread. */
    virtual void selectImage (int state);

    /** With an image for the state, the highlight textures take state images 2 and 3;
        otherwise the main texture takes state image 0. Message thread. */
    virtual void selectHighlightImages (int state);

    /** The text in the local bounds (10 px margins and 2 px less height with the text margin),
        moved by the text offset, in the colour given (the font user's when null). Render
        thread. */
    virtual void drawText (const juce::String& text, const juce::Colour* colour);

    /** The outline of the local bounds in the border colour, when the border is on. Render
        thread. */
    void renderBorder();

    /** Binds the texture through the owning component before it is drawn. Render thread. */
    void bindTexture (OxOglComponentTexture& texture);

    /** Hover starts the highlight unless it is off or the control is disabled; leaving stops
        it. Message thread. */
    void mouseEnter (const juce::MouseEvent& event) override;
    void mouseExit (const juce::MouseEvent& event) override;

    /** Settings. Message thread (the getters: any thread). */
    void setDrawBorder (bool draw);
    bool isBorderDrawn() const;
    void setBorderColour (juce::Colour colour);
    void setNoHoverHighlight (bool off) { m_noHoverHighlight = off; }
    void setHighlightArea (juce::Rectangle<int> area);
    void setTextMargin (bool margin);
    void setTextOffset (juce::Point<int> offset);
    /** What the highlight level gains per frame while hovered and loses per frame otherwise.
        Message thread (the getters: any thread). */
    void setFadeSteps (float fadeInStep, float fadeOutStep);
    float getFadeInStep() const { return m_fadeInStep.load (std::memory_order_relaxed); }
    float getFadeOutStep() const { return m_fadeOutStep.load (std::memory_order_relaxed); }
    /** The value both steps start from. Any thread. */
    float getDefaultFadeStep() const { return m_defaultFadeStep; }
    juce::Image getStateImage (int state) const;
    float getHighlightLevel() const { return m_highlightLevel.load (std::memory_order_relaxed); }
    bool isHovered() const { return m_hovered.load (std::memory_order_relaxed); }

protected:
    /** Steps the level towards 1 while hovered, towards 0 otherwise, by the frame's animation
        steps (one step without an owner), asks for the next frame while it moves, and returns
        it. Render thread. */
    float stepHighlightLevel();

    OxOglComponentTexture& getMainTexture() { return m_mainTexture; }

private:
    bool m_drawBorder = false;
    bool m_noHoverHighlight = false;
    std::atomic<bool> m_hovered{false};
    std::atomic<float> m_highlightLevel{0.0f};
    juce::Rectangle<int> m_highlightArea;
    const float m_defaultFadeStep = initialFadeStep;
    std::atomic<float> m_fadeOutStep{m_defaultFadeStep};
    std::atomic<float> m_fadeInStep{m_defaultFadeStep};
    juce::Colour m_fillColour{0x00000000};
    OxOglComponentTexture m_mainTexture;
    juce::Image m_stateImages[numStates];
    OxOglComponentTexture m_highlightTexture1;
    OxOglComponentTexture m_highlightTexture2;
    juce::Colour m_borderColour{colourGrey};
    bool m_textMargin = false;
    juce::Point<int> m_textOffset;
};

} // namespace lumox
