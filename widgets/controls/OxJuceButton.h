#pragma once

#include "widgets/controls/OxJuceControlWithHelpers.h"

namespace lumox
{

/**
    The toolkit's general visible control: a four-state button that shows a fill colour or a
    state image (optionally tinted), the hover highlight, an optional border, and a text or an
    overlay image. It acts as a toggle, a momentary button, one button of a radio group (by its
    radio value, the option index it stands for) or a link that opens a web address.

    Per-state setters take a state 0..3, or allStates (4) for all four; other states are
    ignored. They run on the message thread under the widget lock; drawing runs on the render
    thread and skips a frame whose render lock is busy.
*/
class OxJuceButton : public OxJuceControlWithHelpers
{
public:
    static constexpr int allStates = 4;

    /** Overlay justification bits: horizontal in bits 0-1, vertical in bits 2-3. */
    enum OverlayJustification
    {
        overlayCentred = 0,
        overlayLeft = 1,
        overlayRight = 2,
        overlayTop = 4,
        overlayBottom = 8
    };

    /** The widget with the default colours. Message thread. */
    explicit OxJuceButton (const juce::String& name);

    /** With a radio value: 1 when the value's choice index is it, else 0; without: 1 for any
        value but 0. Any thread. */
    virtual int getState() const;

    /** Fill colours (50, 50, 50), (80, 80, 80), clear, clear; image tints and text colours
        white, white, clear, clear; overlay colours white. Message thread. */
    void setDefaultColours();

    /** Fill mode on and the state's fill colour, then the look is refreshed. Message thread. */
    void setButtonColour (juce::Colour colour, int state);

    /** Tinting on and the state's tint, then the look is refreshed. Message thread. */
    virtual void setImageColour (juce::Colour colour, int state);

    void setTextColour (juce::Colour colour, int state);
    /** The text colour of state 0..3. Message thread. */
    juce::Colour getTextColour (int state) const;

    /** The state's text; fill mode becomes on exactly when state image 0 is missing. Message
        thread. */
    void setText (const juce::String& text, int state);

    /** setText, then fill mode on even with an image. Message thread. */
    void setTextAndFillMode (const juce::String& text, int state);

    /** The text as it fits in the width less 10 px: unchanged when it does, otherwise middle
        characters give way to ".. "; the empty text when not even ".. " fits. All states, in
        fill mode. Message thread. */
    void setFittedText (const juce::String& text);

    /** The text of state 0. Message thread. */
    juce::String getText() const;

    /** (0, 0, width, height) of the first state image there is; empty without one. Any
        thread. */
    juce::Rectangle<int> getImageBounds() const;

    /** The overlay shown instead of the text; an invalid image removes it. Message thread. */
    void setOverlayImage (const juce::Image& image, int state);

    /** The overlay from the embedded resource of exactly that name; nothing when missing.
        Message thread. */
    void setOverlayImageFromResource (const juce::String& resourceName, int state);

    void setOverlayColour (juce::Colour colour, int state);
    void setOverlayOffset (juce::Point<int> offset, int state);
    void setImageOffset (juce::Point<int> offset, int state);
    void setOverlayJustification (int justification, int state);

    /** Plain settings. Message thread. */
    void setMomentary (bool momentary);
    bool isMomentary() const;
    void setRadioValue (int radioValue);
    int getRadioValue() const;
    void setRadioToggles (bool toggles) { m_radioToggles = toggles; }
    void setUrl (const juce::String& url) { m_url = url; }
    const juce::String& getUrl() const { return m_url; }
    bool isFillMode() const;

    /** See the class notes. Render thread. */
    void render (int milliseconds) override;

    /** A momentary button goes back to 0 with notification; then, unless disabled, the gesture
        ends. Message thread. */
    void endGesture() override;

    /** The look follows the value and the disabled state. Message thread. */
    void valueChanged() override { refreshAppearance(); }
    void refreshAppearance() override;
    void disabledChanged() override { refreshAppearance(); }

    /** A press begins a gesture and sets the value: a toggle flips, a radio button selects its
        option (or, with radio toggles, clears when already selected). A release ends the
        gesture the press began and opens the web address of a click. A disabled button ignores
        both. Message thread. */
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;

    /** The main texture over (image offset, component size). Render thread. */
    virtual void renderImage();

    /** The overlay in its own size, placed by its justification and offset. Render thread. */
    virtual void renderOverlayImage();

protected:
    /** Whether images are tinted. Any thread. */
    bool isTinted() const;
    void setTinted();

    /** Calls apply (index) for the state, or for every state with allStates. */
    template <typename Apply> static void forStates (int state, Apply&& apply)
    {
        if (state == allStates)
            for (int s = 0; s < numStates; ++s)
                apply (s);
        else if (state >= 0 && state < numStates)
            apply (state);
    }

    /** Sets the field of the state, or of every state, to the value, and asks for a frame when
        that changed one. Under the widget lock. */
    template <typename Field>
    void setForStates (Field (&fields)[numStates], int state, const Field& value)
    {
        bool changed = false;
        forStates (state,
                   [&] (int s)
                   {
                       changed = changed || fields[s] != value;
                       fields[s] = value;
                   });
        if (changed)
            requestFrame();
    }

private:
    enum Flags : juce::uint8
    {
        momentaryFlag = 1,
        fillModeFlag = 2,
        tintFlag = 4
    };

    void setTextInMode (const juce::String& text, int state, bool fillEvenWithImage);

    template <typename Measure>
    static juce::String shortenInTheMiddle (juce::String text, int limit, Measure&& widthOf);
    void setFlag (juce::uint8 flag, bool on);
    bool hasFlag (juce::uint8 flag) const;
    void renderFill (int state);
    void renderImageMode (int state);
    float valueAfterPress() const;
    bool isSelectedRadio() const;

    juce::uint8 m_flags = 0;
    juce::Colour m_fillColours[numStates];
    juce::Colour m_imageTints[numStates];
    juce::Colour m_textColours[numStates];
    juce::Colour m_overlayColours[numStates];
    juce::String m_texts[numStates];
    int m_radioValue = -1;
    bool m_radioToggles = false;
    juce::String m_url;
    OxOglComponentTexture m_overlayTextures[numStates];
    juce::Point<int> m_overlayOffsets[numStates];
    juce::Point<int> m_imageOffsets[numStates];
    int m_overlayJustifications[numStates] = {};
    bool m_overlayShown[numStates] = {};
};

} // namespace lumox
