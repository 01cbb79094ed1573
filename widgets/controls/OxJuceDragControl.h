#pragma once

#include "widgets/controls/ModalTextEditorUser.h"
#include "widgets/controls/OxJuceControlWithHelpers.h"

namespace lumox
{

/**
    A value changed by dragging the mouse: upward and rightward movement raise it (the larger
    of the two movements counts), by 0.005 per pixel at the default sensitivity, a tenth of that
    with the fine-adjust key. It shows either a film strip (state image 0 at rest, 1 while
    dragging, each frameCount frames stacked vertically) or, in text mode, the bound
    parameter's text over the fill colour, dimmed while disabled.

    A continuous control spreads 0..1 over its frames. A stepped one holds frame index / 1000,
    up to (frameCount - 1) / 1000, and moves a step of 0.001 per 50 px; with wrap set, stepping
    past one end lands on the other.

    With typed entry on, a double-click opens a ModalTextEditor over the control with the value
    text; the owner's converter turns the typed text into a value, which reaches the listeners
    as one gesture of its own (begin, change, end), so that it is one undo step. A converted
    value that is not finite changes nothing.

    Message thread; render on the render thread, under the widget lock.
*/
class OxJuceDragControl : public OxJuceControlWithHelpers, public ModalTextEditorUser
{
public:
    using ConvertStringToParam = float (*) (const juce::String&);

    static constexpr float baseSensitivity = 0.005f;
    static constexpr float stepSize = 0.004f;
    static constexpr int noFontEntryHeight = 11;

    /** Message thread. */
    explicit OxJuceDragControl (const juce::String& name);

    /** Value change per pixel := s x 0.005. Message thread. */
    virtual void setDragSensitivity (float s);

    /** Whether a gesture runs and there is a dragging image (state image 1). Any thread. */
    virtual bool isDragActive() const;

    /** The text typed entry opens with: the value text, or in text mode without one the bound
        parameter's text that the control shows. Message thread. */
    virtual juce::String getValueText() const;

    /** The owner's converter from typed text to a value; null turns typed entry into a
        warning. Message thread. */
    virtual void setConvertStringToParam (ConvertStringToParam converter);

    /** 1 when continuous, else min (frameCount - 1, 1000) / 1000. Any thread. */
    virtual float getMaximumValue() const;

    /** Above the maximum: the maximum, or 0 with wrap; below 0 with wrap: the maximum; then as
        the base does. Message thread. */
    void setValue (float value, bool notify) override;

    /** The base operation, then the look follows the drag state. Message thread. */
    void beginGesture() override;
    void endGesture() override;

    /** The frame follows the value. Message thread. */
    void valueChanged() override;

    /** Selects the dragging or resting film strip. Message thread. */
    void refreshAppearance() override;

    /** The main texture takes the frame of the value from the state's film strip (state 0's
        copy when the state has none). Message thread. */
    void selectImage (int state) override;

    /** Hands a typed value to the listeners as one gesture, then runs the control's
        focusGained (the entry gave the focus back). Message thread. */
    void modalTextEditorFinished (const juce::String& text) override;

    /** See the class notes. Message thread. */
    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void mouseDoubleClick (const juce::MouseEvent& event) override;

    /** The film strip frame (tinted, with the highlight) or the parameter's text, then the
        border. Render thread. */
    void render (int milliseconds) override;

    /** Settings. Message thread (getters: any thread). */
    void setFrameCount (int frameCount);
    int getFrameCount() const { return m_frameCount.load(); }
    void setContinuous (bool continuous);
    bool isContinuous() const { return m_continuous.load(); }
    void setWrap (bool wrap) { m_wrap = wrap; }
    bool isWrap() const { return m_wrap; }
    void setTextMode (bool textMode);
    bool isTextMode() const { return m_textMode.load(); }
    void setTypedEntry (bool on) { m_noTypedEntry = !on; }
    void setDragEnabled (bool enabled) { m_dragEnabled = enabled; }
    void setEntryBackgroundColour (juce::Colour colour) { m_entryBackgroundColour = colour; }
    void setValueText (const juce::String& text) { m_valueText = text; }
    void setTintColour (juce::Colour colour);
    float getSensitivity() const { return m_sensitivity; }

private:
    /** The value setValue stores for a request: limited to the range, wrapped when set. */
    float limitValue (float value) const;
    /** The converted text as one gesture, when it gives a finite value that is a change. */
    void applyTypedText (const juce::String& text);
    /** The bound parameter's text; empty when unbound or without a processor. */
    juce::String shownParameterText() const;
    int frameForValue() const;
    void renderFilmstrip();
    void renderText();

    std::atomic<int> m_frameCount{1};
    std::atomic<bool> m_continuous{true};
    bool m_wrap = false;
    float m_dragStartValue = 0.0f;
    juce::Point<int> m_dragStart;
    float m_sensitivity = baseSensitivity;
    std::atomic<bool> m_textMode{false};
    /** What refreshAppearance found isDragActive to be, for the frames. */
    std::atomic<bool> m_dragShown{false};
    bool m_noTypedEntry = true;
    bool m_dragEnabled = true;
    juce::Colour m_entryBackgroundColour{20, 20, 20};
    juce::String m_valueText;
    ConvertStringToParam m_fnpConvertStringToParam = nullptr;
    bool m_customTint = false;
    juce::Colour m_tintColour{0x00000000};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceDragControl)
};

} // namespace lumox
