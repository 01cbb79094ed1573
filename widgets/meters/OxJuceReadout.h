#pragma once

#include "widgets/controls/OxJuceButton.h"
#include "widgets/controls/OxJuceControl.h"
#include "widgets/controls/OxJuceScalableButton.h"

#include <array>

namespace lumox
{

class OxJuceOglFont;

/**
    A numeric display of four stacked parts: background, outline, value and title (the title on
    top). Each part shows its normal look in state 1 and its alert look in state 0; setAlert
    switches all four. The value text keeps its place against a width reference while its
    digits change.

    The parts take no input, so clicks reach the readout (and whatever lies over it); their
    disabled state does not dim them.

    Layout: outline and background fill the readout; with an empty title the value fills it
    less the inset on every side; otherwise the value takes two thirds of the height less three
    insets and the title the rest, the title under the value in layout mode 1 and above it in
    mode 0.

    Message thread; the parts draw on the render thread.
*/
class OxJuceReadout : public OxJuceControl
{
public:
    static constexpr int defaultInset = 3;
    static constexpr int defaultBorder = 12;

    /** The parts named after the readout (":Border", ":Background", ":Title", ":Value").
        Message thread. */
    explicit OxJuceReadout (const juce::String& name);

    /** The outline's nine-slice image (one frame, corners of border pixels) and the inset;
        lays out again. Message thread. */
    void setOutlineImage (const juce::Image& image, int inset, int border);

    /** The title's text (all states); an empty title is hidden. Lays out. Message thread. */
    void setTitle (const juce::String& text);

    /** The value's text (all states) and the reference its placement is measured by; an empty
        reference measures the text itself. Message thread. */
    void setValueText (const juce::String& text, const juce::String& widthReference);

    /** The parts' fonts. Message thread. */
    void setValueFont (OxJuceOglFont* font);
    void setTitleFont (OxJuceOglFont* font);

    /** The value's text colour in the normal (state 1) and alert (state 0) look. Message
        thread. */
    virtual void setValueColours (juce::Colour normal, juce::Colour alert);

    /** The outline's tint in the normal and alert look. Message thread. */
    void setBackgroundColours (juce::Colour normal, juce::Colour alert);

    /** Every part to its alert (0) or normal (1) look, with notification. Message thread. */
    virtual void setAlert (bool alert);

    /** 0 puts the title above the value, 1 (the default) under it. Message thread. */
    void setLayoutMode (int mode);

    /** The readout and its four parts. Message thread. */
    void setEditor (OxJuceEditorBase* editor) override;

    /** Message thread. */
    void resized() override;

    /** Nothing of its own: the parts draw in the child walk. Render thread. */
    void render (int) override {}

    /** The parts, for the window's styling. Message thread. */
    OxJuceScalableButton& getOutline() { return m_outline; }
    OxJuceScalableButton& getBackgroundPart() { return m_background; }
    OxJuceButton& getTitlePart() { return m_title; }
    OxJuceButton& getValuePart() { return m_value; }
    int getInset() const { return m_inset; }

private:
    void initialiseParts();
    std::array<OxJuceButton*, 4> parts();

    int m_inset = defaultInset;
    OxJuceScalableButton m_outline;
    OxJuceScalableButton m_background;
    OxJuceButton m_title;
    OxJuceButton m_value;
    int m_layoutMode = 1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceReadout)
};

} // namespace lumox
