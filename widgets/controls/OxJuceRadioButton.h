#pragma once

#include "widgets/controls/OxJuceButton.h"

namespace lumox
{

/**
    An image button shown as a small light (off in the top frame of its image, on in the
    bottom one), in green or red and in a regular or a large size, with an optional label to its
    right. Named "Radio button " followed by its name.

    Message thread; drawing on the render thread.
*/
class OxJuceRadioButton : public OxJuceButton
{
public:
    /** The green regular light, at its size. Message thread. */
    explicit OxJuceRadioButton (const juce::String& name);

    /** Green or red (variant) and regular or large: when the choice changes, the button takes
        that image and its size. Message thread. */
    void setImageVariant (bool variant, bool large);

    /** The label (kept by the caller) becomes a child right of the button, from 1.5 x the
        button's width, with the text in the label colour and this button's editor. Message
        thread. */
    void setLabel (OxJuceButton* label, const juce::String& text);
    OxJuceButton* getLabel() const { return m_label; }

    /** The label follows the button's size. Message thread. */
    void resized() override;

private:
    /** 0 green regular, 1 green large, 2 red regular, 3 red large; -1 before the first. */
    static int imageChoice (bool variant, bool large)
    {
        return (variant ? 2 : 0) + (large ? 1 : 0);
    }
    void placeLabel();

    OxJuceButton* m_label = nullptr;
    int m_imageChoice = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OxJuceRadioButton)
};

} // namespace lumox
